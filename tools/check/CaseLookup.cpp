/*
 * Resolves a relative reference to its path on disk one name at a time. Each name is first tried
 * exactly with stat. Only when that fails is the parent folder's cached, sorted listing searched
 * for a name that is equal once ASCII case is folded. Case mismatches after the first name are
 * recorded in wanted_ under the on-disk path, and renames() later turns each path with exactly one
 * recorded spelling into a rename. Folder listings stay cached for the whole life of the object.
 */
#include "check/CaseLookup.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

#include "engine/platform/PathResolver.h"

namespace QuenfoldCheck {
namespace {

// Splits the normalized path on "/" and drops empty names and ".", so "Data//x/./y" gives Data, x,
// y. ".." is kept so that find can reject it.
std::vector<std::string> splitPath(const std::string& relative) {
    std::vector<std::string> parts;
    std::string normalized = Kest3::NormalizePath(relative);
    std::size_t start = 0;
    // The loop runs while start equals the size too, so the name after the last slash is still
    // taken.
    while (start <= normalized.size()) {
        std::size_t slash = normalized.find('/', start);
        if (slash == std::string::npos) slash = normalized.size();
        std::string part = normalized.substr(start, slash - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = slash + 1;
    }
    return parts;
}

bool existsOnDisk(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

const std::vector<std::string>& CaseLookup::listing(const std::string& relativeFolder) {
    auto it = listings_.find(relativeFolder);
    if (it != listings_.end()) return it->second;
    // The entry is created before the folder is read, so a folder that cannot be opened is cached
    // as empty and never tried again.
    std::vector<std::string>& names = listings_[relativeFolder];
    if (DIR* dir = ::opendir(absolute(relativeFolder).c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
    }
    // Byte order, as the game's own lookup picks the first match in that order.
    std::sort(names.begin(), names.end());
    return names;
}

CaseLookup::Result CaseLookup::find(const std::string& relative) {
    Result result;
    const std::vector<std::string> parts = splitPath(relative);
    if (parts.empty() || parts.front() == "..") return result;
    std::string real;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == "..") return result;
        std::string candidate = real.empty() ? part : real + "/" + part;
        // An exact name skips the listing; only a miss costs a folder scan.
        if (!existsOnDisk(absolute(candidate))) {
            const std::string folded = Kest3::FoldAsciiCase(part);
            const std::string* match = nullptr;
            for (const std::string& name : listing(real))
                if (Kest3::FoldAsciiCase(name) == folded) {
                    match = &name;
                    break;
                }
            if (!match) return result;
            candidate = real.empty() ? *match : real + "/" + *match;
            // The first name is exempt. For example, "data/x" resolving to "Data/x" neither sets
            // caseDiffers nor records a spelling.
            if (i > 0) {
                result.caseDiffers = true;
                std::vector<std::string>& spellings = wanted_[candidate];
                if (std::find(spellings.begin(), spellings.end(), part) == spellings.end()) spellings.push_back(part);
            }
        }
        real = candidate;
    }
    result.found = true;
    result.real = real;
    return result;
}

std::vector<Rename> CaseLookup::renames() const {
    std::vector<Rename> out;
    for (const auto& [onDisk, spellings] : wanted_) {
        if (spellings.size() != 1) continue;
        const std::size_t slash = onDisk.rfind('/');
        // The folder keeps its trailing slash. For example, on-disk "Data/Img" with the single
        // spelling "img" gives the target "Data/img".
        const std::string folder = slash == std::string::npos ? std::string() : onDisk.substr(0, slash + 1);
        out.push_back({onDisk, folder + spellings.front()});
    }
    return out;
}

} // namespace QuenfoldCheck
