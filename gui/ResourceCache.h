#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>

class BitmapFont;
namespace Kest3 { class Sound; }

// Fonts and sounds shared by the screens of one manager, counted by use. A screen acquires what its
// styles and controls name when it is entered and releases it when it leaves; what nobody uses any
// more goes at the next `dropUnused` (the manager calls it after every screen switch), so a font
// shared by two screens is not reloaded between them.
class ResourceCache {
public:
    ResourceCache();
    ~ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    // The font of that picture and description, loaded on first use; none when either file is
    // missing or the font does not load.
    std::shared_ptr<BitmapFont> acquireFont(const std::string& picturePath, const std::string& dataPath);
    void releaseFont(const std::string& picturePath, const std::string& dataPath);

    // The sound of that file, loaded whole on first use; none for an empty name or a file that cannot
    // be read.
    Kest3::Sound* acquireSound(const std::string& path);
    void releaseSound(const std::string& path);
    // Plays a sound the cache holds at full volume (nothing for an unknown or empty name).
    void playSound(const std::string& path);

    // Frees fonts and sounds whose use count is 0.
    void dropUnused();
    // Frees everything regardless of counts (the manager's end).
    void clear();

    int fontUses(const std::string& picturePath, const std::string& dataPath) const;
    int soundUses(const std::string& path) const;
    std::size_t fontCount() const { return fonts_.size(); }
    std::size_t soundCount() const { return sounds_.size(); }

private:
    struct FontEntry {
        std::shared_ptr<BitmapFont> font;
        int uses = 0;
    };
    struct SoundEntry {
        std::unique_ptr<Kest3::Sound> sound;
        int uses = 0;
    };
    std::map<std::pair<std::string, std::string>, FontEntry> fonts_;
    std::map<std::string, SoundEntry> sounds_;
};
