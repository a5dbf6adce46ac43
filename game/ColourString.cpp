/*
 * Turns a colour text into ARGB by shifting in hex digits four bits at a time, falling back to the
 * shell's default text colour for short texts.
 */
#include "game/ColourString.h"

#include "game/ShellGlobals.h"

namespace RUV {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

uint32_t ParseColourString(std::string_view text) {
    if (text.size() <= 5) return DefaultTextColour();
    uint32_t value = 0;
    for (char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0) break;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    // Only a text of exactly six characters gets full alpha, so "12zzzz" reads 0x12 and becomes
    // 0xFF000012.
    if (text.size() == 6) value |= 0xFF000000u;
    return value;
}

} // namespace RUV
