#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ParamList;

namespace RUV {

// The lines of a story file's text. A line ends at LF or CR and a run of line breaks counts as one,
// so blank lines and a final line break add nothing; a break as the very first character gives an
// empty first line. Every other character, zero bytes included, belongs to its line.
std::vector<std::string_view> SplitStoryLines(std::string_view text);

// Each line parsed into its keys and values: "<RunText=intro Time=3000 Color=FF0000>".
std::vector<std::unique_ptr<ParamList>> ParseStoryLines(std::string_view text);

// The whole file; empty (with one console line) when it cannot be opened or read.
std::string ReadStoryFile(const std::string& path);

} // namespace RUV
