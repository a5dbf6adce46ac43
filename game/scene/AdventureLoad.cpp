/*
 * Builds and tears down an adventure scene. start resets per-scene state, loads the language
 * sections and the interface, and then reads each screen named by the step's indexed RunAdventure
 * values. loadScreen walks a screen's layers, and addLayerObject turns each visible, classified
 * layer into a scene object, an inventory item handed to the interface, or the screen's starting
 * view. afterLoad then arms timed actions and fills the find list. destroy undoes start; it runs
 * from start on a restart and from the destructor.
 */
#include <algorithm>
#include <cstdio>

#include "engine/platform/Clock.h"
#include "game/Loading.h"
#include "game/scene/Adventure.h"
#include "game/scene/SceneLayer.h"
#include "game/scene/ScreenSize.h"
#include "game/sound/SoundManager.h"

namespace RUV {

namespace {

constexpr const char* kSceneSoundGroup = "Adventure";
constexpr const char* kInventorySection = "inventory";

} // namespace

Adventure::Adventure(const MinigameTable* minigames, DialogSource dialog)
    : minigames_(minigames), dialogSource_(std::move(dialog)) {}

Adventure::~Adventure() {
    // Only a started scene holds sound groups and objects to release.
    if (started_) destroy();
}

void Adventure::start(const StartArgs& args) {
    // Starting again on a live scene releases the previous one first.
    if (started_) destroy();
    started_ = true;
    line_ = args.line ? *args.line : ParamList();
    interfaceFolder_ = args.interface;

    name_ = WithDataPrefix(args.main);
    // Given back by destroy, which runs even when the scene names no screen.
    SoundManager::Instance().holdGroup(kSceneSoundGroup);
    SoundManager::Instance().holdGroup(name_);
    // Without Lang, the section is named after args.main; Comments defaults to that section plus
    // "_dialogs", so Lang "x" gives "x_dialogs".
    langSection_ = line_.has("Lang") ? line_.get("Lang") : PathBaseName(args.main);
    commentsSection_ = line_.has("Comments") ? line_.get("Comments") : langSection_ + "_dialogs";

    loading_ = args.ownLoading;
    endTransition_ = args.nextLoading;
    wide_ = args.wide;
    finished_ = false;
    endRequested_ = false;
    hintTarget_ = lastHintTarget_ = -1;
    pendingStep_.clear();
    misclicks_ = 0;
    misclickTime_ = 0;
    firstFramePrinted_ = false;
    frameCounter_ = 0;
    linkTarget_.clear();
    itemIds_.clear();

    texts_ = LanguageTable();
    // The file is read once, its three sections are copied in, and it is then released.
    texts_.setFileName("Data/lang.txt");
    texts_.readFile();
    texts_.loadSection(langSection_);
    texts_.loadSection(commentsSection_);
    texts_.loadSection(kInventorySection);
    texts_.releaseFile();

    if (loading_) loading_->progress(0);
    const ScreenSize screen = RenderScreenSize();
    screenW_ = screen.width;
    screenH_ = screen.height;

    const int64_t interfaceStart = Kest3::TimeMillis();
    interface_.load(args.interface, args.character, args.chapterTitle, wide_, line_.get("Help"), loading_);
    const int64_t interfaceMs = Kest3::TimeMillis() - interfaceStart;

    currentScreen_ = 0;
    int screenCount = 0;
    while (!line_.get("RunAdventure", static_cast<std::size_t>(screenCount)).empty()) ++screenCount;
    std::printf("____psdPath before totalscreens etc: %s\n", args.main.c_str());
    std::printf("____psdPath changed with totalscreens etc: %s\n", line_.get("RunAdventure").c_str());
    if (screenCount == 0) {
        // The play loop always needs a current screen: a step naming none ends at once.
        std::printf("RunAdventure: the step names no screen folder; the scene is skipped\n");
        finished_ = true;
        return;
    }
    for (int s = 0; s < screenCount; ++s)
        loadScreen(s, line_.get("RunAdventure", static_cast<std::size_t>(s)), screenCount);

    afterLoad();

    // lastFrame_ is taken after loading, so the first frame's delta excludes load time.
    scrollVertical_ = scrollHorizontal_ = 0;
    setState(SceneState::FadeIn);
    lastFrame_ = Kest3::TimeMillis();
    frameCounter_ = 0;
    std::printf("\n Interface load took: %d \n", static_cast<int>(interfaceMs));
}

void Adventure::loadScreen(int index, const std::string& path, int screenCount) {
    auto screen = std::make_unique<SceneScreen>();
    screen->folder = WithDataPrefix(path);
    screen->layers.read(screen->folder);
    screen->name = PathBaseName(screen->folder);
    // The screen lives behind a unique_ptr, so this reference stays valid after the push while its
    // layers are added.
    SceneScreen& stored = *screen;
    screens_.push_back(std::move(screen));

    const int layerCount = static_cast<int>(stored.layers.layers.size());
    // The first screen gets three times the share of the others: with 2 screens it reports
    // progress up to 75, and each other screen up to 25.
    const int share = (index == 0 ? 300 : 100) / (screenCount + 2);
    // The animation loader hands back the index of the layer after the animation (and moves on by at
    // least one layer even when it fails), so the loop continues at that index rather than after it.
    for (int j = 0; j < layerCount;) {
        if (loading_) loading_->progress(share * j / layerCount);
        addLayerObject(stored, index, j);
    }
}

void Adventure::addLayerObject(SceneScreen& screen, int screenIndex, int& j) {
    const PsdLayer& layer = screen.layers.layers[static_cast<std::size_t>(j)];
    // Hidden layers produce nothing.
    if (layer.visible == 0) {
        ++j;
        return;
    }
    ParamList params = SceneLayerParams(layer);
    const bool plays = params.has("play");
    // A sound named by play is registered here only when the layer has no xi parameter; a layer
    // that becomes an object registers it again below.
    if (plays && !params.has("xi")) {
        SoundManager::Instance().registerSound(params.get("play"), kSceneSoundGroup);
        std::printf("registering sound1:%s\n", params.get("play").c_str());
    }
    const LayerRole role = ClassifySceneLayer(params);
    if (role.what == LayerRole::Ignored) {
        ++j;
        return;
    }
    // A screen marker only sets where the view starts on that screen.
    if (role.what == LayerRole::ScreenMarker) {
        screen.viewX = layer.left;
        screen.viewY = layer.top;
        ++j;
        return;
    }

    auto object = std::make_unique<SceneObject>(role.kind, role.name, std::move(params), layer, role.flags);
    object->data.screenFolder = screen.folder;
    object->data.screenIndex = screenIndex;
    const int firstLayer = j;
    if (object->isKind(ObjectKind::Animation)) {
        // Sounds loaded with the animation go into this scene's group during the call, and the
        // group is cleared afterwards.
        CurrentSoundGroup() = name_;
        XImage* animation = animations_.loadNext(screen.folder, screen.layers, j, &SoundManager::Instance().listener());
        CurrentSoundGroup().clear();
        // Guarantees progress when the loader left j in place.
        if (j <= firstLayer) j = firstLayer + 1;
        object->attachSharedAnimation(animation);
        // AnimRunning starts set only for a loaded animation that is not paused.
        object->set(ObjectFlag::AnimRunning, animation && !animation->paused);
    } else {
        ++j;
    }
    // Indexed use values, read until the first empty one, name the items this object needs.
    if (object->isKind(ObjectKind::Object))
        for (std::size_t u = 0; !object->params.get("use", u).empty(); ++u)
            object->data.uses.push_back(object->params.get("use", u));

    if (plays) {
        SoundManager::Instance().registerSound(object->params.get("play"), kSceneSoundGroup);
        std::printf("registering sound2:%s\n", object->params.get("play").c_str());
    }
    // Content size covers every layer with its own image except those marked found: layers at left
    // 0 width 1600 and left 1200 width 600 give width 1800.
    if (object->has(ObjectFlag::OwnImage) && !object->params.has("found")) {
        screen.contentWidth = std::max(screen.contentWidth, layer.left + layer.width);
        screen.contentHeight = std::max(screen.contentHeight, layer.top + layer.height);
    }

    // Inventory items are loaded at once and owned by the interface rather than objects_. The name
    // is kept before the move, and only layers with an id parameter enter the inventory now.
    if (role.what == LayerRole::InventoryItemLayer) {
        object->load(screen.folder);
        const bool addNow = object->params.has("id");
        const std::string id = object->name;
        itemIds_.push_back(id);
        interface_.adoptItem(std::move(object));
        if (addNow) interface_.addItem(id, inventoryText(id));
        return;
    }
    // Objects of later screens stay unloaded here, which the hint code reads as a screen still to
    // visit.
    if (screenIndex == 0) object->load(screen.folder);
    objects_.push_back(std::move(object));
}

void Adventure::afterLoad() {
    const int64_t now = Kest3::TimeMillis();
    for (int i = 0; i < static_cast<int>(objects_.size()); ++i) {
        SceneObject& o = *objects_[static_cast<std::size_t>(i)];
        if (o.isKind(ObjectKind::Actions) && o.has(ObjectFlag::Active)) {
            // The deadline is time milliseconds from now; a missing or non-numeric time gives 0
            // and so an immediate deadline.
            o.data.deadline = now + std::atoi(o.params.get("time").c_str());
            arm(i);
        } else if (o.isKind(ObjectKind::ToFind) && o.has(ObjectFlag::Active)) {
            listToFind(o);
        }
        // Shadows share their findable object's name and become visible with it.
        if (o.isKind(ObjectKind::ToFind) && o.has(ObjectFlag::Visible))
            for (auto& shadow : objects_)
                if (shadow->isKind(ObjectKind::Shadow) && shadow->name == o.name) shadow->set(ObjectFlag::Visible, true);
    }
    // The find list is shuffled once every screen is listed.
    interface_.toFind().shuffle();
    reportUnknownItems();
}

// An item that no layer defines can never be carried: say so once, so the author sees why an object
// stays locked.
void Adventure::reportUnknownItems() const {
    const auto defined = [this](const std::string& id) {
        return std::find(itemIds_.begin(), itemIds_.end(), id) != itemIds_.end();
    };
    for (const auto& o : objects_) {
        for (const std::string& use : o->data.uses)
            if (!defined(use))
                std::printf("RunAdventure: object \"%s\" needs item \"%s\", which no inventory layer defines\n",
                            o->name.c_str(), use.c_str());
    }
}

void Adventure::destroy() {
    // A second call does nothing, since started_ is cleared first.
    if (!started_) return;
    started_ = false;
    animations_.clear();
    interface_.destroy();
    objects_.clear();
    screens_.clear();
    texts_ = LanguageTable();
    SoundManager::Instance().stopAllWithFade();
    // Gives back both groups held in start.
    SoundManager::Instance().unregisterGroup(kSceneSoundGroup);
    SoundManager::Instance().unregisterGroup(name_);
    playingSounds_.clear();
    std::printf("[DESTROY] destroying group: %s\n", name_.c_str());
}

bool Adventure::isFinished() { return finished_ || interface_.leaveFlag(); }

bool Adventure::leaveRequested() { return interface_.leaveFlag(); }

const SceneScreen* Adventure::screen(int index) const {
    // Out-of-range indices give nullptr.
    if (index < 0 || index >= static_cast<int>(screens_.size())) return nullptr;
    return screens_[static_cast<std::size_t>(index)].get();
}

int Adventure::findObject(const std::string& objectName) const {
    // Linear search: the first object with the name wins, and -1 means none.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->name == objectName) return static_cast<int>(i);
    return -1;
}

std::u16string Adventure::langText(const std::string& key) const { return texts_.lookup(langSection_, key); }

std::u16string Adventure::inventoryText(const std::string& key) const {
    return texts_.lookup(kInventorySection, key);
}

void Adventure::setState(SceneState state) {
    state_ = state;
    // stateStart_ is the origin for the elapsed times of the fades and of hint panning.
    stateStart_ = Kest3::TimeMillis();
}

} // namespace RUV
