/*
 * Collects an art document in memory and writes it out as a folder. Group markers and layers are
 * appended to one list in call order, and paths to another. `layerListText` and `pathListText`
 * render the two lists. `write` validates everything first, then writes layers_PK.txt, paths.txt
 * and one PNG per layer. An endGroup with no open group is only recorded, so the imbalance
 * surfaces when `write` is called.
 */
#include "content/ArtFolder.h"

#include <cstdio>
#include <set>

#include "content/Files.h"
#include "content/PngWriter.h"

namespace qfcontent {

ArtFolder::ArtFolder(int width, int height, int thirdHeaderDigit)
    : width_(width), height_(height), third_(thirdHeaderDigit) {}

void ArtFolder::beginGroup(const std::string& name) {
    entries_.push_back({Entry::GroupBegin, {}, name, 0, 0, {}, true, {}});
    ++openGroups_;
}

void ArtFolder::endGroup() {
    // An extra endGroup adds no entry; the flag makes `valid` fail later, even if the open-group
    // count returns to zero.
    if (openGroups_ == 0) {
        unbalanced_ = true;
        return;
    }
    entries_.push_back({Entry::GroupEnd, {}, {}, 0, 0, {}, true, {}});
    --openGroups_;
}

void ArtFolder::addLayer(const std::string& file, const std::string& name, int left, int top, Image picture,
                         bool visible, const std::string& blend) {
    entries_.push_back({Entry::Layer, file, name, left, top, std::move(picture), visible, blend});
}

void ArtFolder::addPath(ArtPath path) { paths_.push_back(std::move(path)); }

std::string ArtFolder::layerListText() const {
    // The reader takes exactly one character of the third header field.
    std::string out = std::to_string(width_) + " " + std::to_string(height_) + " " + std::to_string(third_ % 10) + "\n";
    for (const Entry& e : entries_) {
        switch (e.kind) {
        case Entry::GroupBegin: out += "groupBegin `" + e.name + "`\n"; break;
        case Entry::GroupEnd: out += "groupEnd\n"; break;
        case Entry::Layer:
            // Fields 5 to 7 carry nothing the game reads; the exporter writes zeros.
            out += "layer `" + e.file + "` `" + e.name + "` " + std::to_string(e.left) + " " + std::to_string(e.top) +
                   " " + std::to_string(e.picture.width()) + " " + std::to_string(e.picture.height()) + " 0 0 0 " +
                   e.blend + " " + (e.visible ? "1" : "0") + "\n";
            break;
        }
    }
    return out;
}

std::string ArtFolder::pathListText() const { return qfcontent::pathListText(paths_); }

bool ArtFolder::valid() const {
    auto bad = [](const std::string& text) { return text.find_first_of("`\r\n") != std::string::npos; };
    if (openGroups_ != 0 || unbalanced_) {
        std::printf("art folder: groups do not balance\n");
        return false;
    }
    std::set<std::string> files;
    for (const Entry& e : entries_) {
        // Names and files are written inside backticks and blend is a space-separated field, so
        // these characters would break the line's fields.
        if (bad(e.name) || bad(e.file) || e.blend.find_first_of(" \r\n") != std::string::npos) {
            std::printf("art folder: name cannot be listed: `%s`\n", e.name.c_str());
            return false;
        }
        // A repeated file name fails because the set insert reports no insertion.
        if (e.kind == Entry::Layer && (e.file.empty() || e.picture.empty() || !files.insert(e.file).second)) {
            std::printf("art folder: missing, empty or repeated layer file `%s`\n", e.file.c_str());
            return false;
        }
    }
    for (const ArtPath& p : paths_)
        if (p.name.empty() || p.name.find_first_of("\r\n") != std::string::npos || p.name.front() <= ' ') {
            std::printf("art folder: path name cannot be listed: `%s`\n", p.name.c_str());
            return false;
        }
    return true;
}

bool ArtFolder::write(const std::filesystem::path& dir) const {
    if (!valid()) return false;
    // `ok` stops writing pictures after the first failure, but files written before it stay in
    // `dir`.
    bool ok = writeFile(dir / "layers_PK.txt", layerListText()) && writeFile(dir / "paths.txt", pathListText());
    for (const Entry& e : entries_)
        if (ok && e.kind == Entry::Layer) ok = writePng(dir / e.file, e.picture);
    return ok;
}

} // namespace qfcontent
