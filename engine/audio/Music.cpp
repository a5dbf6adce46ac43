#include <atomic>
#include <memory>

#include "engine/audio/ModuleMusic.h"
#include "engine/audio/Sound.h"

namespace Kest3 {

namespace {

// Music state is changed by the game's main thread; the lock makes a stray call from elsewhere safe.
// Order: this lock, then the sound lock.
std::recursive_mutex& musicMutex() {
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

std::unique_ptr<Sound>* musicSound = new std::unique_ptr<Sound>;  // guarded by musicMutex()
VoiceHandle musicHandle = NoVoice;                                // guarded by musicMutex()
std::atomic<float> musicVolume{1.0f};

constexpr int16_t kMusicPriority = 1024;

void stopMusicLocked() {
    SetVoiceState(musicHandle, VoiceStop);
    musicHandle = NoVoice;
    musicSound->reset();
    if (ModuleRunning())
        StopModule();
}

bool endsWithXm(const std::string& path) {
    // Case-sensitive on purpose: ".XM" goes the stream way (and fails there).
    return path.size() > 3 && path.compare(path.size() - 3, 3, ".xm") == 0;
}

} // namespace

void PlayMusic(const std::string& path, bool loop) {
    std::lock_guard<std::recursive_mutex> lock(musicMutex());
    stopMusicLocked();
    if (endsWithXm(path)) {
        StartModule(path);
        return;
    }
    auto sound = std::make_unique<Sound>();
    if (!sound->OpenStream(path))
        return;
    const float v = musicVolume.load();
    musicHandle = sound->Play(VolumePair(v, v), loop, 1.0f, kMusicPriority);
    *musicSound = std::move(sound);
}

void StopMusic() {
    std::lock_guard<std::recursive_mutex> lock(musicMutex());
    stopMusicLocked();
}

void SetMusicVolume(float volume) {
    std::lock_guard<std::recursive_mutex> lock(musicMutex());
    musicVolume.store(volume);
    SetVoiceVolume(musicHandle, VolumePair(volume, volume));
    RefreshModuleVolume();
}

float GetMusicVolume() {
    return musicVolume.load();
}

} // namespace Kest3
