#pragma once
// Finds the file a reference names the way the game does: exactly, or else without regard to ASCII
// case. Remembers every name whose case differs, for the warning and for the renames of --fix-case.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace QuenfoldCheck {

struct Rename {
    std::string from;  // relative to the checked folder, as on disk
    std::string to;    // the same folder, the last name as the references write it
};

class CaseLookup {
public:
    explicit CaseLookup(std::string root) : root_(std::move(root)) {}

    struct Result {
        bool found = false;
        std::string real;         // the path on disk, relative to the root
        bool caseDiffers = false;  // some name matched only with case ignored
    };
    // `relative` uses "/" or "\"; the first name ("Data" or "data") may always differ in case, as the
    // game itself writes it both ways.
    Result find(const std::string& relative);

    const std::string& root() const { return root_; }
    std::string absolute(const std::string& relative) const { return root_ + "/" + relative; }

    // Renames that make each differing name match its references. A name referenced in two different
    // spellings is left out: no single rename satisfies both.
    std::vector<Rename> renames() const;

private:
    const std::vector<std::string>& listing(const std::string& relativeFolder);

    std::string root_;
    std::unordered_map<std::string, std::vector<std::string>> listings_;  // by relative folder
    std::map<std::string, std::vector<std::string>> wanted_;  // on-disk path -> spellings referenced
};

} // namespace QuenfoldCheck
