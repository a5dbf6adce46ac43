#pragma once
// Animated layered pictures built from exported art folders.
//
// Ownership: an XImageSet owns its XImages; an XImage shares its pictures (and emitter settings) with
// its clones through shared pointers, so a clone stays drawable after its source is gone.
// Everything here runs on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ximage/Expression.h"
#include "ximage/PsdPath.h"

namespace Kest3 { class Picture; }
class PsdLayerList;
struct PsdLayer;
class ParamList;
class XImage;
class XImageSet;

// The eleven animatable parameters, in the order every XImage holds them.
enum ParamIndex { PX, PY, PVX, PVY, PU, PV, PRotation, PR, PG, PB, PAlpha, kParamCount };

constexpr float kUnsetBase = 20000.0f;  // x0 while no layer has placed the picture yet

// One live instance: an XImage's own state, or one particle.
struct XImageState {
    enum Kind : uint8_t { Ordinary = 0, Template = 1, Particle = 2 };

    XImage* owner = nullptr;  // whose settings and pictures it uses (for a particle: the template)
    uint8_t kind = Ordinary;
    float x0 = kUnsetBase, y0 = 0;
    float p[kParamCount] = {0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 1};
    int64_t age = 0;
    int64_t lifetime = 0;  // 0 = endless
    int64_t sleep = 0;     // 0 awake, negative sleeps forever
    int32_t frame = -1;
    uint8_t dead = 0;

    void reset();
    void update(int64_t ms);
    // The finishing step after a reset: unless asleep at age 0, restart the age and play it forward.
    void fastForward();
};

struct AnimParam {
    enum Mode : uint8_t { Stop = 0, Loop = 1, PingPong = 2, Trapeze = 3, ExpressionMode = 4 };
    enum Initial : uint8_t { None = 0, ConstantValue = 1, ExpressionValue = 2 };

    uint8_t animated = 0;
    uint8_t mode = Stop;
    uint8_t initialKind = None;
    float from = 0, to = 0, middle = 0;
    int32_t duration = 0, duration2 = 0;
    std::shared_ptr<const Expression> expression;  // mode 4, or initial kind 2
    std::shared_ptr<const Expression> animation;   // mode 4
    float constant = 0;

    // The animated value at `age`; `name` is for the zero-duration message.
    float value(int64_t age, const ExprContext& context, const char* name) const;
};

// Lifetime, sleep and start age: none, a constant, or an expression drawn at every reset.
struct TimeSetting {
    uint8_t kind = AnimParam::None;
    int32_t constant = 0;
    std::shared_ptr<const Expression> expression;
};

struct XImageFrame {
    std::shared_ptr<Kest3::Picture> picture;
    float dx = 0, dy = 0;
    int32_t blend = 1;
};

struct PathFollow {
    PsdPath path;
    int subpathCount = 0;
    float length = 0;
    bool found = false;
    int32_t duration = 0;
    bool absolute = false;
    int endMode = 0;  // 0 restart, 1 stop

    // The point for a state of this age. A duration of 0 holds the end point.
    void pointAt(int64_t age, float& x, float& y) const;
};

struct EmitterSettings {
    std::vector<XImage*> templates;  // nullptr where a name was not found
    float speed = 1;                 // particles per second
    bool hasArea = false;
    float ax = 0, ay = 0, aw = 0, ah = 0;
    int shape = 0;  // 0 rectangle, 1 outline, 2 ellipse, 3..6 right triangles, 7 path polygon
    BoundingPolygon polygon;
    bool switchedOff = false;
};

// Listener of an XImage: the wake-up action, and load-time reports.
class Callable {
public:
    virtual ~Callable() = default;
    virtual void act(XImageState& state, const std::string& action, const std::string& argument) = 0;
    virtual void notify(XImage* image, const std::string& event, const std::string& detail) = 0;
};

class XImage {
public:
    // A particle pool never grows past this many records; spawns beyond it are skipped.
    static constexpr std::size_t kMaxParticles = 4096;
    static constexpr std::size_t kReservedParticles = 64;

    explicit XImage(XImageSet* owner);
    ~XImage();
    XImage(const XImage&) = delete;
    XImage& operator=(const XImage&) = delete;

    void update(int64_t ms);
    void draw(float ox, float oy, float sx, float sy, float alphaFactor = 1.0f);
    void restart();
    // A new XImage sharing this one's pictures and settings; x above -40000 places it at (x, y).
    std::unique_ptr<XImage> clone(float x, float y) const;
    void setDead(bool dead) { state.dead = dead; }
    void setVariable(char letter, float value);

    bool isEmitter() const { return emitter != nullptr; }
    bool hasPicture() const { return image != nullptr || !frames.empty(); }
    int pictureWidth(const XImageState* s) const;
    int pictureHeight(const XImageState* s) const;
    ExprContext context(const XImageState* s) const { return ExprContext{variables, this, s}; }

    // Applies one layer or group name (the load step); `layer` is null for a descriptor.
    void applyName(const std::string& text, const std::string& folder, const PsdLayerList& list, const PsdLayer* layer);

    std::string name;
    XImageSet* owner = nullptr;
    const XImage* source = nullptr;
    bool particleTemplate = false;
    XImageState state;
    AnimParam params[kParamCount];
    std::shared_ptr<Kest3::Picture> image;
    std::vector<XImageFrame> frames;
    int32_t width = 0, height = 0;  // drawn size override, 0 = the picture's
    int32_t blend = 1;
    float speed = 10;  // frames per second
    TimeSetting lifetime, sleep, startAge;
    uint8_t paused = 0, loaded = 0, onDeathReset = 0;
    std::string wakeUpAction, wakeUpArgument;
    Callable* listener = nullptr;
    float variables[kExprVariableCount];
    std::shared_ptr<EmitterSettings> emitter;
    std::vector<XImageState> particles;
    PathFollow pathPosition;
    PathFollow pathTexture;

private:
    void finish();
    void updateEmitter(int64_t ms);
    void spawn(XImage* particleTemplate, float rx, float ry, float rw, float rh, int64_t bornAt, int64_t now);
    void drawState(const XImageState& s, const XImage& look, float ox, float oy, float sx, float sy, float k) const;
    void setupParameter(int index, const ParamList& params, const std::string& key);
    void setupInitial(const std::vector<std::string>& values, AnimParam& param, bool time);
    void setupTime(TimeSetting& setting, const std::vector<std::string>& values);
    void setupAnimation(int index, const ParamList& params);
    void setupEmitter(const ParamList& params, const PsdLayer& layer, const PsdLayerList& list);
    void setupPath(const ParamList& params, const PsdLayerList& list);
    void applyImageLayer(const std::string& folder, const PsdLayer& layer);
    void applyFrameLayer(const std::string& folder, const PsdLayer& layer);

    friend class XImageSet;
};

class XImageSet {
public:
    XImageSet();
    ~XImageSet();
    XImageSet(const XImageSet&) = delete;
    XImageSet& operator=(const XImageSet&) = delete;

    // Builds the XImage that starts at layer `index` and moves `index` past its layers. On an error
    // the result is none and `index` still advances by at least one layer.
    XImage* loadNext(const std::string& folder, const PsdLayerList& list, int& index, Callable* listener);
    XImage* find(std::string_view name) const;
    // Takes ownership of an XImage made elsewhere (a clone) and returns it.
    XImage* adopt(std::unique_ptr<XImage> image);

    void updateAll(int64_t ms);
    void drawAll(float ox, float oy, float sx, float sy);
    void clear();

    std::size_t size() const { return images_.size(); }
    XImage* at(std::size_t i) const { return images_[i].get(); }

private:
    std::vector<std::unique_ptr<XImage>> images_;
};

// The engine blend number for a document blend-mode name.
int32_t blendCodeFor(std::string_view blendName);
