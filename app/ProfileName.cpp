/*
 * Checks typed profile names, turns a slot's name into menu text, and copies the save location
 * into the current profile.
 */
#include "app/ProfileName.h"

#include "game/SaveFile.h"

namespace RUV {

bool IsProfileNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

NameEntryResult CheckTypedName(const std::string& typed) {
    NameEntryResult result;
    for (char c : typed) {
        // Bytes after a zero are dropped without setting rejected. "ab!c" gives "abc" with
        // rejected set; sixteen letters keep the first 15, also rejected.
        if (c == '\0') break;
        if (IsProfileNameCharacter(c) && static_cast<int>(result.name.size()) < kMaxProfileNameLength)
            result.name += c;
        else
            result.rejected = true;
    }
    return result;
}

std::u16string ProfileNameText(const ProfileSlot& slot) {
    std::string name = slot.slotName();
    return std::u16string(name.begin(), name.end());
}

void StoreSaveLocation(GameProfiles& profiles) {
    if (!profiles.current) return;
    profiles.current->stepValue = profiles.location.stepValue;
    profiles.current->playTime = profiles.location.playTime;
}

} // namespace RUV
