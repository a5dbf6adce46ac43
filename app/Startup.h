#pragma once
#include <string>

#include "app/SocketStartup.h"

namespace RUV {

// The program's arguments after its name, joined by single blanks. Kept, never interpreted: the
// game has no command-line options.
std::string JoinCommandLine(int argc, const char* const* argv);

// Process-wide results of start-up.
const std::string& CommandLine();
const NetworkState& Network();

// Replaces the socket layer start-up uses (tests make it fail).
void SetSocketLayer(SocketLayer layer);

// Brings the engine up in its fixed order and runs the front end, which ends the process itself.
void GameMain(int argc, char** argv);

} // namespace RUV
