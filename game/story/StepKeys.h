#pragma once

// WithDataPrefix: the scene library's rule, which the story steps share.
#include "game/scene/SceneLayer.h"

class ParamList;

namespace RUV {

// "Volume" as an integer percent, turned into a factor; 1.0 without the key.
float VolumeOf(const ParamList& line);
// "Time" in milliseconds; 0 without the key (or with a value that is not a number).
int DisplayTimeOf(const ParamList& line);

} // namespace RUV
