// The interface's frame: panes move, queued lines pop up, and every element draws by its kind.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Clock.h"
#include "engine/platform/Rand.h"
#include "game/ShellGlobals.h"
#include "game/scene/InterfaceText.h"
#include "game/scene/SceneInterface.h"
#include "game/scene/SceneObject.h"
#include "text/BitmapFont.h"

namespace RUV {

namespace {

// Draws one frame of the in-game interface: the pane offsets are read once, finished find-list
// entries are pruned, a waiting dialog line is opened, and then each element is drawn with its
// pane's slide or fade applied. drawElement picks the drawing by the element's kind; find-list,
// text-box, hint-bar and inventory drawing go to their own helpers. Paging state (toFindPager_,
// gridPager_, oneEntry_, the text boxes' wrap and scroll) is clamped or rebuilt here as it is
// drawn, so input code can move it freely between frames. Inventory items are drawn after all
// elements, on top of them.
constexpr int64_t kOneEntryShowMs = 5000;
// Length of the cross-fade between the old and the new text in drawToFindOne.
constexpr int64_t kCrossFadeMs = 750;
// Opacity out of 255 for the two title captions, scaled by the pane's alpha.
constexpr int kTitleAlpha = 192;

ElementKind kindOf(const SceneObject& e) {
    return static_cast<ElementKind>(e.kind);
}

// Screen rectangle of an element moved by a pane's slide offset.
TextRect rectOf(const SceneObject& e, int dx, int dy) {
    return TextRect{e.x() + dx, e.y() + dy, e.width(), e.height()};
}

// Widens each byte to one UTF-16 unit, which is only right for plain ASCII such as the formatted
// numbers used here.
std::u16string ascii(const char* text) {
    std::u16string out;
    for (const char* c = text; *c; ++c)
        out.push_back(char16_t(static_cast<unsigned char>(*c)));
    return out;
}

// The "height" parameter adds extra spacing to the font's line height; a missing or non-numeric
// value gives 0 from atoi.
int lineHeightOf(const SceneObject& e) {
    return GlobalFont().lineHeight() + std::atoi(e.params.get("height").c_str());
}

// Linear fade from 255 to 0. For example 375 ms into a 750 ms fade gives 255 - 95625/750 = 255 -
// 127 = 128.
int fadeOut(int64_t elapsed, int64_t duration) {
    return elapsed >= duration ? 0 : int(255 - elapsed * 255 / duration);
}

} // namespace

// Returns the first pane flag the element carries, in this order, or -1 for an element that
// belongs to no pane and so never slides.
int SceneInterface::paneOf(const SceneObject& e) const {
    static constexpr uint32_t bits[kPaneCount] = {ObjectFlag::PaneToFind, ObjectFlag::PaneInventory,
                                                  ObjectFlag::PanePopup, ObjectFlag::PaneDialog, ObjectFlag::PaneHelp};
    for (int p = 0; p < kPaneCount; ++p)
        if (e.has(bits[p]))
            return p;
    return -1;
}

// Groups that stand for more than one object get their count appended, so "Key" with three objects
// becomes "Key (3)".
std::u16string SceneInterface::entryText(const ToFindList::Entry& entry) const {
    if (entry.objects.size() <= 1)
        return entry.text;
    char count[32];
    std::snprintf(count, sizeof count, " (%d)", int(entry.objects.size()));
    return entry.text + ascii(count);
}

// Reports whether the scroll button named by `what` may step. The find-list and grid pagers also
// wait until kLeaveMs have passed since their last step. pageOf takes the page size from the first
// element of the matching kind. For example a list 120 high with 24-pixel lines shows 5 rows, so
// "next_tofind" is allowed while offset + 5 is less than the entry count. Names not listed here
// are never scrollable.
bool SceneInterface::scrollPossible(const std::string& what) const {
    const int64_t now = Kest3::TimeMillis();
    const int entries = int(toFind_.entries().size());
    const auto idle = [now](const ListPager& p) { return now - p.stepMs >= ToFindList::kLeaveMs; };
    const auto pageOf = [this](ElementKind kind) {
        for (const auto& e : elements_) {
            if (kindOf(*e) != kind)
                continue;
            if (kind == ElementKind::ToFindText)
                return std::max(1, e->height() / std::max(1, lineHeightOf(*e)));
            return std::max(1, std::atoi(e->params.get("columns").c_str())) *
                   std::max(1, std::atoi(e->params.get("rows").c_str()));
        }
        return 1;
    };
    if (what == "back_tofind") return idle(toFindPager_) && toFindPager_.offset > 0;
    if (what == "next_tofind") return idle(toFindPager_) && toFindPager_.offset + pageOf(ElementKind::ToFindText) < entries;
    if (what == "back_tofindalt") return idle(gridPager_) && gridPager_.offset > 0;
    if (what == "next_tofindalt") return idle(gridPager_) && gridPager_.offset + pageOf(ElementKind::ToFindGrid) < entries;
    if (what == "back_inventory") return inventory_.canStep(-1);
    if (what == "next_inventory") return inventory_.canStep(1);
    if (what == "back_dialog") return dialog_.current > 0;
    if (what == "next_dialog") return dialog_.current + 1 < int(dialog_.lines.size());
    if (what == "back_help") return helpPage_ > 1;
    // Help page 0 means the help box is closed, so neither direction is offered then.
    if (what == "next_help") return helpPage_ > 0 && helpPage_ < helpPages_;
    return false;
}

// A button with a "hide" parameter is enabled only while that pane is fully shown and unlocked;
// one with "show" only while it is fully hidden and unlocked; "hide" wins if both are set. A
// button with neither is left as it is. An "always" button stays visible and only its Active flag
// changes.
void SceneInterface::updateButtonState(SceneObject& e) {
    const auto paneNamed = [](const std::string& word) {
        if (word == "tofind") return int(ToFind);
        if (word == "inventory") return int(InventoryPane);
        if (word == "help") return int(Help);
        if (word == "dialog") return int(Dialog);
        return -1;
    };
    const int hidePane = paneNamed(e.params.get("hide"));
    const int showPane = paneNamed(e.params.get("show"));
    bool enabled;
    if (hidePane >= 0) {
        const InterfacePane& p = panes_[hidePane];
        enabled = p.state == InterfacePane::Shown && !p.locked;
        // The dialog box closes from its last line only: earlier lines page on.
        if (hidePane == Dialog)
            enabled = enabled && dialog_.current == int(dialog_.lines.size()) - 1;
    } else if (showPane >= 0) {
        const InterfacePane& p = panes_[showPane];
        enabled = p.state == InterfacePane::Hidden && !p.locked;
    } else {
        return;
    }
    e.set(ObjectFlag::Active, enabled);
    if (e.params.has("always"))
        e.set(ObjectFlag::Visible, true);
    else if (enabled)
        e.show(true);
    else
        e.hide(true);
}

// The animation step is clamped to zero so a clock that goes backwards never runs animations in
// reverse.
void SceneInterface::frame() {
    const int64_t now = Kest3::TimeMillis();
    animations_.updateAll(std::max<int64_t>(0, now - lastFrameMs_));
    lastFrameMs_ = now;
    // Offsets are read once per frame so every element of a pane moves by the same amount.
    int offsets[kPaneCount];
    for (int p = 0; p < kPaneCount; ++p)
        offsets[p] = panes_[p].offset(now);
    toFind_.prune(now);

    // Pending dialog lines open the dialog pane automatically, but only once it has fully hidden,
    // so lines queued during a slide-out wait for the next frame.
    if (panes_[Dialog].state == InterfacePane::Hidden) {
        const int next = dialog_.firstUnshown();
        if (next >= 0) {
            showDialogLine(next);
            slideIn(Dialog);
        }
    }

    for (auto& element : elements_) {
        SceneObject& e = *element;
        const int pane = paneOf(e);
        const PanePlacement at = pane >= 0 ? placeInPane(panes_[pane].direction, offsets[pane], 255) : PanePlacement{};
        // Fully transparent elements in fading panes are skipped; sliding panes still draw, since
        // their elements may be off-screen but visible again soon.
        if (at.alpha <= 0 && pane >= 0 && panes_[pane].direction == InterfacePane::Fade)
            continue;
        drawElement(e, at.dx, at.dy, at.alpha, now);
    }
    drawItems(now);
}

void SceneInterface::drawElement(SceneObject& e, int dx, int dy, int alpha, int64_t now) {
    const BitmapFont& font = GlobalFont();
    const uint32_t colour = DefaultTextColour();
    switch (kindOf(e)) {
    case ElementKind::Button:
        updateButtonState(e);
        e.draw(dx, dy, alpha);
        break;
    case ElementKind::Counter: {
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", toFind_.total() - toFind_.remaining(), toFind_.total());
        DrawCentred(font, ascii(text), rectOf(e, dx, dy), alpha, colour);
        break;
    }
    // Brightens in three steps as the charge grows: with alpha 255 and a charge of 75, k is 1 and
    // the text draws at 255 * 2 * 64 / 255 = 128.
    case ElementKind::HintText: {
        const int k = hintCharge() / 50;
        DrawCentred(font, text(name_, "hint"), rectOf(e, dx, dy), alpha * (k + 1) * 64 / 255, colour);
        break;
    }
    case ElementKind::HintBar:
        drawHintBar(e, dx, dy, alpha);
        break;
    case ElementKind::Scroll:
        if (scrollPossible(e.name))
            e.show(true);
        else
            e.hide(true);
        e.draw(dx, dy, alpha);
        break;
    case ElementKind::PopupBox:
        drawTextBox(popupBox_, e, dx, dy, alpha);
        break;
    case ElementKind::DialogBox:
        drawTextBox(dialogBox_, e, dx, dy, alpha);
        break;
    case ElementKind::HelpBox:
        if (helpPage_ > 0)
            drawTextBox(helpBox_, e, dx, dy, alpha);
        break;
    case ElementKind::ToFindText:
        drawToFindList(e, dx, dy, alpha, now);
        break;
    case ElementKind::ToFindGrid:
        drawToFindGrid(e, dx, dy, alpha, now);
        break;
    case ElementKind::ToFindOne:
        drawToFindOne(e, dx, dy, alpha, now);
        break;
    case ElementKind::Portrait:
        if (e.name == portrait_)
            e.show(true);
        else
            e.hide(true);
        e.draw(dx, dy, alpha);
        break;
    case ElementKind::Person: {
        const DialogQueue::Line* line = dialog_.currentLine();
        if (line && e.name == line->speaker)
            e.show(true);
        else
            e.hide(true);
        e.draw(dx, dy, alpha);
        break;
    }
    case ElementKind::Chapter:
        DrawCentred(font, chapter_, rectOf(e, dx, dy), alpha, colour);
        break;
    // This variant draws the inventory title only while the inventory pane is hidden, then shares
    // the drawing of InventoryTitle.
    case ElementKind::InventoryTitleHidden:
        if (panes_[InventoryPane].state != InterfacePane::Hidden)
            break;
        [[fallthrough]];
    case ElementKind::InventoryTitle:
        DrawCentred(font, text(name_, "inventory_title"), rectOf(e, dx, dy), alpha * kTitleAlpha / 255, colour);
        break;
    case ElementKind::ToFindTitle:
        DrawCentred(font, text(name_, "tofind_title"), rectOf(e, dx, dy), alpha * kTitleAlpha / 255, colour);
        break;
    // Help-pane pictures with a "page" parameter show only on that page, so turning pages swaps
    // them.
    case ElementKind::Static:
        if (e.has(ObjectFlag::PaneHelp) && e.params.has("page"))
            e.set(ObjectFlag::Visible, helpPage_ == std::atoi(e.params.get("page").c_str()));
        e.draw(dx, dy, alpha);
        break;
    // These kinds are hit areas with nothing to draw here; items in slots are drawn by drawItems.
    case ElementKind::ItemSlot:
    case ElementKind::MenuText:
    case ElementKind::HelpText:
        break;
    default:
        e.draw(dx, dy, alpha);
        break;
    }
}

// Draws the part of the bar image that matches the hint charge as a percentage. The element name
// gives the fill direction, with "up" as the default. For example with a width of 200 and a charge
// of 30, cw is 60; "left" cuts source x 140..200 and draws it 140 pixels in, so the bar grows
// leftwards from the right edge. "up" likewise grows from the bottom.
void SceneInterface::drawHintBar(SceneObject& e, int dx, int dy, int alpha) {
    const int w = e.width(), h = e.height();
    const int c = hintCharge();
    const int cw = w * c / 100, ch = h * c / 100;
    const std::string fill = e.name.empty() ? "up" : e.name;
    // Only the length along the fill direction decides: a flat bar filling sideways has a height
    // share that rounds to 0 long before its width share does.
    const bool horizontal = fill == "left" || fill == "right";
    if ((horizontal ? cw : ch) <= 0)
        return;
    DrawOptions cut;
    cut.absolute = true;
    int x = e.x() + dx, y = e.y() + dy;
    if (fill == "left") {
        cut.sourceX = w - cw, cut.sourceY = 0, cut.sourceWidth = cw, cut.sourceHeight = h;
        x += w - cw;
    } else if (fill == "down") {
        cut.sourceX = 0, cut.sourceY = 0, cut.sourceWidth = w, cut.sourceHeight = ch;
    } else if (fill == "right") {
        cut.sourceX = 0, cut.sourceY = 0, cut.sourceWidth = cw, cut.sourceHeight = h;
    } else {
        cut.sourceX = 0, cut.sourceY = h - ch, cut.sourceWidth = w, cut.sourceHeight = ch;
        y += h - ch;
    }
    e.draw(x, y, alpha, cut);
}

// Text is re-wrapped only when the element's width differs from the one last wrapped for; setting
// box.width to -1 forces a re-wrap after new text is set.
void SceneInterface::drawTextBox(TextBox& box, const SceneObject& e, int dx, int dy, int alpha) {
    const BitmapFont& font = GlobalFont();
    if (box.width != e.width()) {
        box.lines = WrapText(font, box.text, e.width());
        box.width = e.width();
    }
    const int lineHeight = std::max(1, font.lineHeight());
    // Highest scroll that still keeps the box filled: 10 lines of 20 pixels in a 150-high box give
    // 200 - 150 = 50; text shorter than the box gives 0.
    const int most = std::max(0, int(box.lines.size()) * lineHeight - e.height());
    box.scroll = std::clamp(box.scroll, 0, most);
    DrawLines(font, box.lines, rectOf(e, dx, dy), box.scroll, lineHeight, alpha, DefaultTextColour());
}

void SceneInterface::drawToFindList(const SceneObject& e, int dx, int dy, int alpha, int64_t now) {
    const BitmapFont& font = GlobalFont();
    const auto& entries = toFind_.entries();
    const int lineHeight = std::max(1, lineHeightOf(e));
    // Entries may have been pruned since the last step, so the offset is pulled back into range
    // before use.
    toFindPager_.offset = std::clamp(toFindPager_.offset, 0, std::max(0, int(entries.size()) - 1));
    const TextRect box = rectOf(e, dx, dy);
    for (int i = toFindPager_.offset, row = 0; i < int(entries.size()); ++i, ++row) {
        // The first row is drawn even when the box is shorter than one line.
        if ((row + 1) * lineHeight > e.height() && row > 0)
            break;
        const auto& entry = entries[i];
        // Entries that are leaving fade out over kLeaveMs from their state change while they still
        // hold their row.
        const int a = entry.state == ToFindList::Leaving ? alpha * fadeOut(now - entry.stateMs, ToFindList::kLeaveMs) / 255 : alpha;
        DrawCentred(font, entryText(entry), TextRect{box.x, box.y + row * lineHeight, box.width, lineHeight}, a,
                    DefaultTextColour());
    }
}

void SceneInterface::drawToFindGrid(const SceneObject& e, int dx, int dy, int alpha, int64_t now) {
    const BitmapFont& font = GlobalFont();
    const auto& entries = toFind_.entries();
    const int columns = std::max(1, std::atoi(e.params.get("columns").c_str()));
    const int rows = std::max(1, std::atoi(e.params.get("rows").c_str()));
    gridPager_.offset = std::clamp(gridPager_.offset, 0, std::max(0, int(entries.size()) - 1));
    const TextRect box = rectOf(e, dx, dy);
    // Cells divide the box evenly, dropping the remainder; with 3 columns, cell 4 sits in column
    // 1, row 1.
    const int cellW = box.width / columns, cellH = box.height / rows;
    // Rows fill left to right, then downwards.
    for (int cell = 0; cell < columns * rows; ++cell) {
        const int i = gridPager_.offset + cell;
        if (i >= int(entries.size()))
            break;
        const auto& entry = entries[i];
        const int a = entry.state == ToFindList::Leaving ? alpha * fadeOut(now - entry.stateMs, ToFindList::kLeaveMs) / 255 : alpha;
        DrawCentred(font, entryText(entry),
                    TextRect{box.x + (cell % columns) * cellW, box.y + (cell / columns) * cellH, cellW, cellH}, a,
                    DefaultTextColour());
    }
}

// Shows one entry at a time and cross-fades between entries. The shown entry changes when there is
// none yet, when it has been found (no longer listed, or leaving), or when it has been shown for
// kOneEntryShowMs while more than one entry remains. The next entry comes from nextListed starting
// just after the current one. When a found entry has no successor the text fades out to empty; a
// stale entry with no other choice only restarts its timer.
void SceneInterface::drawToFindOne(const SceneObject& e, int dx, int dy, int alpha, int64_t now) {
    const auto& entries = toFind_.entries();
    const auto indexOf = [&entries](const std::string& name) {
        for (int i = 0; i < int(entries.size()); ++i)
            if (entries[i].name == name && entries[i].state != ToFindList::Leaving)
                return i;
        return -1;
    };
    OneEntryDisplay& one = oneEntry_;
    const int current = one.current.empty() ? -1 : indexOf(one.current);
    const bool found = !one.current.empty() && current < 0;
    const bool stale = current >= 0 && now - one.shownMs > kOneEntryShowMs && toFind_.remaining() > 1;
    if (one.current.empty() || found || stale) {
        int next = -1;
        if (one.current.empty()) {
            // Nothing is shown until the list has an entry; the first one is picked at random.
            if (!entries.empty())
                next = toFind_.nextListed(Kest3::Rand() % int(entries.size()));
        } else {
            next = toFind_.nextListed(current >= 0 ? current + 1 : 0);
        }
        if (next >= 0 && (next != current || found)) {
            one.previousText = one.currentText;
            one.current = entries[next].name;
            one.currentText = entryText(entries[next]);
            one.switchMs = now;
            one.shownMs = now;
        } else if (next < 0 && found) {
            one.previousText = one.currentText;
            one.current.clear();
            one.currentText.clear();
            one.switchMs = now;
        } else if (stale) {
            one.shownMs = now;
        }
    } else if (current >= 0) {
        // Refreshes the text each frame so a changing group count shows at once.
        one.currentText = entryText(entries[current]);
    }
    // The previous text fades out exactly as the current one fades in, the two alphas always
    // adding up to the pane's alpha.
    const int64_t e2 = now - one.switchMs;
    const int in = e2 >= kCrossFadeMs ? 255 : int(e2 * 255 / kCrossFadeMs);
    const TextRect box = rectOf(e, dx, dy);
    DrawCentred(GlobalFont(), one.previousText, box, alpha * (255 - in) / 255, DefaultTextColour());
    DrawCentred(GlobalFont(), one.currentText, box, alpha * in / 255, DefaultTextColour());
}

// Uses the same placement as the inventory pane, so items move with it, and draws nothing once it
// has faded out or has no slots.
void SceneInterface::drawItems(int64_t now) {
    const int offset = panes_[InventoryPane].offset(now);
    const PanePlacement at = placeInPane(panes_[InventoryPane].direction, offset, 255);
    if (at.alpha <= 0 || inventory_.slotCount() == 0)
        return;
    // The first shown index can be fractional while the row slides, so items with k just above -1
    // or just below the slot count are drawn part-way into view.
    const double first = inventory_.shownOffset(now);
    const auto& entries = inventory_.entries();
    const auto& slots = inventory_.slots();
    const int slotW = slots.front().width, slotH = slots.front().height;
    for (int i = 0; i < int(entries.size()); ++i) {
        const double k = i - first;
        if (k <= -1.0 || k >= inventory_.slotCount())
            continue;
        int sx, sy;
        inventory_.slotPosition(k, sx, sy);
        SceneObject& item = *entries[i].element;
        // Items stand centred in their slot.
        const int x = sx + at.dx + (slotW - item.width()) / 2;
        const int y = sy + at.dy + (slotH - item.height()) / 2;
        DrawOptions placed;
        placed.absolute = true;
        item.draw(x, y, at.alpha, placed);
        // The selected item's label is centred on the slot's bottom edge, half a line hanging
        // below it.
        if (i == inventory_.selected())
            DrawCentred(GlobalFont(), entries[i].text,
                        TextRect{sx + at.dx, sy + at.dy + slotH - GlobalFont().lineHeight() / 2, slotW,
                                 GlobalFont().lineHeight()},
                        at.alpha, DefaultTextColour());
    }
}

} // namespace RUV
