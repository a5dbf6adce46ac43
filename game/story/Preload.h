#pragma once
#include <cstddef>
#include <string>
#include <vector>

class ParamList;

namespace RUV {

// Requests every picture of the art folders listed as values of the line's "PreLoad" key (up to the
// first empty value) from the background loader at priority 100. In wide mode the layer lists are
// read from "<folder>_169" while the pictures are named after the folder without it, lower-cased.
// Unless the line has the bare key "forever", the handles join the preload list.
void PreloadFolders(const ParamList& line, bool wide);

// The pictures one folder of a "PreLoad" line names: its layer list is read from "<folder>_169" in
// wide mode, and each layer's picture is named "<folder>/<file>", lower-cased.
std::vector<std::string> PreloadPicturePaths(const std::string& folder, bool wide);

// Releases every handle of the preload list and empties it. Pictures requested with "forever" stay.
void ReleasePreloads();

// Handles in the preload list, and pictures kept for good by "forever" (tests and diagnostics).
std::size_t PreloadCount();
std::size_t KeptForeverCount();

} // namespace RUV
