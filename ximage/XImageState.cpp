/*
 * Advances an image's live state over time. Each parameter is recomputed from its animation at the
 * current age, stepped by velocity, or read from a path follower, and frames cycle at the owner's
 * speed. reset refills the state from the owner's stored parameters, and update first handles
 * sleep, lifetime and death. XImage::update routes a step to the emitter, the pause check or the
 * state.
 */
#include "ximage/Numbers.h"
#include "ximage/Verbose.h"
#include "ximage/XImage.h"

#include <cmath>

namespace {

// Labels for AnimParam::value's error message, looked up by parameter index.
const char* const kParamNames[kParamCount] = {"x", "y", "vx", "vy", "u", "v", "rotation", "r", "g", "b", "a(lpha)"};

// n / d in 16.16 fixed point; the product is taken in 64 bits so long ages do not overflow.
float fraction(int64_t n, int64_t d) {
    // fraction(1, 3) gives 21845/65536, about 0.3333.
    __int128 scaled = static_cast<__int128>(n) * 65536 / d;
    return static_cast<float>(static_cast<double>(scaled) / 65536.0);
}

// An expression is evaluated now; otherwise the stored whole-number constant is used.
int64_t settingValue(const TimeSetting& s, const ExprContext& ctx) {
    if (s.kind == AnimParam::ExpressionValue && s.expression) return truncToInt32(s.expression->eval(ctx));
    return s.constant;
}

} // namespace

// t is the state's age. A zero duration logs an error and returns 0 instead of dividing.
float AnimParam::value(int64_t t, const ExprContext& ctx, const char* name) const {
    if (mode == ExpressionMode) return animation ? animation->eval(ctx) : 0.0f;
    const int64_t d = duration;
    if (d == 0) {
        XI_VERBOSE("error: bledny lub zerowy czas przy animacji parametru \"%s\"!\n", name);
        return 0;
    }
    switch (mode) {
    case Stop:
        if (t >= d) return to;
        return from + fraction(t, d) * (to - from);
    // With from 0, to 360, d 1000 and t 2250, t % d is 250, which gives 90.
    case Loop: return from + fraction(t % d, d) * (to - from);
    case PingPong: {
        // One duration covers the way there and back: at d/4, p is 0.5 (halfway out), and at 3d/4,
        // p is 1.5 (halfway back).
        const float p = 2 * fraction(t % d, d);
        return p <= 1 ? from + p * (to - from) : from + (2 - p) * (to - from);
    }
    case Trapeze: {
        // Rises to middle over duration, holds for duration2, then takes duration again to reach
        // to.
        const int64_t rise = d, hold = duration2;
        if (t <= rise) return from + fraction(t, rise) * (middle - from);
        if (t <= rise + hold) return middle;
        if (t <= 2 * rise + hold) return middle + fraction(t - rise - hold, rise) * (to - middle);
        return to;
    }
    default: return 0;
    }
}

void PathFollow::pointAt(int64_t age, float& x, float& y) const {
    // A duration of zero or less jumps straight to the path end. Otherwise age is clamped to
    // duration - 1, so the follower stops just short of fraction 1.
    if (duration <= 0) {
        path.pointAt(1.0f, x, y);
        return;
    }
    int64_t t = age < 0 ? 0 : age;
    if (t > duration - 1) t = duration - 1;
    path.pointAt(fraction(t, duration), x, y);
}

// Only parameters with a stored initial form are overwritten, and lifetime, sleep and age change
// only when configured. frame starts at the last frame, where update's countdown begins.
void XImageState::reset() {
    const XImage& o = *owner;
    const ExprContext ctx = o.context(this);
    for (int i = 0; i < kParamCount; ++i) {
        const AnimParam& a = o.params[i];
        if (a.initialKind == AnimParam::ExpressionValue && a.expression) p[i] = a.expression->eval(ctx);
        else if (a.initialKind == AnimParam::ConstantValue) p[i] = a.constant;
    }
    if (o.lifetime.kind) lifetime = settingValue(o.lifetime, ctx);
    if (o.sleep.kind) sleep = settingValue(o.sleep, ctx);
    if (o.startAge.kind) age = settingValue(o.startAge, ctx);
    frame = static_cast<int32_t>(o.frames.size()) - 1;
}

// Replays the current age as one step from 0, unless the state is still asleep at age 0.
void XImageState::fastForward() {
    if (sleep != 0 && age == 0) return;
    const int64_t a = age;
    age = 0;
    update(a);
}

void XImageState::update(int64_t ms) {
    if (dead) return;
    XImage& o = *owner;
    // A negative sleep never wakes.
    if (sleep < 0) return;
    if (sleep > 0) {
        sleep -= ms;
        if (sleep > 0) return;
        // The rest of the step after waking still counts: sleep 100 with ms 150 wakes and ages by
        // 50.
        ms = -sleep;
        sleep = 0;
        if (!o.wakeUpAction.empty() && o.listener) o.listener->act(*this, o.wakeUpAction, o.wakeUpArgument);
    }
    const int64_t before = age;
    age = clampSaturatingAdd(age, ms);
    // Crossing the lifetime with ondeath reset restarts from the parameters. If the restart
    // sleeps, the step ends; otherwise values are computed at the new age. In all other cases a
    // particle dies and any other state pauses its owner.
    if (lifetime != 0 && age >= lifetime) {
        bool ends = true;
        if (before < lifetime && o.onDeathReset) {
            dead = 0;
            age = 0;
            reset();
            if (sleep != 0) return;
            ends = false;
        }
        if (ends) {
            if (kind == Particle) dead = 1;
            else o.paused = 1;
            return;
        }
    }
    const ExprContext ctx = o.context(this);
    const auto animated = [&](int i) { return o.params[i].value(age, ctx, kParamNames[i]); };

    const int64_t n = static_cast<int64_t>(o.frames.size());
    if (n > 0) {
        // A speed of 0 or less shows the first frame and does not animate; a frame lasts at least 1 ms.
        if (!(o.speed > 0)) {
            frame = 0;
        } else {
            // Frames run backwards through the list: speed 10 gives 100 per frame, so with 3
            // frames, ages 0, 100 and 200 show frames 2, 1 and 0.
            int64_t e = truncToInt(1000.0f / o.speed);
            if (e < 1) e = 1;
            if (e > INT32_MAX) e = INT32_MAX;  // a vanishing speed: keep n * e within 64 bits
            int64_t a = age % (n * e);
            if (a < 0) a += n * e;
            frame = static_cast<int32_t>(n - 1 - a / e);
        }
    }
    // Velocities go first because the position step below uses them.
    if (o.params[PVX].animated) p[PVX] = animated(PVX);
    if (o.params[PVY].animated) p[PVY] = animated(PVY);

    if (o.pathPosition.found) {
        o.pathPosition.pointAt(age, p[PX], p[PY]);
        if (o.pathPosition.absolute) {
            p[PX] -= x0;
            p[PY] -= y0;
        }
    } else {
        // Without a path, an unanimated position moves by velocity times this step in seconds: vx
        // 200 over 50 ms adds 10.
        const float s = static_cast<float>(ms) / 1000.0f;
        p[PX] = o.params[PX].animated ? animated(PX) : p[PX] + p[PVX] * s;
        p[PY] = o.params[PY].animated ? animated(PY) : p[PY] + p[PVY] * s;
    }
    if (o.pathTexture.found) {
        float u = 0, v = 0;
        o.pathTexture.pointAt(age, u, v);
        // Negated here and negated again in drawState, so the path point itself becomes the
        // texture offset.
        p[PU] = -u;
        p[PV] = -v;
    } else {
        if (o.params[PU].animated) p[PU] = animated(PU);
        if (o.params[PV].animated) p[PV] = animated(PV);
    }
    for (int i : {PRotation, PR, PG, PB, PAlpha})
        if (o.params[i].animated) p[i] = animated(i);
}
// A paused image does not age; it dies only if its age has already reached a nonzero lifetime.
void XImage::update(int64_t ms) {
    if (particleTemplate || state.dead) return;
    if (emitter) {
        updateEmitter(ms);
        return;
    }
    if (paused) {
        if (state.lifetime != 0 && state.age >= state.lifetime) state.dead = 1;
        return;
    }
    state.update(ms);
}
