#pragma once
#include <string>

namespace RUV::Minigame {

// Which of the two sneaking classes a variant belongs to.
enum class SneakClass { Guard, Stones };

// One crossing the sneaking minigames know: its path length, who speaks and what sounds when the
// heroine is caught, and whether she is introduced by a dialog line instead of the help.
struct SneakVariant {
    const char* name;
    SneakClass owner;
    int pathLength;
    const char* caughtSpeaker;
    const char* caughtSound;
    bool introLine;
    int walkSteps;  // steps she waits at the last spot before walking on to the exit
};

// The variant of `owner` named `variant` (lower case), with or without "_169" at its end; none when
// the class has no such crossing.
const SneakVariant* FindSneakVariant(SneakClass owner, const std::string& variant);

// The name of a main argument's last component (after its last "/" or "\", up to its last "."),
// as written.
std::string ArtComponent(const std::string& mainArgument);
// ASCII letters A to Z folded to lower case; every other byte kept.
std::string LowerAscii(std::string text);
bool EndsWith(const std::string& text, const std::string& ending);

} // namespace RUV::Minigame
