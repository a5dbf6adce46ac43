/*
 * Maps a key of resolved path, byte size and modification time to a weakly held decoded picture
 * and its pixel size, all under one mutex. FindSharedPicture hands out a strong reference while
 * some user still holds the image; SharePicture records one after a load.
 */
#include "engine/render/PictureShare.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

#include "engine/platform/PathResolver.h"
#include "engine/render/RenderImage.h"

namespace Kest3 {

namespace {

struct Entry {
    std::weak_ptr<RenderImage> image;
    int width = 0;
    int height = 0;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, Entry> entries;  // guarded by mutex
};

Registry& registry() {
    static Registry* instance = new Registry;  // outlives every picture, also those freed at exit
    return *instance;
}

} // namespace

std::string PictureShareKey(const std::string& name) {
    std::string path = NormalizePath(name);
    struct stat info {};
    // A name not found as given is looked up through the path resolver.
    if (::stat(path.c_str(), &info) != 0) {
        path = GetPathResolver().resolveExisting(path);
        if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
    }
    if (!S_ISREG(info.st_mode)) return {};
    // The path, the size in bytes and the modification time as seconds.nanoseconds, each separated
    // by a newline.
    return path + '\n' + std::to_string(info.st_size) + '\n' + std::to_string(info.st_mtim.tv_sec) + '.' +
           std::to_string(info.st_mtim.tv_nsec);
}

SharedPicture FindSharedPicture(const std::string& key) {
    if (key.empty()) return {};
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto found = r.entries.find(key);
    if (found == r.entries.end()) return {};
    SharedPicture picture{found->second.image.lock(), found->second.width, found->second.height};
    // An expired entry is erased; the returned image is then empty, though width and height still
    // carry the stored size.
    if (!picture.image) r.entries.erase(found);
    return picture;
}

void SharePicture(const std::string& key, const SharedPicture& picture) {
    if (key.empty() || !picture.image) return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Expired entries of any key are pruned on each share; an existing key is replaced.
    for (auto it = r.entries.begin(); it != r.entries.end();) {
        if (it->second.image.expired())
            it = r.entries.erase(it);
        else
            ++it;
    }
    r.entries[key] = Entry{picture.image, picture.width, picture.height};
}

} // namespace Kest3
