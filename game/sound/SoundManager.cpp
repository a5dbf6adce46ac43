#include "game/sound/SoundManager.h"

#include "engine/platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace RUV {
namespace {

constexpr int32_t kBuiltInPriority = 1;
constexpr int32_t kLoopPriority = 512;
constexpr int32_t kEffectPriority = 100;
constexpr int kStopAllSteps = 600;

bool equalsIgnoringCase(const std::string& a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

} // namespace

std::string& CurrentSoundGroup() {
    static std::string* group = new std::string();
    return *group;
}

SoundManager& SoundManager::Instance() {
    // Never destroyed: sounds must not be released after the audio device has gone at exit.
    static SoundManager* manager = new SoundManager();
    return *manager;
}

SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

void SoundManager::reset() {
    unregisterAll();
    registerSound("hint", "RUV");
    registerSound("tofind", "RUV");
    registerSound("click", "RUV");
    builtInCount_ = sounds_.size();
    musicState_ = MusicNone;
}

void SoundManager::printRegistered() const {
    std::printf("\t---<start registered sounds>---\n");
    for (std::size_t i = 0; i < sounds_.size(); ++i) {
        std::printf("\tsounds_ruv[%d]: tag:(%s) \tgroup:(%s)\n", static_cast<int>(i), sounds_[i].tag.c_str(),
                    sounds_[i].group.c_str());
    }
    std::printf("\t--<end registered sounds>---\n");
}

void SoundManager::registerSound(const std::string& tag, const std::string& group) {
    std::printf("registering sound %s\n", tag.c_str());
    for (const RegisteredSound& entry : sounds_) {
        if (entry.tag == tag) return;
    }
    RegisteredSound entry{tag, std::make_unique<Kest3::Sound>(), group, holdCount(group)};
    // A missing or broken file leaves the sound empty: playing it is silent.
    entry.sound->LoadSample("Data/Sounds/" + tag + ".ogg");
    sounds_.push_back(std::move(entry));
    printRegistered();
}

int SoundManager::holdCount(const std::string& group) const {
    const auto found = holds_.find(group);
    return found == holds_.end() ? 0 : found->second;
}

void SoundManager::holdGroup(const std::string& group) { ++holds_[group]; }

// The lowest hold depth whose sounds go with this release: 0 (all of them) when the last hold or none
// is given back.
int SoundManager::releaseHold(const std::string& group) {
    const auto found = holds_.find(group);
    if (found == holds_.end()) return 0;
    const int depth = found->second;
    if (--found->second == 0) holds_.erase(found);
    return depth > 1 ? depth : 0;
}

void SoundManager::unregisterGroup(const std::string& group) {
    std::printf("unregistering sounds group: %s\n", group.c_str());
    const int releasedDepth = releaseHold(group);
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        if (it->group != group || it->holdDepth < releasedDepth) {
            ++it;
            continue;
        }
        std::printf("\tunregistering sounds_ruv: tag:(%s) group:(%s)\n", it->tag.c_str(), it->group.c_str());
        it = sounds_.erase(it);
    }
    printRegistered();
}

void SoundManager::unregisterAll() {
    sounds_.clear();
    holds_.clear();
    builtInCount_ = 0;
}

void SoundManager::dropFinished(int64_t now) {
    // A sound that has ended on its own leaves its entry behind; without this the list grows with
    // every click. Entries in the middle of a fade stay until the fade is over.
    std::erase_if(playing_, [&](PlayingSound& entry) {
        bool fading = entry.fade != Steady && now - entry.startMs < kFadeMs;
        return !fading && Kest3::GetVoiceState(entry.handle) == Kest3::VoiceStop;
    });
}

Kest3::VoiceHandle SoundManager::play(const std::string& tag, float volume, bool loop, bool fadeIn) {
    std::printf("-playing sound-\n");
    std::printf("sound tag:%s\n", tag.c_str());
    const float v = std::fabs(soundMaster_) < 0.001f ? 0.0f : volume;
    Kest3::SetEffectsVolume(soundMaster_ * v);

    std::size_t found = sounds_.size();
    for (std::size_t i = 0; i < sounds_.size(); ++i) {
        if (sounds_[i].tag == tag) {
            found = i;
            break;
        }
        std::printf("sound tag not found, sound_key[%d]:%s\n", static_cast<int>(i), sounds_[i].tag.c_str());
    }
    if (found == sounds_.size()) return Kest3::NoVoice;
    std::printf("sound tag found, sound_key[%d]:%s\n", static_cast<int>(found), tag.c_str());

    const int32_t priority = found < builtInCount_ ? kBuiltInPriority : loop ? kLoopPriority : kEffectPriority;
    Kest3::Sound& sound = *sounds_[found].sound;
    const float base = soundMaster_ * v;
    // The voice starts at the entry's base volume itself. Through the engine's effects multiplier,
    // which was just set to this same product, the master would count twice ((master x volume)^2)
    // until the first update set the voice to its base volume; minigames without updates would keep
    // the squared volume for good.
    const float start = fadeIn ? 0.0f : base;
    Kest3::VoiceHandle handle =
        sound.Play(Kest3::VolumePair(start, start), loop, 1.0f, static_cast<int16_t>(priority));

    const int64_t now = Kest3::TimeMillis();
    dropFinished(now);
    playing_.push_back({static_cast<uint8_t>(fadeIn ? FadingIn : Steady), handle, base, now});
    return handle;
}

void SoundManager::stop(Kest3::VoiceHandle handle, bool fade) {
    auto it = std::find_if(playing_.begin(), playing_.end(),
                           [&](const PlayingSound& entry) { return entry.handle == handle; });
    if (it == playing_.end()) return;
    if (fade) {
        it->fade = FadingOut;
        it->startMs = Kest3::TimeMillis();
        return;
    }
    Kest3::SetVoiceState(it->handle, Kest3::VoiceStop);
    playing_.erase(it);
}

void SoundManager::stopAllWithFade() {
    std::printf("STOPPING ALL SOUNDS (new fade)\n");
    const float master = soundMaster_;
    const int64_t start = Kest3::TimeMillis();
    for (int j = 1; j < kStopAllSteps; ++j) {
        while (Kest3::TimeMillis() - start < j) Kest3::SleepMs(0);
        if (master <= 0 || playing_.empty()) break;
        // The base volumes already hold the master, so the fade runs from each sound's own level
        // down to silence rather than from master x base.
        const float remaining = 1.0f - static_cast<float>(j) / kStopAllSteps;
        for (PlayingSound& entry : playing_) {
            const float gain = entry.baseVolume * remaining;
            Kest3::SetVoiceVolume(entry.handle, Kest3::VolumePair(gain, gain));
        }
    }
    Kest3::SetEffectsVolume(master);
    for (PlayingSound& entry : playing_) Kest3::SetVoiceState(entry.handle, Kest3::VoiceStop);
    playing_.clear();
    std::printf("STOPPED ALL SOUNDS (new fade)\n");
}

float SoundManager::fadeLevel(const PlayingSound& entry, int64_t now) const {
    const float elapsed = static_cast<float>(now - entry.startMs);
    switch (entry.fade) {
    case FadingIn:
        return std::min(elapsed / kFadeMs, 1.0f);
    case FadingOut:
        return std::max(1.0f - elapsed / kFadeMs, 0.0f);
    default:
        return 1.0f;
    }
}

void SoundManager::update() {
    const int64_t now = Kest3::TimeMillis();
    if (musicState_ == MusicSwitchPending && now - musicStateMs_ > kMusicSwitchDelayMs) {
        currentTrackVolume_ = pendingTrackVolume_;
        musicStateMs_ = now;
        musicState_ = MusicPlaying;
        startTrack(pendingTrack_);
    }
    // The track's own volume (a story line's "Volume") stays in force under the master; the master
    // alone would undo it on the first frame after the track started.
    float musicLevel = currentTrackVolume_ * musicMaster_;
    if (musicState_ == MusicStopRequested) {
        // A stop with fade fades the track out and then ends it; left playing, a story's "StopMusic"
        // would not stop anything until the next track replaced it.
        const int64_t elapsed = now - musicStateMs_;
        musicLevel *= std::max(0.0f, 1.0f - static_cast<float>(elapsed) / kFadeMs);
        if (elapsed >= kFadeMs) {
            musicState_ = MusicNone;
            Kest3::StopMusic();
        }
    }
    Kest3::SetMusicVolume(musicLevel);

    dropFinished(now);
    for (PlayingSound& entry : playing_) {
        const float gain = fadeLevel(entry, now) * entry.baseVolume;
        Kest3::SetVoiceVolume(entry.handle, Kest3::VolumePair(gain, gain));
    }
}

void SoundManager::startTrack(const std::string& path) {
    Kest3::PlayMusic(path, true);
    Kest3::SetMusicVolume(0.0f);
}

void SoundManager::playMusic(const std::string& path, float volume, bool switchTrack) {
    const int64_t now = Kest3::TimeMillis();
    if (!switchTrack) {
        Kest3::StopMusic();
        Kest3::PlayMusic(path, true);
        currentTrackVolume_ = volume;
        Kest3::SetMusicVolume(volume * musicMaster_);
        // The switch state stays as it was: a pending switch still replaces this track when its
        // delay runs out, and from no music a switched request still starts at once. Only a faded
        // stop ends here, since the track it was fading is gone and it must not fade out this one.
        if (musicState_ == MusicStopRequested) musicState_ = MusicNone;
        return;
    }
    switch (musicState_) {
    case MusicNone:
        musicStateMs_ = now;
        currentTrackVolume_ = volume;
        musicState_ = MusicPlaying;
        startTrack(path);
        break;
    default:
        // Every request restarts the delay, also while a switch is already pending: two switches a
        // second apart keep the old track playing and start the second one 2500 ms after the second
        // request, rather than 1500 ms after it on the first request's clock.
        pendingTrackVolume_ = volume;
        pendingTrack_ = path;
        musicState_ = MusicSwitchPending;
        musicStateMs_ = now;
        break;
    }
}

void SoundManager::stopMusic(bool fade) {
    if (fade) {
        musicState_ = MusicStopRequested;
        musicStateMs_ = Kest3::TimeMillis();
        return;
    }
    musicState_ = MusicNone;
    Kest3::StopMusic();
}

void SoundManager::setSoundMaster(float volume) {
    soundMaster_ = volume;
    Kest3::SetEffectsVolume(volume);
    std::printf("!Sound Master Vol:%f \n", volume);
}

void SoundManager::setMusicMaster(float volume) {
    musicMaster_ = volume;
    Kest3::SetMusicVolume(volume);
    std::printf("!Music Master Vol:%f \n", volume);
}

void SoundManager::XImageCallableSound::act(XImageState&, const std::string& action, const std::string& argument) {
    if (equalsIgnoringCase(action, "sound")) manager_.play(argument, 1.0f, false, false);
}

void SoundManager::XImageCallableSound::notify(XImage*, const std::string& event, const std::string& detail) {
    if (!equalsIgnoringCase(event, "onwakeup event is")) return;
    const std::size_t comma = detail.find(',');
    if (comma == std::string::npos || detail.compare(0, comma, "sound") != 0) return;
    const std::size_t end = detail.find(',', comma + 1);
    const std::string tag = detail.substr(comma + 1, end == std::string::npos ? std::string::npos : end - comma - 1);
    if (tag.empty()) return;
    const std::string& group = CurrentSoundGroup();
    if (!group.empty()) {
        manager_.registerSound(tag, group);
        return;
    }
    manager_.registerSound(tag, "xImage");
    std::printf("\n\n\n___________________ !! ximage sound group not set !! _________________\n\n\n");
}

} // namespace RUV
