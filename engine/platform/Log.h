#pragma once

namespace Kest3 {

// Formats into 1024 bytes (longer output is cut to 1023 characters), writes the line to standard
// output and copies it to standard error, which stands in for the debugger channel.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Kest3
