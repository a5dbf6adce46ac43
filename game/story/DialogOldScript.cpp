// Running the dialog script: lines execute in order until a wait.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "game/LanguageTable.h"
#include "game/ShellGlobals.h"
#include "game/scene/SceneObject.h"
#include "game/sound/SoundManager.h"
#include "game/story/DialogOld.h"

namespace RUV {

namespace {

constexpr const char* kVoiceSoundGroup = "DialogVoiceOld";

// Only bytes below 128 are lowered, so multi-byte UTF-8 characters pass through unchanged.
std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(c < 128 ? std::tolower(c) : c); });
    return text;
}

} // namespace

void DialogOld::runScript(int64_t now) {
    while (waitState_ == Running && line_ < script_.size()) {
        // line_ advances before execute, so a wait resumes at the following line.
        const DialogCommand& command = script_[line_++];
        execute(command, now);
    }
    // An empty script ends on its first run. deadline_ then marks the start of the closing fade.
    if (waitState_ == Running && line_ >= script_.size()) {
        waitState_ = ScriptEnded;
        deadline_ = now;
    }
}

void DialogOld::execute(const DialogCommand& c, int64_t now) {
    SoundManager& sounds = SoundManager::Instance();
    switch (c.kind) {
    case DialogCommand::Wait:
        // A Wait whose end is Never sets waitStart_ but leaves the state Running, so the script
        // goes straight on.
        waitStart_ = now;
        if (c.waitEnd == DialogCommand::Click) {
            waitState_ = WaitingForClick;
        } else if (c.waitEnd == DialogCommand::Time) {
            deadline_ = now + c.time;
            waitState_ = WaitingForTime;
        }
        break;
    case DialogCommand::PlaySound:
        if (!c.names.empty())
            voices_.emplace_back(c.id, sounds.play(c.names[0], 1.0f, c.loop, c.fadeIn));
        break;
    case DialogCommand::StopSound:
        for (const auto& [id, voice] : voices_)
            if (id == c.id)
                sounds.stop(voice, c.fadeOut);
        // Stopped entries stay in voices_, so a later StopSound with the same id stops them again.
        break;
    case DialogCommand::ShowImg:
    case DialogCommand::HideImg:
        for (const std::string& name : c.names) {
            Picture* picture = findPicture(name);
            if (!picture)
                continue;
            const bool show = c.kind == DialogCommand::ShowImg;
            if (show)
                picture->object->show(false);
            else
                picture->object->hide(false);
            // A zero time shows or hides the picture at once with no movement. Names that match no
            // picture are skipped.
            if (c.time != 0)
                picture->movement = Movement{show ? Movement::Showing : Movement::Hiding, now, c.time, c.direction};
        }
        break;
    case DialogCommand::ShowXImg:
    case DialogCommand::HideXImg:
        for (const std::string& name : c.names)
            if (Picture* picture = findPicture(name))
                picture->object->set(ObjectFlag::AnimRunning, c.kind == DialogCommand::ShowXImg);
        break;
    case DialogCommand::FadeImg: {
        Picture* from = c.names.empty() ? nullptr : findPicture(c.names[0], true);
        Picture* to = findPicture(c.to, true);
        if (from) {
            from->object->hide(false);
            if (c.time != 0)
                from->movement = Movement{Movement::Hiding, now, c.time, DialogCommand::Fade};
        }
        if (to) {
            to->object->show(false);
            if (c.time != 0)
                to->movement = Movement{Movement::Showing, now, c.time, DialogCommand::Fade};
        }
        break;
    }
    case DialogCommand::ShakeImg:
        // A zero effect time leaves the pictures still.
        if (c.time != 0)
            for (const std::string& name : c.names)
                if (Picture* picture = findPicture(name))
                    picture->movement = Movement{Movement::Shake, now, c.time, DialogCommand::Fade};
        break;
    case DialogCommand::ShowText:
        if (!c.names.empty())
            showText(c.names[0], c.time, true, now);
        break;
    case DialogCommand::HideText:
        textFadeMs_ = c.time;
        // With a hide time the current text becomes the one fading out; without it both are
        // cleared and nothing is shown.
        if (c.time != 0)
            previous_ = current_;
        else
            previous_.clear();
        current_.clear();
        textState_ = c.time == 0 ? NoText : PreviousFadesOut;
        textClock_ = now;
        break;
    case DialogCommand::FadeText:
        showText(c.to, c.time, false, now);
        break;
    default:
        break;
    }
}

void DialogOld::showText(const std::string& key, int fadeTime, bool voiced, int64_t now) {
    textFadeMs_ = fadeTime;
    // With a zero fade the previous text is left untouched and not drawn, since the state becomes
    // CurrentShown.
    if (fadeTime != 0)
        previous_ = current_;
    current_.setText(GlobalFont(), GlobalLanguageTable().lookup(lang_, key), now);
    if (voiced) {
        // The voice of a line is the sound "<Lang> <key>", e.g. "Data/Sounds/dlg line1.ogg".
        const std::string tag = lang_ + " " + lowerAscii(key);
        SoundManager& sounds = SoundManager::Instance();
        std::printf("Sound is found: %s!\n", tag.c_str());
        // The voice is registered into kVoiceSoundGroup before it is played. Its handle goes to
        // spoken_, so a click that ends a wait can stop it.
        sounds.registerSound(tag, kVoiceSoundGroup);
        std::printf("Sound is loaded!\n");
        spoken_.push_back(sounds.play(tag, 1.0f, false, false));
        std::printf("Sound is played!\n");
    }
    // The line before is not faded out under the new one: it gives way at once.
    if (fadeTime == 0)
        textState_ = CurrentShown;
    else
        textState_ = previous_.empty() ? CrossFade : CurrentFadesIn;
    textClock_ = now;
}

void DialogOld::stopVoices() {
    SoundManager& sounds = SoundManager::Instance();
    for (Kest3::VoiceHandle voice : spoken_)
        sounds.stop(voice, false);
    // Stops the voices without a fade and forgets them, so each click stops only the lines shown
    // since the last click.
    spoken_.clear();
    std::printf("All sounds stopped!\n");
}

} // namespace RUV
