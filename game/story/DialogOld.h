#pragma once
// The dialog scene ("RunDialog"): a picture composed from the dialog folder, portraits and other
// pictures that the dialog script slides, fades and shakes, the spoken lines in a text box with their
// voices, and the scene interface's menu. Also opened by hidden-object scenes inside their frames.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Sound.h"
#include "game/IGameItem.h"
#include "game/scene/SceneInterface.h"
#include "game/story/DialogScript.h"
#include "game/story/DialogTextBox.h"
#include "ximage/XImage.h"

class PsdLayerList;
struct PsdLayer;

namespace RUV {

class SceneObject;

class DialogOld : public IGameItem {
public:
    enum WaitState : int { Running = 0, WaitingForClick = 1, WaitingForTime = 2, ScriptEnded = 3 };
    enum TextState : int { CurrentFadesIn = 0, PreviousFadesOut = 1, CrossFade = 2, CurrentShown = 3, NoText = 4 };

    DialogOld();
    ~DialogOld() override;

    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return finished_; }
    bool leaveRequested() override { return interface_.leaveFlag(); }
    void destroy() override;
    int stepKind(const ParamList&) override { return SceneLike; }

    // Observers for tests.
    int waitState() const { return waitState_; }
    int textState() const { return textState_; }
    const DialogTextBox& currentText() const { return current_; }
    const SceneInterface& sceneInterface() const { return interface_; }
    std::size_t lineIndex() const { return line_; }

private:
    // A picture's scripted movement: sliding or fading in and out, or shaking.
    struct Movement {
        enum Type : int { None = 0, Showing = 1, Hiding = 2, Shake = 3 };
        int type = None;
        int64_t startMs = 0;
        int duration = 0;
        int direction = DialogCommand::Fade;
    };
    struct Picture {
        std::unique_ptr<SceneObject> object;
        Movement movement;
        bool popup = false;  // interface pictures of the menu popup are the scene interface's to draw
    };

    static Picture makePicture(const std::string& name, const ParamList& params, const PsdLayer& layer, uint32_t flags);
    // Every visible layer: animations become pictures in `into`, the others go to `other`.
    void walkLayers(const PsdLayerList& list, const std::string& folder, const std::string& soundGroup,
                    std::vector<Picture>& into, const std::function<void(const PsdLayer&, const ParamList&)>& other);
    void buildInterfacePictures(const PsdLayerList& list);
    void buildDialogPictures(const PsdLayerList& list);
    void progressAt(int index, int count);
    Picture* findPicture(const std::string& name, bool last = false);

    // DialogOldScript.cpp
    void runScript(int64_t now);
    void execute(const DialogCommand& command, int64_t now);
    void showText(const std::string& key, int fadeTime, bool fade, int64_t now);
    void stopVoices();

    // DialogOldDraw.cpp
    void update(int64_t now);
    void draw(int64_t now);
    void drawPicture(Picture& picture, int64_t now);
    void drawTexts(int64_t now);
    void drawFades(int64_t now);
    void restoreMusic();

    std::string dialogFolder_, interfaceFolder_, lang_;
    std::vector<DialogCommand> script_;
    std::size_t line_ = 0;
    int waitState_ = Running;
    int64_t waitStart_ = 0, deadline_ = 0;
    std::vector<std::pair<int, Kest3::VoiceHandle>> voices_;   // "PlaySound" ids and their voices
    std::vector<Kest3::VoiceHandle> spoken_;                    // the voices of shown lines
    DialogTextBox current_, previous_;
    int textState_ = NoText;
    int64_t textFadeMs_ = 0, textClock_ = 0;
    int textX_ = 0, textY_ = 0, textW_ = 0, textH_ = 0;
    uint32_t textColour_ = 0xFFFFFFFF;
    bool fadeInDone_ = false, finished_ = false, capturing_ = false;
    int frameCounter_ = 0;
    float savedMusic_ = 1.0f;
    bool musicLowered_ = false;
    int64_t lastFrameMs_ = 0;
    SceneInterface interface_;
    ILoading* own_ = nullptr;
    ILoading* next_ = nullptr;
    XImageSet animations_;
    std::unique_ptr<SceneObject> background_;
    std::vector<Picture> dialogPictures_, interfacePictures_;
};

} // namespace RUV
