/*
 * Lays out and draws a TextBlock's text with its style's bitmap font. setText strips trailing
 * spaces and lays out at once; box, style and wrap changes only set layoutNeeded_, and lines() and
 * draw() lay out again when it is set. layout() cuts the text into words that each carry their
 * trailing space, "<space>" runs and "<br>" breaks, and fills lines by measured width. draw()
 * places either the one unwrapped line or the wrapped lines by alignment and spreads justified
 * lines. Line feeds stay in text_ and become spaces only for measuring the unwrapped line and for
 * laid-out lines.
 */
#include "text/TextBlock.h"

#include <algorithm>

#include "text/BitmapFont.h"
#include "text/TextStyle.h"

namespace {

constexpr std::u16string_view kBreak = u"<br>";
constexpr std::u16string_view kSpace = u"<space>";

// Line feeds are drawn as spaces. Wrapping sees them as they are: a line feed has no glyph, takes no
// room and does not end a word.
void lineFeedsToSpaces(std::u16string& text) {
    for (auto& c : text)
        if (c == u'\n') c = u' ';
}

std::u16string withoutLineFeeds(std::u16string_view text) {
    std::u16string out(text);
    lineFeedsToSpaces(out);
    return out;
}

std::u16string_view withoutTrailingSpaces(std::u16string_view text) {
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    return text;
}

int measureAlone(const BitmapFont& font, std::u16string_view word, int spacing) {
    int w = 0;
    for (char16_t c : word) w += font.advance(c, spacing);
    return w;
}

} // namespace

void TextBlock::setText(std::u16string_view text) {
    // Layout runs with the box as it is now; a later setBox only marks the lines stale.
    text_.assign(withoutTrailingSpaces(text));
    layoutNeeded_ = true;
    layout();
}

void TextBlock::setBox(int x, int y, int width, int height) {
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    layoutNeeded_ = true;
}

const TextStyle* TextBlock::style() const {
    // Null when the name is unknown; a style set searches its own styles before its fallback.
    return styles_ ? styles_->find(styleName_) : TextStyleSet::global().find(styleName_);
}

const std::vector<std::u16string>& TextBlock::lines() {
    if (layoutNeeded_) layout();
    return lines_;
}

int TextBlock::textWidth() {
    const TextStyle* s = style();
    if (!s || !s->font) return 0;
    const int spacing = static_cast<int>(s->space_x);
    // Unwrapped width is the whole text on one line; wrapped width comes from laid-out lines and
    // can exceed width_ when one word is wider than the box.
    if (!wrap_) return s->font->measure(withoutLineFeeds(text_), spacing);
    int widest = 0;
    for (const std::u16string& line : lines()) widest = std::max(widest, s->font->measure(line, spacing));
    return widest;
}

void TextBlock::layout() {
    lines_.clear();
    const TextStyle* s = style();
    // Without wrapping or a font lines_ stays empty and layoutNeeded_ stays set, so each lines()
    // call repeats this check.
    if (!wrap_ || !s || !s->font) return;
    layoutNeeded_ = false;
    const BitmapFont& font = *s->font;
    const int spacing = static_cast<int>(s->space_x);
    const int W = width_;
    // One space's width, used both as a fit tolerance and as the unit for "<space>" runs.
    const int sw = font.measure(std::u16string_view(u" "), spacing);
    const std::u16string& text = text_;
    const std::size_t n = text.size();

    std::u16string line;
    int L = 0;
    std::size_t pos = 0;
    while (pos < n) {
        std::u16string word;
        int w = 0;
        bool breakPending = false;

        std::size_t run = pos;
        while (run < n && text[run] == u' ') ++run;
        if (text.compare(run, kSpace.size(), kSpace) == 0) {
            // Visible spacing that survives at a line start: spaces, the token (as one space), spaces.
            std::size_t end = run + kSpace.size();
            std::size_t after = end;
            while (after < n && text[after] == u' ') ++after;
            // E.g. "  <space> x" from pos: two spaces before, one for the token, one after gives 4
            // spaces of width 4*sw.
            const std::size_t spaces = (run - pos) + 1 + (after - end);
            word.assign(spaces, u' ');
            w = static_cast<int>(spaces) * sw;
            pos = after;
        } else {
            // A word takes units up to and including its first space, so a lone space is a word of
            // its own; it stops before "<br>" without consuming it.
            while (pos < n) {
                if (text.compare(pos, kBreak.size(), kBreak) == 0) {
                    breakPending = true;
                    break;
                }
                word.push_back(text[pos]);
                if (text[pos++] == u' ') break;
            }
            w = measureAlone(font, word, spacing);
        }

        // A word wider than W+sw+2, or one before "<br>", is appended and closes the line.
        // Otherwise the line breaks before the word when L+w exceeds W+sw+1. With W=100 and sw=4,
        // L=60 and w=46 gives 2>1, so the word starts a new line; the space's tolerance lets a
        // trailing space hang past the edge.
        if (w - W - sw > 2 || breakPending) {
            line += word;
            lines_.push_back(std::move(line));
            line.clear();
            L = 0;
            // The token is skipped only now, after the word before it has been placed.
            if (breakPending) pos += kBreak.size();
        } else if (L + w - W - sw > 1) {
            lines_.push_back(std::move(line));
            line = word;
            L = w;
        } else {
            line += word;
            L += w;
        }
    }
    // The last line is closed even when empty: an empty text is one empty line, and a text ending in
    // "<br>" ends with an empty line, which middle and bottom alignment count.
    lines_.push_back(std::move(line));
    // This runs after wrapping, so the fit tests measured the original units.
    for (std::u16string& laidOut : lines_) lineFeedsToSpaces(laidOut);
}

void TextBlock::draw(int clipX, int clipY, int clipW, int clipH) {
    if (!visible_) return;
    const TextStyle* s = style();
    if (!s || !s->font) return;
    if (layoutNeeded_) layout();
    const BitmapFont& font = *s->font;
    const int spacing = static_cast<int>(s->space_x);
    const int W = width_, H = height_;
    const auto drawLine = [&](std::u16string_view text, int x, int y) {
        font.drawText(text, x, y, -1.0f, spacing, 0, 255, s->colour, 1, clipX, clipY, clipW, clipH);
    };

    if (!wrap_) {
        const std::u16string text = withoutLineFeeds(text_);
        const int w = font.measure(text, spacing);
        const int h = font.lineHeight() + static_cast<int>(s->space_y);
        int x = x_, y = y_;
        // E.g. W=100, w=60 centres at x_+20; text wider than the box gets a negative offset and
        // extends left.
        if (hAlign_ == Center) x += (W - w) / 2;
        else if (hAlign_ == Right) x += W - w;
        if (vAlign_ == Middle) y += (H - h) / 2;
        else if (vAlign_ == Bottom) y += H - h;
        drawLine(text, x, y);
        return;
    }

    const int pitch = font.lineHeight() + static_cast<int>(s->space_y);
    // E.g. 3 lines at pitch 20 in H=100 with Middle start 20 pixels down.
    const int total = static_cast<int>(lines_.size()) * pitch;
    int top = y_;
    if (vAlign_ == Middle) top += (H - total) / 2;
    else if (vAlign_ == Bottom) top += H - total;
    const int sw = font.measure(std::u16string_view(u" "), spacing);

    for (std::size_t k = 0; k < lines_.size(); ++k) {
        const int offset = static_cast<int>(k) * pitch;
        // Drawing stops at the first line whose whole pitch does not fit in H: with pitch 30 and
        // H=100 only 3 lines are drawn.
        if (offset + pitch > H) break;
        const std::u16string& line = lines_[k];
        const int y = top + offset;
        // Only lines ending in a space are spread; other lines under Justify fall through to left
        // alignment.
        if (hAlign_ == Justify && !line.empty() && line.back() == u' ') {
            // The words, without the space the line was broken at, are spread so that the last one
            // ends at the right edge.
            std::u16string_view rest = withoutTrailingSpaces(line);
            int gaps = 0;
            for (char16_t c : rest)
                if (c == u' ') ++gaps;
            // Spare width per gap, e.g. W=200, words 170 wide, 3 gaps gives 10 extra each. An
            // overfull line closes gaps by at most half a space.
            int share = gaps > 0 ? (W - font.measure(rest, spacing)) / gaps : 0;
            if (share < -sw / 2) share = -sw / 2;
            int x = x_;
            while (!rest.empty()) {
                const std::size_t space = rest.find(u' ');
                const std::u16string_view word = rest.substr(0, space);
                drawLine(word, x, y);
                x += font.measure(word, spacing);
                if (space == std::u16string_view::npos) break;
                x += sw + share;
                rest.remove_prefix(space + 1);
            }
            continue;
        }
        const int w = font.measure(line, spacing);
        int x = x_;
        if (hAlign_ == Center) x += (W - w) / 2;
        else if (hAlign_ == Right) x += W - w;
        drawLine(line, x, y);
    }
}
