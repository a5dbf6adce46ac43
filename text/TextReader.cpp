/*
 * Decodes whole byte buffers into UTF-16 code units. A leading byte-order mark selects UTF-32,
 * UTF-16 or UTF-8, and UTF-8 is assumed without one. TextReader reads a file through the engine
 * file system into memory, decodes it once with decodeText, then hands out single units or lines
 * from a cursor over the decoded text. open always closes first, so a failed open leaves the
 * reader closed and empty.
 */
#include "text/TextReader.h"

#include "engine/platform/FileSystem.h"

#include <cstdint>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void appendCodePoint(std::u16string& out, uint32_t cp) {
    // Only UTF-8 and UTF-32 input passes through here; UTF-16 units, surrogates included, are
    // copied as they are.
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = kReplacement;  // a lone surrogate is no character
    if (cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // E.g. U+1F600: 0xF600 splits into high 0xD800+0x3D = 0xD83D and low 0xDC00+0x200 = 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

void decodeUtf8(std::string_view b, std::u16string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const std::size_t n = b.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        uint32_t min = 0;
        // The lead byte fixes the length and the smallest value it may encode; stray continuation
        // bytes and 0xF8..0xFF each become one U+FFFD below.
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; min = 0x10000; }
        else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j <= static_cast<std::size_t>(extra); ++j) {
            if (i + j >= n || (p[i + j] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (p[i + j] & 0x3F);
        }
        if (j <= static_cast<std::size_t>(extra)) {
            // Truncated sequence: replace what was read and resynchronise at the offending byte.
            out.push_back(kReplacement);
            // Skips the lead and the continuations read so far, not the offending byte: E2 82 41
            // gives U+FFFD, then 'A'.
            i += j;
            continue;
        }
        // Overlong forms fall below min and are replaced, e.g. C0 80 decodes to 0 < 0x80.
        appendCodePoint(out, cp < min ? kReplacement : cp);
        i += j;
    }
}

void decodeUtf16(std::string_view b, bool bigEndian, std::u16string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    // Units are appended after whatever out already holds.
    out.reserve(out.size() + b.size() / 2);
    for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
        const uint16_t u = bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i] | p[i + 1] << 8);
        out.push_back(static_cast<char16_t>(u));
    }
    // One replacement stands for the leftover byte; decodeUtf32 likewise adds one for any 1 to 3
    // leftover bytes.
    if (b.size() % 2) out.push_back(kReplacement);  // a dangling odd byte
}

void decodeUtf32(std::string_view b, bool bigEndian, std::u16string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    for (std::size_t i = 0; i + 3 < b.size(); i += 4) {
        const uint32_t cp = bigEndian
            ? (uint32_t(p[i]) << 24 | uint32_t(p[i + 1]) << 16 | uint32_t(p[i + 2]) << 8 | p[i + 3])
            : (uint32_t(p[i + 3]) << 24 | uint32_t(p[i + 2]) << 16 | uint32_t(p[i + 1]) << 8 | p[i]);
        appendCodePoint(out, cp);
    }
    if (b.size() % 4) out.push_back(kReplacement);
}

bool startsWith(std::string_view b, std::string_view mark) { return b.substr(0, mark.size()) == mark; }

} // namespace

DecodedText decodeText(std::string_view bytes) {
    using namespace std::string_view_literals;
    DecodedText t;
    // UTF-32 LE must be tested before UTF-16 LE: its mark begins with the UTF-16 LE mark.
    if (startsWith(bytes, "\xFF\xFE\x00\x00"sv)) {
        t.encoding = TextEncoding::Utf32LE;
        t.hadByteOrderMark = true;
        decodeUtf32(bytes.substr(4), false, t.units);
    } else if (startsWith(bytes, "\x00\x00\xFE\xFF"sv)) {
        t.encoding = TextEncoding::Utf32BE;
        t.hadByteOrderMark = true;
        decodeUtf32(bytes.substr(4), true, t.units);
    } else if (startsWith(bytes, "\xFF\xFE"sv)) {
        t.encoding = TextEncoding::Utf16LE;
        t.hadByteOrderMark = true;
        decodeUtf16(bytes.substr(2), false, t.units);
    } else if (startsWith(bytes, "\xFE\xFF"sv)) {
        t.encoding = TextEncoding::Utf16BE;
        t.hadByteOrderMark = true;
        decodeUtf16(bytes.substr(2), true, t.units);
    } else if (startsWith(bytes, "\xEF\xBB\xBF"sv)) {
        // A UTF-8 mark keeps the default Utf8 encoding and only records the mark.
        t.hadByteOrderMark = true;
        decodeUtf8(bytes.substr(3), t.units);
    } else {
        decodeUtf8(bytes, t.units);
    }
    return t;
}

bool TextReader::open(const std::string& path) {
    close();
    auto file = Kest3::GetFileSystem().Open(path, "rb");
    if (!file || !file->IsOpen()) return false;
    const int64_t size = file->GetSize();
    // The size is checked before the buffer is allocated.
    if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes) return false;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Read takes a 32-bit length; the 64 MiB limit keeps this cast exact.
    if (size > 0 && file->Read(bytes.data(), static_cast<uint32_t>(size)) != static_cast<uint32_t>(size))
        return false;
    // Decoding copies into text_, so the byte buffer is released on return.
    openMemory(bytes);
    return true;
}

void TextReader::openMemory(std::string_view bytes) {
    text_ = decodeText(bytes);
    pos_ = 0;
    open_ = true;
}

void TextReader::close() {
    text_ = DecodedText{};
    pos_ = 0;
    open_ = false;
}

bool TextReader::get(char16_t& unit) {
    // A closed reader has no units, so it is always at its end.
    if (atEnd()) return false;
    unit = text_.units[pos_++];
    return true;
}

bool TextReader::readLine(std::u16string& line) {
    line.clear();
    // False only when nothing is left: "a\n" yields one line "a" and no empty line after it.
    if (atEnd()) return false;
    while (pos_ < text_.units.size()) {
        const char16_t c = text_.units[pos_++];
        if (c == u'\n') break;
        // Every carriage return is dropped, not only one before a line feed.
        if (c != u'\r') line.push_back(c);
    }
    return true;
}

std::string narrowLowBytes(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    // E.g. U+0141 becomes byte 0x41.
    for (char16_t c : text) out.push_back(static_cast<char>(c & 0xFF));
    return out;
}
