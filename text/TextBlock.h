#pragma once
#include <string>
#include <string_view>
#include <vector>

class BitmapFont;
class TextStyleSet;
struct TextStyle;

// The text part of a control: a box, alignment, optional word wrapping with the markup tokens
// "<br>" (forced break) and "<space>" (a space that survives at a line start), and justification.
class TextBlock {
public:
    enum HAlign { Left = 0, Right = 1, Center = 2, Justify = 3 };
    enum VAlign { Top = 0, Bottom = 1, Middle = 2 };

    // Styles are looked up by name in `styles` (which falls back to its global set); none means the
    // global styles only.
    void setStyles(const TextStyleSet* styles) { styles_ = styles; layoutNeeded_ = true; }
    void setStyle(std::string name) { styleName_ = std::move(name); layoutNeeded_ = true; }
    const std::string& styleName() const { return styleName_; }

    // Removes trailing spaces and lays the text out again.
    void setText(std::u16string_view text);
    const std::u16string& text() const { return text_; }

    void setBox(int x, int y, int width, int height);
    void setAlign(int horizontal, int vertical) { hAlign_ = horizontal; vAlign_ = vertical; }
    void setWrap(bool wrap) { wrap_ = wrap; layoutNeeded_ = true; }
    void setVisible(bool visible) { visible_ = visible; }
    bool visible() const { return visible_; }

    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Wrapped lines (wrap mode), laid out on demand.
    const std::vector<std::u16string>& lines();
    // The width the text takes as drawn: the one line, or the widest wrapped line (a word longer than
    // the box stays whole). 0 without a style font.
    int textWidth();

    // clipW or clipH below 0: no clipping.
    void draw(int clipX, int clipY, int clipW, int clipH);

    const TextStyle* style() const;

private:
    void layout();

    std::string styleName_;
    const TextStyleSet* styles_ = nullptr;
    std::u16string text_;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    int hAlign_ = Left;
    int vAlign_ = Top;
    bool wrap_ = false;
    bool visible_ = true;
    bool layoutNeeded_ = false;
    std::vector<std::u16string> lines_;
};
