// The interface's share of the pointer: buttons, paging, answers, item slots and the text boxes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "game/LanguageTable.h"
#include "game/scene/SceneInterface.h"
#include "game/scene/SceneObject.h"
#include "game/sound/SoundManager.h"

namespace RUV {

namespace {

// Handles pointer and key input for the interface: each call first hides the pressed-state
// pictures, then tracks one pressed element from press to release, calling whileDown every held
// frame and onRelease only if the pointer is released over the same element. Releases open and
// close panes, step pagers, spend hints or answer the confirm popup; dragging a text box scrolls
// it, and drawing later clamps that scroll. While a popup, dialog or help pane is anywhere but
// hidden, pane buttons other than closing ones do nothing, and Escape opens the quit popup only
// when no such pane is open.
constexpr int kEscapeKey = 27;

// Reads bit 0 of the first pointer's buttons for this frame and the previous one; the pair gives
// press and release edges.
bool pointerDown() { return (Kest3::MouseButtons(0) & 1) != 0; }
bool pointerWasDown() { return (Kest3::MouseButtonsPrev(0) & 1) != 0; }

void playClick() {
    SoundManager::Instance().play("click", 1.0f, false, false);
}

ElementKind kindOf(const SceneObject& e) {
    return static_cast<ElementKind>(e.kind);
}

} // namespace

// A pane counts as open while sliding as well as when fully shown.
bool SceneInterface::modalOpen() const {
    return panes_[Popup].state != InterfacePane::Hidden || panes_[Dialog].state != InterfacePane::Hidden ||
           panes_[Help].state != InterfacePane::Hidden;
}

int SceneInterface::paneFromName(std::string_view name) {
    if (name == "$popup") return Popup;
    if (name == "$dialog") return Dialog;
    if (name == "$inv") return InventoryPane;
    if (name == "$tofind") return ToFind;
    return -1;
}

void SceneInterface::slideIn(PaneId pane) {
    // A pane the folder does not draw would open invisibly and, being modal, hold every click.
    if (!paneDrawn_[pane])
        return;
    panes_[pane].slideIn(Kest3::TimeMillis());
}

void SceneInterface::slideOut(PaneId pane) {
    panes_[pane].slideOut(Kest3::TimeMillis());
}

// A width of -1 makes drawTextBox re-wrap the new text on the next frame.
void SceneInterface::openPopup() {
    slideIn(Popup);
    playClick();
    popupBox_.text = text("menu", "confirm");
    popupBox_.width = -1;
    popupBox_.scroll = 0;
}

// Pages run from 1 to helpPages_; page 5 of 3 shows page 3, using the text key prefix_3.
void SceneInterface::showHelpPage(int page) {
    helpPage_ = std::clamp(page, 1, std::max(1, helpPages_));
    char key[160];
    std::snprintf(key, sizeof key, "%s_%d", helpPrefix_.c_str(), helpPage_);
    helpBox_.text = text("help", key);
    helpBox_.width = -1;
    helpBox_.scroll = 0;
}

void SceneInterface::showHelp() {
    std::printf("helpCurrentPage przy wyswietlaniu helpa 1 raz:%d", helpPage_);
    showHelpPage(helpPage_);
    slideIn(Help);
}

void SceneInterface::setHelp(std::string prefix, int pages) {
    helpPrefix_ = std::move(prefix);
    helpPages_ = std::max(1, pages);
}

void SceneInterface::showDialogLine(int index) {
    if (index < 0 || index >= int(dialog_.lines.size()))
        return;
    dialog_.current = index;
    dialog_.lines[index].shown = true;
    dialogBox_.text = dialog_.lines[index].text;
    dialogBox_.width = -1;
    dialogBox_.scroll = 0;
    // The speaker of a line brings up that speaker's portrait.
    if (!dialog_.lines[index].speaker.empty())
        portrait_ = dialog_.lines[index].speaker;
}

// With onlyFull the charge must be exactly 100 and all of it is spent; otherwise more than 50 is
// needed and exactly 50 is spent. Every pane slides out and help closes even when no hint is
// given.
void SceneInterface::useHint(bool onlyFull) {
    const int64_t now = Kest3::TimeMillis();
    int c = hint_.charge(now);
    const bool usable = onlyFull ? c == 100 : c > 50;
    if (usable) {
        if (!onlyFull)
            c = 50;
        playClick();
        hint_.subtract(c, now);
        hint_.request(now);
    }
    for (int p = 0; p < kPaneCount; ++p)
        panes_[p].slideOut(now);
    helpPage_ = 0;
}

// Elements in a pane react only while the pane is fully shown, so nothing can be pressed while it
// slides.
bool SceneInterface::eligible(const SceneObject& e) const {
    const int pane = paneOf(e);
    if (pane >= 0 && panes_[pane].state != InterfacePane::Shown)
        return false;
    return e.has(ObjectFlag::Active);
}

// Shows every pressed-state picture of the given kind whose listed parameters all equal the
// pressed element's, so one press can light several pictures.
void SceneInterface::showPressedPictures(const SceneObject& e, ElementKind pressedKind,
                                         std::initializer_list<const char*> keys) {
    for (auto& other : elements_) {
        if (kindOf(*other) != pressedKind)
            continue;
        bool same = true;
        for (const char* key : keys)
            same = same && other->params.get(key) == e.params.get(key);
        if (same)
            other->set(ObjectFlag::Visible, true);
    }
}

bool SceneInterface::overInterface() {
    for (auto& e : elements_) {
        const ElementKind k = kindOf(*e);
        if (k == ElementKind::ScrollPressed || k == ElementKind::ButtonPressed || k == ElementKind::ConfirmPressed)
            e->set(ObjectFlag::Visible, false);
    }
    // A press is taken only on the frame the button goes down, by the first eligible element hit
    // in element order.
    const bool down = pointerDown(), wasDown = pointerWasDown();
    if (!down && !wasDown)
        pressed_ = nullptr;
    if (down && !wasDown) {
        pressed_ = nullptr;
        for (auto& e : elements_) {
            if (eligible(*e) && e->hitTest(0, 0)) {
                pressed_ = e.get();
                const ElementKind k = kindOf(*e);
                if (k == ElementKind::PopupBox || k == ElementKind::DialogBox || k == ElementKind::HelpBox) {
                    TextBox& box = k == ElementKind::PopupBox ? popupBox_ : k == ElementKind::DialogBox ? dialogBox_ : helpBox_;
                    // Drag start is recorded so whileDown can scroll by distance moved since the
                    // press.
                    box.dragStartY = Kest3::MouseY(0);
                    box.dragStartScroll = box.scroll;
                }
                break;
            }
        }
    }
    if (pressed_) {
        if (down)
            whileDown(*pressed_);
        else if (wasDown && pressed_->hitTest(0, 0))
            onRelease(*pressed_);
    }
    const bool pressedNow = pressed_ != nullptr;
    if (!modalOpen() && Kest3::KeyState(kEscapeKey))
        openPopup();
    // True while a press is being tracked, including the release frame.
    return pressedNow;
}

void SceneInterface::whileDown(SceneObject& e) {
    switch (kindOf(e)) {
    case ElementKind::Button:
        showPressedPictures(e, ElementKind::ButtonPressed, {"button", "hide", "show", "id"});
        break;
    case ElementKind::Scroll:
        if (e.has(ObjectFlag::Visible))
            showPressedPictures(e, ElementKind::ScrollPressed, {"scroll", "id"});
        break;
    case ElementKind::Confirm:
        showPressedPictures(e, ElementKind::ConfirmPressed, {"confirm"});
        break;
    case ElementKind::PopupBox:
    case ElementKind::DialogBox:
    case ElementKind::HelpBox: {
        TextBox& box = kindOf(e) == ElementKind::PopupBox ? popupBox_ : kindOf(e) == ElementKind::DialogBox ? dialogBox_ : helpBox_;
        // Dragging upwards raises the scroll by the distance moved; the value may go out of range
        // here and is clamped when the box is drawn.
        box.scroll = box.dragStartScroll + box.dragStartY - Kest3::MouseY(0);
        break;
    }
    case ElementKind::ItemSlot:
        inventory_.selectSlot(std::atoi(e.name.c_str()));
        break;
    default:
        break;
    }
}

void SceneInterface::onRelease(SceneObject& e) {
    switch (kindOf(e)) {
    case ElementKind::Button:
        buttonReleased(e);
        break;
    case ElementKind::Scroll:
        scrollStep(e.name);
        break;
    case ElementKind::HelpText:
        showHelpPage(helpPage_);
        slideIn(Help);
        break;
    case ElementKind::HintText:
        useHint(e.params.has("only_full"));
        break;
    case ElementKind::MenuText:
        openPopup();
        break;
    case ElementKind::Confirm:
        slideOut(Popup);
        if (e.name == "yes")
            leave_ = true;
        break;
    default:
        break;
    }
}

// Closing the dialog or help pane is handled first, so the modal check below sees it as closing
// and blocks the rest of the button's actions on that release.
void SceneInterface::buttonReleased(SceneObject& e) {
    const std::string hide = e.params.get("hide"), show = e.params.get("show"), button = e.name;
    if (hide == "dialog") {
        slideOut(Dialog);
        playClick();
        dialog_.clear();
    } else if (hide == "help") {
        slideOut(Help);
        playClick();
        helpPage_ = 0;
    }
    if (modalOpen())
        return;
    const auto paneNamed = [](const std::string& word) {
        return word == "tofind" ? int(ToFind) : word == "inventory" ? int(InventoryPane) : -1;
    };
    if (paneNamed(hide) >= 0) {
        slideOut(PaneId(paneNamed(hide)));
        playClick();
    }
    if (paneNamed(show) >= 0) {
        slideIn(PaneId(paneNamed(show)));
        playClick();
    }
    if (show == "dialog" && !dialog_.lines.empty()) {
        slideIn(Dialog);
        playClick();
    }
    if (show == "help") {
        showHelpPage(1);
        slideIn(Help);
    }
    if (button == "menu")
        openPopup();
    else if (button == "help") {
        showHelpPage(helpPage_);
        slideIn(Help);
    } else if (button == "hint")
        useHint(e.params.has("only_full"));
}

// Steps by one only when scrollPossible allows it; setting stepMs makes the pager wait kLeaveMs
// before the next step.
void SceneInterface::scrollStep(const std::string& what) {
    if (!scrollPossible(what))
        return;
    const int64_t now = Kest3::TimeMillis();
    const bool back = what.rfind("back_", 0) == 0;
    const int direction = back ? -1 : 1;
    if (what == "back_tofind" || what == "next_tofind") {
        toFindPager_.offset += direction;
        toFindPager_.stepMs = now;
    } else if (what == "back_tofindalt" || what == "next_tofindalt") {
        gridPager_.offset += direction;
        gridPager_.stepMs = now;
    } else if (what == "back_inventory" || what == "next_inventory") {
        inventory_.step(direction, now);
    } else if (what == "back_dialog" || what == "next_dialog") {
        showDialogLine(dialog_.current + direction);
    } else if (what == "back_help" || what == "next_help") {
        showHelpPage(helpPage_ + direction);
    }
}

} // namespace RUV
