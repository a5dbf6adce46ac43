/*
 * Builds and reads back the game's 92-byte save file so the playthrough can seed it before a run
 * and check it afterwards. encodeSave writes three 24-byte profile slots, each with a 15-byte
 * name, a free flag at byte 15 and a step value at byte 16, and then five 32-bit option fields
 * from offset 72. saveInt and saveName read the same layout, so an offset moved in one must move
 * in the others.
 */
#include "SaveFileBytes.h"

#include <cstring>

namespace qfe2e {
namespace {

void putInt(std::string& bytes, size_t offset, uint32_t value) {
    // Writes little-endian, lowest byte first: 0x01020304 at offset 16 becomes bytes 04 03 02 01
    // at 16 to 19.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string encodeSave(const SeedProfile (&slots)[3], const SeedOptions& options) {
    std::string bytes(92, '\0');
    for (int i = 0; i < 3; ++i) {
        size_t at = size_t(i) * 24;
        // The name is cut to 15 bytes and the count replaced equals the text inserted, so the
        // string stays 92 bytes. Unused name bytes stay zero and mark the end of the name.
        bytes.replace(at, std::min<size_t>(slots[i].name.size(), 15), slots[i].name.substr(0, 15));
        bytes[at + 15] = slots[i].name.empty() ? 1 : 0;
        putInt(bytes, at + 16, static_cast<uint32_t>(slots[i].stepValue));
    }
    uint32_t music = 0, sound = 0;
    // Copies the float's bit pattern, not its converted value, so 1.0f is stored as the bytes of
    // its IEEE encoding.
    std::memcpy(&music, &options.musicVolume, 4);
    std::memcpy(&sound, &options.soundVolume, 4);
    putInt(bytes, 72, static_cast<uint32_t>(options.fullScreen));
    putInt(bytes, 76, static_cast<uint32_t>(options.displayMode));
    putInt(bytes, 80, music);
    putInt(bytes, 84, sound);
    putInt(bytes, 88, static_cast<uint32_t>(options.currentProfile));
    return bytes;
}

int32_t saveInt(const std::string& bytes, size_t offset) {
    // A file too short for the field, such as an empty read, yields INT32_MIN, which a check then
    // reports as a wrong value.
    if (bytes.size() < offset + 4) return INT32_MIN;
    uint32_t v = 0;
    // Starts from the highest byte and shifts it up, undoing putInt's little-endian order.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return static_cast<int32_t>(v);
}

std::string saveName(const std::string& bytes, int slot) {
    if (bytes.size() < 92) return {};
    std::string field = bytes.substr(size_t(slot) * 24, 15);
    // A full 15-byte name has no zero, so find returns npos and the whole field is kept.
    return field.substr(0, field.find('\0'));
}

} // namespace qfe2e
