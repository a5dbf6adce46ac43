#pragma once
#include <string_view>
#include <vector>

class ParamList;

// The arithmetic of sliders and progress bars, apart from their pictures.

// The first value of `key` read as a decimal number; `fallback` when the key or its value is missing.
float decimalKey(const ParamList& params, std::string_view key, float fallback);

// Rounds to the nearest multiple of `step`, then treats values within 0.02 of an end as that end.
// A step of 0 or less cannot be rounded to: the value is kept (only the ends still apply).
float snapSliderValue(float value, float step);

struct ProgressLayout {
    int areaX = 0;
    int areaWidth = 0;
    int objectWidth = 0;
    int gap = 0;  // may be negative: segments overlap
    bool discrete = false;
};

struct ProgressSegment {
    int x = 0;
    int width = 0;  // the object's width, or less for the cut last segment
};

// The segments a bar draws for a value. A bar whose segments do not advance (object width + gap of 0
// or less) draws none.
std::vector<ProgressSegment> progressSegments(const ProgressLayout& layout, float value);

// The value after a click at `mouseX` on a discrete bar: the next whole segment above the current
// value, or the whole segment below it. A bar whose width or pitch is 0 or less keeps its value.
float progressValueAfterClick(const ProgressLayout& layout, float value, float mouseX);
