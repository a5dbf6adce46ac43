// The content checker walking a game folder whose files are cut from the input: the story files, the
// language file, a scene's layer list and paths, a dialog script, a font description and a save file.
// Parts are separated by zero bytes; missing parts leave the file out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "check/Checker.h"

namespace {

const char* const kFiles[] = {
    "Data/lang.txt",           "Data/game.txt",      "Data/startup.txt",   "Data/Scene/layers_PK.txt",
    "Data/Scene/paths.txt",    "Data/talk.txt",      "Data/font.data",     "Kest3_Backup_Save.dat",
    "Data/Scene/picture.png",  "Data/Music/song.ogg",
};

const std::string& folder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/qf_fuzz_check_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp/qf_fuzz_check");
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string root = folder();
    std::filesystem::remove_all(root + "/Data");
    std::filesystem::remove(root + "/Kest3_Backup_Save.dat");
    std::filesystem::create_directories(root + "/Data/Scene");
    std::filesystem::create_directories(root + "/Data/Music");
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const char* file : kFiles) {
        if (input.empty()) break;
        const std::size_t end = input.find('\0');
        const std::string_view part = input.substr(0, end);
        std::ofstream(root + "/" + file, std::ios::binary).write(part.data(), static_cast<std::streamsize>(part.size()));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    QuenfoldCheck::CheckGame(root);
    return 0;
}
