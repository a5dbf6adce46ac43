#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace qfe2e {

// The game's 92-byte save file as the playthrough reads and seeds it.
inline constexpr const char* kSaveFile = "Kest3_Backup_Save.dat";

struct SeedProfile {
    std::string name;      // empty: the slot is free
    int32_t stepValue = 0;
};

struct SeedOptions {
    int32_t fullScreen = 0;  // the playthrough runs windowed: a captured pointer ignores absolute moves
    int32_t displayMode = 0;
    float musicVolume = 0.8f;
    float soundVolume = 1.0f;
    int32_t currentProfile = -1;
};

std::string encodeSave(const SeedProfile (&slots)[3], const SeedOptions& options);
int32_t saveInt(const std::string& bytes, size_t offset);
// The name stored in a slot (bytes up to the first zero of its 15).
std::string saveName(const std::string& bytes, int slot);

} // namespace qfe2e
