#pragma once

namespace Kest3 {

// Formats into 1024 bytes (longer output is cut to 1023 characters), writes the line to standard
// output and copies it to standard error, which stands in for the debugger channel.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Makes standard output line-buffered so diagnostic lines reach a pipe as they are printed (glibc
// buffers a piped stdout fully). Call it first thing in main; the platform library also calls it from
// a static initializer, and repeated calls do nothing.
void InitPlatformStdio();

} // namespace Kest3
