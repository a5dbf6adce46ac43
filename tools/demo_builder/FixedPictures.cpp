// The pictures the front end, the loading screens and the story's text steps load by name.
#include "Demo.h"
#include "Scenery.h"

#include "content/Draw.h"
#include "content/PngWriter.h"
#include "content/Utf16Text.h"

using namespace qfcontent;

namespace {

Image loadingPicture(Demo& demo, int width, int height) {
    Image img = paintCoast(width, height, 7, CoastLook{true, 0.0f});
    std::u16string title = u"Quenfold";
    drawText(img, demo.bold, (width - measureText(demo.bold, title)) / 2 + 3, height / 8 + 3, title,
             argb(160, 0, 0, 0));
    drawText(img, demo.bold, (width - measureText(demo.bold, title)) / 2, height / 8, title, argb(255, 255, 244, 214));
    return img;
}

// An arrow pointer with its tip at the top-left corner, where the game puts the pointer position.
Image cursorPicture() {
    Image img(32, 32);
    std::vector<Point> arrow = {{1, 1}, {1, 24}, {7, 18}, {12, 29}, {16, 27}, {11, 17}, {19, 17}};
    fillPolygon(img, arrow, argb(255, 20, 20, 28));
    std::vector<Point> inner = {{3, 5}, {3, 19}, {7.5f, 14.5f}, {12.5f, 25.5f}, {13.5f, 25}, {8.5f, 14}, {14.5f, 14}};
    fillPolygon(img, inner, argb(255, 250, 240, 210));
    return img;
}

} // namespace

void writeFixedPictures(Demo& demo) {
    // Drawn tinted black and stretched over the screen for every fade, so plain opaque white.
    demo.check(writePng(demo.data("blank.png"), Image(64, 64, argb(255, 255, 255, 255))));
    demo.check(writePng(demo.data("loading.png"), loadingPicture(demo, 1024, 768)));
    demo.check(writePng(demo.data("loading_169.png"), loadingPicture(demo, 1024, 576)));
    // The story's own loading and text background for the night on the cliff.
    demo.check(writePng(demo.data("night.png"), paintCoast(1024, 768, 13, CoastLook{false, 0.45f})));
    demo.check(writePng(demo.data("night_169.png"), paintCoast(1024, 576, 13, CoastLook{false, 0.45f})));
    demo.check(writePng(demo.data("cursor.png"), cursorPicture()));
    Image dot(12, 12);
    fillCircle(dot, 6, 6, 5, argb(255, 255, 244, 214));
    demo.check(writePng(demo.data("kropka_small.png"), dot));
    // Covers the whole screen between two credit lines.
    demo.check(writePng(demo.data("menu/credits_fade.png"), paintCoast(1024, 768, 11, CoastLook{false, 0.55f})));
}
