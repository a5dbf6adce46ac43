#include "engine/platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace Kest3 {

void Log(const char* format, ...) {
    // vsnprintf always terminates: an overlong message keeps its first 1023 characters.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::puts(line);
    std::fputs(line, stderr);
    std::fputc('\n', stderr);
}

void InitPlatformStdio() {
    static std::once_flag once;
    std::call_once(once, [] { std::setvbuf(stdout, nullptr, _IOLBF, 0); });
}

namespace {
// Runs before main whenever the platform's logging is linked in, so even output printed before the
// program's first statement is line-buffered.
[[maybe_unused]] const bool stdioReady = (InitPlatformStdio(), true);
} // namespace

} // namespace Kest3
