// Any bytes as a dialog script: every line is split off, parsed and read into a command, as the
// dialog does before it runs them.
#include "game/story/DialogScript.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const RUV::DialogCommand& c : RUV::ReadDialogScript(text)) {
        if (c.kind < RUV::DialogCommand::Wait || c.kind > RUV::DialogCommand::None) __builtin_trap();
        if (c.time < 0) __builtin_trap();
        if (c.direction < RUV::DialogCommand::Left || c.direction > RUV::DialogCommand::Fade) __builtin_trap();
        for (const std::string& name : c.names) (void)name.size();
    }
    return 0;
}
