#pragma once
// Pictures decoded once per run while anyone holds them. The menus, the story's preloads and the
// layered pictures each load their own picture handles, often of the same files; a file already on
// the card is shared instead of read, decoded and uploaded again. Keyed by the file's resolved path,
// size and modification time, so a file rewritten on disk is loaded afresh. An entry lives as long as
// its last user: the registry holds no reference of its own.
#include <memory>
#include <string>

namespace Kest3 {

class RenderImage;

struct SharedPicture {
    std::shared_ptr<RenderImage> image;
    int width = 0;   // the file's pixel size
    int height = 0;
};

// The key for a picture file as named by the game; empty when the file does not exist.
std::string PictureShareKey(const std::string& name);
// A picture still held by some user, or an empty image.
SharedPicture FindSharedPicture(const std::string& key);
void SharePicture(const std::string& key, const SharedPicture& picture);

} // namespace Kest3
