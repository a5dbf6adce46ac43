/*
 * Pure arithmetic for sliders and progress bars. It reads decimal keys, rounds a slider value to
 * its step, cuts a bar into drawn segments, and moves a discrete bar's value after a click.
 */
#include "gui/ValueMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ximage/Numbers.h"
#include "ximage/ParamList.h"

float decimalKey(const ParamList& params, std::string_view key, float fallback) {
    const std::string text = params.get(key);
    return text.empty() ? fallback : std::strtof(text.c_str(), nullptr);
}

float snapSliderValue(float value, float step) {
    // Adding half a step before flooring rounds to the nearest step: for value 0.37 and step 0.25,
    // (0.37 + 0.125) / 0.25 = 1.98, which floors to 1 and gives 0.25.
    if (step > 0) value = std::floor((value + step / 2) / step) * step;
    if (value >= 0.98f) return 1.0f;
    if (value <= 0.02f) return 0.0f;
    return value;
}

std::vector<ProgressSegment> progressSegments(const ProgressLayout& layout, float value) {
    std::vector<ProgressSegment> segments;
    const int pitch = layout.objectWidth + layout.gap;
    if (pitch <= 0 || layout.objectWidth <= 0) return segments;
    // With areaX 10, width 100 and value 0.35, the fill ends at 45. Objects 8 wide with gap 2 give
    // whole segments at 10, 20 and 30, then a cut segment at 40, 5 wide, unless the bar is
    // discrete.
    const int fillEnd = layout.areaX + truncToInt32(std::ceil(double(layout.areaWidth) * double(value)));
    // With overlapping segments a whole one fits once its visible part (up to the next) fits.
    const int needed = layout.gap < 0 ? pitch : layout.objectWidth;
    int x = layout.areaX;
    for (; x + needed <= fillEnd; x += pitch) segments.push_back({x, layout.objectWidth});
    if (!layout.discrete && fillEnd > x) segments.push_back({x, std::min(fillEnd - x, layout.objectWidth)});
    return segments;
}

float progressValueAfterClick(const ProgressLayout& layout, float value, float mouseX) {
    const float width = float(layout.areaWidth + std::min(layout.gap, 0));
    const float pitch = float(layout.objectWidth + layout.gap);
    if (width <= 0 || pitch <= 0) return value;
    const float rel = (mouseX - float(layout.areaX)) / width;
    const float segment = pitch / width;
    // Clicking above the value rounds up to the next segment boundary, and clicking below rounds
    // down. A negative gap shortens the width used for both.
    float next = rel > value ? std::ceil(rel / segment) * segment : std::floor(rel / segment) * segment;
    next = std::min(next, 1.0f);
    std::printf("relX: %f ", rel);
    std::printf("value: %f \n", next);
    return next;
}
