/*
 * Runs particle emission for an XImage. setupEmitter reads the emitter keys into shared
 * EmitterSettings and looks up the template images by name. Each updateEmitter call advances the
 * existing particles, then works out which emission times fell into the step and calls spawn for
 * each one. spawn copies a template's state into a free pool slot at a point drawn by samplePoint.
 */
#include "engine/platform/Rand.h"
#include "engine/render/Render.h"
#include "ximage/Numbers.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"
#include "ximage/Verbose.h"
#include "ximage/XImage.h"

#include <algorithm>

namespace {

// A random fraction 0..1 inclusive, through 16.16 fixed point.
float randomFraction() { return static_cast<float>(int64_t(Kest3::Rand()) * 65536 / 32767) / 65536.0f; }

// Rounds toward minus infinity: floorDiv(-7, 2) is -4, where / gives -3.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

void samplePoint(const EmitterSettings& e, float x, float y, float w, float h, float& px, float& py) {
    switch (e.shape) {
    case 1:
        switch (Kest3::Rand() % 4) {
        case 0: px = x; py = y + randomFraction() * h; return;
        case 1: px = x + w; py = y + randomFraction() * h; return;
        case 2: px = x + randomFraction() * w; py = y; return;
        default: px = x + randomFraction() * w; py = y + h; return;
        }
    case 2: {
        float d = 0, c = 0;
        // Rejection sampling; a degenerate area (w or h 0) takes the centre line at once.
        for (int tries = 0; tries < 1000; ++tries) {
            const float r1 = randomFraction(), r2 = randomFraction();
            // d = 1 - 2 r1 maps each fraction to -1..1; a pair inside the unit circle is scaled to
            // the ellipse inscribed in the area.
            d = w != 0 ? (w / 2 - r1 * w) / (w / 2) : 0;
            c = h != 0 ? (h / 2 - r2 * h) / (h / 2) : 0;
            if (d * d + c * c <= 1) break;
        }
        px = x + w / 2 + w / 2 * d;
        py = y + h / 2 + h / 2 * c;
        return;
    }
    case 3:
    case 4:
    case 5:
    case 6: {
        const float r1 = randomFraction(), r2 = randomFraction();
        float u, v;
        // These shapes are triangles that halve the rectangle, each sampled evenly. Taking the min
        // and max keeps u <= v (shape 3) or u >= v (shape 5), and reflecting across r1 + r2 = 1
        // keeps u + v <= 1 (shape 4) or >= 1 (shape 6). For example, shape 3 with r1 = 0.7 and r2
        // = 0.2 gives u = 0.2 and v = 0.7.
        if (e.shape == 3) { u = std::min(r1, r2); v = std::max(r1, r2); }
        else if (e.shape == 5) { u = std::max(r1, r2); v = std::min(r1, r2); }
        else if (e.shape == 4) {
            if (r1 + r2 > 1) { u = 1 - r2; v = 1 - r1; } else { u = r2; v = r1; }
        } else {
            if (r1 + r2 < 1) { u = 1 - r2; v = 1 - r1; } else { u = r2; v = r1; }
        }
        px = x + u * w;
        py = y + v * h;
        return;
    }
    case 7:
        if (!e.polygon.empty()) {
            e.polygon.randomPoint(px, py);
            return;
        }
        [[fallthrough]];  // nothing to sample in the polygon: use the rectangle
    default: {
        const float r1 = randomFraction(), r2 = randomFraction();
        px = x + r1 * w;
        py = y + r2 * h;
        return;
    }
    }
}

} // namespace

void XImage::updateEmitter(int64_t ms) {
    bool anyAlive = false;
    for (auto& particle : particles) {
        if (!particle.dead) anyAlive = true;
        particle.update(ms);
    }
    // While paused nothing is emitted; the emitter dies only once every particle was dead before
    // this step and its non-zero lifetime has run out.
    if (paused) {
        if (anyAlive) return;
        if (state.lifetime != 0 && state.age >= state.lifetime) state.dead = 1;
        return;
    }
    state.update(ms);
    EmitterSettings& e = *emitter;
    if (state.sleep != 0 || e.templates.empty() || e.switchedOff) return;

    // One template is drawn per step, so all particles spawned in a step share it.
    XImage* chosen = e.templates[static_cast<std::size_t>(Kest3::Rand()) % e.templates.size()];
    if (!chosen) {
        XI_VERBOSE("error: nieznana czasteczka emitera, wylaczamy (czasteczka musi byc PO jej emiterze w pliku PSD)\n");
        e.switchedOff = true;
        return;
    }
    // An emission rate of 0 or less emits nothing; otherwise one particle at least every 1 ms.
    if (!(e.speed > 0)) return;

    float rx = 0, ry = 0, rw = 1, rh = 1;
    // The spawn area is the layer rectangle set by setupEmitter, else the current frame's offset
    // and picture size (frame 0 if the index is out of range), else the image size, else 1 x 1; it
    // is then moved by the base and the position.
    if (e.hasArea) {
        rx = e.ax; ry = e.ay; rw = e.aw; rh = e.ah;
    } else if (!frames.empty()) {
        const std::size_t f = state.frame >= 0 && static_cast<std::size_t>(state.frame) < frames.size() ? state.frame : 0;
        rx = frames[f].dx;
        ry = frames[f].dy;
        rw = static_cast<float>(pictureWidth(&state));
        rh = static_cast<float>(pictureHeight(&state));
    } else if (image) {
        rw = static_cast<float>(image->GetWidth());
        rh = static_cast<float>(image->GetHeight());
    }
    rx += state.x0 + state.p[PX];
    ry += state.y0 + state.p[PY];

    int64_t interval = truncToInt(1000.0f / e.speed);
    if (interval < 1) interval = 1;
    if (interval > INT32_MAX) interval = INT32_MAX;
    const int64_t a1 = state.age;
    const int64_t a0 = a1 - ms;
    // Emission times fall in [a0, a1): a time on the boundary between two steps belongs to the later
    // one, so frame-sized steps never lose a particle. Nothing is emitted at the emitter's birth.
    int64_t t = interval * -floorDiv(-a0, interval);
    if (t < interval) t = interval;
    // A long step cannot spawn more than the pool holds: the oldest emission times are skipped.
    const int64_t maxSpawns = static_cast<int64_t>(kMaxParticles);
    // t moves forward by whole intervals until the floor of (a1 - t) / interval is at most
    // kMaxParticles.
    if ((a1 - t) / interval > maxSpawns) t += ((a1 - t) / interval - maxSpawns) * interval;
    for (; t < a1; t += interval) spawn(chosen, rx, ry, rw, rh, t, a1);
}

void XImage::spawn(XImage* look, float rx, float ry, float rw, float rh, int64_t bornAt, int64_t now) {
    XImageState* slot = nullptr;
    // The first dead slot is reused; the pool grows only when none is free, and the spawn is
    // skipped once the pool holds kMaxParticles.
    for (auto& p : particles)
        if (p.dead) {
            slot = &p;
            break;
        }
    if (!slot) {
        if (particles.size() >= kMaxParticles) return;  // the pool is full: this spawn is skipped
        particles.emplace_back();
        slot = &particles.back();
    }
    *slot = look->state;
    slot->owner = look;
    slot->kind = XImageState::Particle;
    slot->dead = 0;
    float px = 0, py = 0;
    samplePoint(*emitter, rx, ry, rw, rh, px, py);
    int halfW = 0, halfH = 0;
    if (look->image) {
        halfW = look->image->GetWidth() / 2;
        halfH = look->image->GetHeight() / 2;
    } else if (!look->frames.empty() && look->frames[0].picture) {
        halfW = look->frames[0].picture->GetWidth() / 2;
        halfH = look->frames[0].picture->GetHeight() / 2;
    }
    // The sampled point becomes the picture's centre, using the image size or the first frame's
    // size; with neither, the top-left corner sits on the point.
    slot->x0 = px - static_cast<float>(halfW);
    slot->y0 = py - static_cast<float>(halfH);
    // The age counts from the emission time and is set before reset and fastForward: a particle
    // emitted at 300 in a step ending at 350 starts 50 ms old.
    slot->age = now - bornAt;
    slot->reset();
    slot->fastForward();
}

void XImage::setupEmitter(const ParamList& list, const PsdLayer& layer, const PsdLayerList& layers) {
    if (!emitter) emitter = std::make_shared<EmitterSettings>();
    EmitterSettings& e = *emitter;
    const ExprContext ctx = context(&state);
    if (list.has("emit")) {
        particles.reserve(kReservedParticles);
        // A sized layer with an unset base gives both the base, which is its top-left corner, and
        // the emission area at offset 0 from that base.
        if (layer.width != 0 || layer.height != 0) {
            if (state.x0 == kUnsetBase) {
                state.x0 = static_cast<float>(layer.left);
                state.y0 = static_cast<float>(layer.top);
                e.hasArea = true;
                e.ax = static_cast<float>(layer.left) - state.x0;
                e.ay = static_cast<float>(layer.top) - state.y0;
                e.aw = static_cast<float>(layer.width);
                e.ah = static_cast<float>(layer.height);
            }
        }
        const auto& names = *list.values("emit");
        std::size_t count = 0;
        while (count < names.size() && !names[count].empty()) ++count;
        if (count == 0) XI_VERBOSE("error: emiter nie emituje czasteczek!\n");
        e.templates.clear();
        for (std::size_t k = 0; k < count; ++k) {
            XImage* t = owner->find(names[k]);
            if (!t) XI_VERBOSE("error: emiter emituje nieznana czasteczke %s\n", names[k].c_str());
            // Names are read up to the first empty one; an unknown name is still pushed as null,
            // and updateEmitter switches emission off when it draws one.
            e.templates.push_back(t);
        }
    } else {
        XI_VERBOSE("warning: emiter bez ustawionej czasteczki\n");
    }
    if (list.has("speed")) e.speed = readPlain(list.join("speed"), ctx);
    // Each call resets the shape to 0, the full-area rectangle, unless a known key follows; a path
    // is named by the second shape value, and the shape stays 0 if that path is missing.
    e.shape = 0;
    if (list.has("shape")) {
        const std::string s = list.get("shape");
        if (s == "o" || s == "O") e.shape = 2;
        else if (s == "#" || s == "X") e.shape = 1;
        else if (s == "|\\" || s == "L") e.shape = 3;
        else if (s == "|/" || s == "F") e.shape = 4;
        else if (s == "\\|" || s == "7") e.shape = 5;
        else if (s == "/|" || s == "J") e.shape = 6;
        else if (s == "path") {
            const std::string pathName = list.get("shape", 1);
            const PsdPath path = layers.findPath(pathName);
            if (path.found) {
                e.shape = 7;
                e.polygon = BoundingPolygon{};
                path.toPolygon(e.polygon);
            } else {
                XI_VERBOSE("warning: sciezka '%s' emitera nie istnieje\n", pathName.c_str());
            }
        } else {
            XI_VERBOSE("warning: nieznany ksztalt emitera '%s'\n", s.c_str());
        }
    }
}
