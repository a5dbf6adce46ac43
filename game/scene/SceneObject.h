#pragma once
// One object of a hidden-object scene, or one element of its interface: built from one layer of an
// exported art folder, whose name (and group path) carries the keys that decide what it is.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace Kest3 { class Picture; }
class XImage;

namespace RUV {

// Kinds of scene objects. The field is a plain int on SceneObject because interface elements reuse it
// with their own kind numbers (0..31, see SceneInterface); the values are fixed by the layer vocabulary.
enum class ObjectKind : int {
    Animation = 0,      // "xi"
    Object = 1,         // "object"
    ToFind = 2,         // "tofind"
    Found = 3,          // "found": the found mark of the to-find object "for" names
    Clicked = 4,        // "clicked": shown when the object of that name is clicked
    Link = 5,           // "link": leads to another screen
    InventoryItem = 6,  // "inv": an item picture, handed to the interface
    Shadow = 7,         // "shadow": outline of the object "for" names
    Actions = 8,        // "actions": invisible, exists to run actions
};

// Bits of SceneObject::flags. The interface keeps its pane membership in the same word (0x100..0x1000).
namespace ObjectFlag {
enum : uint32_t {
    Loaded = 0x1,          // image requested; the object belongs to the current screen
    InTransition = 0x2,    // a timed alpha transition runs
    Active = 0x4,          // reacts: can be found or clicked, an action is armed
    Visible = 0x8,
    OwnImage = 0x10,       // draws its own layer picture
    RandomPool = 0x20,     // a to-find object waiting for "addrands"
    Grouped = 0x40,        // lists and actions use the "group" value instead of the name
    AnimRunning = 0x80,    // the attached animation is not paused
    PaneToFind = 0x100,
    PaneInventory = 0x200,
    PanePopup = 0x400,
    PaneDialog = 0x800,
    PaneHelp = 0x1000,
    AnimWhenHidden = 0x2000,  // the attached animation draws even while the object is hidden
    OwnsAnim = 0x4000,        // the attached animation dies with the object
    HintOnTop = 0x8000,       // the attached animation is a hint effect drawn after every object
};
}

// Timed alpha changes of one object; durations in TransitionDurationMs.
enum class Transition : int { None = 0, Show = 1, Hide = 2, FoundMark = 3, HintBlink = 4 };
int TransitionDurationMs(int type);
// The alpha factor of a running transition (r remaining ms); 255 and more draws fully opaque.
int TransitionAlphaFactor(int type, int64_t remaining);

// Blend number of a scene object picture for a document blend-mode name.
int SceneBlendCode(const std::string& blendName);

// Per-object data that the play loop needs beyond the layer.
struct ObjectData {
    std::vector<std::string> uses;  // inventory items still to be used on the object ("use")
    std::string screenFolder;       // the object's screen folder, "data/" prefixed
    int screenIndex = 0;
    int64_t deadline = 0;           // "actions" with "time": clock time the timer fires next
};

// The arguments minigames set on a draw; the scene leaves them at their defaults.
struct DrawOptions {
    bool absolute = false;  // the offset is the picture's top-left instead of added to the layer position
    int32_t angle = 0;      // 4096ths of a turn, about the picture's centre
    int sourceX = -1, sourceY = -1, sourceWidth = -1, sourceHeight = -1;  // -1: the whole picture
};

class SceneObject {
public:
    SceneObject(int kind, std::string name, ParamList params, const PsdLayer& layer, uint32_t flags);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    bool has(uint32_t flag) const { return (flags & flag) != 0; }
    void set(uint32_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
    bool isKind(ObjectKind k) const { return kind == static_cast<int>(k); }

    // The object's rectangle in screen content coordinates.
    int x() const { return layer.left; }
    int y() const { return layer.top; }
    int width() const { return layer.width; }
    int height() const { return layer.height; }

    // Sets Loaded, requests the own picture `folder + "/" + file` (lower-cased) from the background
    // loader, unpauses a running visible animation, registers a "play" tag in group "Adventure".
    void load(const std::string& folder);
    // Clears Loaded and pauses the animation; the picture stays until destroy.
    void unload();

    void show(bool fade);
    void hide(bool fade);
    void startTransition(int type);

    void draw(int ox, int oy, int alpha, const DrawOptions& options = {});
    // Skips the attached animation when it is a hint effect that already blinked (last transition 4).
    void drawWithoutEffect(int ox, int oy, int alpha);
    void drawHintEffect(int ox, int oy);
    // Pointer 0 of this frame (or of the last one while releasing) on a non-transparent pixel. A
    // picture that is absent or not loaded yet takes clicks anywhere in the rectangle.
    bool hitTest(int ox, int oy) const;

    // An animation of the scene's or interface's XImageSet (not owned).
    void attachSharedAnimation(XImage* animation);
    // An effect made for this object (a clone); destroyed with the object or the next attach.
    void attachOwnAnimation(std::unique_ptr<XImage> animation);
    void destroyAnimation();
    XImage* animation() const { return animation_; }

    // The picture from the background loader, or none.
    Kest3::Picture* image() const { return image_; }

    int kind;
    std::string name;
    ParamList params;
    uint32_t flags;
    PsdLayer layer;
    int blend;
    int transitionType = 0;
    int64_t transitionStart = 0;
    ObjectData data;

private:
    void drawImage(int ox, int oy, int alpha, const DrawOptions& options);
    void drawAnimation(int ox, int oy, const DrawOptions& options, bool skipHintEffect);
    void syncAnimationPause();

    Kest3::Picture* image_ = nullptr;  // a reference held on the background loader's shared picture
    XImage* animation_ = nullptr;
    std::unique_ptr<XImage> ownAnimation_;
};

// One screen of a scene: one art folder.
struct SceneScreen {
    std::string name;      // base name of the folder
    std::string folder;    // "data/" prefixed folder path
    PsdLayerList layers;
    int viewX = 0, viewY = 0;  // scroll position: objects draw at their layer position minus this
    int contentWidth = 0, contentHeight = 0;  // largest right and bottom edges of own-picture objects
};

} // namespace RUV
