#pragma once
// A text box of the dialog scene: a line laid out for the box, which scrolls by itself when it is
// taller than the box (down slowly, back quickly) and can be dragged with the pointer.
#include <cstdint>
#include <string>
#include <vector>

class BitmapFont;

namespace RUV {

class DialogTextBox {
public:
    enum ScrollState : int { AtTop = 0, AtBottom = 1, ScrollingDown = 2, ScrollingUp = 3, DraggedFromTop = 4,
                             DraggedFromBottom = 5 };
    static constexpr int kLineSpacing = -6;
    static constexpr int64_t kRestMs = 3500;
    static constexpr int64_t kDownMsPerPixel = 150;
    static constexpr int64_t kUpMsPerPixel = 15;

    void configure(int width, int height) { width_ = width; height_ = height; }
    // Lays the text out with the font for the box width and starts resting at the top.
    void setText(const BitmapFont& font, std::u16string text, int64_t now);
    void clear() { text_.clear(); lines_.clear(); offset_ = 0; state_ = AtTop; }
    bool empty() const { return text_.empty(); }
    const std::u16string& text() const { return text_; }
    const std::vector<std::u16string>& lines() const { return lines_; }

    // Advances the automatic scrolling or follows a drag to pointer y.
    void update(int64_t now, bool pointerHeld, int pointerY);
    void startDrag(int pointerY, int64_t now);

    int offset() const { return offset_; }
    int state() const { return state_; }
    int maxOffset() const;
    int lineStep() const { return lineHeight_ + kLineSpacing; }

    // Only the lines inside the box, clipped to it.
    void draw(const BitmapFont& font, int x, int y, int alpha, uint32_t colour) const;

private:
    void enter(int state, int64_t now);

    std::u16string text_;
    std::vector<std::u16string> lines_;
    int width_ = 0, height_ = 0, lineHeight_ = 0;
    int offset_ = 0;
    int state_ = AtTop;
    int64_t stateMs_ = 0;
    int startOffset_ = 0;
    int dragStartY_ = 0;
};

} // namespace RUV
