/*
 * Runs a scrolling grid list. load builds a ListModel of named item collections along with the
 * scroll buttons, cell pictures, label and cell pitch. Each frame, update handles buttons and
 * arrow keys, dragging with fling, clicks that select, and settling on a whole cell. The scroll
 * position is firstColumn and firstRow plus a pixel offset, and rollOver keeps that offset below
 * one pitch. Item pictures are loaded only for the active collection, and only while the list is
 * acquired.
 */
#include "gui/Sub_List.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "gui/PointerState.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"
#include "gui/TextKeys.h"
#include "gui/ValueMath.h"
#include "ximage/Numbers.h"
#include "ximage/ParamList.h"

namespace {

// Arrow keys as the engine's key array stores them.
constexpr int kKeyUp = 130, kKeyDown = 131, kKeyLeft = 132, kKeyRight = 133;
constexpr int kRepeatTicks = 15;    // sixtieths of a second between auto-repeated steps
constexpr int kClickSlack = 5;      // pixels a press may move and still be a click
// A fling faster than this many pixels per frame is set to 0 rather than capped.
constexpr int kMaxFling = 25;

// Shared by every list, as a held button or key steps only one list at a time.
int64_t gRepeatTime = 0;

bool wentUp(const ButtonFlags& flags) { return !flags.down && flags.previousDown; }
// True only on the first frame a key is down, so a held key steps once until the repeat timer
// takes over.
bool keyWentDown(int code) { return Kest3::KeyState(code) && !Kest3::KeyStatePrev(code); }
// Returns -1, 0 or 1.
int signOf(float v) { return (v > 0) - (v < 0); }

// The last value of `key`: an item's own group comes after the list's group in its parameters, so
// its `name` is the last one.
std::string lastValue(const ParamList& params, std::string_view key) {
    std::string found;
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params.key(i) == key) found = params.valuesAt(i).empty() ? std::string() : params.valuesAt(i).front();
    return found;
}

int intKey(const ParamList& params, std::string_view key, int fallback) {
    const std::string text = params.get(key);
    // The text is parsed as a decimal by strtod and then passed through truncToInt32. The fallback
    // is used when get returns no text.
    return text.empty() ? fallback : truncToInt32(std::strtod(text.c_str(), nullptr));
}

} // namespace

std::unique_ptr<Super_Control::Sub_Controll> Sub_List::newInstance() const { return std::make_unique<Sub_List>(); }

void Sub_List::load(const ControlLayers& layers, const ParamList& params) {
    model_.visibleColumns = std::max(intKey(params, "x", 0), 0);
    model_.visibleRows = std::max(intKey(params, "y", 0), 0);
    // dx and dy also become the grid's total columns and rows. clampScroll and the scroll buttons
    // use those totals as their bounds.
    model_.dx = model_.totalColumns = intKey(params, "dx", 0);
    model_.dy = model_.totalRows = intKey(params, "dy", 0);
    const int startX = intKey(params, "startx", 0), startY = intKey(params, "starty", 0);

    for (const ControlLayer& layer : layers)
        if (layer.own.has("background")) backgrounds_.push_back(pictureFrom(&layer));
    // The collections must exist before the start cell can be copied into each of them.
    readItems(layers);
    for (ListCollection& collection : model_.collections) {
        collection.startColumn = startX;
        collection.startRow = startY;
    }

    sounds_.load(layers, screen());
    // buttons_[b] gets the prefix prefixes[b], so this order must follow the Scroll values used to
    // index buttons_.
    constexpr std::string_view prefixes[ScrollCount] = {"up_", "down_", "left_", "right_"};
    for (int b = 0; b < ScrollCount; ++b)
        buttons_[std::size_t(b)].load(prefixes[b], [&](const std::string& key) { return findPicture(layers, key); });

    model_.activeIndex = 0;
    model_.activate(params.get("collection"));

    model_.maxSelected = intKey(params, "max_selected", 1);
    // The scroll speed is the number of pixels per update that the offset moves while stepping.
    scrollSpeed_ = decimalKey(params, "scroll_speed", 2.0f);
    keysOn_ = !params.has("keys", "off");
    // max_selected=0 turns autoselect off whatever the autoselect key says.
    model_.autoselect = model_.maxSelected != 0 && params.has("autoselect");
    followingSelection_ = params.has("following_selection");

    hasLabel_ = readLabelKeys(layers, params, control(), screen().styles(), label_);
    // The label's loaded position is kept as the origin for every cell, because drawCell moves the
    // block for each cell.
    labelX_ = label_.x();
    labelY_ = label_.y();
    // The target starts at the current first cell, so carryOffsets sees no pending step at first.
    model_.targetColumn = model_.firstColumn;
    model_.targetRow = model_.firstRow;

    normal_ = findPicture(layers, "normal");
    clicked_ = findPicture(layers, "clicked");
    area_ = findPicture(layers, "area");
    clip_ = findPicture(layers, "cliprect");
    // Without a `normal` layer, the area picture gives the cell's position and size, and drawCell
    // never draws it.
    ownNormal_ = !normal_.file.empty();
    if (!ownNormal_) normal_ = findPicture(layers, "area");
    // readPitch needs area_ to be found first.
    readPitch(layers);
}

void Sub_List::readItems(const ControlLayers& layers) {
    for (const ControlLayer& layer : layers) {
        if (!layer.params.has("set")) continue;
        // Items of one collection stand together: a name met again after another starts a new one.
        const std::string set = lastValue(layer.params, "set");
        if (model_.collections.empty() || model_.collections.back().name != set) {
            model_.collections.emplace_back();
            model_.collections.back().name = set;
        }
        ListCollection& collection = model_.collections.back();
        ListItem item;
        item.name = lastValue(layer.params, "name");
        item.description = widenBytes(lastValue(layer.params, "description"));
        // Only layers with a name get a picture. Other layers become items without one.
        if (!item.name.empty()) {
            item.pictureIndex = int(itemPictures_.size());
            itemPictures_.push_back(pictureFrom(&layer));
        }
        collection.items.push_back(std::move(item));
    }
}

void Sub_List::readPitch(const ControlLayers& layers) {
    const ControlPicture second = findPicture(layers, "area2");
    pitchX_ = area_.width;
    pitchY_ = area_.height;
    // A second cell beside the first gives no pitch across: that axis keeps the cell's own size.
    if (second.found) {
        // For example, an area at x=10 and area2 at x=74 give a pitch of 64. An area2 at x=10
        // leaves the pitch at the area's width.
        if (second.x - area_.x > 0) pitchX_ = second.x - area_.x;
        if (second.y - area_.y > 0) pitchY_ = second.y - area_.y;
    }
    // A zero pitch would divide by zero in cellAt and rollOver. Such a list draws only its
    // backgrounds and buttons, and update returns early.
    refusesInput_ = pitchX_ <= 0 || pitchY_ <= 0;
    if (refusesInput_)
        std::printf("List %s has no area layer to size its cells; it ignores input\n", control().name.c_str());
}

// ---- geometry ------------------------------------------------------------------------------------

ListCell Sub_List::cellAt(float px, float py) const {
    // For example, take an area at (10,20) with cells 40x30 and a pitch of 50x40. The point
    // (115,25) gives a=105 and column 2, and since 105 < 140 it falls in cell (2,0). The point
    // (152,25) gives a=142, which lands in the gap, so no cell is returned. A column or row past
    // the visible window gives -1.
    const float a = px - float(area_.x), b = py - float(area_.y);
    if (a < 0 || b < 0) return {};
    const int c = truncToInt32(a / float(pitchX_)), r = truncToInt32(b / float(pitchY_));
    if (a >= float(c * pitchX_ + area_.width) || b >= float(r * pitchY_ + area_.height)) return {};
    return {c < model_.visibleColumns ? c : -1, r < model_.visibleRows ? r : -1};
}

ListCell Sub_List::nearestFirstCell() const {
    ListCell cell{model_.firstColumn, model_.firstRow};
    // A positive offset shifts the content right or down. Beyond half a pitch, the previous cell
    // is the nearer one. For example, with a pitch of 50, offsetX 30 gives firstColumn-1.
    if (model_.offsetX > float(pitchX_ / 2)) --cell.column;
    if (model_.offsetX < -float(pitchX_ / 2)) ++cell.column;
    if (model_.offsetY > float(pitchY_ / 2)) --cell.row;
    if (model_.offsetY < -float(pitchY_ / 2)) ++cell.row;
    return cell;
}

bool Sub_List::insideGrid(float px, float py) const {
    // A cliprect with both sides nonzero takes precedence. Points on an edge count as inside.
    if (clip_.width != 0 && clip_.height != 0)
        return px >= float(clip_.x) && px <= float(clip_.x + clip_.width) && py >= float(clip_.y) &&
               py <= float(clip_.y + clip_.height);
    return px >= float(area_.x) && px <= float(area_.x + (model_.visibleColumns - 1) * pitchX_ + area_.width) &&
           py >= float(area_.y) && py <= float(area_.y + (model_.visibleRows - 1) * pitchY_ + area_.height);
}

void Sub_List::rollOver() {
    auto roll = [](float& offset, int& first, int pitch) {
        // For example, with a pitch of 50 and an offset of 120, first drops by one and the offset
        // becomes 20. Only one cell is rolled per call, and any fraction of the offset is dropped
        // when it rolls.
        const int whole = truncToInt32(std::fabs(offset));
        if (whole < pitch) return;
        const int sign = signOf(offset);
        first -= sign;
        offset = float((whole % pitch) * sign);
    };
    roll(model_.offsetX, model_.firstColumn, pitchX_);
    roll(model_.offsetY, model_.firstRow, pitchY_);
}

void Sub_List::clampScroll() {
    ListModel& m = model_;
    // The window is kept inside the grid. A grid smaller than the window pins the first cell at 0.
    m.firstColumn = std::clamp(m.firstColumn, 0, std::max(m.totalColumns - m.visibleColumns, 0));
    m.firstRow = std::clamp(m.firstRow, 0, std::max(m.totalRows - m.visibleRows, 0));
    // At either end, a leftover offset that would show space beyond the grid is dropped.
    if ((m.offsetX > 0 && m.firstColumn == 0) || (m.offsetX < 0 && m.firstColumn + m.visibleColumns >= m.totalColumns))
        m.offsetX = 0;
    if ((m.offsetY > 0 && m.firstRow == 0) || (m.offsetY < 0 && m.firstRow + m.visibleRows >= m.totalRows))
        m.offsetY = 0;
}

// ---- update --------------------------------------------------------------------------------------

void Sub_List::update() {
    // confirmed_ holds only for the frame in which click set it.
    confirmed_ = false;
    if (!model_.active() || refusesInput_) return;
    const PointerState& mouse = pointer();
    const bool held = mouse.held();
    // After a release the previous sample is used, so a click is judged where the button was last
    // held.
    const float px = held ? mouse.now.x : mouse.before.x;
    const float py = held ? mouse.now.y : mouse.before.y;

    // The buttons update and play their sounds before their flags are read below.
    for (ButtonState& button : buttons_) sounds_.play(manager(), button.update(mouse));
    ListCell hit = cellAt(px, py);
    if (hit.column < 0 || hit.row < 0) {
        hit = {};
    } else {
        hit.column += model_.firstColumn;
        hit.row += model_.firstRow;
    }
    // The buttons are enabled from this frame's position before the stepping code reads their
    // disabled flags.
    enableScrollButtons();
    moving_ = false;

    // Buttons and keys move the list only while it is neither dragged nor flinging. A fling
    // continues only once the button is released.
    if (!model_.dragging && model_.flingX == 0 && model_.flingY == 0) {
        stepByButtonsAndKeys();
        moveSelectionByKeys();
        carryOffsets();
        rollOver();
    } else if (!held && (model_.flingX != 0 || model_.flingY != 0)) {
        fling();
    }
    if (model_.autoselect && !held) autoSelect();
    if (held) drag(mouse.now.x, mouse.now.y, mouse.now.x - mouse.before.x, mouse.now.y - mouse.before.y);
    if (!held) {
        pressedInside_ = false;
        model_.dragging = false;
        followSelection();
    }
    // A release counts as a click only if the drag never went more than kClickSlack pixels on
    // either axis and it landed on a cell. A 5-pixel wobble still clicks, but 6 pixels does not.
    const bool isClick = mouse.wentUp() && std::abs(dragExtentX_) <= kClickSlack &&
                         std::abs(dragExtentY_) <= kClickSlack && hit.column >= 0;
    if (isClick) click(hit);
    // At rest, the target snaps to the nearest whole first cell, and carryOffsets then glides
    // toward it.
    if (!model_.dragging && !moving_ && model_.flingX == 0 && model_.flingY == 0) {
        const ListCell settle = nearestFirstCell();
        model_.targetColumn = settle.column;
        model_.targetRow = settle.row;
    }
}

void Sub_List::enableScrollButtons() {
    const ListModel& m = model_;
    const int count = m.itemCount();
    setButtonEnabled(buttons_[Left].flags, m.firstColumn > 0);
    // For example, with 10 items, 4 columns shown and a grid 8 wide, Right is enabled while
    // firstColumn is below 4.
    setButtonEnabled(buttons_[Right].flags, m.firstColumn + m.visibleColumns < std::min(count, m.totalColumns));
    setButtonEnabled(buttons_[Up].flags, m.firstRow > 0);
    setButtonEnabled(buttons_[Down].flags, m.firstRow + m.visibleRows < std::min(count, m.totalRows));
}

void Sub_List::stepByButtonsAndKeys() {
    const int64_t now = Kest3::TimeTicks60();
    // The timer starts at the first call rather than at zero, so the first frame is not a repeat.
    if (gRepeatTime == 0) gRepeatTime = now;
    const bool repeatDue = now - gRepeatTime > kRepeatTicks;
    struct Step {
        Scroll button;
        int key;
        int* target;
        int from;
        int by;
    };
    const Step steps[] = {
        {Right, kKeyRight, &model_.targetColumn, model_.firstColumn, 1},
        {Left, kKeyLeft, &model_.targetColumn, model_.firstColumn, -1},
        {Up, kKeyUp, &model_.targetRow, model_.firstRow, -1},
        {Down, kKeyDown, &model_.targetRow, model_.firstRow, 1},
    };
    for (const Step& step : steps) {
        const ButtonFlags& flags = buttons_[step.button].flags;
        if (flags.disabled) continue;
        const bool keyHeld = keysOn_ && Kest3::KeyState(step.key);
        if (wentUp(flags) || (keysOn_ && keyWentDown(step.key)) || (repeatDue && (keyHeld || flags.down))) {
            *step.target = step.from + step.by;
            gRepeatTime = now;
        }
    }
}

void Sub_List::moveSelectionByKeys() {
    // Only a list with a single selection and no autoselect moves its selection by keys.
    if (model_.maxSelected != 1 || model_.selection.empty() || model_.autoselect) return;
    ListCell& cell = model_.selection.front();
    // The selection stays on the grid's cells; it never walks past the last column or row.
    if (keyWentDown(kKeyRight) && buttons_[Right].flags.disabled)
        cell.column = std::min(cell.column + 1, std::max(model_.totalColumns - 1, 0));
    if (keyWentDown(kKeyLeft) && buttons_[Left].flags.disabled) cell.column = std::max(cell.column - 1, 0);
    if (keyWentDown(kKeyUp) && buttons_[Up].flags.disabled) cell.row = std::max(cell.row - 1, 0);
    if (keyWentDown(kKeyDown) && buttons_[Down].flags.disabled)
        cell.row = std::min(cell.row + 1, std::max(model_.totalRows - 1, 0));
}

void Sub_List::carryOffsets() {
    // While the target differs from the first cell, the offset grows by scrollSpeed_ each frame
    // toward the target, and rollOver moves the first cell once a whole pitch has built up. With a
    // speed of 2 and a pitch of 50, one cell takes 25 frames.
    auto carry = [this](int target, int first, float& offset) {
        if (target != first) {
            moving_ = true;
            offset += target < first ? scrollSpeed_ : -scrollSpeed_;
        } else if (offset != 0) {
            // Once the target is reached, the remaining offset slides back toward 0. Within 0.92
            // of a step it goes straight to 0 so it cannot swing past zero.
            if (std::fabs(offset) <= 0.92f * scrollSpeed_) {
                offset = 0;
            } else {
                offset -= float(signOf(offset)) * scrollSpeed_;
            }
        }
    };
    carry(model_.targetColumn, model_.firstColumn, model_.offsetX);
    carry(model_.targetRow, model_.firstRow, model_.offsetY);
}

void Sub_List::fling() {
    // The offset moves by -fling, and each fling value then loses one per frame. For example, a
    // flingX of 3 moves the offset by 3, 2 and 1 pixels over the next frames.
    model_.offsetX -= float(model_.flingX);
    model_.offsetY -= float(model_.flingY);
    rollOver();
    clampScroll();
    model_.flingX -= signOf(float(model_.flingX));
    model_.flingY -= signOf(float(model_.flingY));
    // The target follows the first cell, so settling does not pull the list back during a fling.
    model_.targetColumn = model_.firstColumn;
    model_.targetRow = model_.firstRow;
}

void Sub_List::autoSelect() {
    // Nothing is selected during a fling. At rest, the middle cell of the window is selected: with
    // 5 columns shown and the first column at 10, that is column 12.
    if (model_.flingX != 0 || model_.flingY != 0) {
        model_.selection.clear();
        return;
    }
    const ListCell nearest = nearestFirstCell();
    model_.selectFirst({nearest.column + model_.visibleColumns / 2, nearest.row + model_.visibleRows / 2});
}

void Sub_List::drag(float px, float py, float motionX, float motionY) {
    const PointerState& mouse = pointer();
    const bool inside = insideGrid(px, py);
    // Motion adds up only while the button was already down and the pointer is inside. A fresh
    // press, or a sample outside the grid, resets the tally.
    if (mouse.before.button != 0 && inside) {
        dragSumX_ += truncToInt32(motionX);
        dragSumY_ += truncToInt32(motionY);
        // The extent keeps the farthest the tally has reached, so dragging out and back again
        // still counts as a drag.
        if (std::abs(dragSumX_) > std::abs(dragExtentX_)) dragExtentX_ = dragSumX_;
        if (std::abs(dragSumY_) > std::abs(dragExtentY_)) dragExtentY_ = dragSumY_;
    } else {
        if (inside) pressedInside_ = true;
        dragSumX_ = dragSumY_ = dragExtentX_ = dragExtentY_ = 0;
    }
    const bool beyondSlack = std::abs(dragExtentX_) > kClickSlack || std::abs(dragExtentY_) > kClickSlack;
    // Nothing scrolls until the drag passes the click slack and either began inside the grid or is
    // already a drag.
    if (!beyondSlack || !(model_.dragging || pressedInside_)) return;
    model_.offsetX += motionX;
    model_.offsetY += motionY;
    rollOver();
    clampScroll();
    // Half the previous speed plus this motion: a drag that stops before release leaves little fling.
    auto nextFling = [](int fling, float motion) {
        // For example, a previous fling of 10 and a motion of -6 give 11.
        const int next = fling / 2 - truncToInt32(motion);
        return std::abs(next) > kMaxFling ? 0 : next;
    };
    model_.flingX = nextFling(model_.flingX, motionX);
    model_.flingY = nextFling(model_.flingY, motionY);
    // dragging stays set until release, which also keeps buttons and keys from stepping in the
    // meantime.
    if (pressedInside_) model_.dragging = true;
}

void Sub_List::followSelection() {
    // Applies only when the list rests on whole cells and holds one selection. The selected row is
    // pulled into the visible rows, while its column is left alone.
    if (!followingSelection_ || model_.maxSelected != 1 || model_.offsetX != 0 || model_.offsetY != 0 ||
        model_.selection.empty())
        return;
    ListCell& cell = model_.selection.front();
    cell.row = std::clamp(cell.row, model_.firstRow, std::max(model_.firstRow + model_.visibleRows - 1, model_.firstRow));
}

void Sub_List::click(ListCell hit) {
    std::vector<ListCell>& selection = model_.selection;
    // Without autoselect, a click removes the cell if it is selected and otherwise adds it, up to
    // maxSelected. A list with a single selection always ends up holding the clicked cell.
    if (!model_.autoselect) {
        const bool wasSelected = model_.isSelected(hit);
        for (std::size_t i = 0; i < selection.size();) {
            if (selection[i] == hit) {
                // Swap-and-pop removes every copy of the cell without keeping the order.
                selection[i] = selection.back();
                selection.pop_back();
            } else {
                ++i;
            }
        }
        if (model_.maxSelected == 1) {
            model_.selectFirst(hit);
        } else if (!wasSelected && int(selection.size()) < model_.maxSelected) {
            selection.push_back(hit);
        }
        return;
    }
    // With autoselect, a click on the cell already selected confirms it. A click elsewhere glides
    // that cell's column toward the middle.
    if (!selection.empty() && selection.front() == hit) {
        confirmed_ = true;
        return;
    }
    // Setting dragging makes the next update run the fling rather than buttons, keys or settling.
    model_.flingX = glideSpeed(model_.firstColumn + model_.visibleColumns / 2, hit.column, pitchX_);
    model_.dragging = true;
    model_.targetColumn = hit.column;
}

// ---- drawing -------------------------------------------------------------------------------------

Sub_List::Rect Sub_List::clipFor(const ControlPicture& cell) const {
    // If either side is nonzero the cliprect is used. Otherwise the clip is the visible grid,
    // starting at the cell picture's origin.
    if (clip_.width != 0 || clip_.height != 0) return {clip_.x, clip_.y, clip_.width, clip_.height};
    return {cell.x, cell.y, model_.visibleColumns * pitchX_, model_.visibleRows * pitchY_};
}

namespace {

struct Cut {
    int x, y, sourceX, sourceY, width, height;
};

// The part of a w x h picture at (x, y) that lies inside the clip; none when nothing does.
bool cutToClip(int x, int y, int w, int h, int clipX, int clipY, int clipW, int clipH, Cut& cut) {
    // For example, a picture 40 wide at x=90 with a clip from 100 to 200 gives x=100, sourceX=10
    // and a width of 30.
    const int left = std::max(x, clipX), top = std::max(y, clipY);
    const int right = std::min(x + w, clipX + clipW), bottom = std::min(y + h, clipY + clipH);
    if (right <= left || bottom <= top) return false;
    cut = {left, top, left - x, top - y, right - left, bottom - top};
    return true;
}

} // namespace

void Sub_List::drawCell(int column, int row, int a, int i) {
    const bool selected = model_.isSelected({column, row});
    const bool useClicked = selected && !clicked_.file.empty();
    const ControlPicture& cell = useClicked ? clicked_ : normal_;
    // a and i run from -1 to the visible count and are positions in the window. column and row are
    // grid positions, which the model uses.
    const int x = truncToInt32(float(a * pitchX_ + cell.x) + model_.offsetX);
    const int y = truncToInt32(float(i * pitchY_ + cell.y) + model_.offsetY);
    const Rect clip = clipFor(cell);
    Cut cut{};
    if (!cutToClip(x, y, cell.width, cell.height, clip.x, clip.y, clip.width, clip.height, cut)) return;
    const int index = model_.itemIndex({column, row});
    const ListCollection* collection = model_.active();
    // Cells with no item, such as cells beyond the last item, stop here after the clip test.
    if (index < 0 || index >= int(collection->items.size())) return;
    const ListItem& item = collection->items[std::size_t(index)];

    // An item named `invisible` gets no cell picture, but its label and item picture still draw.
    if ((ownNormal_ || useClicked) && item.name != "invisible")
        cell.draw(cut.x, cut.y, &control(), cut.sourceX, cut.sourceY, cut.width, cut.height);
    if (hasLabel_) {
        // One TextBlock serves every cell. Its text and box are reset for each cell, offset from
        // the loaded position by the pitch.
        label_.setText(item.description);
        label_.setBox(truncToInt32(float(a * pitchX_ + labelX_) + model_.offsetX),
                      truncToInt32(float(i * pitchY_ + labelY_) + model_.offsetY), label_.width(), label_.height());
        label_.draw(clip.x, clip.y, clip.width, clip.height);
    }
    if (item.pictureIndex < 0 || item.pictureIndex >= int(itemPictures_.size())) return;
    const ControlPicture& picture = itemPictures_[std::size_t(item.pictureIndex)];
    // The item picture is centred in the area: an area 64 wide and a picture 48 wide shift the
    // picture by 8.
    const int px = truncToInt32(float(a * pitchX_ + area_.x) + model_.offsetX) + (area_.width - picture.width) / 2;
    const int py = truncToInt32(float(i * pitchY_ + area_.y) + model_.offsetY) + (area_.height - picture.height) / 2;
    if (cutToClip(px, py, picture.width, picture.height, clip.x, clip.y, clip.width, clip.height, cut))
        picture.draw(cut.x, cut.y, &control(), cut.sourceX, cut.sourceY, cut.width, cut.height);
}

void Sub_List::draw() {
    if (!model_.active()) return;
    for (const ControlPicture& background : backgrounds_) background.draw(&control());
    for (const ButtonState& button : buttons_) button.draw(&control());
    // A list without a pitch stops after drawing its backgrounds and buttons.
    if (refusesInput_) return;
    // One extra row and column on each side are drawn, so cells that are partly scrolled in still
    // show.
    for (int i = -1; i <= model_.visibleRows; ++i)
        for (int a = -1; a <= model_.visibleColumns; ++a)
            drawCell(model_.firstColumn + a, model_.firstRow + i, a, i);
}

// ---- pictures ------------------------------------------------------------------------------------

void Sub_List::loadActiveItemPictures() {
    const ListCollection* collection = model_.active();
    if (!collection) return;
    for (const ListItem& item : collection->items)
        if (item.pictureIndex >= 0 && item.pictureIndex < int(itemPictures_.size()))
            itemPictures_[std::size_t(item.pictureIndex)].acquire();
}

void Sub_List::releaseItemPictures() {
    for (ControlPicture& picture : itemPictures_) picture.release();
}

void Sub_List::acquire() {
    // acquired_ tells setCollection and addItem whether to load item pictures again.
    acquired_ = true;
    for (ControlPicture& background : backgrounds_) background.acquire();
    normal_.acquire();
    clicked_.acquire();
    // Only the active collection's item pictures are loaded.
    loadActiveItemPictures();
    for (ButtonState& button : buttons_) button.acquire();
    sounds_.acquire(manager());
}

void Sub_List::release() {
    acquired_ = false;
    for (ControlPicture& background : backgrounds_) background.release();
    normal_.release();
    clicked_.release();
    releaseItemPictures();
    for (ButtonState& button : buttons_) button.release();
    sounds_.release(manager());
}

// ---- list operations -----------------------------------------------------------------------------

void Sub_List::setValue(float value) { model_.setValue(value); }

ListSelection Sub_List::getSelectedItems(const std::string& collection) { return model_.selectedItems(collection); }

std::string Sub_List::getSelectedItem(const std::string& collection) { return model_.selectedItem(collection); }

void Sub_List::setCollection(const std::string& collection) {
    // All item pictures are released, and only the new collection's pictures are loaded, and only
    // while the list is acquired.
    releaseItemPictures();
    model_.activate(collection);
    if (acquired_) loadActiveItemPictures();
}

void Sub_List::addItem(const std::string& collection, const std::string& item, const std::string& picture,
                       std::u16string_view description, int position) {
    // An unknown collection gets nothing added.
    if (!model_.findFirst(collection)) return;
    ListItem entry;
    entry.name = item;
    entry.description = description;
    // All item pictures are released first, so the picture loaded below for sizing is the only one
    // held meanwhile.
    releaseItemPictures();
    if (!picture.empty()) {
        int index;
        // Slots freed by removeItems are reused before the vector grows, so other items' picture
        // indices never shift.
        if (!freePictures_.empty()) {
            index = freePictures_.back();
            freePictures_.pop_back();
        } else {
            index = int(itemPictures_.size());
            itemPictures_.emplace_back();
        }
        ControlPicture& slot = itemPictures_[std::size_t(index)];
        slot.file = picture;
        slot.found = true;
        // The size comes from the picture itself; it is loaded again when the list is shown.
        if (slot.acquire()) {
            slot.width = slot.engine()->GetWidth();
            slot.height = slot.engine()->GetHeight();
        }
        slot.release();
        entry.pictureIndex = index;
    }
    model_.addItem(collection, std::move(entry), position);
    // A shown list keeps showing its items: drawing needs them loaded.
    if (acquired_) loadActiveItemPictures();
}

void Sub_List::addItem(const std::string& collection, const std::string& item, const std::string& picture,
                       std::string_view description, int position) {
    // The widened temporary lives until the end of the full expression, so the view passed on
    // stays valid through the call.
    addItem(collection, item, picture, std::u16string_view(widenBytes(description)), position);
}

void Sub_List::selectItem(const std::string& collection, const std::string& item) {
    model_.selectItem(collection, item);
}

void Sub_List::scrollTo(const std::string& collection, int column, int row, bool glide) {
    model_.scrollTo(collection, column, row, glide, pitchX_);
}

void Sub_List::removeItems(const std::string& collection, const std::string& item) {
    // Each index returned belongs to a removed item. Its picture slot is emptied and put on the
    // free list rather than erased, so other items' indices stay valid.
    for (int index : model_.removeItems(collection, item)) {
        if (index < 0 || index >= int(itemPictures_.size())) continue;
        ControlPicture& picture = itemPictures_[std::size_t(index)];
        picture.release();
        picture.file.clear();
        picture.found = false;
        freePictures_.push_back(index);
    }
}

void Sub_List::clearCollection(const std::string& collection) { removeItems(collection, ""); }
