/*
 * Declares the list sub-control that plugs into Super_Control as a Sub_Controll. Every public
 * query and change names its collection by string, and the list's contents and scroll state are
 * kept in model_, while the control itself holds pictures, button states, sounds, a label and the
 * drag and selection flags. The private helpers split input handling into separate steps (buttons
 * and keys, key selection, dragging, fling, auto-select, following the selection) and cell drawing
 * into clipping and per-cell work. Outside code can read the model through model() but cannot
 * change it.
 */
#pragma once
#include <array>
#include <vector>

#include "gui/ButtonState.h"
#include "gui/ControlSounds.h"
#include "gui/ListModel.h"
#include "gui/Super_Control.h"
#include "text/TextBlock.h"

// A scrollable grid of cells showing the items of one of several named collections: scroll buttons
// with auto-repeat, arrow keys, dragging with fling and settling on whole cells, single or multiple
// selection, and an auto-select mode that keeps the middle cell selected.
class Sub_List : public Super_Control::Sub_Controll {
public:
    std::unique_ptr<Sub_Controll> newInstance() const override;
    void load(const ControlLayers& layers, const ParamList& params) override;
    void draw() override;
    void update() override;
    void acquire() override;
    void release() override;
    void setValue(float value) override;
    // Reports the stored confirmed_ flag rather than checking the pointer again, so it says what
    // the last update decided.
    bool wasClicked() override { return confirmed_; }

    ListSelection getSelectedItems(const std::string& collection) override;
    std::string getSelectedItem(const std::string& collection) override;
    void setCollection(const std::string& collection) override;
    // The two addItem overloads differ only in the description's string type, UTF-16 or narrow.
    void addItem(const std::string& collection, const std::string& item, const std::string& picture,
                 std::u16string_view description, int position) override;
    void addItem(const std::string& collection, const std::string& item, const std::string& picture,
                 std::string_view description, int position) override;
    void selectItem(const std::string& collection, const std::string& item) override;
    void scrollTo(const std::string& collection, int column, int row, bool glide) override;
    void removeItems(const std::string& collection, const std::string& item) override;
    void clearCollection(const std::string& collection) override;
    // Scrolling state is kept in the model, so this asks the model and not the control's own
    // flags.
    bool isScrolling() override { return model_.isScrolling(); }

    const ListModel& model() const { return model_; }

private:
    // ScrollCount is not a direction: it counts the four directions and sizes buttons_, one
    // ButtonState each.
    enum Scroll { Up, Down, Left, Right, ScrollCount };
    // A plain integer rectangle used for clipping cells; all fields start at zero.
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };

    void readItems(const ControlLayers& layers);
    void readPitch(const ControlLayers& layers);
    void loadActiveItemPictures();
    void releaseItemPictures();

    ListCell cellAt(float px, float py) const;
    ListCell nearestFirstCell() const;
    bool insideGrid(float px, float py) const;
    void rollOver();
    void clampScroll();
    void enableScrollButtons();
    void stepByButtonsAndKeys();
    void moveSelectionByKeys();
    void carryOffsets();
    void fling();
    void autoSelect();
    void drag(float px, float py, float motionX, float motionY);
    void followSelection();
    void click(ListCell hit);

    Rect clipFor(const ControlPicture& cell) const;
    void drawCell(int column, int row, int a, int i);

    ListModel model_;
    std::vector<ControlPicture> backgrounds_;
    ControlPicture normal_, clicked_, area_, clip_;
    std::vector<ControlPicture> itemPictures_;
    std::vector<int> freePictures_;
    // Indexed by Scroll, so adding a direction before ScrollCount grows this array to match.
    std::array<ButtonState, ScrollCount> buttons_;
    ControlSounds sounds_;
    TextBlock label_;
    int labelX_ = 0, labelY_ = 0;

    // Distance in pixels from one cell to the next on each axis; refusesInput_ relates to these.
    int pitchX_ = 0, pitchY_ = 0;
    // Running sums and extents of pointer motion during a drag, kept separately per axis.
    int dragSumX_ = 0, dragSumY_ = 0, dragExtentX_ = 0, dragExtentY_ = 0;
    // Starts at 2.0 until something else sets it.
    float scrollSpeed_ = 2.0f;
    bool moving_ = false;
    bool pressedInside_ = false;
    bool confirmed_ = false;
    bool hasLabel_ = false;
    bool ownNormal_ = false;
    bool followingSelection_ = false;
    bool keysOn_ = true;
    bool acquired_ = false;
    bool refusesInput_ = false;  // no usable cell pitch
};
