#pragma once
#include <string>
#include <vector>

class TextReader;

namespace RUV {

// The credits shown one at a time on the credits screen, from the `[credits]` block of the language
// file: a count between ">" and "^", then that many lines, each from its ">" to its "^" (line breaks
// included).
inline constexpr int kMaxCreditLines = 30;

// Reads the block from the reader's current position. A count above kMaxCreditLines keeps the first
// thirty lines (one console line says so); a negative count gives none; a block cut short keeps the
// lines that ended with their "^". No "[credits]" line: no credit lines.
std::vector<std::u16string> ReadCreditLines(TextReader& reader);

} // namespace RUV
