#include "app/CreditLines.h"

#include <cstdio>

#include "text/TextReader.h"

namespace RUV {
namespace {

// Moves past the next `mark`; false when the text ends first.
bool skipThrough(TextReader& reader, char16_t mark) {
    char16_t unit = 0;
    while (reader.get(unit))
        if (unit == mark) return true;
    return false;
}

// Everything up to the next "^" (not included), carriage returns dropped; false when the text ends
// before a "^" closes it.
bool readUntilCaret(TextReader& reader, std::u16string& text) {
    text.clear();
    char16_t unit = 0;
    while (reader.get(unit)) {
        if (unit == u'^') return true;
        if (unit != u'\r') text += unit;
    }
    return false;
}

// Leading blanks skipped, a first "-" makes the count negative, every other non-digit ignored. The
// count saturates instead of overflowing: a number that large is cut to the table's size anyway.
int parseCount(const std::u16string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = i < text.size() && text[i] == u'-';
    long long count = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') continue;
        count = count * 10 + (text[i] - u'0');
        if (count > 1000000) count = 1000000;
    }
    return negative ? -1 : static_cast<int>(count);
}

} // namespace

std::vector<std::u16string> ReadCreditLines(TextReader& reader) {
    std::vector<std::u16string> lines;
    std::u16string line;
    bool found = false;
    while (!found && reader.readLine(line)) found = narrowLowBytes(line) == "[credits]";
    if (!found) return lines;

    std::u16string countText;
    if (!skipThrough(reader, u'>') || !readUntilCaret(reader, countText)) return lines;
    int count = parseCount(countText);
    if (count > kMaxCreditLines) {
        std::printf("[credits] states %d lines; only the first %d are shown\n", count, kMaxCreditLines);
        count = kMaxCreditLines;
    }
    for (int i = 0; i < count; ++i) {
        std::u16string text;
        if (!skipThrough(reader, u'>') || !readUntilCaret(reader, text)) break;
        lines.push_back(std::move(text));
    }
    return lines;
}

} // namespace RUV
