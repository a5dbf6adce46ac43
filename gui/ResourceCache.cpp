/*
 * Keeps fonts and sounds in maps keyed by normalised paths, each entry carrying a use count.
 * Acquiring loads a resource on its first request and only counts later ones. Releasing only
 * lowers the count, and dropUnused erases entries whose count is 0. Fonts are handed out as
 * shared_ptr, while sounds are raw pointers to objects the cache owns, so a sound pointer is valid
 * only until its entry is dropped or cleared.
 */
#include "gui/ResourceCache.h"

#include <filesystem>

#include "engine/audio/Sound.h"
#include "engine/platform/FileSystem.h"
#include "text/BitmapFont.h"

namespace {

// Screens join font names to their own folder, so one file reaches the cache spelt several ways
// ("menu/a/../font.png", "menu/b/../font.png"); the key is the path with "." and ".." resolved.
std::string cacheKey(const std::string& path) {
    // "menu/a/../font.png" becomes "menu/font.png", and the generic form uses "/" as separator.
    return std::filesystem::path(path).lexically_normal().generic_string();
}

} // namespace

ResourceCache::ResourceCache() = default;
ResourceCache::~ResourceCache() { clear(); }

std::shared_ptr<BitmapFont> ResourceCache::acquireFont(const std::string& picturePath, const std::string& dataPath) {
    auto key = std::make_pair(cacheKey(picturePath), cacheKey(dataPath));
    // A cached entry is counted and returned without checking the files again.
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        ++it->second.uses;
        return it->second.font;
    }
    // Failures cache nothing, so the next acquire tries to load again.
    if (!Kest3::FileExists(picturePath) || !Kest3::FileExists(dataPath)) return nullptr;
    auto font = std::make_shared<BitmapFont>();
    if (!font->load(picturePath, dataPath)) return nullptr;
    fonts_[key] = FontEntry{font, 1};
    return font;
}

void ResourceCache::releaseFont(const std::string& picturePath, const std::string& dataPath) {
    auto it = fonts_.find(std::make_pair(cacheKey(picturePath), cacheKey(dataPath)));
    // Counts stop at 0, and releasing an unknown key does nothing; the entry stays until
    // dropUnused.
    if (it != fonts_.end() && it->second.uses > 0) --it->second.uses;
}

Kest3::Sound* ResourceCache::acquireSound(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = sounds_.find(cacheKey(path)); it != sounds_.end()) {
        ++it->second.uses;
        return it->second.sound.get();
    }
    if (!Kest3::FileExists(path)) return nullptr;
    auto sound = std::make_unique<Kest3::Sound>();
    if (!sound->LoadSample(path)) return nullptr;
    Kest3::Sound* result = sound.get();
    sounds_[cacheKey(path)] = SoundEntry{std::move(sound), 1};
    return result;
}

void ResourceCache::releaseSound(const std::string& path) {
    auto it = sounds_.find(cacheKey(path));
    if (it != sounds_.end() && it->second.uses > 0) --it->second.uses;
}

void ResourceCache::playSound(const std::string& path) {
    auto it = sounds_.find(cacheKey(path));
    if (it == sounds_.end() || !it->second.sound) return;
    it->second.sound->PlayEffect(1.0f, false, 1.0f, 0);
}

void ResourceCache::dropUnused() {
    // Removes every entry at 0, whether it was released or never used since its load.
    std::erase_if(fonts_, [](const auto& entry) { return entry.second.uses <= 0; });
    std::erase_if(sounds_, [](const auto& entry) { return entry.second.uses <= 0; });
}

void ResourceCache::clear() {
    fonts_.clear();
    sounds_.clear();
}

int ResourceCache::fontUses(const std::string& picturePath, const std::string& dataPath) const {
    auto it = fonts_.find(std::make_pair(cacheKey(picturePath), cacheKey(dataPath)));
    return it == fonts_.end() ? 0 : it->second.uses;
}

int ResourceCache::soundUses(const std::string& path) const {
    auto it = sounds_.find(cacheKey(path));
    return it == sounds_.end() ? 0 : it->second.uses;
}
