// Any bytes as the save file, read from the working directory the way the game reads it.
#include "game/SaveFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static std::filesystem::path dir = std::filesystem::temp_directory_path() / "qf-fuzz-shell-save";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(RUV::kSaveFileName, "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    RUV::Profiles() = RUV::GameProfiles();
    bool read = RUV::ReadSaveFile();
    if (read != (size >= RUV::kSaveFileSize)) __builtin_trap();
    const RUV::OptionsRecord& options = RUV::Profiles().options;
    if (options.displayMode < 0 || options.displayMode > 3) __builtin_trap();
    if (options.currentProfile < -1 || options.currentProfile > 2) __builtin_trap();
    for (const RUV::ProfileSlot& slot : RUV::Profiles().slots) {
        if (slot.slotName().size() > RUV::kProfileNameBytes) __builtin_trap();
    }
    // What is read writes back byte for byte, apart from the clamped option fields.
    if (read) {
        RUV::SaveImage image = RUV::EncodeSave(RUV::Profiles().slots, options);
        for (int i = 0; i < 72; ++i) {
            if (image[i] != data[i]) __builtin_trap();
        }
    }
    return 0;
}
