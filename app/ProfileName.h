#pragma once
#include <string>

namespace RUV {

struct GameProfiles;
struct ProfileSlot;

// A profile name is stored in the save file's 15-byte field and read back up to its first zero, so it
// is kept to ASCII letters, digits and "_", at most 15 of them.
inline constexpr int kMaxProfileNameLength = 15;

bool IsProfileNameCharacter(char c);

// What the name box should hold after the player typed into it since the last update.
struct NameEntryResult {
    std::string name;        // the accepted text
    bool rejected = false;   // something was removed: the box is rewritten and the error sound plays
};

// `typed` is the box's text narrowed to bytes. Characters already accepted before stay; any character
// that is not allowed, or that goes past the length limit, is removed. The whole text is checked, not
// only its last character, because several characters can arrive within one update.
NameEntryResult CheckTypedName(const std::string& typed);

// The profile's name as the menus show it.
std::u16string ProfileNameText(const ProfileSlot& slot);

// Copies the process-wide save location into the current profile, if there is one.
void StoreSaveLocation(GameProfiles& profiles);

} // namespace RUV
