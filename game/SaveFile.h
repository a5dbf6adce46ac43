#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace RUV {

// The save file: three profile slots and the options record, 92 raw little-endian bytes in the
// working directory, no header and no checksum.
inline constexpr const char* kSaveFileName = "Kest3_Backup_Save.dat";
inline constexpr int kSaveFileSize = 92;
inline constexpr int kProfileCount = 3;
inline constexpr int kProfileNameBytes = 15;

struct ProfileSlot {
    char name[kProfileNameBytes] = {};  // ASCII letters, digits and "_", zero-padded
    uint8_t empty = 1;                  // 1: the slot is free
    int32_t stepValue = 0;              // story step to resume at
    int32_t playTime = 0;               // milliseconds over completed steps

    // The name as stored, read within its 15 bytes (a full-length name has no terminator of its own).
    std::string slotName() const;
    // At most 15 characters are kept; the rest of the field is zeroed.
    void setName(std::string_view newName);
    void reset() { *this = ProfileSlot(); }
};

struct OptionsRecord {
    int32_t fullScreen = 1;
    int32_t displayMode = 0;  // 0 4:3, 1 5:4, 2 16:9, 3 16:10
    float musicVolume = 0.8f;
    float soundVolume = 1.0f;
    int32_t currentProfile = -1;  // slot index, -1 for none
};

struct SaveLocation {
    int32_t stepValue = 0;
    int32_t playTime = 0;
};

using ProfileTable = std::array<ProfileSlot, kProfileCount>;
using SaveImage = std::array<uint8_t, kSaveFileSize>;

// Process-wide state shared by the front end and the story runner; main thread only, so no lock.
struct GameProfiles {
    ProfileTable slots;
    OptionsRecord options;
    ProfileSlot* current = nullptr;  // none, or one of `slots`
    SaveLocation location;           // the working copy the story runner reads and updates
};
GameProfiles& Profiles();

SaveImage EncodeSave(const ProfileTable& slots, const OptionsRecord& options);
// Values a hand-edited or damaged file could carry are brought into range: a display mode outside
// 0..3 becomes 0 and a current index outside -1..2 becomes -1.
void DecodeSave(const SaveImage& image, ProfileTable& slots, OptionsRecord& options);

// Writes the process-wide table and options. The bytes go to a temporary file beside the save file,
// which is flushed to the disk and then renamed over it, so a write cut short leaves the previous
// file whole. True only when all 92 bytes reached the disk and the new file took the old one's place.
bool WriteSaveFile();
// Reads the save file into the process-wide table and options. A missing file, or one shorter than
// 92 bytes, changes nothing and returns false.
bool ReadSaveFile();

} // namespace RUV
