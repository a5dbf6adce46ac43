#pragma once
#include <string>

class ParamList;

namespace RUV {

// "Volume" as an integer percent, turned into a factor; 1.0 without the key.
float VolumeOf(const ParamList& line);
// "Time" in milliseconds; 0 without the key (or with a value that is not a number).
int DisplayTimeOf(const ParamList& line);
// "data/" in front of a path that does not already start with it (in any letter case): steps name
// their files relative to the data folder.
std::string WithDataPrefix(const std::string& path);

} // namespace RUV
