#pragma once
// Checks a game folder's content with the game's own readers: `quenfold-check DIR`.
#include <string>
#include <vector>

#include "check/CaseLookup.h"
#include "check/Report.h"

namespace QuenfoldCheck {

enum class Outcome { Clean = 0, Problems = 1, NoGame = 2 };

struct CheckResult {
    Outcome outcome = Outcome::NoGame;
    Report report;
    std::vector<Rename> renames;  // what --fix-case would rename
};

// Never throws or stops the process: a damaged file costs one finding.
CheckResult CheckGame(const std::string& dir);

// Keeps freed picture buffers in the heap for the next picture instead of handing them back to the system:
// the check decodes well over a thousand pictures, and fresh pages for each cost more than decoding.
void KeepFreedMemoryForReuse();

// Carries out the renames, deepest paths first so a renamed folder does not move a file still to come.
// One line per rename on `log`; false when one failed.
bool ApplyRenames(const std::string& dir, std::vector<Rename> renames, std::string& log);

} // namespace QuenfoldCheck
