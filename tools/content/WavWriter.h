#pragma once
#include <filesystem>
#include <string>

#include "content/Pcm.h"

namespace qfcontent {

// A RIFF/WAVE file: "fmt " chunk (PCM, 16 bits) then the "data" chunk.
std::string encodeWav16(const Pcm& pcm);
bool writeWav16(const std::filesystem::path& path, const Pcm& pcm);

} // namespace qfcontent
