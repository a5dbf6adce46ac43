#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Sound.h"
#include "ximage/XImage.h"

namespace RUV {

// The group under which sounds announced by layered images are registered while a loader builds them;
// empty otherwise. Main thread only.
std::string& CurrentSoundGroup();

// The game layer's one entry to sound: sounds by tag ("Data/Sounds/<tag>.ogg") registered in groups,
// the list of playing sounds with their fades, background music with delayed switches, and the two
// master volumes. One manager for the process; main thread only.
class SoundManager {
public:
    // Answers the sound requests of layered images.
    class XImageCallableSound : public Callable {
    public:
        explicit XImageCallableSound(SoundManager& manager) : manager_(manager) {}
        // "sound" (any case) plays the argument as a tag.
        void act(XImageState& state, const std::string& action, const std::string& argument) override;
        // A wake-up action "sound,<tag>" registers the tag in the current sound group.
        void notify(XImage* image, const std::string& event, const std::string& detail) override;

    private:
        SoundManager& manager_;
    };

    static constexpr int kFadeMs = 250;
    static constexpr int kMusicSwitchDelayMs = 2500;

    static SoundManager& Instance();

    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Unregisters everything, then registers the built-in "hint", "tofind" and "click" in "RUV".
    void reset();
    // The first registration of a tag wins, group included.
    void registerSound(const std::string& tag, const std::string& group);
    // A step that registers into a group and unregisters it when it ends takes one hold on the group
    // when it loads. Steps nest (a dialog or a scene opened from a scene shares "Adventure" and the
    // interface's group with it), so unregistering a held group gives back the latest hold and drops
    // only what was registered under it; the sounds of the steps that took the group earlier stay.
    // A group nobody holds loses all its sounds at once.
    void holdGroup(const std::string& group);
    void unregisterGroup(const std::string& group);
    // Also forgets every hold.
    void unregisterAll();

    // None (Kest3::NoVoice) when the tag is not registered.
    Kest3::VoiceHandle play(const std::string& tag, float volume, bool loop, bool fadeIn);
    // With fade the sound falls silent over 250 ms and keeps its entry; without, it stops at once.
    void stop(Kest3::VoiceHandle handle, bool fade);
    // Blocks for about 600 ms while everything fades, then stops every playing sound.
    void stopAllWithFade();
    // Once per frame: pending music switch, music volume, fade levels.
    void update();

    // With `switchTrack`, a playing track gives way to the new one 2500 ms after the last request.
    void playMusic(const std::string& path, float volume, bool switchTrack);
    void stopMusic(bool fade);

    void setSoundMaster(float volume);
    void setMusicMaster(float volume);
    float musicMaster() const { return musicMaster_; }
    float soundMaster() const { return soundMaster_; }

    Callable& listener() { return listener_; }

    // Observers for tests and diagnostics.
    std::size_t registeredCount() const { return sounds_.size(); }
    std::size_t playingCount() const { return playing_.size(); }
    std::size_t builtInCount() const { return builtInCount_; }
    int holdCount(const std::string& group) const;
    int musicState() const { return musicState_; }

private:
    enum Fade : uint8_t { Steady = 0, FadingIn = 1, FadingOut = 2 };
    enum MusicState { MusicNone = 0, MusicPlaying = 2, MusicSwitchPending = 3, MusicStopRequested = 4 };

    struct RegisteredSound {
        std::string tag;
        std::unique_ptr<Kest3::Sound> sound;
        std::string group;
        int holdDepth = 0;  // the group's hold count when the tag was registered
    };
    struct PlayingSound {
        uint8_t fade = Steady;
        Kest3::VoiceHandle handle = Kest3::NoVoice;
        float baseVolume = 0;
        int64_t startMs = 0;
    };

    void printRegistered() const;
    int releaseHold(const std::string& group);
    float fadeLevel(const PlayingSound& entry, int64_t now) const;
    void dropFinished(int64_t now);
    void startTrack(const std::string& path);

    std::vector<RegisteredSound> sounds_;
    std::size_t builtInCount_ = 0;
    std::map<std::string, int> holds_;
    std::vector<PlayingSound> playing_;

    int musicState_ = MusicNone;
    float currentTrackVolume_ = 1.0f;  // the playing track's own volume, under the music master
    float pendingTrackVolume_ = 0;
    int64_t musicStateMs_ = 0;
    std::string pendingTrack_;

    float musicMaster_ = 1.0f;
    float soundMaster_ = 1.0f;

    XImageCallableSound listener_{*this};
};

} // namespace RUV
