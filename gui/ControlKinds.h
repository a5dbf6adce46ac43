#pragma once
#include <span>
#include <string_view>

#include "gui/Super_Control.h"

// One control kind: its registry name and the prototype its controls are copied from.
struct ControlKind {
    std::string_view name;
    const Super_Control::Sub_Controll* prototype;
};

// The table in gui/ControlKinds.cpp.
std::span<const ControlKind> controlKinds();
const Super_Control::Sub_Controll& layerKind();
