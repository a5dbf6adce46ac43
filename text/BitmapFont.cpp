/*
 * Loads bitmap fonts and draws and measures text with them. load reads the whole description file,
 * chooses the text form or the code-list form, and installs the glyph table through setGlyphs.
 * setGlyphs sorts the table, drops repeated codes and fills a 65536-entry index, so glyph() finds
 * a code in one lookup. measure and drawText walk the text unit by unit: code 10 starts a new
 * line, and the pen moves by the advance scaled in 4096ths. drawGlyph cuts the glyph's source
 * rectangle to the clip rectangle before handing it to the picture.
 */
#include "text/BitmapFont.h"

#include "engine/platform/FileSystem.h"
#include "engine/render/Render.h"

#include <algorithm>
#include <cstdio>

namespace {

// A font description is a few kilobytes; a huge file is not one.
constexpr int64_t kMaxFontDataBytes = 16 << 20;

// Succeeds only when the file opens, holds 1 byte to 16 MiB and every byte is read. The cap also
// keeps the size within the uint32_t that Read takes.
bool readWhole(const std::string& path, std::string& out) {
    auto file = Kest3::GetFileSystem().Open(path, "rb");
    if (!file || !file->IsOpen()) return false;
    const int64_t size = file->GetSize();
    // An empty file fails here, so load reports failure instead of parsing nothing.
    if (size <= 0 || size > kMaxFontDataBytes) return false;
    out.assign(static_cast<std::size_t>(size), '\0');
    return file->Read(out.data(), static_cast<uint32_t>(size)) == static_cast<uint32_t>(size);
}

} // namespace

BitmapFont::BitmapFont() = default;
BitmapFont::~BitmapFont() = default;

// Leaves an empty font: with no index, glyph() returns null, so drawing shows nothing and
// measuring gives 0.
void BitmapFont::clear() {
    picture_.reset();
    glyphs_.clear();
    index_.clear();
    lineHeight_ = 0;
}

void BitmapFont::setGlyphs(std::vector<FontGlyph> glyphs, int lineHeight) {
    // Ordered by code whatever the file said; the first record of a repeated code wins.
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const FontGlyph& a, const FontGlyph& b) { return a.code < b.code; });
    // std::unique keeps the first of each run of equal codes, and the stable sort kept file order
    // inside a run.
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end(), [](const FontGlyph& a, const FontGlyph& b) { return a.code == b.code; }),
                 glyphs.end());
    glyphs_ = std::move(glyphs);
    lineHeight_ = lineHeight;
    // Every entry starts at the table size, which marks "no glyph at or after this code".
    index_.assign(65536, static_cast<uint32_t>(glyphs_.size()));
    uint32_t g = 0;
    // Each entry ends up holding the first glyph whose code is at least that code. For codes 65
    // and 67, entries 65 and 66 point to 0 and 1, entry 67 to 1 and entry 68 onward to 2.
    for (uint32_t code = 0; code < 65536; ++code) {
        while (g < glyphs_.size() && glyphs_[g].code < code) ++g;
        index_[code] = g;
    }
}

const FontGlyph* BitmapFont::glyph(uint32_t code) const {
    // Codes past 16 bits, or a font with no table yet, find nothing.
    if (code > 0xFFFF || index_.empty()) return nullptr;
    const uint32_t i = index_[code];
    // The index only gives the first glyph at or after the code, so equality is checked here. Code
    // 66 lands on glyph 67 and gets null.
    return i < glyphs_.size() && glyphs_[i].code == code ? &glyphs_[i] : nullptr;
}

void BitmapFont::dropGlyphsOutside(int pictureWidth, int pictureHeight) {
    // A glyph whose rectangle leaves the picture would sample outside it: it is left out.
    std::vector<FontGlyph> kept;
    for (const auto& g : glyphs_) {
        // The height checked is lineHeight_, because every glyph is drawn that tall whatever its
        // own data.
        if (g.x + g.width <= pictureWidth && g.y + lineHeight_ <= pictureHeight) kept.push_back(g);
        else std::printf("warning: font.data: znak %u poza obrazkiem\n", static_cast<unsigned>(g.code));
    }
    // The index is rebuilt only when something was dropped.
    if (kept.size() != glyphs_.size()) setGlyphs(std::move(kept), lineHeight_);
}

bool BitmapFont::loadTextForm(const std::string& picturePath, std::string_view data) {
    std::vector<FontGlyph> glyphs;
    int height = 0;
    // On a parse failure the font stays as load cleared it.
    if (!parseTextFontData(data, glyphs, height)) return false;
    setGlyphs(std::move(glyphs), height);
    picture_ = std::make_unique<Kest3::Picture>();
    if (!picture_->Load(picturePath)) {
        // Clearing keeps a glyph table from standing without its picture.
        clear();
        return false;
    }
    picture_->IsReady();
    // Glyphs can be checked against the picture only once its size is known.
    dropGlyphsOutside(picture_->GetWidth(), picture_->GetHeight());
    return true;
}

bool BitmapFont::loadCodeListForm(const std::string& picturePath, std::string_view data) {
    picture_ = std::make_unique<Kest3::Picture>();
    // The code-list form finds glyphs from pixels, so the picture must be loaded and ready first.
    if (!picture_->Load(picturePath) || !picture_->IsReady()) {
        clear();
        return false;
    }
    const int w = picture_->GetWidth(), h = picture_->GetHeight();
    Kest3::Picture* pic = picture_.get();
    const std::vector<char16_t> codes = parseFontCodeList(data);
    // The raw pointer is enough: picture_ owns the picture and outlives this call.
    std::vector<FontGlyph> glyphs = findMarkedGlyphs(codes, w, h, [pic](int x, int y) { return pic->GetPixel(x, y); });
    // Glyphs here span the whole picture height.
    setGlyphs(std::move(glyphs), h);
    return true;
}

bool BitmapFont::load(const std::string& picturePath, const std::string& dataPath) {
    // Clearing first means any failure below leaves an empty font rather than the old one.
    clear();
    std::string data;
    if (!readWhole(dataPath, data)) return false;
    return isTextFontData(data) ? loadTextForm(picturePath, data) : loadCodeListForm(picturePath, data);
}

// With scaleX 4096, spacing 1 and width 7, the advance is 8; at 2048 it is 4. The product is taken
// in 64 bits so large scales cannot overflow.
int BitmapFont::advance(uint32_t code, int spacing, int scaleX) const {
    const FontGlyph* g = glyph(code);
    if (!g) return 0;
    return static_cast<int>(int64_t(scaleX) * (spacing + g->width) / kScaleOne);
}

template <class Text>
int BitmapFont::measureUnits(const Text& text, int spacing, int scaleX) const {
    int widest = 0, pen = 0;
    for (auto c : text) {
        // Going through the unsigned type turns a char byte such as 0xE9 into 233 instead of a
        // negative value cast to a huge code.
        const uint32_t code = static_cast<std::make_unsigned_t<decltype(c)>>(c);
        if (code == 10) {
            // A line feed restarts the pen but keeps the widest line so far.
            pen = 0;
            continue;
        }
        pen += advance(code, spacing, scaleX);
        widest = std::max(widest, pen);
    }
    return widest;
}

int BitmapFont::measure(std::u16string_view text, int spacing, int scaleX) const { return measureUnits(text, spacing, scaleX); }
int BitmapFont::measure(std::string_view text, int spacing, int scaleX) const { return measureUnits(text, spacing, scaleX); }

void BitmapFont::drawGlyph(const FontGlyph& g, int px, int py, float depth, uint8_t alpha, uint32_t colour, int blend,
                           int clipX, int clipY, int clipW, int clipH, int scaleX, int scaleY) const {
    // The source rectangle runs from the glyph's corner, one glyph wide and one line high.
    int sx = g.x, sy = g.y, w = g.width, h = lineHeight_;
    if (w <= 0 || h <= 0) return;
    int x = px, y = py;
    // Clipping happens only when both clip sizes are 0 or more.
    if (clipW >= 0 && clipH >= 0) {
        // The clip rectangle is in screen pixels; the glyph covers w*scale wide on screen.
        const int drawnW = static_cast<int>(int64_t(w) * scaleX / kScaleOne);
        const int drawnH = static_cast<int>(int64_t(h) * scaleY / kScaleOne);
        const int left = std::max(x, clipX), top = std::max(y, clipY);
        const int right = std::min(x + drawnW, clipX + clipW), bottom = std::min(y + drawnH, clipY + clipH);
        if (right <= left || bottom <= top) return;
        // The screen cut is turned back into source pixels. At scale 8192, a glyph at x 10 clipped
        // from 14 loses (14-10)×4096/8192 = 2 source columns; a clip edge at 26 keeps 12×4096/8192
        // = 6.
        const int cutLeft = scaleX > 0 ? static_cast<int>(int64_t(left - x) * kScaleOne / scaleX) : 0;
        const int cutTop = scaleY > 0 ? static_cast<int>(int64_t(top - y) * kScaleOne / scaleY) : 0;
        const int keptW = scaleX > 0 ? static_cast<int>(int64_t(right - left) * kScaleOne / scaleX) : 0;
        const int keptH = scaleY > 0 ? static_cast<int>(int64_t(bottom - top) * kScaleOne / scaleY) : 0;
        // After rounding, a sliver of screen may amount to no whole source pixel, and then nothing
        // is drawn.
        if (keptW <= 0 || keptH <= 0) return;
        sx += cutLeft;
        sy += cutTop;
        w = keptW;
        h = keptH;
        // The kept part is drawn at the clipped corner, so it lands where it would have appeared
        // unclipped.
        x = left;
        y = top;
    }
    picture_->Draw(static_cast<float>(x), static_cast<float>(y), depth, sx, sy, w, h, alpha, 0, colour,
                   static_cast<uint32_t>(blend), 0, 0, scaleX, scaleY);
}

template <class Text>
void BitmapFont::drawUnits(const Text& text, int x, int y, float depth, int spacing, int lineSpacing, uint8_t alpha,
                           uint32_t colour, int blend, int clipX, int clipY, int clipW, int clipH, int scaleX,
                           int scaleY) const {
    // A font without a picture, such as one after a failed load, draws nothing.
    if (!picture_) return;
    int pen = 0;
    // The line position is kept in 64 bits across many scaled line steps.
    int64_t lineY = y;
    for (auto c : text) {
        const uint32_t code = static_cast<std::make_unsigned_t<decltype(c)>>(c);
        if (code == 10) {
            pen = 0;
            // Each line moves down by the line height plus lineSpacing, scaled by scaleY.
            lineY += int64_t(scaleY) * (lineSpacing + lineHeight_) / kScaleOne;
            continue;
        }
        const FontGlyph* g = glyph(code);
        // A code with no glyph is skipped and the pen stays put, since its advance would be 0
        // anyway.
        if (!g) continue;
        drawGlyph(*g, x + pen, static_cast<int>(lineY), depth, alpha, colour, blend, clipX, clipY, clipW, clipH, scaleX, scaleY);
        pen += advance(code, spacing, scaleX);
    }
}

void BitmapFont::drawText(std::u16string_view text, int x, int y, float depth, int spacing, int lineSpacing, uint8_t alpha,
                          uint32_t colour, int blend, int clipX, int clipY, int clipW, int clipH, int scaleX, int scaleY) const {
    drawUnits(text, x, y, depth, spacing, lineSpacing, alpha, colour, blend, clipX, clipY, clipW, clipH, scaleX, scaleY);
}

void BitmapFont::drawText(std::string_view text, int x, int y, float depth, int spacing, int lineSpacing, uint8_t alpha,
                          uint32_t colour, int blend, int clipX, int clipY, int clipW, int clipH, int scaleX, int scaleY) const {
    drawUnits(text, x, y, depth, spacing, lineSpacing, alpha, colour, blend, clipX, clipY, clipW, clipH, scaleX, scaleY);
}
