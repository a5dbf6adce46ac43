/*
 * Packs the process-wide profile table and options into a fixed 92-byte little-endian image,
 * unpacks it again, and moves that image between memory and the save file. EncodeSave and
 * DecodeSave only convert bytes. WriteSaveFile encodes the shared state and passes the bytes to
 * replaceSaveFile, which writes a temporary file, flushes it and renames it over the save file.
 * ReadSaveFile reads the whole image before DecodeSave touches the shared state. Each slot takes
 * 24 bytes, and the options record follows the three slots.
 */
#include "game/SaveFile.h"

#include "engine/platform/DurableFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace RUV {
namespace {

// Slot layout: the name in bytes 0..14, the empty flag at 15, stepValue at 16..19 and playTime at
// 20..23.
constexpr int kSlotBytes = 24;
// Three slots of 24 bytes put the options at byte 72; its five 4-byte fields end at byte 92, the
// size of the whole image.
constexpr int kOptionsOffset = kProfileCount * kSlotBytes;
// Beside the save file, so the rename stays inside one directory and therefore one file system.
constexpr const char* kTemporaryName = "Kest3_Backup_Save.dat.tmp";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Stores the least significant byte first, through an unsigned copy so the shifts are defined for
// negatives: 0x01020304 is stored as 04 03 02 01, and -1 as four 0xFF bytes.
void putInt(uint8_t* at, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// The float's bit pattern is copied unchanged with memcpy and then stored like an integer.
void putFloat(uint8_t* at, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    putInt(at, static_cast<int32_t>(bits));
}

// Reverses putInt, so four 0xFF bytes read back as -1.
int32_t getInt(const uint8_t* at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

float getFloat(const uint8_t* at) {
    uint32_t bits = static_cast<uint32_t>(getInt(at));
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Everything after the temporary file is open: any failure leaves the old save file untouched.
bool replaceSaveFile(const SaveImage& image) {
    std::FILE* raw = std::fopen(kTemporaryName, "wb");
    if (!raw) return false;
    FilePtr file(raw);
    // A short write counts as failure, and the flush is attempted only after a full write.
    bool written = std::fwrite(image.data(), 1, image.size(), file.get()) == image.size();
    written = written && Kest3::FlushToDisk(file.get());
    // release hands the FILE to fclose here, so the file is closed before the rename. fclose runs
    // even when the write failed because it sits left of the &&, and a failing fclose also fails
    // the save.
    written = (std::fclose(file.release()) == 0) && written;
    // On any failure the temporary file is removed and the existing save file keeps its old bytes.
    if (!written || std::rename(kTemporaryName, kSaveFileName) != 0) {
        std::remove(kTemporaryName);
        return false;
    }
    // Its result is not checked: the new file is already in place, so the save reports success.
    Kest3::SyncDirectory(".");
    return true;
}

} // namespace

// Stops at the first zero byte or after all 15 bytes, whichever comes first.
std::string ProfileSlot::slotName() const {
    size_t length = 0;
    while (length < sizeof(name) && name[length] != 0) ++length;
    return std::string(name, length);
}

void ProfileSlot::setName(std::string_view newName) {
    // Zeroing first pads a short name; a 20-character name keeps its first 15 characters and has
    // no terminator.
    std::memset(name, 0, sizeof(name));
    std::memcpy(name, newName.data(), std::min(newName.size(), sizeof(name)));
}

// Built on the first call, with default slots (all marked empty) and default options.
GameProfiles& Profiles() {
    static GameProfiles profiles;
    return profiles;
}

SaveImage EncodeSave(const ProfileTable& slots, const OptionsRecord& options) {
    // Zero-initialised, so any byte that no field writes stays 0.
    SaveImage image{};
    for (int i = 0; i < kProfileCount; ++i) {
        uint8_t* slot = image.data() + i * kSlotBytes;
        std::memcpy(slot, slots[i].name, kProfileNameBytes);
        slot[15] = slots[i].empty;
        putInt(slot + 16, slots[i].stepValue);
        putInt(slot + 20, slots[i].playTime);
    }
    uint8_t* record = image.data() + kOptionsOffset;
    putInt(record, options.fullScreen);
    putInt(record + 4, options.displayMode);
    putFloat(record + 8, options.musicVolume);
    putFloat(record + 12, options.soundVolume);
    putInt(record + 16, options.currentProfile);
    return image;
}

void DecodeSave(const SaveImage& image, ProfileTable& slots, OptionsRecord& options) {
    for (int i = 0; i < kProfileCount; ++i) {
        const uint8_t* slot = image.data() + i * kSlotBytes;
        std::memcpy(slots[i].name, slot, kProfileNameBytes);
        slots[i].empty = slot[15];
        slots[i].stepValue = getInt(slot + 16);
        slots[i].playTime = getInt(slot + 20);
    }
    const uint8_t* record = image.data() + kOptionsOffset;
    options.fullScreen = getInt(record);
    options.displayMode = getInt(record + 4);
    options.musicVolume = getFloat(record + 8);
    options.soundVolume = getFloat(record + 12);
    options.currentProfile = getInt(record + 16);
    if (options.displayMode < 0 || options.displayMode > 3) options.displayMode = 0;
    if (options.currentProfile < -1 || options.currentProfile >= kProfileCount) options.currentProfile = -1;
}

bool WriteSaveFile() {
    std::printf("SAVE SIZE %d\n", kSaveFileSize);
    std::printf("Dziala\n");
    GameProfiles& state = Profiles();
    // Only the slots and options are encoded; `current` and `location` are not part of the image.
    if (!replaceSaveFile(EncodeSave(state.slots, state.options))) {
        std::printf("Nie udalo sie zapisac\n");
        return false;
    }
    std::printf("Udalo sie zapisac\n");
    return true;
}

bool ReadSaveFile() {
    std::printf("SAVE SIZE TO READ %d\n", kSaveFileSize);
    std::FILE* raw = std::fopen(kSaveFileName, "rb");
    if (!raw) return false;
    FilePtr file(raw);
    SaveImage image{};
    // A short file is what a torn write from an older build leaves behind; it counts as no file.
    if (std::fread(image.data(), 1, image.size(), file.get()) != image.size()) return false;
    std::printf("Dziala begin\n");
    GameProfiles& state = Profiles();
    // Decoding starts only after the full read, so a failed read leaves the shared state as it
    // was.
    DecodeSave(image, state.slots, state.options);
    std::printf("Dziala end\n");
    return true;
}

} // namespace RUV
