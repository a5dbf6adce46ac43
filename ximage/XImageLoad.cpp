/*
 * Builds XImage objects from PSD layers by parsing each layer name into a parameter list. The
 * first key of that list sets an initial value, an animation, a path, a picture, frames or an
 * event. setupParameter and its helpers fill both params, the stored recipe for each parameter,
 * and state, the live values. finish then rebuilds state from params and replays any start age,
 * and clone does the same for a copy. XImageSet owns the loaded images: it loads one layer or
 * group per loadNext call and updates or draws them all.
 */
#include "engine/render/Render.h"
#include "ximage/Numbers.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"
#include "ximage/Verbose.h"
#include "ximage/XImage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Rebuilds the comma-separated text from the element at from onward, so {"rand","1","2"} with from
// 1 gives "1,2"; a from past the end gives an empty string.
std::string joinValues(const std::vector<std::string>& values, std::size_t from = 0) {
    std::string out;
    for (std::size_t i = from; i < values.size(); ++i) {
        if (i > from) out += ',';
        out += values[i];
    }
    return out;
}

// Always returns a picture object, so callers get a non-null pointer even for a missing file;
// IsReady runs only after a successful Load.
std::shared_ptr<Kest3::Picture> loadPicture(const std::string& path) {
    auto picture = std::make_shared<Kest3::Picture>();
    // A failed load leaves an empty picture, which draws nothing.
    if (picture->Load(path)) picture->IsReady();
    return picture;
}

// Maps a role name to its slot in the state's p array; several aliases share a slot (a, alpha and
// visible all give PAlpha), and -1 tells applyName to try the other roles.
int parameterIndex(const std::string& key) {
    static const struct {
        const char* key;
        int index;
    } table[] = {
        {"x", PX}, {"y", PY}, {"u", PU}, {"v", PV}, {"vx", PVX}, {"vy", PVY}, {"r", PR}, {"g", PG}, {"b", PB},
        {"a", PAlpha}, {"alpha", PAlpha}, {"visible", PAlpha}, {"rotation", PRotation}, {"rot", PRotation},
    };
    for (const auto& e : table)
        if (key == e.key) return e.index;
    return -1;
}

// The random range goes into an expression as text, so its numbers are written without an exponent:
// the expression language reads "1e-05" as 1 minus 5. Fixed notation of the shortest form that reads
// back as the same float is at most about 50 characters.
std::string formatNumber(float v) {
    // NaN becomes 0 and an infinity becomes the largest finite float of the same sign, because
    // to_chars would otherwise write inf or nan text.
    if (!std::isfinite(v)) v = std::isnan(v) ? 0.0f : std::copysign(std::numeric_limits<float>::max(), v);
    char buffer[96];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    return std::string(buffer, written.ptr);
}

} // namespace

// Lighten, linear dodge and screen share the additive code, and multiply and darken share the
// multiply code; any other name falls back to alpha blending with a warning.
int32_t blendCodeFor(std::string_view blendName) {
    if (blendName == "BlendMode.NORMAL") return Kest3::BlendAlpha;
    if (blendName == "BlendMode.LIGHTEN" || blendName == "BlendMode.LINEARDODGE" || blendName == "BlendMode.SCREEN")
        return Kest3::BlendAddAlpha;
    if (blendName == "BlendMode.MULTIPLY" || blendName == "BlendMode.DARKEN") return Kest3::BlendMultiply;
    XI_VERBOSE("warning: nieobslugiwany blendmode \"%.*s\"; spadamy do NORMAL\n", static_cast<int>(blendName.size()),
               blendName.data());
    return Kest3::BlendAlpha;
}

// Reads a starting value in one of three forms. Text starting with ( is compiled as an expression.
// rand,lo,hi becomes the expression lo+rand(0)*(hi-lo), which reset evaluates afresh each time.
// Anything else is read once as a constant. time selects readTime over readPlain.
void XImage::setupInitial(const std::vector<std::string>& values, AnimParam& param, bool time) {
    const ExprContext ctx = context(&state);
    if (!values.empty() && !values[0].empty() && values[0][0] == '(') {
        param.initialKind = AnimParam::ExpressionValue;
        param.expression = Expression::compile(joinValues(values));
    } else if (!values.empty() && values[0] == "rand") {
        // Missing bounds are 0; rand,2,5 compiles "2+rand(0)*(3)".
        const float lo = values.size() > 1 ? (time ? float(readTime(values[1], ctx)) : readPlain(values[1], ctx)) : 0.0f;
        const float hi = values.size() > 2 ? (time ? float(readTime(values[2], ctx)) : readPlain(values[2], ctx)) : 0.0f;
        param.initialKind = AnimParam::ExpressionValue;
        param.expression = Expression::compile(formatNumber(lo) + "+rand(0)*(" + formatNumber(hi - lo) + ")");
    } else {
        const std::string joined = joinValues(values);
        param.initialKind = AnimParam::ConstantValue;
        param.constant = time ? static_cast<float>(readTime(joined, ctx)) : readPlain(joined, ctx);
        // The joined text goes to the reader as one string, so a comma in it draws the warning.
        if (joined.find(',') != std::string::npos)
            XI_VERBOSE("warning: mozliwe ze gdzies masz x,y zamiast rand,x,y\n");
    }
}

// Reuses setupInitial through a scratch parameter, so time settings accept the same three forms;
// the constant is kept as a whole number, and any expression is evaluated when the state resets.
void XImage::setupTime(TimeSetting& setting, const std::vector<std::string>& values) {
    AnimParam scratch;
    setupInitial(values, scratch, true);
    setting.kind = scratch.initialKind;
    setting.constant = truncToInt32(scratch.constant);
    setting.expression = scratch.expression;
}

// Values given under the key set both the stored form and the live state value. Without values,
// the current state value is frozen as the constant so that a later reset restores it.
void XImage::setupParameter(int index, const ParamList& list, const std::string& key) {
    AnimParam& param = params[index];
    const std::vector<std::string>* values = list.values(key);
    if (values && !values->empty()) {
        setupInitial(*values, param, false);
        state.p[index] = param.initialKind == AnimParam::ExpressionValue ? param.expression->eval(context(&state)) : param.constant;
    } else {
        param.initialKind = AnimParam::ConstantValue;
        param.constant = state.p[index];
    }
    // absolute or abs zeroes the base offset on that axis only, so the drawn position becomes the
    // parameter plus the caller's offset, not the layer corner.
    if ((index == PX || index == PY) && (list.has("absolute") || list.has("abs"))) {
        if (index == PX) state.x0 = 0;
        else state.y0 = 0;
    }
    if (list.has("anim")) setupAnimation(index, list);
}

// Text starting with ( becomes an expression evaluated on every update. Otherwise the first anim
// value names a preset whose numbers come from the later values.
void XImage::setupAnimation(int index, const ParamList& list) {
    AnimParam& a = params[index];
    const ExprContext ctx = context(&state);
    const std::string joined = list.join("anim");
    if (!joined.empty() && joined[0] == '(') {
        a.animated = 1;
        a.mode = AnimParam::ExpressionMode;
        a.animation = Expression::compile(joined);
        return;
    }
    const std::string type = list.get("anim", 0);
    const auto plain = [&](std::size_t i) { return readPlain(list.get("anim", i), ctx); };
    const auto time = [&](std::size_t i) { return readTime(list.get("anim", i), ctx); };
    const auto set = [&](float from, float to, float middle, int32_t d, int32_t d2, uint8_t mode) {
        a.animated = 1;
        a.from = from;
        a.to = to;
        a.middle = middle;
        a.duration = d;
        a.duration2 = d2;
        a.mode = mode;
    };
    // For trapez the values are from, rise time, middle, hold time, to: anim=trapez,0,500,1,1000,0
    // rises from 0 to 1 over 500, holds 1000, then falls over 500. fadeinout,stop is a trapeze 0
    // to 1 to 0 with no hold, and plain fadeinout ping-pongs between 0 and 1 endlessly.
    if (type == "loop") set(plain(1), plain(2), 0, time(3), 0, AnimParam::Loop);
    else if (type == "stop") set(plain(1), plain(2), 0, time(3), 0, AnimParam::Stop);
    else if (type == "pingpong") set(plain(1), plain(2), 0, time(3), 0, AnimParam::PingPong);
    else if (type == "trapez") set(plain(1), plain(5), plain(3), time(2), time(4), AnimParam::Trapeze);
    else if (type == "rotate") set(0, 360, 0, time(1), 0, AnimParam::Loop);
    else if (type == "fadein") set(0, 1, 0, time(1), 0, AnimParam::Stop);
    else if (type == "fadeout") set(1, 0, 0, time(1), 0, AnimParam::Stop);
    else if (type == "fadeinout" && list.get("anim", 2) == "stop") set(0, 0, 1, time(1), 0, AnimParam::Trapeze);
    else if (type == "fadeinout") set(0, 1, 0, time(1), 0, AnimParam::PingPong);
    else if (type == "gravity") {
        // Runs from the current value toward the target (default 3000), with a duration scaled by
        // the share of the way left: from 0 to 3000 gives 10000, from 1500 gives 5000.
        const float target = list.get("anim", 1).empty() ? 3000.0f : plain(1);
        const float from = state.p[index];
        set(from, target, 0, truncToInt32((target - from) / target * 10000.0f), 0, AnimParam::Stop);
    } else {
        XI_VERBOSE("warning: nieznany typ animacji \"%s\"; animacja nie ustawiona\n", type.c_str());
    }
}

// Attaches a named path either to the position or, with uv, to the texture offset. The duration
// comes from speed as whole seconds of length over speed times 1000, from time, or by default 10
// per unit of length: a length of 250 gives 2000 at speed 100, or 2500 by default.
void XImage::setupPath(const ParamList& list, const PsdLayerList& layers) {
    const bool uv = list.has("uv");
    PathFollow& follow = uv ? pathTexture : pathPosition;
    const std::string onend = list.get("onend");
    // Any other onend value leaves endMode as it was.
    if (onend == "restart") follow.endMode = 0;
    else if (onend == "stop") follow.endMode = 1;
    const std::string pathName = list.get("path");
    PsdPath path = layers.findPath(pathName);
    // A missing path returns before anything except endMode has changed.
    if (!path.found) {
        XI_VERBOSE("error: sciezka `%s` nie istnieje!\n", pathName.c_str());
        return;
    }
    const ExprContext ctx = context(&state);
    int64_t duration;
    if (list.has("speed")) {
        const float pixelsPerSecond = readPlain(list.join("speed"), ctx);
        duration = truncToInt(path.length / pixelsPerSecond) * 1000;
    } else if (list.has("time")) {
        duration = readTime(list.join("time"), ctx);
    } else {
        duration = truncToInt(path.length * 10.0f);
    }
    follow.absolute = list.has("absolute");
    // Update subtracts x0/y0 from an absolute position. A relative uv path is shifted by the base,
    // which an image or frame layer must already have set. A relative position path is moved so
    // that it starts at the origin and acts as an offset from x0/y0.
    if (follow.absolute) {
        if (uv) XI_VERBOSE("info: uwazaj bo poruszasz UVy po sciezce absolutnej\n");
    } else if (uv) {
        if (!hasPicture()) XI_VERBOSE("error: <image> lub <frame> musi istniec i byc PO wszystkich innych warstwach w XI!\n");
        path.translate(-state.x0, -state.y0);
    } else if (!path.subpaths.empty() && !path.subpaths[0].points.empty()) {
        path.translate(-path.subpaths[0].points[0].x, -path.subpaths[0].points[0].y);
    }
    follow.duration = truncToInt32(static_cast<double>(duration));
    follow.subpathCount = path.subpathCount;
    follow.length = path.length;
    follow.path = std::move(path);
    follow.found = true;
}

// Sets the base position to the layer corner, replaces any earlier image and takes the layer's
// blend.
void XImage::applyImageLayer(const std::string& folder, const PsdLayer& layer) {
    if (isEmitter()) XI_VERBOSE("error: <image> musi byc ostatnia warstwa w XImage'u!\n");
    if (!frames.empty()) XI_VERBOSE("warning: obiekt zawiera warstwy <frame> i <image>! uzywaj jednego albo drugiego!\n");
    state.x0 = static_cast<float>(layer.left);
    state.y0 = static_cast<float>(layer.top);
    if (image) {
        XI_VERBOSE("warning: wiecej niz jedna warstwa <image>\n");
        image.reset();
    }
    const std::string path = folder + "/" + layer.file;
    image = loadPicture(path);
    if (listener) listener->notify(this, "loaded xi image", path);
    blend = blendCodeFor(layer.blend);
}

// Only a frame seen while x0 still holds kUnsetBase sets the base; each frame then keeps its
// corner relative to that base, so layers at (10,20) and (14,20) give offsets (0,0) and (4,0).
void XImage::applyFrameLayer(const std::string& folder, const PsdLayer& layer) {
    if (image) XI_VERBOSE("warning: obiekt zawiera warstwy <frame> i <image>! uzywaj jednego albo drugiego!\n");
    if (state.x0 == kUnsetBase) {
        state.x0 = static_cast<float>(layer.left);
        state.y0 = static_cast<float>(layer.top);
    }
    const std::string path = folder + "/" + layer.file;
    XImageFrame f;
    f.picture = loadPicture(path);
    f.blend = blendCodeFor(layer.blend);
    f.dx = static_cast<float>(layer.left) - state.x0;
    f.dy = static_cast<float>(layer.top) - state.y0;
    frames.push_back(std::move(f));
    if (listener) listener->notify(this, "loaded xi frame", path);
}

// The xi, type=particle and emiter keys are honoured wherever they appear; after that, the first
// key decides the layer's role. This runs for a group and then for each of its layers, so later
// names override fields set earlier.
void XImage::applyName(const std::string& text, const std::string& folder, const PsdLayerList& list, const PsdLayer* layer) {
    ParamList keys;
    keys.parse(text);
    if (keys.has("xi")) name = keys.get("xi");
    if (keys.has("type", "particle")) particleTemplate = true;
    // Group-path and single-layer calls pass no layer, so only a layer inside a group can set up
    // an emitter, and only if an owning set exists.
    if (layer && keys.has("emiter") && owner) setupEmitter(keys, *layer, list);
    if (keys.size() == 0) return;

    const std::string& role = keys.key(0);
    const std::vector<std::string>& values = keys.valuesAt(0);
    const ExprContext ctx = context(&state);
    if (role == "xi") {
        if (const auto* v = keys.values("sleep")) setupTime(sleep, *v);
        if (const auto* v = keys.values("startlife")) setupTime(startAge, *v);
        if (const auto* v = keys.values("lifetime")) setupTime(lifetime, *v);
        if (keys.has("speed")) speed = static_cast<float>(readTime(keys.join("speed"), ctx));
        // paused with no value pauses; otherwise any nonzero number does.
        if (keys.has("paused")) paused = keys.get("paused").empty() ? 1 : readPlain(keys.get("paused"), ctx) != 0;
        if (keys.has("width")) width = truncToInt32(readPlain(keys.join("width"), ctx));
        if (keys.has("height")) height = truncToInt32(readPlain(keys.join("height"), ctx));
    } else if (const int index = parameterIndex(role); index >= 0) {
        setupParameter(index, keys, role);
    } else if (role == "color" || role == "rgb") {
        // With fewer than three values, only the given channels are set and the rest keep their
        // earlier values.
        if (values.size() < 3) {
            XI_VERBOSE("warning: parametr `%s` potrzebuje trzech argumentów (color=r,g,b)!\n", role.c_str());
        }
        // Colour channels take plain constants only, with no expression, rand or anim form on this
        // path.
        for (std::size_t c = 0; c < 3 && c < values.size(); ++c) {
            AnimParam& a = params[PR + c];
            a.initialKind = AnimParam::ConstantValue;
            a.constant = readPlain(values[c], ctx);
            state.p[PR + c] = a.constant;
        }
    } else if (role == "path") {
        setupPath(keys, list);
    } else if (role == "image") {
        if (layer) applyImageLayer(folder, *layer);
    } else if (role == "frame") {
        if (layer) applyFrameLayer(folder, *layer);
    } else if (role == "emiter") {
        // The emitter was set up above from the same parameters; the layer has no other role.
    } else if (role == "ondeath") {
        // Only reset changes behaviour; the listener hears the first value whatever it is.
        const std::string first = values.empty() ? std::string() : values[0];
        if (first == "reset") onDeathReset = 1;
        if (listener) listener->notify(this, "ondeath event is", first);
    } else if (role == "onwakeup") {
        wakeUpAction = values.empty() ? std::string() : values[0];
        wakeUpArgument = joinValues(values, 1);
        if (listener) listener->notify(this, "onwakeup event is", wakeUpAction + "," + wakeUpArgument);
    } else {
        XI_VERBOSE("warning: nieznany typ parametru \"%s\"\n", role.c_str());
    }
}

// The state points back at its owner because reset and update read the owner's params and
// settings.
XImage::XImage(XImageSet* set) : owner(set) {
    initExprVariables(variables);
    state.owner = this;
}

XImage::~XImage() = default;

// Refills the state from params, then replays the start age so the image appears to have already
// run that long. A sleeping state without a start age stays at age 0 and wakes later through
// update.
void XImage::finish() {
    state.reset();
    // The replay starts from age 0 whatever age the state had (a clone copies its source's).
    const int64_t startAt = startAge.kind ? state.age : 0;
    if (state.sleep != 0 && startAt == 0) {
        state.age = 0;
        return;
    }
    state.age = 0;
    update(startAt);
}

void XImage::restart() { finish(); }

// Only lowercase letters are accepted: a maps to slot 0 and z to slot 25.
void XImage::setVariable(char letter, float value) {
    if (letter < 'a' || letter > 'z') {
        XI_VERBOSE("warning: ustawiasz bledna zmienna `%c`!\n", letter);
        return;
    }
    variables[letter - 'a'] = value;
}

// Makes an independent instance that shares its pictures with the source and replays its start age
// through finish. Particles are not copied; an emitter only reserves room for them.
std::unique_ptr<XImage> XImage::clone(float x, float y) const {
    auto c = std::make_unique<XImage>(owner);
    c->name = name;
    c->source = this;
    c->particleTemplate = particleTemplate;
    c->state = state;
    c->state.owner = c.get();
    for (int i = 0; i < kParamCount; ++i) c->params[i] = params[i];
    c->image = image;
    c->frames = frames;
    c->width = width;
    c->height = height;
    c->blend = blend;
    c->speed = speed;
    c->lifetime = lifetime;
    c->sleep = sleep;
    c->startAge = startAge;
    c->paused = paused;
    c->loaded = loaded;
    c->onDeathReset = onDeathReset;
    c->wakeUpAction = wakeUpAction;
    c->wakeUpArgument = wakeUpArgument;
    c->listener = listener;
    for (int i = 0; i < kExprVariableCount; ++i) c->variables[i] = variables[i];
    c->emitter = emitter;
    if (emitter) c->particles.reserve(kReservedParticles);
    c->pathPosition = pathPosition;
    c->pathTexture = pathTexture;
    // A position at or below -40000 keeps the source's base; anything above places the clone at
    // (x, y).
    if (x > -40000.0f) {
        c->state.x0 = x;
        c->state.y0 = y;
    }
    c->finish();
    return c;
}

// Uses the state's frame, or frame 0 when no state is given or the index is out of range; a
// missing picture reports 0.
int XImage::pictureWidth(const XImageState* s) const {
    if (!frames.empty()) {
        const int32_t f = s ? s->frame : 0;
        const std::size_t i = f >= 0 && static_cast<std::size_t>(f) < frames.size() ? static_cast<std::size_t>(f) : 0;
        return frames[i].picture ? frames[i].picture->GetWidth() : 0;
    }
    return image ? image->GetWidth() : 0;
}

int XImage::pictureHeight(const XImageState* s) const {
    if (!frames.empty()) {
        const int32_t f = s ? s->frame : 0;
        const std::size_t i = f >= 0 && static_cast<std::size_t>(f) < frames.size() ? static_cast<std::size_t>(f) : 0;
        return frames[i].picture ? frames[i].picture->GetHeight() : 0;
    }
    return image ? image->GetHeight() : 0;
}

// ---- XImageSet --------------------------------------------------------------------------------

XImageSet::XImageSet() = default;
XImageSet::~XImageSet() = default;

// A layer whose name starts with <xi is a single image. A layer whose group path starts with <xi
// takes the whole consecutive run sharing that path. index moves past whatever was consumed, and
// other layers return null after a step of one.
XImage* XImageSet::loadNext(const std::string& folder, const PsdLayerList& list, int& index, Callable* listener) {
    const int i = index;
    const int count = static_cast<int>(list.layers.size());
    auto x = std::make_unique<XImage>(this);
    x->listener = listener;
    x->state.age = 0;
    x->loaded = 1;

    if (count == 0 || i < 0 || i >= count) {
        std::printf("error: blad przy ladowaniu XImage'a w warstwie %i\n", i);
        if (listener) listener->notify(nullptr, "error", "loading ximage");
        // Callers walk the list by the returned index: never leave it where it was.
        index = i < 0 ? 0 : i + 1;
        if (index <= i) index = count;
        return nullptr;
    }
    const PsdLayer& L = list.layers[i];
    if (L.name.rfind("<xi", 0) == 0) {
        // A hidden single layer starts fully transparent instead of being skipped.
        x->state.p[PAlpha] = L.visible ? 1.0f : 0.0f;
        x->blend = blendCodeFor(L.blend);
        x->state.x0 = static_cast<float>(L.left);
        x->state.y0 = static_cast<float>(L.top);
        const std::string path = folder + "/" + L.file;
        x->image = loadPicture(path);
        if (listener) listener->notify(x.get(), "loaded single xi image", path);
        // No layer is passed, so image or frame roles in the name load nothing more.
        x->applyName(L.name, folder, list, nullptr);
        index = i + 1;
    } else if (L.groupPath.rfind("<xi", 0) == 0) {
        // The group path goes first, so each layer's own name can override group settings.
        x->applyName(L.groupPath, folder, list, nullptr);
        XI_VERBOSE("Grupa: `%s`\n", L.groupPath.c_str());
        int j = i;
        // Only a consecutive run counts; the same group path appearing again later starts a new
        // image.
        for (; j < count && list.layers[j].groupPath == L.groupPath; ++j) {
            XI_VERBOSE("\tWarstwa: `%s`\n", list.layers[j].name.c_str());
            x->applyName(list.layers[j].name, folder, list, &list.layers[j]);
        }
        index = j;
    } else {
        index = i + 1;
        return nullptr;
    }
    XImage* result = x.get();
    // The set owns the image, and the returned pointer stays valid until clear or the set's
    // destruction.
    images_.push_back(std::move(x));
    result->finish();
    return result;
}

// Returns the first match, so later images with the same name cannot be found by name.
XImage* XImageSet::find(std::string_view name) const {
    for (const auto& x : images_)
        if (x->name == name) return x.get();
    return nullptr;
}

// Repoints owner at this set, so clones made from the image later belong here too.
XImage* XImageSet::adopt(std::unique_ptr<XImage> image) {
    image->owner = this;
    images_.push_back(std::move(image));
    return images_.back().get();
}

void XImageSet::updateAll(int64_t ms) {
    for (const auto& x : images_) x->update(ms);
}

void XImageSet::drawAll(float ox, float oy, float sx, float sy) {
    for (const auto& x : images_) x->draw(ox, oy, sx, sy, 1.0f);
}

void XImageSet::clear() { images_.clear(); }
