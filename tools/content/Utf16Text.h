#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace qfcontent {

// UTF-8 to UTF-16 (surrogate pairs for characters above U+FFFF; invalid bytes become U+FFFD).
std::u16string utf16FromUtf8(std::string_view utf8);

// The bytes of a UTF-16 little-endian text file: the byte-order mark FF FE, then the text.
std::string encodeUtf16Le(std::u16string_view text);

// Writes UTF-8 source text as a UTF-16 little-endian file with a byte-order mark. Line ends stay LF:
// texts that span lines keep their breaks verbatim, and a CR would reach the screen as a glyphless character.
bool writeUtf16LeText(const std::filesystem::path& path, std::string_view utf8);

} // namespace qfcontent
