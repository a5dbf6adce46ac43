#pragma once

namespace RUV {

// The four window shapes the options offer. The wide ones (16:9 and 16:10) draw on a 1024 x 576
// surface and use the art variants whose names end in "_169".
struct DisplayShape {
    int mode;
    const char* optionControl;  // the radio button of the options screen
    int videoWidth, videoHeight;
    int logicalWidth, logicalHeight;
};

inline constexpr DisplayShape kDisplayShapes[] = {
    {0, "options/p43", 1024, 768, 1024, 768},
    {1, "options/p54", 1024, 819, 1024, 768},
    {2, "options/p169", 1024, 576, 1024, 576},
    {3, "options/p1610", 1024, 640, 1024, 576},
};

// Null for a mode outside 0..3.
const DisplayShape* FindDisplayShape(int mode);
bool IsWideDisplayMode(int mode);

// Sets the video mode (full screen or windowed) and the logical drawing size of `mode`; any other
// value leaves both untouched.
void ApplyDisplayMode(int mode, bool fullScreen);

} // namespace RUV
