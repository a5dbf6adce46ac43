/*
 * Builds the three pictures the scene stacks for each object to find. `silhouette` and `foundGlow`
 * each make one image, and `addFindable` adds the shadow, the object and the glow to an ArtFolder
 * in that order. Their tags name the object so they stay linked.
 */
#include "SceneMarks.h"

#include <algorithm>
#include <cmath>

#include "content/Draw.h"

using namespace qfcontent;

// Each pixel keeps its alpha scaled by 3/5 (255 becomes 153, 0 stays 0) but takes one fixed dark
// colour.
Image silhouette(const Image& picture) {
    Image img(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            img.set(x, y, argb(alphaOf(picture.at(x, y)) * 3 / 5, 16, 20, 28));
    return img;
}

Image foundGlow(int width, int height) {
    Image img(width, height);
    const float cx = float(width) / 2, cy = float(height) / 2, r = float(std::min(width, height)) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The distance is normalised by half the smaller side, so alpha falls from 220 at the
            // centre to 110 halfway out. Pixels at d ≥ 1 are left as the new Image holds them.
            const float d = std::hypot((float(x) - cx) / r, (float(y) - cy) / r);
            if (d < 1.0f) img.set(x, y, argb(int(220 * (1.0f - d)), 255, 246, 190));
        }
    return img;
}

void addFindable(ArtFolder& f, const std::string& name, const Image& picture, int x, int y) {
    // The outline sits a little down and right, like a shadow the thing casts.
    f.addLayer(name + "_shadow.png", "<shadow for=" + name + ">", x + 4, y + 4, silhouette(picture));
    f.addLayer(name + ".png", "<tofind=" + name + ">", x, y, picture);
    // The glow is 24 px larger and placed 12 px up and left, so it stays centred on the object.
    f.addLayer(name + "_found.png", "<found for=" + name + ">", x - 12, y - 12,
               foundGlow(picture.width() + 24, picture.height() + 24));
}
