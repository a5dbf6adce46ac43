#pragma once
// The panes a hidden-object scene draws over its picture: the to-find list, the inventory, the hint
// bar and button, the dialog box, the help box and the leave popup. Built from the interface's own art
// folder: every layer with a known key becomes an element (a SceneObject with an interface kind), and
// the pane keys on its layer say which sliding pane carries it. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/scene/DialogQueue.h"
#include "game/scene/HintMeter.h"
#include "game/scene/InterfacePane.h"
#include "game/scene/Inventory.h"
#include "game/scene/ToFindList.h"
#include "ximage/XImage.h"

namespace RUV {

class ILoading;
class SceneObject;

// Interface element kinds; the numbers are the ones the layer vocabulary fixes.
enum class ElementKind : int {
    Static = 0, HintBar = 1, Scroll = 2, ScrollPressed = 3, Portrait = 5, Button = 6, ButtonPressed = 7,
    ToFindText = 8, ToFindGrid = 9, ToFindOne = 10, Counter = 11, HintText = 12, MenuText = 13, HelpText = 14,
    PopupBox = 15, DialogBox = 16, HelpBox = 17, ItemSlot = 18, Chapter = 21, Animation = 23, Arrow = 24,
    Confirm = 25, ConfirmPressed = 26, Item = 27, Person = 28, InventoryTitle = 29, InventoryTitleHidden = 30,
    ToFindTitle = 31,
};

// What one layer of an interface folder becomes, from its keys (the pane keys aside), in the order the
// loader tries them. Help settings ("pages", "lang") make no element but are read; a layer with none of
// the keys, or a text area of a value no kind has, is dropped.
struct InterfaceLayer {
    enum What { Element, HelpSettings, Dropped };
    What what = Dropped;
    ElementKind kind = ElementKind::Static;
    std::string name;  // the value of the deciding key
};
InterfaceLayer ClassifyInterfaceLayer(const ParamList& params);

class SceneInterface {
public:
    enum PaneId : int { ToFind = 0, InventoryPane = 1, Popup = 2, Dialog = 3, Help = 4, kPaneCount = 5 };

    SceneInterface();
    ~SceneInterface();
    SceneInterface(const SceneInterface&) = delete;
    SceneInterface& operator=(const SceneInterface&) = delete;

    // Reads the interface folder ("data/" prefixed, "_169" appended for wide art). A missing folder or
    // missing panes leave an interface without those elements; the scene stays playable.
    void load(const std::string& folder, const std::string& portrait, const std::u16string& chapter, bool wide,
              const std::string& helpSet, ILoading* loading);
    void destroy();

    // The per-frame input step, before the scene's own click: true while the pointer presses an element.
    bool overInterface();
    // Update and draw.
    void frame();

    // ---- dialog ----
    void queueLine(std::u16string text, std::string speaker);
    const DialogQueue& dialogQueue() const { return dialog_; }

    // ---- to-find list ----
    ToFindList& toFind() { return toFind_; }
    // Lists the object under its group name when it is grouped, else its own name.
    bool toFindAdd(const SceneObject& object, std::u16string text);
    bool toFindRemove(const SceneObject& object);

    // ---- inventory ----
    // Takes an item picture ("inv" layer of the scene, already loaded), hidden until it is added.
    void adoptItem(std::unique_ptr<SceneObject> item);
    // False when no item picture has that name, or the inventory already holds it.
    bool addItem(const std::string& id, std::u16string text);
    void consumeUse();
    // The picture of the selected item (its name is the item id), or none.
    SceneObject* selectedItem();
    void deselect() { inventory_.deselect(); }
    Inventory& inventory() { return inventory_; }

    // ---- hint meter ----
    int hintCharge() const;
    void addHint(int percent);
    void subHint(int percent);
    void setHint(int percent);
    bool hintRequested() const { return hint_.requested(); }
    int64_t hintRequestTime() const { return hint_.requestTime(); }
    void refundHint();
    // The hint button's work; "only_full" on the element asks for a full meter.
    void useHint(bool onlyFull);

    // ---- panes ----
    void slideIn(PaneId pane);
    void slideOut(PaneId pane);
    void lock(PaneId pane) { panes_[pane].locked = true; }
    void unlock(PaneId pane) { panes_[pane].locked = false; }
    int paneState(PaneId pane) const { return panes_[pane].state; }
    const InterfacePane& pane(PaneId id) const { return panes_[id]; }
    // The popup, the dialog box or the help box is not fully hidden.
    bool modalOpen() const;
    // "$popup", "$dialog", "$inv", "$tofind"; -1 for anything else.
    static int paneFromName(std::string_view name);
    void openPopup();

    // ---- the rest ----
    // Shows or hides the scroll arrows of a direction (1 left, 2 down, 3 right, 4 up).
    void setArrow(int direction, bool visible);
    bool arrowShown(int direction) const { return direction >= 1 && direction <= 4 && arrows_[direction]; }
    void setPortrait(std::string name) { portrait_ = std::move(name); }
    const std::string& portrait() const { return portrait_; }
    const std::u16string& chapterTitle() const { return chapter_; }
    void showHelp();
    void setHelp(std::string prefix, int pages);
    int helpPage() const { return helpPage_; }
    const std::u16string& helpText() const { return helpBox_.text; }
    void resetAnimation(std::string_view name);
    void pauseAnimation(std::string_view name);
    void unpauseAnimation(std::string_view name);
    // A running copy of "fx_found", "fx_hint" or "fx_minigame" over a rectangle; none when the
    // interface has no such animation.
    std::unique_ptr<XImage> createEffect(std::string_view name, int x, int y, int w, int h);

    bool leaveFlag() const { return leave_; }
    // A nested step's leave request becomes the scene's own.
    void setLeaveFlag(bool leave) { leave_ = leave; }
    const std::string& name() const { return name_; }
    const std::string& folder() const { return folder_; }
    const std::vector<std::unique_ptr<SceneObject>>& elements() const { return elements_; }

private:
    struct TextBox {
        std::u16string text;
        std::vector<std::u16string> lines;
        int width = -1;  // the width the lines were wrapped for
        int scroll = 0;
        int dragStartY = 0, dragStartScroll = 0;
    };
    // The single entry a "tofind_one" area shows, by name: the list's indices move as entries leave.
    struct OneEntryDisplay {
        std::string current;
        std::u16string currentText, previousText;
        int64_t shownMs = 0, switchMs = -1000000;
    };
    struct ListPager {
        int offset = 0;
        int64_t stepMs = -1000000;
    };

    // Loading (SceneInterfaceLoad.cpp).
    void reset();
    void buildElement(const PsdLayer& layer, const ParamList& params, uint32_t paneBits);
    void notePaneLayer(int pane, const PsdLayer& layer, const ParamList& params, int W, int H);

    // Input (SceneInterfaceInput.cpp).
    bool eligible(const SceneObject& e) const;
    void whileDown(SceneObject& e);
    void onRelease(SceneObject& e);
    void showPressedPictures(const SceneObject& e, ElementKind pressedKind, std::initializer_list<const char*> keys);
    void buttonReleased(SceneObject& e);
    void scrollStep(const std::string& what);
    void showDialogLine(int index);
    void showHelpPage(int page);

    // Drawing (SceneInterfaceDraw.cpp).
    int paneOf(const SceneObject& e) const;
    void updateButtonState(SceneObject& e);
    void drawElement(SceneObject& e, int dx, int dy, int alpha, int64_t now);
    void drawToFindList(const SceneObject& e, int dx, int dy, int alpha, int64_t now);
    void drawToFindGrid(const SceneObject& e, int dx, int dy, int alpha, int64_t now);
    void drawToFindOne(const SceneObject& e, int dx, int dy, int alpha, int64_t now);
    void drawHintBar(SceneObject& e, int dx, int dy, int alpha);
    void drawItems(int64_t now);
    void drawTextBox(TextBox& box, const SceneObject& e, int dx, int dy, int alpha);
    bool scrollPossible(const std::string& what) const;
    std::u16string entryText(const ToFindList::Entry& entry) const;
    const std::u16string& text(const std::string& section, const std::string& key) const;

    std::string folder_;
    std::string name_;
    std::string helpSet_;
    std::string portrait_;
    std::u16string chapter_;
    InterfacePane panes_[kPaneCount];
    int paneExtent_[kPaneCount][6] = {};  // per pane, the largest extent of its layers by direction
    bool paneDrawn_[kPaneCount] = {};     // the folder has elements in the pane
    std::vector<std::unique_ptr<SceneObject>> elements_;
    std::vector<std::unique_ptr<SceneObject>> items_;
    XImageSet animations_;
    ToFindList toFind_;
    Inventory inventory_;
    DialogQueue dialog_;
    HintMeter hint_;
    TextBox popupBox_, dialogBox_, helpBox_;
    OneEntryDisplay oneEntry_;
    ListPager toFindPager_, gridPager_;
    SceneObject* pressed_ = nullptr;
    int helpPage_ = 0;
    int helpPages_ = 1;
    std::string helpPrefix_ = "helptext";
    bool arrows_[5] = {false, false, false, false, false};
    bool leave_ = false;
    int64_t lastFrameMs_ = 0;
};

} // namespace RUV
