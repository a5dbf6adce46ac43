// Starting and ending a dialog scene: its two folders, its script, its sounds and the lowered music.
#include "game/story/DialogOld.h"

#include <cstdio>

#include "engine/platform/Clock.h"
#include "game/ColourString.h"
#include "game/LanguageTable.h"
#include "game/Loading.h"
#include "game/scene/LayerAnimation.h"
#include "game/scene/SceneLayer.h"
#include "game/scene/SceneObject.h"
#include "game/sound/SoundManager.h"
#include "game/story/StoryLines.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace RUV {

namespace {

// Groups for the sounds named by the script's PlaySound commands and for dialog voices; start
// takes one hold on each and destroy gives it back.
constexpr const char* kScriptSoundGroup = "DialogOld";
constexpr const char* kVoiceSoundGroup = "DialogVoiceOld";

// A dialog's elements are kind-less scene objects; the number only tells them apart in a debugger.
constexpr int kDialogPictureKind = 100;

} // namespace

DialogOld::DialogOld() = default;

DialogOld::~DialogOld() {
    destroy();
}

// Reports only on every fifth index, as a whole percentage: index 10 of 40 reports 25, index 11
// reports nothing; without an own loading screen nothing is reported.
void DialogOld::progressAt(int index, int count) {
    if (own_ && count > 0 && index % 5 == 0)
        own_->progress(index * 100 / count);
}

void DialogOld::start(const StartArgs& args) {
    // Releasing any earlier run first gives back its holds, sounds and music level before this run
    // takes new ones.
    destroy();
    own_ = args.ownLoading;
    next_ = args.nextLoading;
    const ParamList empty;
    // Without a story line every key is looked up in an empty list.
    const ParamList& line = args.line ? *args.line : empty;

    dialogFolder_ = WithDataPrefix(args.main);
    lang_ = line.get("Lang");
    LanguageTable& table = GlobalLanguageTable();
    // The file is read only to load the line's Lang section and is released right after.
    table.readFile();
    table.loadSection(lang_);
    table.releaseFile();
    // The suffixed name is also the sound group held below and unregistered in destroy, so the
    // suffix must be added before the holds are taken.
    if (args.wide)
        dialogFolder_ += "_169";

    interface_.load(args.interface, args.character, args.chapterTitle, args.wide, line.get("Help"), own_);
    for (int p = 0; p < SceneInterface::kPaneCount; ++p)
        interface_.slideOut(SceneInterface::PaneId(p));
    interfaceFolder_ = WithDataPrefix(args.interface) + (args.wide ? "_169" : "");
    SoundManager& sounds = SoundManager::Instance();
    // Holds are taken before any layer or script registers a sound, so destroy's unregisterGroup
    // drops only what this dialog added and leaves the sounds an enclosing step registered earlier
    // in the same groups.
    for (const std::string& group : {std::string(kScriptSoundGroup), std::string(kVoiceSoundGroup), dialogFolder_,
                                     interfaceFolder_})
        sounds.holdGroup(group);
    if (own_)
        own_->progress(0);

    const std::string scriptPath = WithDataPrefix(line.get("Dialog"));
    if (line.get("Dialog").empty())
        std::printf("Dialog %s names no script (key Dialog): it ends at once\n", dialogFolder_.c_str());
    script_ = ReadDialogScript(ReadStoryFile(scriptPath));

    PsdLayerList interfaceLayers, dialogLayers;
    interfaceLayers.read(interfaceFolder_);
    dialogLayers.read(dialogFolder_);
    buildInterfacePictures(interfaceLayers);
    buildDialogPictures(dialogLayers);

    // Only the first name of a PlaySound command is registered, under the script group.
    for (const DialogCommand& c : script_)
        if (c.kind == DialogCommand::PlaySound && !c.names.empty())
            SoundManager::Instance().registerSound(c.names[0], kScriptSoundGroup);

    const int64_t now = Kest3::TimeMillis();
    finished_ = false;
    lastFrameMs_ = now;
    fadeInDone_ = false;
    waitState_ = Running;
    textState_ = NoText;
    textClock_ = now;
    waitStart_ = now;
    line_ = 0;
    deadline_ = 0;
    frameCounter_ = 0;
    // The music master is cut to a third while the dialog runs: 0.9 becomes 0.3, and restoreMusic
    // puts the saved 0.9 back.
    savedMusic_ = sounds.musicMaster();
    sounds.setMusicMaster(savedMusic_ / 3.0f);
    musicLowered_ = true;
}

void DialogOld::walkLayers(const PsdLayerList& list, const std::string& folder, const std::string& soundGroup,
                           std::vector<Picture>& into,
                           const std::function<void(const PsdLayer&, const ParamList&)>& other) {
    const int count = int(list.layers.size());
    // j is stepped by each branch: invisible and plain layers move on by one, while for an xi
    // layer the loop leaves stepping j to LoadLayerAnimation, which is given the index.
    for (int j = 0; j < count;) {
        progressAt(j, count);
        const PsdLayer& layer = list.layers[j];
        if (layer.visible == 0) {
            ++j;
            continue;
        }
        const ParamList params = SceneLayerParams(layer);
        if (!params.has("xi")) {
            ++j;
            other(layer, params);
            continue;
        }
        XImage* animation = LoadLayerAnimation(animations_, folder, list, j, soundGroup);
        if (!animation)
            continue;
        // An animation picture is named by its xi value rather than the layer name and starts
        // visible and running.
        Picture picture = makePicture(params.get("xi"), params, layer, ObjectFlag::Visible | ObjectFlag::AnimRunning);
        picture.object->attachSharedAnimation(animation);
        picture.object->load(folder);
        into.push_back(std::move(picture));
    }
}

void DialogOld::buildInterfacePictures(const PsdLayerList& list) {
    // The interface's animations announce their sounds under the dialog folder's group.
    walkLayers(list, interfaceFolder_, dialogFolder_, interfacePictures_,
               [this](const PsdLayer& layer, const ParamList& params) {
        // A text layer is not drawn; it only gives the text box's position, size and colour, and
        // both text buffers are sized to it.
        if (params.has("text")) {
            textX_ = layer.left;
            textY_ = layer.top;
            textW_ = layer.width;
            textH_ = layer.height;
            textColour_ = ParseColourString(params.get("color"));
            current_.configure(textW_, textH_);
            previous_.configure(textW_, textH_);
            return;
        }
        Picture picture = makePicture(layer.name, params, layer, ObjectFlag::Visible | ObjectFlag::OwnImage);
        picture.object->load(interfaceFolder_);
        interfacePictures_.push_back(std::move(picture));
    });
}

void DialogOld::buildDialogPictures(const PsdLayerList& list) {
    if (list.layers.empty())
        std::printf("Dialog folder %s has no layers\n", dialogFolder_.c_str());
    // Crossed like the interface: dialog-folder animations announce their sounds under the
    // interface folder's group, and both groups are held in start and unregistered in destroy.
    walkLayers(list, dialogFolder_, interfaceFolder_, dialogPictures_,
               [this](const PsdLayer& layer, const ParamList& params) {
        // A later background layer replaces an earlier one; layers with neither background nor
        // image are skipped.
        if (params.has("background")) {
            background_ = std::make_unique<SceneObject>(kDialogPictureKind, "background", params, layer,
                                                        ObjectFlag::Visible | ObjectFlag::OwnImage);
            background_->load(dialogFolder_);
        } else if (params.has("image")) {
            // Image pictures start without the Visible flag, unlike interface pictures.
            Picture picture = makePicture(params.get("image"), params, layer, ObjectFlag::OwnImage);
            picture.object->load(dialogFolder_);
            dialogPictures_.push_back(std::move(picture));
        }
    });
}

DialogOld::Picture DialogOld::makePicture(const std::string& name, const ParamList& params, const PsdLayer& layer,
                                          uint32_t flags) {
    Picture picture;
    picture.object = std::make_unique<SceneObject>(kDialogPictureKind, name, params, layer, flags);
    picture.popup = params.has("popup");
    return picture;
}

// Searches dialog pictures only; among duplicate names, last picks the final match and otherwise
// the first wins; null when none matches.
DialogOld::Picture* DialogOld::findPicture(const std::string& name, bool last) {
    Picture* found = nullptr;
    for (Picture& p : dialogPictures_) {
        if (p.object->name != name)
            continue;
        found = &p;
        if (!last)
            break;
    }
    return found;
}

void DialogOld::restoreMusic() {
    // The flag makes this one-shot, so a second call cannot overwrite a music master changed after
    // the first.
    if (!musicLowered_)
        return;
    SoundManager::Instance().setMusicMaster(savedMusic_);
    musicLowered_ = false;
}

void DialogOld::destroy() {
    // An empty folder marks a dialog never started or already destroyed, which makes the
    // destructor and start's own call harmless; the folder is cleared last.
    if (dialogFolder_.empty())
        return;
    SoundManager& sounds = SoundManager::Instance();
    // Voices are set to fade here, but stopAllWithFade below blocks for about 600 ms and then
    // stops every playing sound, these included.
    for (const auto& [id, voice] : voices_)
        sounds.stop(voice, true);
    voices_.clear();
    spoken_.clear();
    animations_.clear();
    script_.clear();
    dialogPictures_.clear();
    interfacePictures_.clear();
    background_.reset();
    current_.clear();
    previous_.clear();
    restoreMusic();
    interface_.destroy();
    sounds.stopAllWithFade();
    // Each call gives back the hold start took on that group and drops only the sounds registered
    // at or above that hold's depth.
    sounds.unregisterGroup(kScriptSoundGroup);
    sounds.unregisterGroup(kVoiceSoundGroup);
    sounds.unregisterGroup(dialogFolder_);
    sounds.unregisterGroup(interfaceFolder_);
    dialogFolder_.clear();
}

} // namespace RUV
