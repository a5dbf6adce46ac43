/*
 * Implements the helpers the checks share. Path lookups turn case-only matches into warnings and
 * absences into problems. Text lookups also record each use. Reading a file counts it as checked.
 * Parsed layer lists are cached per folder, and their parser complaints become report problems
 * once, when the folder is first read.
 */
#include "check/Context.h"

#include <fstream>
#include <memory>
#include <iterator>
#include <sstream>

#include "ximage/PsdLayerList.h"

namespace QuenfoldCheck {

std::optional<std::string> Context::ifPresent(const std::string& path, const Where& where) {
    CaseLookup::Result found = lookup.find(path);
    if (!found.found) return std::nullopt;
    // The warning names both the reference and the name on disk, since only their case differs.
    if (found.caseDiffers)
        report.warn("names", where.file, where.at,
                    "`" + path + "` matches `" + found.real + "` only when case is ignored");
    return found.real;
}

std::optional<std::string> Context::need(const std::string& path, const Where& where, const std::string& what) {
    std::optional<std::string> real = ifPresent(path, where);
    if (!real) report.problem(where.kind, where.file, where.at, what + " `" + path + "` does not exist");
    return real;
}

void Context::needText(const std::string& section, const std::string& key, const Where& where) {
    // The use is recorded before the existence test, so it is counted whether or not the text is
    // there.
    useText(section, key);
    if (!hasText(section, key))
        report.problem("language", where.file, where.at, "text `" + key + "` is missing from [" + section + "]");
}

bool Context::hasText(const std::string& section, const std::string& key) const {
    return language.find(section, key) != nullptr;
}

std::optional<std::string> Context::readFile(const std::string& real) {
    std::ifstream in(lookup.absolute(real), std::ios::binary);
    if (!in) return std::nullopt;
    // Only a file that opens is counted as checked.
    report.checked(real);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const PsdLayerList* Context::layers(const std::string& realFolder) {
    auto it = layerLists.find(realFolder);
    if (it != layerLists.end()) return it->second.get();
    auto list = std::make_shared<PsdLayerList>();
    // The list is stored before parsing, so a later call returns the same list and its complaints
    // are reported only once.
    layerLists[realFolder] = list;
    std::optional<std::string> layerText = readFile(realFolder + "/layers_PK.txt");
    list->folder = realFolder;
    if (layerText) list->parseLayers(*layerText);
    if (std::optional<std::string> pathText = readFile(realFolder + "/paths.txt")) list->parsePaths(*pathText);
    for (const std::string& complaint : list->problems) {
        // "layers_PK.txt:12: reason" or "paths.txt: reason"
        const std::size_t colon = complaint.find(':');
        std::string rest = complaint.substr(colon + 1);
        std::string line;
        if (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') {
            const std::size_t end = rest.find(':');
            line = rest.substr(0, end);
            rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        }
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        report.problem("art", realFolder + "/" + complaint.substr(0, colon), line, rest);
    }
    // A readable layers_PK.txt with no layers is a problem; a missing one makes no finding here.
    if (layerText && list->layers.empty())
        report.problem("art", realFolder + "/layers_PK.txt", "", "lists no layers");
    return list.get();
}

} // namespace QuenfoldCheck
