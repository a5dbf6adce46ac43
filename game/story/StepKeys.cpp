#include "game/story/StepKeys.h"

#include "ximage/ParamList.h"

#include <cstdlib>

namespace RUV {
namespace {

// Leading digits with an optional sign, like atoi, but saturating instead of overflowing on a
// line that asks for an absurd number.
long long integerOf(const std::string& text) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return end == text.c_str() ? 0 : value;
}

} // namespace

float VolumeOf(const ParamList& line) {
    if (!line.has("Volume")) return 1.0f;
    const long long percent = integerOf(line.get("Volume"));
    // A negative gain means nothing to the sound device; a huge one would only clip.
    if (percent < 0) return 0.0f;
    return static_cast<float>(percent > 1000 ? 1000 : percent) * 0.01f;
}

int DisplayTimeOf(const ParamList& line) {
    const long long ms = integerOf(line.get("Time"));
    // A negative time would never elapse as a "not 0" time should; a day is longer than any story.
    if (ms < 0) return 0;
    return ms > 86'400'000 ? 86'400'000 : static_cast<int>(ms);
}

} // namespace RUV
