/*
 * Draws the menu controls in code and registers each as a group of layers in an ArtFolder. Every
 * add function opens a group, adds one layer per visual state in the control's box plus an empty
 * label layer that only places the text, and closes the group before returning. The plate helper
 * paints the shared rounded faces in the state colours below.
 */
#include "Widgets.h"

#include "content/Draw.h"

using namespace qfcontent;

namespace {

// Face colours for the idle, hovered, pressed and disabled states; kRim is shared by the plate
// rims, the toggle marks and the slider knob.
constexpr Argb kButton = argb(255, 40, 98, 128);
constexpr Argb kButtonOver = argb(255, 62, 132, 166);
constexpr Argb kButtonDown = argb(255, 24, 64, 88);
constexpr Argb kButtonOff = argb(255, 96, 100, 106);
constexpr Argb kRim = argb(255, 236, 214, 160);

// A rounded plate with a soft top light and a thin rim; opaque inside, so the pixel-exact hit test
// accepts every point of it.
Image plate(int w, int h, Argb face) {
    Image img(w, h);
    // The radius follows the height, e.g. 16.8 px for a 48 px plate; the face inside is inset 2 px
    // with a radius 2 px smaller, so the rim band keeps its width round the corners.
    const float radius = float(h) * 0.35f;
    fillRoundedRect(img, 0.5f, 0.5f, float(w) - 1, float(h) - 1, radius, kRim);
    // Row by row the colour runs from a tint 25% toward white at the top to the plain face at the
    // bottom, which gives the top light.
    fillShape(img, 0, 0, w, h, roundedRect(2.5f, 2.5f, float(w) - 5, float(h) - 5, radius - 2), [&](int, int y) {
        return mix(mix(face, argb(255, 255, 255, 255), 0.25f), face, float(y) / float(h));
    });
    return img;
}

// Labels have no picture of their own; the layer only gives the text its box.
Image emptyPicture(int w, int h) { return Image(w, h); }

// Every menu control keeps its place relative to the screen's middle, so the layout drawn for 1024 x 768
// is centred on the 1024 x 576 screens of the wide display modes.
std::string groupName(const std::string& kind, const std::string& control, const std::string& extraKeys) {
    // For example ("button", "play", "link=options hide") gives "<button name=play snap=middle
    // link=options hide>"; empty extra keys add no trailing space.
    return "<" + kind + " name=" + control + " snap=middle" + (extraKeys.empty() ? "" : " " + extraKeys) + ">";
}

} // namespace

void addSettingsLayer(ArtFolder& folder, const std::string& file, const std::string& name) {
    folder.addLayer(file, name, 0, 0, emptyPicture(1, 1), false);
}

void addBackground(ArtFolder& folder, const Image& picture, const Image& widePicture) {
    folder.beginGroup("<background name=bg>");
    folder.addLayer("background_169.png", "<res=1024x576>", 0, 0, widePicture);
    folder.addLayer("background.png", "<res=other>", 0, 0, picture);
    folder.endGroup();
}

void addPushButton(ArtFolder& folder, const std::string& control, Box box, const std::string& extraKeys) {
    folder.beginGroup(groupName("button", control, extraKeys));
    // All four state plates and the label share the box, so each state covers the same pixels;
    // file names are the control name plus a state suffix.
    folder.addLayer(control + "_normal.png", "<normal>", box.x, box.y, plate(box.w, box.h, kButton));
    folder.addLayer(control + "_over.png", "<normal_over>", box.x, box.y, plate(box.w, box.h, kButtonOver));
    folder.addLayer(control + "_clicked.png", "<clicked>", box.x, box.y, plate(box.w, box.h, kButtonDown));
    folder.addLayer(control + "_disabled.png", "<disabled>", box.x, box.y, plate(box.w, box.h, kButtonOff));
    folder.addLayer(control + "_label.png", "<label align=center,middle>", box.x, box.y, emptyPicture(box.w, box.h));
    folder.endGroup();
}

void addToggle(ArtFolder& folder, const std::string& kind, const std::string& control, Box box,
               const std::string& extraKeys) {
    // The mark is a square of side h - 12 inset 6 px, so it fits the h x h square at the left;
    // e.g. h = 40 gives a 28 px mark centred at (20, 20).
    const float mark = float(box.h) - 12;
    const bool round = kind == "radio";
    auto picture = [&](bool on, bool over) {
        // A faint plate under mark and label makes the whole row clickable.
        Image img(box.w, box.h);
        fillRoundedRect(img, 0.5f, 0.5f, float(box.w) - 1, float(box.h) - 1, 8, argb(over ? 110 : 70, 10, 20, 30));
        Distance outer = round ? circle(6 + mark / 2, 6 + mark / 2, mark / 2) : roundedRect(6, 6, mark, mark, 4);
        fillShape(img, 0, 0, box.h, box.h, outer, kRim);
        Distance inner = round ? circle(6 + mark / 2, 6 + mark / 2, mark / 2 - 3) : roundedRect(9, 9, mark - 6, mark - 6, 2);
        fillShape(img, 0, 0, box.h, box.h, inner, kButtonDown);
        if (on) {
            // With h = 40 the radio dot has radius 7, and the check square is 14 px, inset 7 px
            // inside the 28 px outer mark.
            Distance dot = round ? circle(6 + mark / 2, 6 + mark / 2, mark / 4) : roundedRect(13, 13, mark - 14, mark - 14, 2);
            fillShape(img, 0, 0, box.h, box.h, dot, argb(255, 255, 226, 120));
        }
        return img;
    };
    folder.beginGroup(groupName(kind, control, extraKeys));
    folder.addLayer(control + "_normal.png", "<normal>", box.x, box.y, picture(false, false));
    folder.addLayer(control + "_over.png", "<normal_over>", box.x, box.y, picture(false, true));
    // Clicked stands for on here, so a toggle has four pictures: off or on, each with and without
    // hover.
    folder.addLayer(control + "_clicked.png", "<clicked>", box.x, box.y, picture(true, false));
    folder.addLayer(control + "_clicked_over.png", "<clicked_over>", box.x, box.y, picture(true, true));
    // The label starts 4 px after the mark square and stops 4 px short of the box's right edge.
    folder.addLayer(control + "_label.png", "<label align=middle>", box.x + box.h + 4, box.y,
                    emptyPicture(box.w - box.h - 8, box.h));
    folder.endGroup();
}

void addLabel(ArtFolder& folder, const std::string& control, Box box, const std::string& labelKeys) {
    folder.beginGroup(groupName("label", control, ""));
    // Here labelKeys go into the label layer's tag, while the group name carries no extra keys.
    folder.addLayer(control + "_label.png", "<label " + labelKeys + ">", box.x, box.y, emptyPicture(box.w, box.h));
    folder.endGroup();
}

void addSlider(ArtFolder& folder, const std::string& control, Box box, const std::string& extraKeys) {
    const int step = box.h;             // square step buttons at both ends
    // For w = 400 and h = 40, the step buttons are 40 px, the track starts 50 px in and is 300 px
    // long, leaving 10 px beside each button, and the knob is 32 px.
    const int trackX = box.x + step + 10, trackW = box.w - 2 * step - 20;
    const int knob = box.h - 8;
    Image track(trackW, 12);
    fillRoundedRect(track, 0.5f, 0.5f, float(track.width()) - 1, 11, 5, argb(255, 18, 40, 56));
    Image knobPicture(knob, knob);
    fillCircle(knobPicture, float(knob) / 2, float(knob) / 2, float(knob) / 2 - 1, kRim);
    fillCircle(knobPicture, float(knob) / 2, float(knob) / 2, float(knob) / 2 - 4, kButtonOver);
    auto stepButton = [&](Argb face, bool plus) {
        Image img = plate(step, step, face);
        float c = float(step) / 2;
        // A 16 px bar, 4 px thick, across the centre draws the minus; the plus adds the same bar
        // upright.
        drawLine(img, {c - 8, c}, {c + 8, c}, 4, kRim);
        if (plus) drawLine(img, {c, c - 8}, {c, c + 8}, 4, kRim);
        return img;
    };
    folder.beginGroup(groupName("slider", control, extraKeys));
    folder.addLayer(control + "_track.png", "<background>", trackX, box.y + box.h / 2 - 6, track);
    folder.addLayer(control + "_knob.png", "<slider>", trackX, box.y + 4, knobPicture);
    // The knob's left edge travels the area's width: at the value 1 it ends where the track ends.
    folder.addLayer(control + "_area.png", "<area>", trackX, box.y, emptyPicture(trackW - knob, box.h));
    folder.addLayer(control + "_down.png", "<down_normal>", box.x, box.y, stepButton(kButton, false));
    folder.addLayer(control + "_down_clicked.png", "<down_clicked>", box.x, box.y, stepButton(kButtonDown, false));
    folder.addLayer(control + "_down_off.png", "<down_disabled>", box.x, box.y, stepButton(kButtonOff, false));
    folder.addLayer(control + "_up.png", "<up_normal>", box.x + box.w - step, box.y, stepButton(kButton, true));
    folder.addLayer(control + "_up_clicked.png", "<up_clicked>", box.x + box.w - step, box.y,
                    stepButton(kButtonDown, true));
    folder.addLayer(control + "_up_off.png", "<up_disabled>", box.x + box.w - step, box.y,
                    stepButton(kButtonOff, true));
    folder.addLayer(control + "_label.png", "<label>", box.x, box.y - 34, emptyPicture(box.w, 30));
    folder.endGroup();
}

void addTextBox(ArtFolder& folder, const std::string& control, Box box, const std::string& extraKeys) {
    Image field(box.w, box.h);
    fillRoundedRect(field, 0.5f, 0.5f, float(box.w) - 1, float(box.h) - 1, 6, kRim);
    // A light fill inset 3 px inside the rim-coloured shape leaves a 3 px frame; the label below
    // is inset 12 px so entered text clears it.
    fillRoundedRect(field, 3.5f, 3.5f, float(box.w) - 7, float(box.h) - 7, 4, argb(255, 250, 246, 236));
    folder.beginGroup(groupName("textbox", control, extraKeys));
    folder.addLayer(control + "_field.png", "<normal>", box.x, box.y, field);
    folder.addLayer(control + "_area.png", "<area>", box.x, box.y, emptyPicture(box.w, box.h));
    folder.addLayer(control + "_label.png", "<label align=middle style=entry>", box.x + 12, box.y,
                    emptyPicture(box.w - 24, box.h));
    folder.endGroup();
}

void addPanel(ArtFolder& folder, const std::string& control, Box box) {
    Image img(box.w, box.h);
    // Both fills are partly transparent so the screen shows through; the group tag has no kind,
    // unlike the other controls.
    fillRoundedRect(img, 0.5f, 0.5f, float(box.w) - 1, float(box.h) - 1, 18, argb(200, 236, 214, 160));
    fillRoundedRect(img, 3.5f, 3.5f, float(box.w) - 7, float(box.h) - 7, 15, argb(210, 14, 26, 40));
    folder.beginGroup("<name=" + control + " snap=middle>");
    folder.addLayer(control + ".png", "<panel>", box.x, box.y, img);
    folder.endGroup();
}
