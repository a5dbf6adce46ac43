#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/ControlLayer.h"
#include "gui/ControlPicture.h"

namespace Kest3 { class Picture; }
class Screen;
class ScreenManager;
struct PointerState;

// A picture's rectangle as the canvas reports it.
struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// An item of a list as the list operations report it: (item name, collection name).
using ListSelection = std::vector<std::pair<std::string, std::string>>;

// One control slot of a screen: its name, visibility, snapping and draw settings, the control object
// that does the work, and the positions of its links in the manager's command text.
class Super_Control {
public:
    // Base of every control kind. The registry keeps one prototype per kind and makes each control
    // from it through `newInstance`. A kind overrides only what it does; the base versions do nothing
    // and read as false, 0 or empty.
    class Sub_Controll {
    public:
        virtual ~Sub_Controll();
        // A fresh object of the same kind; none in the base.
        virtual std::unique_ptr<Sub_Controll> newInstance() const;
        // Reads the description: the control's layers and its group's parameters.
        virtual void load(const ControlLayers& layers, const ParamList& params);
        virtual void draw();
        // Reads the manager's pointer state (ScreenManager::pointer()).
        virtual void update();
        // Load and drop the pictures (and anything else that needs the renderer or the sound device).
        virtual void acquire();
        virtual void release();
        virtual void setLink(const std::string& link);
        virtual void setPressed(bool pressed);
        virtual float getValue();
        virtual void setValue(float value);
        virtual void setStep(float step);
        virtual bool wasClicked();
        virtual bool isChecked();
        virtual bool isPressed();
        virtual bool isHovered();
        virtual bool spareQuery();
        // The ten list operations (only lists implement them).
        virtual ListSelection getSelectedItems(const std::string& collection);
        virtual std::string getSelectedItem(const std::string& collection);
        virtual void setCollection(const std::string& collection);
        virtual void addItem(const std::string& collection, const std::string& item, const std::string& picture,
                             std::u16string_view description, int position);
        virtual void addItem(const std::string& collection, const std::string& item, const std::string& picture,
                             std::string_view description, int position);
        virtual void selectItem(const std::string& collection, const std::string& item);
        virtual void scrollTo(const std::string& collection, int column, int row, bool glide);
        virtual void removeItems(const std::string& collection, const std::string& item);
        virtual void clearCollection(const std::string& collection);
        virtual bool isScrolling();
        virtual void setEnabled(bool enabled);
        virtual void setText(std::u16string_view text);
        virtual std::u16string getText();
        // Canvas only: show a picture the caller owns, or one loaded from a file.
        virtual void setPicture(Kest3::Picture* picture);
        virtual void setPictureFile(const std::string& path);
        virtual PictureRect pictureRect();

        // Set by the screen before `load`.
        void attach(Super_Control& owner, Screen& screen, ScreenManager& manager);
        Super_Control& control() const { return *control_; }
        Screen& screen() const { return *screen_; }
        ScreenManager& manager() const { return *manager_; }

    protected:
        // The pointer samples as the manager passes them to controls (button forced up while the
        // screen fades or another control took the press).
        const PointerState& pointer() const;
        // A picture from the layer (empty when there is none), placed by the control's snapping.
        ControlPicture pictureFrom(const ControlLayer* layer) const;
        // The picture of the first visible layer carrying `key` (Part of every kind's `load`).
        ControlPicture findPicture(const ControlLayers& layers, std::string_view key,
                                   std::string_view value = {}) const;

    private:
        Super_Control* control_ = nullptr;
        Screen* screen_ = nullptr;
        ScreenManager* manager_ = nullptr;
    };

    enum Hidden : int { Shown = 0, HiddenByDescription = 1, HiddenByCommand = 2 };
    enum HorizontalSnap : int { SnapLeft = 0, SnapRight = 1, SnapCenter = 2 };
    enum VerticalSnap : int { SnapTop = 3, SnapMiddle = 4, SnapBottom = 5 };
    // Four of the eight link positions are used.
    enum LinkSlot : int { LinkGeneral = 0, LinkHovered = 1, LinkPressed = 2, LinkClicked = 3 };
    static constexpr int kLinkSlots = 8;

    // Snapping: layer coordinates drawn for the screen's document size -> screen pixels.
    int placeX(int x) const;
    int placeY(int y) const;

    std::string name;   // value of key `name` (tab controls: set/page/name or set/name)
    std::string type;   // the registry name that chose the kind; empty for a plain layer control
    int hidden = Shown;
    bool disabled = false;
    int snapX = SnapLeft;
    int snapY = SnapTop;
    std::unique_ptr<Sub_Controll> object;
    const Sub_Controll* prototype = nullptr;

    // Draw settings applied to every picture of the control.
    uint8_t alpha = 255;
    int32_t angle = 0;
    int32_t scaleX = 4096;
    int32_t scaleY = 4096;
    int offsetX = 0;
    int offsetY = 0;

    std::array<int, kLinkSlots> links{-1, -1, -1, -1, -1, -1, -1, -1};

    // The placing context, set by the screen that owns the control.
    int documentWidth = 1024, documentHeight = 768;
    int screenWidth = 1024, screenHeight = 768;
};
