/*
 * Asks the render device for its logical size, keeps 1024 x 768 without one, and truncates to
 * whole pixels.
 */
#include "game/scene/ScreenSize.h"

#include "engine/render/Render.h"

namespace RUV {

ScreenSize RenderScreenSize() {
    float width = 1024, height = 768, unused = 0;
    if (Kest3::IRender* render = Kest3::GetRender()) render->GetLogicalSize(width, height, unused);
    return ScreenSize{static_cast<int>(width), static_cast<int>(height)};
}

} // namespace RUV
