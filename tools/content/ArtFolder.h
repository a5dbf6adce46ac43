#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "content/ArtPath.h"
#include "content/Image.h"

namespace qfcontent {

// One exported paint-program document: a picture per layer, `layers_PK.txt` listing the layers and groups
// in drawing order (the first line drawn first), and `paths.txt` with the document's vector paths.
// Behaviour lives in the layer and group names, written in the parameter syntax ("<tofind=shell>").
class ArtFolder {
public:
    ArtFolder(int width, int height, int thirdHeaderDigit = 1);

    void beginGroup(const std::string& name);
    void endGroup();
    // Adds a layer whose picture has its top-left corner at (left, top) of the document. `file` is the
    // picture's name inside the folder and must be unique in it.
    void addLayer(const std::string& file, const std::string& name, int left, int top, Image picture,
                  bool visible = true, const std::string& blend = "BlendMode.NORMAL");
    void addPath(ArtPath path);

    int width() const { return width_; }
    int height() const { return height_; }
    std::string layerListText() const;
    std::string pathListText() const;
    // Writes the two lists and every layer picture into `dir`. Fails (one console line) on a name that
    // the list format cannot carry, a repeated file name, an unclosed group or a file that cannot be written.
    bool write(const std::filesystem::path& dir) const;

private:
    struct Entry {
        enum Kind { GroupBegin, GroupEnd, Layer } kind;
        std::string file;
        std::string name;
        int left = 0, top = 0;
        Image picture;
        bool visible = true;
        std::string blend;
    };
    bool valid() const;

    int width_;
    int height_;
    int third_;
    int openGroups_ = 0;
    bool unbalanced_ = false;
    std::vector<Entry> entries_;
    std::vector<ArtPath> paths_;
};

} // namespace qfcontent
