/*
 * Finds a shape in kDisplayShapes by a linear scan over its mode and applies it, video mode first
 * and logical drawing size second; an unknown mode changes neither.
 */
#include "app/DisplayShape.h"

#include "engine/platform/Window.h"

namespace RUV {

const DisplayShape* FindDisplayShape(int mode) {
    for (const DisplayShape& shape : kDisplayShapes)
        if (shape.mode == mode) return &shape;
    return nullptr;
}

bool IsWideDisplayMode(int mode) { return mode == 2 || mode == 3; }

void ApplyDisplayMode(int mode, bool fullScreen) {
    const DisplayShape* shape = FindDisplayShape(mode);
    if (!shape) return;
    Kest3::SetVideoMode(shape->videoWidth, shape->videoHeight, fullScreen);
    Kest3::SetLogicalSize(shape->logicalWidth, shape->logicalHeight);
}

} // namespace RUV
