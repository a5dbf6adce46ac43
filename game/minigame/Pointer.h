#pragma once
#include "engine/platform/Input.h"

namespace RUV::Minigame {

// Edges of pointer 0's left button between the previous frame and this one.
inline bool PointerWentDown() { return (Kest3::MouseButtons(0) & 1) && !(Kest3::MouseButtonsPrev(0) & 1); }
inline bool PointerWentUp() { return !(Kest3::MouseButtons(0) & 1) && (Kest3::MouseButtonsPrev(0) & 1); }
inline bool PointerHeld() { return (Kest3::MouseButtons(0) & 1) != 0; }

} // namespace RUV::Minigame
