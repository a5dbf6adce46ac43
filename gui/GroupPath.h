#pragma once
#include <string>
#include <string_view>
#include <vector>

// The groups of a layer's group path, outermost first. The path joins group names with "/", but a
// group name may itself hold "/" inside its brackets or quotes (a link to "../menu"), so only a "/"
// outside both separates.
std::vector<std::string> splitGroupPath(std::string_view path);
