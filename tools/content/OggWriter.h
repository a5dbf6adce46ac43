#pragma once
#include <filesystem>
#include <string>

#include "content/Pcm.h"

namespace qfcontent {

// Ogg Vorbis, variable bit rate at the given quality (-0.1 .. 1.0). `serial` is the Ogg stream serial
// number; a fixed one keeps the output identical from run to run.
std::string encodeOggVorbis(const Pcm& pcm, float quality = 0.3f, int serial = 0x51F0);
bool writeOggVorbis(const std::filesystem::path& path, const Pcm& pcm, float quality = 0.3f, int serial = 0x51F0);

} // namespace qfcontent
