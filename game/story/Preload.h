#pragma once
#include <cstddef>
#include <string>

class ParamList;

namespace RUV {

// Requests every picture of the art folders listed as values of the line's "PreLoad" key (up to the
// first empty value) from the background loader at priority 100. In wide mode the layer lists are
// read from "<folder>_169" while the pictures are named after the folder without it, lower-cased.
// Unless the line has the bare key "forever", the handles join the preload list.
void PreloadFolders(const ParamList& line, bool wide);

// Releases every handle of the preload list and empties it. Pictures requested with "forever" stay.
void ReleasePreloads();

// Handles in the preload list, and pictures kept for good by "forever" (tests and diagnostics).
std::size_t PreloadCount();
std::size_t KeptForeverCount();

} // namespace RUV
