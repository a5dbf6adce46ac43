/*
 * Turns UTF-8 text into UTF-16 code units, then into little-endian bytes behind an FF FE mark, and
 * writes them to a file. The decoder takes one sequence at a time from its lead byte. Anything it
 * cannot decode costs only that one byte and becomes U+FFFD.
 */
#include "content/Utf16Text.h"

#include "content/Files.h"

namespace qfcontent {

std::u16string utf16FromUtf8(std::string_view utf8) {
    std::u16string out;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the count of continuation bytes: 0xxxxxxx gives 0, 110xxxxx gives 1,
        // 1110xxxx gives 2 and 11110xxx gives 3; anything else, such as a stray continuation byte,
        // gives -1.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        char32_t code = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = extra >= 0 && i + size_t(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(utf8[i + size_t(k)]);
            if ((next >> 6) != 2) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        // Only one byte is skipped, so the bytes that follow a bad sequence are decoded afresh.
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        i += size_t(extra) + 1;
        // For U+1F600 the offset is 0xF600, which gives the high unit 0xD83D and the low unit
        // 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(char16_t(0xD800 + (code >> 10)));
            out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(char16_t(code));
        }
    }
    return out;
}

std::string encodeUtf16Le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (char16_t unit : text) {
        // Low byte first, matching the FF FE mark.
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    return bytes;
}

bool writeUtf16LeText(const std::filesystem::path& path, std::string_view utf8) {
    return writeFile(path, encodeUtf16Le(utf16FromUtf8(utf8)));
}

} // namespace qfcontent
