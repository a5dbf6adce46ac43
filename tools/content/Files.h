#pragma once
#include <filesystem>
#include <string_view>

namespace qfcontent {

// Writes the bytes to `path`, creating missing parent folders. Prints one line and returns false on failure.
bool writeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace qfcontent
