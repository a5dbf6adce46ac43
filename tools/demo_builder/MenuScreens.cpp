// The front end's screens under Data/menu. Control names and links are the ones the front end addresses
// ("start/game", "options/ok", ...); every visible text comes from the "menu" language section.
#include "Demo.h"
#include "Scenery.h"
#include "Widgets.h"

#include "content/Draw.h"

using namespace qfcontent;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Screens fade through black; the shared styles and defaults come from the options file "optionsf".
const char* kScreenSettings =
    "<screen fadein_time=0.25 fadeout_time=0.25 fadein=black fadeout=black options_file=optionsf>";

// The painting behind every menu, with the title in the sky between the lighthouse and the panels.
Image menuBackground(Demo& demo, int height) {
    Image img = paintCoast(kWidth, height, 3, CoastLook{true, 0.25f});
    std::u16string title = u"Quenfold";
    int x = 250 + (340 - measureText(demo.bold, title)) / 2, y = height * 30 / 100;
    drawText(img, demo.bold, x + 3, y + 3, title, argb(150, 0, 0, 0));
    drawText(img, demo.bold, x, y, title, argb(255, 255, 244, 214));
    return img;
}

struct Backgrounds {
    Image normal;
    Image wide;
};

// Every menu screen shows the same painting behind its controls.
ArtFolder newScreen(const Backgrounds& background) {
    ArtFolder folder(kWidth, kHeight);
    addSettingsLayer(folder, "screen.png", kScreenSettings);
    addBackground(folder, background.normal, background.wide);
    return folder;
}

void save(Demo& demo, const ArtFolder& folder, const std::string& name) {
    demo.check(folder.write(demo.data("menu/" + name)));
}

void writeStart(Demo& demo, const Backgrounds& background) {
    ArtFolder f = newScreen(background);
    addPanel(f, "panel", {600, 150, 380, 520});
    addLabel(f, "pro", {620, 170, 340, 40}, "align=center,middle style=title");
    const int x = 640, w = 300, h = 56;
    addPushButton(f, "game", {x, 240, w, h});
    // Never shown by the front end; kept where "game" is so that art for both labels exists.
    addPushButton(f, "continue", {x, 240, w, h}, "hide");
    addPushButton(f, "options", {x, 316, w, h}, "link=options");
    addPushButton(f, "credits", {x, 392, w, h}, "link=credits");
    addPushButton(f, "change", {x, 468, w, h}, "link=select_profile");
    addPushButton(f, "exit", {x, 580, w, h});
    save(demo, f, "start");
}

void writeSelectProfile(Demo& demo, const Backgrounds& background) {
    ArtFolder f = newScreen(background);
    addPanel(f, "panel", {600, 150, 380, 520});
    addLabel(f, "s", {620, 170, 340, 40}, "align=center,middle style=title");
    for (int slot = 1; slot <= 3; ++slot)
        addToggle(f, "radio", "p" + std::to_string(slot), {640, 170 + 76 * slot, 300, 56}, "group=slots");
    addPushButton(f, "delete", {640, 500, 300, 56}, "link=delete_profile");
    addPushButton(f, "ok", {640, 580, 300, 56}, "link=start");
    save(demo, f, "select_profile");
}

void writeNewProfile(Demo& demo, const Backgrounds& background) {
    ArtFolder f = newScreen(background);
    addPanel(f, "panel", {600, 150, 380, 520});
    addLabel(f, "in", {620, 200, 340, 80}, "align=center,middle style=title wrap");
    addTextBox(f, "qwerty", {640, 300, 300, 56}, "max=15 force");
    addPushButton(f, "ok", {640, 500, 300, 56}, "link=start hide");
    addPushButton(f, "back", {640, 580, 300, 56}, "link=select_profile");
    save(demo, f, "new_profile");
}

void writeDeleteProfile(Demo& demo, const Backgrounds& background) {
    ArtFolder f = newScreen(background);
    addPanel(f, "panel", {600, 150, 380, 520});
    addLabel(f, "del_prof", {620, 200, 340, 80}, "align=center,middle style=title wrap");
    addLabel(f, "profi", {620, 300, 340, 56}, "align=center,middle");
    addPushButton(f, "yes", {640, 500, 300, 56}, "link=select_profile");
    addPushButton(f, "no", {640, 580, 300, 56}, "link=select_profile");
    save(demo, f, "delete_profile");
}

void writeOptions(Demo& demo, const Backgrounds& background) {
    ArtFolder f = newScreen(background);
    // Compact enough to stay whole when centred on a 576-pixel-high screen.
    addPanel(f, "panel", {560, 104, 440, 560});
    addLabel(f, "pro", {580, 116, 400, 40}, "align=center,middle style=title");
    addSlider(f, "music", {590, 196, 380, 44}, "val=0.64 step=0.1");
    addSlider(f, "sound", {590, 276, 380, 44}, "val=1 step=0.1");
    addToggle(f, "checkbox", "fullscreen", {590, 332, 380, 44});
    addToggle(f, "radio", "p43", {590, 384, 185, 44}, "group=shape");
    addToggle(f, "radio", "p54", {785, 384, 185, 44}, "group=shape");
    addToggle(f, "radio", "p169", {590, 436, 185, 44}, "group=shape");
    addToggle(f, "radio", "p1610", {785, 436, 185, 44}, "group=shape");
    // Shows whether the wide pictures are in use; the front end sets it whenever the options are
    // applied. Not disabled: a disabled box draws unchecked whatever its state.
    addToggle(f, "checkbox", "panorama", {590, 488, 380, 44}, "text=\"Wide pictures\"");
    // The front end applies the options and changes to the start screen itself, so "ok" has no link.
    addPushButton(f, "ok", {590, 596, 180, 52});
    addPushButton(f, "back", {790, 596, 180, 52}, "link=start");
    // Second pair for the wide layouts; the front end hides both at start-up.
    addPushButton(f, "ok2", {590, 596, 180, 52});
    addPushButton(f, "back2", {790, 596, 180, 52}, "link=start");
    save(demo, f, "options");
}

void writeCredits(Demo& demo, const Backgrounds& background) {
    ArtFolder f = newScreen(background);
    addPanel(f, "panel", {112, 124, 800, 520});
    addLabel(f, "c", {132, 140, 760, 48}, "align=center,middle style=title");
    addLabel(f, "credits", {172, 210, 680, 330}, "align=center,middle style=credits wrap");
    // No link: the front end covers the screen and returns to the start screen itself.
    addPushButton(f, "back", {362, 568, 300, 56});
    save(demo, f, "credits");
}

void writeLoad(Demo& demo, const Backgrounds& background) {
    ArtFolder f = newScreen(background);
    addLabel(f, "wait", {312, 560, 400, 48}, "align=center,middle style=title text=...");
    save(demo, f, "load");
}

// The options file: shared text styles and screen defaults. Style fonts are named relative to this
// folder; the value starts with "/" because the folder is joined to it as written.
void writeOptionsFile(Demo& demo) {
    ArtFolder f(kWidth, kHeight);
    addSettingsLayer(f, "global.png", "<global fadein_time=0.25 fadeout_time=0.25 fadein=black fadeout=black>");
    addSettingsLayer(f, "style_normal.png", "<style=normal font=/font.png data=/font.data color=fff4d6>");
    addSettingsLayer(f, "style_title.png", "<style=title font=/font.png data=/font.data color=ffe27a space_x=1>");
    addSettingsLayer(f, "style_credits.png",
                     "<style=credits font=/font.png data=/font.data color=ffffff space_y=6>");
    addSettingsLayer(f, "style_entry.png", "<style=entry font=/font.png data=/font.data color=1c2430>");
    save(demo, f, "optionsf");
}

} // namespace

void writeMenuScreens(Demo& demo) {
    const Backgrounds background{menuBackground(demo, kHeight), menuBackground(demo, 576)};
    writeOptionsFile(demo);
    writeStart(demo, background);
    writeSelectProfile(demo, background);
    writeNewProfile(demo, background);
    writeDeleteProfile(demo, background);
    writeOptions(demo, background);
    writeCredits(demo, background);
    writeLoad(demo, background);
}
