#pragma once

namespace RUV {

// The render device's logical screen: 1024 x 768, or 1024 x 576 in the wide display modes. Scenes
// and their interfaces lay out against it, whatever size their art documents were drawn at.
struct ScreenSize {
    int width = 1024;
    int height = 768;
};

// 1024 x 768 while there is no render device.
ScreenSize RenderScreenSize();

} // namespace RUV
