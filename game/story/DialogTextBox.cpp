/*
 * A scrolling text box that keeps the wrapped lines and a pixel offset. The offset is driven by a
 * state machine: the box rests at the top or bottom for kRestMs, then scrolls down at one pixel
 * per 150 ms or back up at one per 15 ms, or it follows a drag. enter records the state's start
 * time and offset, and each update derives the new offset from the time elapsed since then.
 */
#include "game/story/DialogTextBox.h"

#include <algorithm>

#include "game/scene/InterfaceText.h"
#include "text/BitmapFont.h"

namespace RUV {

void DialogTextBox::setText(const BitmapFont& font, std::u16string text, int64_t now) {
    text_ = std::move(text);
    lineHeight_ = font.lineHeight();
    lines_ = WrapText(font, text_, width_);
    // A new text always starts unscrolled and resting at the top.
    offset_ = 0;
    enter(AtTop, now);
}

int DialogTextBox::maxOffset() const {
    // Example: 10 lines with a line height of 26 give a step of 20, and a box 150 high gives
    // 10*20-150 = 50.
    return std::max(0, int(lines_.size()) * lineStep() - height_);
}

void DialogTextBox::enter(int state, int64_t now) {
    state_ = state;
    stateMs_ = now;
    startOffset_ = offset_;
}

void DialogTextBox::startDrag(int pointerY, int64_t now) {
    dragStartY_ = pointerY;
    // A drag begun while resting at the top or scrolling down counts as from the top, and
    // releasing it returns to AtTop; any other drag returns to AtBottom.
    enter(state_ == AtTop || state_ == ScrollingDown ? DraggedFromTop : DraggedFromBottom, now);
}

void DialogTextBox::update(int64_t now, bool pointerHeld, int pointerY) {
    const int most = maxOffset();
    const int64_t elapsed = now - stateMs_;
    switch (state_) {
    case AtTop:
    case AtBottom:
        // Nothing to scroll: the box keeps resting.
        if (most > 0 && elapsed > kRestMs)
            enter(state_ == AtTop ? ScrollingDown : ScrollingUp, now);
        break;
    case ScrollingDown:
        // Example: with a maxOffset of 50, scrolling down takes 7500 ms, while going back up takes
        // 750 ms.
        offset_ = startOffset_ + int(elapsed / kDownMsPerPixel);
        if (offset_ >= most) {
            offset_ = most;
            enter(AtBottom, now);
        }
        break;
    case ScrollingUp:
        offset_ = startOffset_ - int(elapsed / kUpMsPerPixel);
        if (offset_ <= 0) {
            offset_ = 0;
            enter(AtTop, now);
        }
        break;
    case DraggedFromTop:
    case DraggedFromBottom:
        if (pointerHeld)
            offset_ = std::clamp(startOffset_ + dragStartY_ - pointerY, 0, most);
        else
            enter(state_ == DraggedFromTop ? AtTop : AtBottom, now);
        break;
    default:
        break;
    }
}

void DialogTextBox::draw(const BitmapFont& font, int x, int y, int alpha, uint32_t colour) const {
    DrawLines(font, lines_, TextRect{x, y, width_, height_}, offset_, lineStep(), alpha, colour);
}

} // namespace RUV
