#pragma once
// The state the checks share while they walk one game folder.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "check/CaseLookup.h"
#include "check/Report.h"
#include "game/LanguageTable.h"

class BitmapFont;
class PsdLayerList;

namespace QuenfoldCheck {

struct Where {
    std::string kind;  // the report's kind for what is found missing
    std::string file;  // the file that names the reference
    std::string at;    // its line or layer
};

class Context {
public:
    explicit Context(std::string root) : lookup(std::move(root)) {}

    // The real relative path of a referenced file or folder. A missing one is a problem at `where`
    // ("<what> `<path>` does not exist"); one found only with case ignored a warning of kind "names".
    std::optional<std::string> need(const std::string& path, const Where& where, const std::string& what);
    // The same, silent when the file is missing.
    std::optional<std::string> ifPresent(const std::string& path, const Where& where);

    // Marks the text used; a missing one is a problem at `where`.
    void needText(const std::string& section, const std::string& key, const Where& where);
    bool hasText(const std::string& section, const std::string& key) const;
    // Sections whose every user the checker knows: their unused keys are warned about.
    void modelSection(const std::string& section) { modelledSections.insert(section); }
    void useText(const std::string& section, const std::string& key) { usedTexts.insert({section, key}); }

    // Once per path: true the first time.
    bool firstVisit(const std::string& what) { return visited.insert(what).second; }

    // A file's bytes by its real relative path (counted as checked); none when it cannot be read.
    std::optional<std::string> readFile(const std::string& real);
    // The art folder's lists, read once; problems of the readers are reported against the folder.
    const PsdLayerList* layers(const std::string& realFolder);

    Report report;
    CaseLookup lookup;
    RUV::LanguageTable language;
    std::set<std::pair<std::string, std::string>> usedTexts;
    std::set<std::string> modelledSections;
    std::set<std::string> visited;
    std::map<std::string, std::shared_ptr<PsdLayerList>> layerLists;
    std::shared_ptr<BitmapFont> globalFont;  // for layout; none when it does not read
    std::map<std::string, std::shared_ptr<BitmapFont>> fonts;  // usable fonts by picture and description
};

} // namespace QuenfoldCheck
