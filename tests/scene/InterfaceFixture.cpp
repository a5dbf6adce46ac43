/*
 * Writes the scene tests' interface game into a temporary folder. An art folder of 1024 x 768 is
 * built layer by layer, each layer's name carrying its parameters in angle brackets, and is
 * written to data/iface. The language file goes to Data/lang.txt as UTF-16LE text with menu, help
 * and interface sections, and a bitmap font is built and written beside it. Positions come from
 * Layout and pane colours from the constants in InterfaceFixture.h, so tests aim clicks and check
 * pixels with the same numbers the layers were placed with.
 */
#include "InterfaceFixture.h"

#include "content/ArtFolder.h"
#include "content/BitmapFontWriter.h"
#include "content/Files.h"
#include "content/FontFace.h"
#include "content/Utf16Text.h"

namespace scenetest {

namespace {

using qfcontent::ArtFolder;
using qfcontent::Image;

// The fixture interface: the to-find pane at the bottom, a popup, a dialog box, two item slots, a
// help pane with settings, buttons outside the panes and a found effect.
ArtFolder interfaceFolder() {
    using L = Layout;
    ArtFolder f(1024, 768);
    // The panel starts at barTop and is 128 pixels high, so it reaches the bottom edge of the
    // 768-pixel screen; tofind=down puts it in the to-find pane, which slides downward.
    f.addLayer("panel.png", "<static=bar tofind=down>", 0, L::barTop, Image(1024, 128, kToFindPanel));
    f.addLayer("counter.png", "<textarea=counter tofind>", L::counterX, L::counterY, Image(120, 40));
    f.addLayer("one.png", "<textarea=tofind_one tofind>", L::oneEntryX, L::oneEntryY, Image(300, 40));
    f.addLayer("hintbar.png", "<bar=up hint tofind>", L::hintBarX, L::hintBarY, Image(L::hintBarW, L::hintBarH, kHintBar));
    f.addLayer("hinttext.png", "<textarea=hint tofind>", L::hintTextX, L::hintTextY, Image(80, 40));
    // The show button carries no pane word, so it stays on screen while the to-find pane it brings
    // back is hidden.
    f.addLayer("showbar.png", "<button=showbar show=tofind>", L::showButtonX, L::showButtonY, Image(40, 40, 0xFFFFFFFF));
    f.addLayer("popup.png", "<static=popup popup=fade>", L::popupX, L::popupY, Image(400, 300, kPopupPanel));
    f.addLayer("popuptext.png", "<textarea=popup popup>", L::popupX + 20, L::popupY + 20, Image(360, 100));
    f.addLayer("yes.png", "<confirm=yes popup>", L::yesX, L::yesY, Image(100, 50, 0xFF808080));
    // The pressed picture shares the yes button's place and size, so it can stand in for it while
    // pressed.
    f.addLayer("yes_p.png", "<confirm=yes pressed popup>", L::yesX, L::yesY, Image(100, 50, 0xFF404040));
    f.addLayer("no.png", "<confirm=no popup>", L::noX, L::noY, Image(100, 50, 0xFF808080));
    f.addLayer("dialog.png", "<static=box dialog>", 100, 100, Image(600, 120, 0xFF203020));
    f.addLayer("dialogtext.png", "<textarea=dialog dialog>", 220, 110, Image(460, 100));
    f.addLayer("keeper.png", "<portait=keeper default dialog>", 110, 110, Image(100, 100, 0xFF806040));
    f.addLayer("anna.png", "<person=anna dialog>", 700, 100, Image(100, 200, 0xFF604080));
    f.addLayer("slot1.png", "<itemarea=1 inventory=left locked>", L::slot1X, L::slotY, Image(60, 60));
    f.addLayer("slot2.png", "<itemarea=2 inventory=left locked>", L::slot2X, L::slotY, Image(60, 60));
    // A 1x1 settings layer naming three help pages and the guide text prefix; it makes no element
    // of its own.
    f.addLayer("helpset.png", "<pages=3 lang=guide help>", 0, 0, Image(1, 1));
    // A help layer tied to another minigame, which a load without that minigame drops.
    f.addLayer("otherhelp.png", "<static=other help minigame=checkers>", 0, 0, Image(10, 10, 0xFFFFFFFF));
    f.addLayer("page2.png", "<static=page2 help page=2>", 200, 200, Image(10, 10, 0xFFFFFFFF));
    f.addLayer("left.png", "<arrow=left>", 0, 300, Image(30, 60, 0xFFFFFFFF));
    // The final false writes this layer invisible, and invisible layers make no element.
    f.addLayer("hidden.png", "<static=never>", 0, 0, Image(10, 10, 0xFFFFFFFF), false);
    // A group with a lifetime becomes the fx_found animation that effects are copied from.
    f.beginGroup("<xi=fx_found lifetime=600ms>");
    f.addLayer("fx.png", "<image>", 0, 0, Image(8, 8, 0xFFFFFF00));
    f.endGroup();
    return f;
}

// Each section holds entries of the form <key>text^; guide_1 and guide_2 are the help page texts
// named by the settings layer's lang=guide.
const char* kLanguage = "[menu]\n<confirm>Leave the game?^\n[/menu]\n"
                        "[help]\n<guide_1>First page^ <guide_2>Second page^\n[/help]\n"
                        "[iface]\n<hint>HINT^ <tofind_title>Find^\n[/iface]\n";

} // namespace

void writeInterfaceGame(const qftest::TempDir& root) {
    interfaceFolder().write(root.path() / "data" / "iface");
    qfcontent::writeUtf16LeText(root.path() / "Data" / "lang.txt", kLanguage);
    qfcontent::FontFace face;
    // The font is built only when this system font file opens; otherwise no font files are written
    // at all.
    if (face.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20)) {
        // Only digits, the slash, letters and the question mark get glyphs, enough for a counter
        // such as 0/1 and the texts the tests draw.
        const auto font = qfcontent::buildBitmapFont(face, u"0123456789/ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz?");
        qfcontent::writeBitmapFont(root.path() / "Data" / "font.png", root.path() / "Data" / "font.data", font);
    }
}

} // namespace scenetest
