#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text files whose encoding is told by a byte-order mark: UTF-8, UTF-16 or UTF-32 in either byte
// order, UTF-8 when there is no mark. The text is handed out as UTF-16 code units (char16_t), the
// game's wide character; characters above U+FFFF become surrogate pairs and malformed sequences
// become U+FFFD, so a damaged file still reads to its end.
enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

struct DecodedText {
    std::u16string units;           // without the byte-order mark
    TextEncoding encoding = TextEncoding::Utf8;
    bool hadByteOrderMark = false;
};

DecodedText decodeText(std::string_view bytes);

class TextReader {
public:
    // Larger files are refused rather than read whole into memory.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // Reads the whole file through the engine file system (names resolve without regard to case).
    // False when it cannot be opened, read or is larger than kMaxFileBytes.
    bool open(const std::string& path);
    void openMemory(std::string_view bytes);
    void close();

    bool isOpen() const { return open_; }
    TextEncoding encoding() const { return text_.encoding; }
    bool hadByteOrderMark() const { return text_.hadByteOrderMark; }
    const std::u16string& text() const { return text_.units; }

    // The next code unit; false at the end.
    bool get(char16_t& unit);
    bool atEnd() const { return pos_ >= text_.units.size(); }
    // Up to the next line feed (not included), carriage returns dropped; false when nothing is left.
    bool readLine(std::u16string& line);

private:
    DecodedText text_;
    std::size_t pos_ = 0;
    bool open_ = false;
};

// Narrows UTF-16 units to bytes the way the game compares names (low byte of every unit).
std::string narrowLowBytes(std::u16string_view text);
