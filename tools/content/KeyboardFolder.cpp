/*
 * Draws the on-screen keyboard art as ArtFolder layer exports and writes a whole keyboard folder.
 * keyboardGeometry derives every key box from the document size, and keyboardLayout paints keys at
 * those boxes under tag strings. writeKeyboardFolder runs both for 1024x768 and 768x1024, then
 * adds the character list, a bitmap font and a tap sound. Each key is a group of four layers: up
 * and pressed pictures plus two label boxes, with the pressed pair lowered by kPressedDrop.
 */
#include "content/KeyboardFolder.h"

#include <algorithm>

#include "content/BitmapFontWriter.h"
#include "content/Draw.h"
#include "content/Files.h"
#include "content/Synth.h"
#include "content/Utf16Text.h"
#include "content/WavWriter.h"

namespace qfcontent {

namespace {

// The panel is slightly translucent (alpha 235); every key colour is opaque.
constexpr Argb kPanel = argb(235, 28, 38, 50);
constexpr Argb kKey = argb(255, 236, 232, 220);
constexpr Argb kKeyDown = argb(255, 176, 170, 156);
constexpr Argb kFunctionKey = argb(255, 196, 204, 212);
constexpr Argb kField = argb(255, 250, 246, 236);
constexpr int kPressedDrop = 2;  // a pressed key sinks by this many pixels

// Gives a 2-pixel dark rim: the outer rounded rect spans the picture, and the face is inset 2
// pixels on each side with a smaller radius.
Image keyPicture(int w, int h, Argb face) {
    Image img(w, h);
    fillRoundedRect(img, 0.5f, 0.5f, float(w) - 1, float(h) - 1, 7, argb(255, 90, 96, 104));
    fillRoundedRect(img, 2.5f, 2.5f, float(w) - 5, float(h) - 5, 5, face);
    return img;
}

enum class KeyIcon { None, ShiftArrow, BackArrow };

// Shift and backspace show a drawn arrow instead of a label.
Image withIcon(Image img, KeyIcon icon) {
    // Both arrows are centred. The shift arrow is 26 wide, with its tip 14 above the centre and a
    // 12-wide stem down to 12 below. The back arrow points left and is 36 wide and 22 tall.
    const float cx = float(img.width()) / 2, cy = float(img.height()) / 2;
    constexpr Argb kInk = argb(255, 28, 36, 48);
    if (icon == KeyIcon::ShiftArrow)
        fillPolygon(img, {{cx, cy - 14}, {cx + 13, cy}, {cx + 6, cy}, {cx + 6, cy + 12}, {cx - 6, cy + 12},
                          {cx - 6, cy}, {cx - 13, cy}},
                    kInk);
    if (icon == KeyIcon::BackArrow)
        fillPolygon(img, {{cx - 18, cy}, {cx - 6, cy - 11}, {cx + 18, cy - 11}, {cx + 18, cy + 11}, {cx - 6, cy + 11}},
                    kInk);
    return img;
}

// A key group: up and pressed pictures and the label box over each.
void addKey(ArtFolder& f, const std::string& name, KeyboardGeometry::Box box, Argb face, KeyIcon icon = KeyIcon::None) {
    // The label layers are transparent pictures of the key's size, placed like the up and pressed
    // pictures.
    f.beginGroup("<button name='" + name + "'>");
    f.addLayer(name + "_normal.png", "<img=normal>", box.x, box.y, withIcon(keyPicture(box.w, box.h, face), icon));
    f.addLayer(name + "_click.png", "<img=click>", box.x, box.y + kPressedDrop,
               withIcon(keyPicture(box.w, box.h, kKeyDown), icon));
    f.addLayer(name + "_label.png", "<img=label>", box.x, box.y, Image(box.w, box.h));
    f.addLayer(name + "_labelclick.png", "<img=labelClick>", box.x, box.y + kPressedDrop, Image(box.w, box.h));
    f.endGroup();
}

} // namespace

KeyboardGeometry keyboardGeometry(int documentWidth, int documentHeight) {
    KeyboardGeometry g;
    g.documentWidth = documentWidth;
    g.documentHeight = documentHeight;
    g.gap = 8;
    // Traced for 1024x768: keyWidth = min(80, (1024 - 40 - 72) / 10 = 91) = 80. bottomRow = 768 -
    // 14 - 50 = 704, and the rows start at 646, 588 and 530, 58 apart. At 768 wide, keyWidth is
    // 65.
    g.keyWidth = std::min(80, (documentWidth - 40 - 9 * g.gap) / 10);
    g.keyHeight = 50;
    const int pitch = g.keyHeight + 8;
    const int bottomRow = documentHeight - 14 - g.keyHeight;
    g.rowTop[2] = bottomRow - pitch;
    g.rowTop[1] = g.rowTop[2] - pitch;
    g.rowTop[0] = g.rowTop[1] - pitch;
    // The field is 600 pixels wide at a width of 1024 and scales with the width. At 1024x768 it is
    // {212, 478, 600, 40}, and the panel starts 10 pixels above it, at 468.
    g.textField = {documentWidth / 2 - 300 * documentWidth / 1024, g.rowTop[0] - 52, 600 * documentWidth / 1024, 40};
    g.panelTop = g.textField.y - 10;

    const int rowWidth = 10 * g.keyWidth + 9 * g.gap;
    const int left = documentWidth / 2 - rowWidth / 2, right = left + rowWidth;
    const int thirdRowLeft = documentWidth / 2 - (7 * g.keyWidth + 6 * g.gap) / 2;
    // The wide keys fill the space beside a centred seven-key third row. At 1024 wide, left = 76
    // and thirdRowLeft = 208, so shift and alt are 124 wide and backspace ends at right = 948.
    const int wide = thirdRowLeft - left - g.gap;
    g.shift = {left, g.rowTop[2], wide, g.keyHeight};
    g.backspace = {right - wide, g.rowTop[2], wide, g.keyHeight};
    g.alt = {left, bottomRow, wide, g.keyHeight};
    g.globe = {left + wide + g.gap, bottomRow, g.keyWidth, g.keyHeight};
    g.enter = {right - 2 * g.keyWidth - g.gap, bottomRow, 2 * g.keyWidth + g.gap, g.keyHeight};
    const int spaceLeft = g.globe.x + g.globe.w + g.gap;
    // The space bar takes what lies between globe and enter; at 1024 wide that is 296 to 772, or
    // 476 pixels.
    g.space = {spaceLeft, bottomRow, g.enter.x - g.gap - spaceLeft, g.keyHeight};
    return g;
}

std::string defaultKeyboardCharacters() {
    // Each section starts with a tag line. A language gives three letter rows, the space and enter
    // labels and a short code. The symbol pages give three rows, and each hint line is a base
    // letter followed by its variants.
    return "<en>\nqwertyuiop\nasdfghjkl\nzxcvbnm\nspace\nenter\nEN\n"
           "<es>\nqwertyuiop\nasdfghjkl\nzxcvbnm\nespacio\nintro\nES\n"
           "<fr>\nazertyuiop\nqsdfghjkl\nwxcvbnm\nespace\nentrée\nFR\n"
           "<it>\nqwertyuiop\nasdfghjkl\nzxcvbnm\nspazio\ninvio\nIT\n"
           "<de>\nqwertzuiop\nasdfghjkl\nyxcvbnm\nLeerzeichen\nEingabe\nDE\n"
           "<pl>\nqwertyuiop\nasdfghjkl\nzxcvbnm\nspacja\nenter\nPL\n"
           "<special>\n1234567890\n-/:;()$&@\n.,?!'\"_\n"
           "<special2>\n[]{}#%^*+=\n\\|~<>€£¥•\n.,?!'\"-\n"
           "<hints>\naàáâäąã\ncçć\neèéêëę\niìíîï\nlł\nnñń\noòóôöő\nsśß\nuùúûü\nzżź\n";
}

ArtFolder keyboardLayout(const KeyboardGeometry& g) {
    ArtFolder f(g.documentWidth, g.documentHeight);
    Image panel(g.documentWidth, g.documentHeight - g.panelTop, kPanel);
    f.addLayer("background.png", "<canvas='Background'>", 0, g.panelTop, panel);

    Image field(g.textField.w, g.textField.h);
    fillRoundedRect(field, 0.5f, 0.5f, float(field.width()) - 1, float(field.height()) - 1, 6, kField);
    f.addLayer("textbox.png", "<canvas name='textBox'>", g.textField.x, g.textField.y, field);
    f.addLayer("textbox_label.png", "<label name='textBox'>", g.textField.x + 10, g.textField.y, Image(g.textField.w - 20, g.textField.h));

    // One letter key: the keyboard repeats it along the rows, `marginHelper` gives the gap between keys.
    f.beginGroup("<button name='letter'>");
    // The key is centred horizontally on the first row, with the margin layer directly to its
    // right.
    const int x = g.documentWidth / 2 - g.keyWidth / 2;
    f.addLayer("letter_normal.png", "<img=normal>", x, g.rowTop[0], keyPicture(g.keyWidth, g.keyHeight, kKey));
    f.addLayer("letter_click.png", "<img=click>", x, g.rowTop[0] + kPressedDrop, keyPicture(g.keyWidth, g.keyHeight, kKeyDown));
    f.addLayer("letter_label.png", "<img=label>", x, g.rowTop[0], Image(g.keyWidth, g.keyHeight));
    f.addLayer("letter_labelclick.png", "<img=labelClick>", x, g.rowTop[0] + kPressedDrop, Image(g.keyWidth, g.keyHeight));
    f.addLayer("letter_margin.png", "<img=marginHelper>", x + g.keyWidth, g.rowTop[0], Image(g.gap, g.keyHeight));
    f.endGroup();

    f.beginGroup("<group name='letters' type=helper>");
    // Three 1x1 marker layers, ROW1 to ROW3, one at the top of each row.
    for (int row = 0; row < 3; ++row)
        f.addLayer("row" + std::to_string(row + 1) + ".png", "ROW" + std::to_string(row + 1), 0, g.rowTop[row],
                   Image(1, 1), false);
    f.endGroup();

    // Hint keys are three quarters of a letter key wide and sit at the origin, like the hint frame
    // pieces below.
    const int hintWidth = g.keyWidth * 3 / 4;
    f.beginGroup("<button name='letterInHint'>");
    f.addLayer("hint_normal.png", "<img=normal>", 0, 0, keyPicture(hintWidth, g.keyHeight, kKey));
    f.addLayer("hint_click.png", "<img=click>", 0, 0, keyPicture(hintWidth, g.keyHeight, kKeyDown));
    f.addLayer("hint_label.png", "<img=label>", 0, 0, Image(hintWidth, g.keyHeight));
    f.endGroup();
    f.beginGroup("<group name='hints' type=canvas>");
    Image handle(16, 12);
    fillPolygon(handle, {{0, 0}, {16, 0}, {8, 12}}, kKey);
    f.addLayer("hint_handle.png", "<canvas='handle'>", 0, 0, handle);
    f.addLayer("hint_middle.png", "<canvas='middle'>", 0, 0, Image(8, 8, kKey));
    f.addLayer("hint_left.png", "<canvas='left'>", 0, 0, Image(8, 8, kKey));
    f.addLayer("hint_right.png", "<canvas='right'>", 0, 0, Image(8, 8, kKey));
    f.endGroup();

    addKey(f, "shift", g.shift, kFunctionKey, KeyIcon::ShiftArrow);
    // shift2 shares shift's box but has no arrow.
    addKey(f, "shift2", g.shift, kFunctionKey);
    addKey(f, "backspace", g.backspace, kFunctionKey, KeyIcon::BackArrow);
    addKey(f, "alt", g.alt, kFunctionKey);
    addKey(f, "globe", g.globe, kFunctionKey);
    addKey(f, "spacebar", g.space, kKey);
    addKey(f, "enter", g.enter, kFunctionKey);
    return f;
}

bool writeKeyboardFolder(const std::filesystem::path& dir, const FontFace& face, std::string_view charactersUtf8) {
    // Every step runs even after a failure, because each call comes before && ok and ok keeps any
    // earlier false.
    bool ok = writeFile(dir / "characters.txt", charactersUtf8);
    ok = keyboardLayout(keyboardGeometry(1024, 768)).write(dir / "keyboard_horizontal") && ok;
    ok = keyboardLayout(keyboardGeometry(768, 1024)).write(dir / "keyboard_vertical") && ok;

    // Every character a key or a hint can show: ASCII, Latin-1 and Latin Extended-A, and the euro.
    std::u16string characters;
    // Skips DEL and the C1 controls 127..159, leaving 95 + 224 code points; the euro and bullet
    // make 321.
    for (char16_t c = 32; c < 0x180; ++c)
        if (c < 127 || c >= 160) characters.push_back(c);
    characters += u"€•";
    ok = writeBitmapFont(dir / "font.png", dir / "font.data", buildBitmapFont(face, characters)) && ok;

    // The tap sound is one short tone added to a silent buffer, then written as 16-bit WAV.
    Pcm tap = silence(0.05f);
    addTone(tap, 0, 0.04f, 1800, 0.5f, Envelope{.attack = 0.001f, .halfLife = 0.008f, .release = 0.005f});
    return writeWav16(dir / "tap.wav", tap) && ok;
}

} // namespace qfcontent
