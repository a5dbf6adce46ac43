// What the story's own command steps show and play: the keeper's logbook page (RunImage) and the
// foghorn of the ship waiting at sea (RunSound).
#include "Demo.h"

#include <cmath>

#include "content/Draw.h"
#include "content/OggWriter.h"
#include "content/PngWriter.h"
#include "content/Random.h"
#include "content/Synth.h"

using namespace qfcontent;

namespace {

constexpr Argb kInk = argb(255, 52, 38, 30);

// A page of the keeper's log on old paper, with a little chart of the cliff and the last entry.
Image logbookPage(Demo& demo) {
    const int width = 560, height = 420;
    Image img(width, height);
    Random random(41);
    fillShape(img, 0, 0, width, height, roundedRect(6, 6, width - 12, height - 12, 10), [&](int x, int y) {
        // Paper darkening towards the edges, with a faint grain.
        const float dx = std::abs(float(x) / width - 0.5f) * 2, dy = std::abs(float(y) / height - 0.5f) * 2;
        const float edge = std::max(dx, dy);
        const int grain = int(random.next() % 9);
        const int shade = int(26 * edge * edge) + grain;
        return argb(255, 238 - shade, 222 - shade, 184 - shade);
    });
    // Ruled lines.
    for (int y = 184; y < height - 30; y += 34) {
        drawLine(img, {34, float(y)}, {float(width) - 34, float(y)}, 1, argb(70, 90, 110, 150));
    }

    // The chart: the cliff's outline, the lighthouse and the sea's waves.
    std::vector<Point> cliff = {{330, 118}, {360, 70}, {420, 58}, {470, 76}, {520, 118}};
    for (std::size_t i = 1; i < cliff.size(); ++i) drawLine(img, cliff[i - 1], cliff[i], 2.5f, kInk);
    fillPolygon(img, {{414, 58}, {426, 58}, {430, 24}, {410, 24}}, kInk);
    fillCircle(img, 420, 20, 6, argb(255, 200, 150, 40));
    for (int w = 0; w < 3; ++w) {
        const float y = 128.0f + 10.0f * float(w), x0 = 336.0f + 14.0f * float(w);
        for (int k = 0; k < 5; ++k) {
            const float x = x0 + 34.0f * float(k);
            drawLine(img, {x, y}, {x + 10, y - 5}, 1.5f, kInk);
            drawLine(img, {x + 10, y - 5}, {x + 20, y}, 1.5f, kInk);
        }
    }
    // Crosses where the storm dropped the keeper's things.
    for (Point p : {Point{372, 96}, Point{452, 90}, Point{494, 108}}) {
        drawLine(img, {p.x - 5, p.y - 5}, {p.x + 5, p.y + 5}, 2, argb(255, 160, 40, 30));
        drawLine(img, {p.x + 5, p.y - 5}, {p.x - 5, p.y + 5}, 2, argb(255, 160, 40, 30));
    }

    drawText(img, demo.text, 40, 40, u"Keeper's log", kInk);
    drawText(img, demo.text, 40, 76, u"Night of the storm", argb(255, 110, 80, 60));
    const char16_t* entry[] = {u"Wind from the north-west, rising.", u"Midnight: the lamp went dark.",
                               u"The gale tore open the store room", u"and threw my things over the cliff.",
                               u"Find them before the ships come home."};
    // Each line written on a ruled line: the baseline just above it.
    int ruled = 184;
    for (const char16_t* line : entry) {
        drawText(img, demo.text, 40, ruled - 3 - demo.text.ascender(), line, kInk);
        ruled += 34;
    }
    // The picture step waits for a click and draws no text of its own: the page says so at its foot.
    const std::u16string goOn = u"Click to go on";
    drawText(img, demo.text, width - 40 - measureText(demo.text, goOn), 388 - 3 - demo.text.ascender(), goOn,
             argb(255, 110, 80, 60));
    return img;
}

// A ship's foghorn far out at sea: a low, slightly wavering chord that swells and dies away.
Pcm foghorn() {
    Pcm pcm = silence(2.2f, 22050, 1);
    const Envelope swell{0.35f, 0.0f, 0.6f};
    addTone(pcm, 0.1f, 1.9f, 98.0f, 0.45f, swell, Wave::Triangle);
    addTone(pcm, 0.1f, 1.9f, 146.8f, 0.25f, swell, Wave::Triangle);
    addTone(pcm, 0.15f, 1.85f, 196.0f, 0.12f, swell);
    normalise(pcm, 0.8f);
    return pcm;
}

} // namespace

void writeStoryProps(Demo& demo) {
    demo.check(writePng(demo.data("Images/logbook.png"), logbookPage(demo)));
    // "RunSound=foghorn" plays the tag "data/foghorn", which names Data/Sounds/data/foghorn.ogg.
    demo.check(writeOggVorbis(demo.data("Sounds/data/foghorn.ogg"), foghorn(), 0.3f, 0x51A0));
}
