/*
 * Paints the interface pieces shared by the scene and minigame interfaces, and builds the leave
 * popup from them. Each painter fills a rim-coloured rounded rectangle, then a smaller face inset
 * over it, so the rim remains as a border.
 */
#include "InterfaceArt.h"

#include "content/Draw.h"

using namespace qfcontent;

Image paintPanel(int w, int h) {
    Image img(w, h);
    fillRoundedRect(img, 0.5f, 0.5f, float(w) - 1, float(h) - 1, 16, kInterfaceRim);
    fillRoundedRect(img, 3.5f, 3.5f, float(w) - 7, float(h) - 7, 13, argb(230, 14, 26, 40));
    return img;
}

Image paintPlate(Demo& demo, int w, int h, Argb face, std::u16string_view caption) {
    Image img(w, h);
    // Corners scale with the height, and the face's radius is 2 less to match its inset: a 52-high
    // plate gets 18.2 and 16.2.
    fillRoundedRect(img, 0.5f, 0.5f, float(w) - 1, float(h) - 1, float(h) * 0.35f, kInterfaceRim);
    fillRoundedRect(img, 2.5f, 2.5f, float(w) - 5, float(h) - 5, float(h) * 0.35f - 2, face);
    if (!caption.empty())
        drawText(img, demo.text, (w - measureText(demo.text, caption)) / 2, (h - demo.text.lineHeight()) / 2, caption,
                 kInterfaceRim);
    return img;
}

void addLeavePopup(Demo& demo, ArtFolder& f, int top) {
    // The 500-wide panel at x 262 is centred on 1024, and the buttons keep 50-pixel margins inside
    // it.
    f.addLayer("popup.png", "<static popup=fade>", 262, top, paintPanel(500, 260));
    f.addLayer("popup_text.png", "<textarea=popup popup>", 292, top + 26, Image(440, 120));
    const struct {
        const char* answer;
        const char16_t* caption;
        int x;
    } answers[] = {{"yes", u"Yes", 312}, {"no", u"No", 532}};
    for (const auto& a : answers) {
        const std::string name = a.answer;
        f.addLayer(name + ".png", "<confirm=" + name + " popup>", a.x, top + 176,
                   paintPlate(demo, 180, 52, kInterfaceButton, a.caption));
        f.addLayer(name + "_pressed.png", "<confirm=" + name + " pressed popup>", a.x, top + 176,
                   paintPlate(demo, 180, 52, kInterfacePressed, a.caption));
    }
}
