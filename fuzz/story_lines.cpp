// Any bytes as a story file: every line is split off, parsed and its step keys read, as the runner
// and the command steps do.
#include "game/ColourString.h"
#include "game/story/StepKeys.h"
#include "game/story/StoryLines.h"
#include "ximage/ParamList.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t total = 0;
    for (std::string_view line : RUV::SplitStoryLines(text)) {
        if (line.find_first_of("\r\n") != std::string_view::npos) __builtin_trap();
        total += line.size();
    }
    if (total > size) __builtin_trap();

    for (const auto& line : RUV::ParseStoryLines(text)) {
        RUV::VolumeOf(*line);
        if (RUV::DisplayTimeOf(*line) < 0) __builtin_trap();
        RUV::ParseColourString(line->get("Color"));
        if (const auto* folders = line->values("PreLoad")) {
            for (const std::string& folder : *folders) (void)folder.size();
        }
        for (std::size_t i = 0; i < line->size(); ++i) line->get(line->key(i));
    }
    return 0;
}
