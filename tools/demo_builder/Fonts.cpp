#include "Demo.h"

#include "content/BitmapFontWriter.h"

using namespace qfcontent;

namespace {

// Printable ASCII, the Latin-1 letters and signs (8-bit texts are drawn with byte values as codes),
// and the Polish letters beyond Latin-1.
std::u16string fontCharacters() {
    std::u16string chars;
    for (char16_t c = 0x20; c <= 0x7E; ++c) chars.push_back(c);
    for (char16_t c = 0xA1; c <= 0xFF; ++c) chars.push_back(c);
    chars += u"ĄąĆćĘęŁłŃńŚśŹźŻż–—‘’“”„…";
    return chars;
}

} // namespace

void writeFonts(Demo& demo) {
    BitmapFontPicture font = buildBitmapFont(demo.text, fontCharacters());
    demo.check(writeBitmapFont(demo.data("font.png"), demo.data("font.data"), font));
    // The menu screens' text styles name a font in the options file's folder.
    demo.check(writeBitmapFont(demo.data("menu/optionsf/font.png"), demo.data("menu/optionsf/font.data"), font));
}
