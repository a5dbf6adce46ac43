#include "content/XmWriter.h"

#include <cstdint>

namespace qfcontent {
namespace {

void put16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void put32(std::string& out, uint32_t v) {
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}

constexpr int kSampleLength = 64;

std::string header() {
    std::string out = "Extended Module: ";
    out += std::string(20, ' ');  // song name
    out += char(26);
    out += "FastTracker v2.00   ";
    put16(out, 0x0104);
    put32(out, 20 + 256);  // header size, counted from its own field
    put16(out, 1);         // song length
    put16(out, 0);         // restart
    put16(out, 1);         // channels
    put16(out, 1);         // patterns
    put16(out, 1);         // instruments
    put16(out, 1);         // linear frequencies
    put16(out, 6);         // tempo
    put16(out, 125);       // bpm
    out += std::string(256, '\0');  // order: pattern 0
    return out;
}

std::string pattern() {
    const std::string note = {char(49), char(1), char(0x40), char(0), char(0)};  // C-4, instrument 1
    std::string out;
    put32(out, 9);
    out += char(0);
    put16(out, 1);  // rows
    put16(out, uint16_t(note.size()));
    return out + note;
}

std::string instrument() {
    std::string out;
    put32(out, 241);  // the instrument header as written here
    out += std::string(22, ' ');
    out += char(0);
    put16(out, 1);   // samples
    put32(out, 40);  // sample header size
    out += std::string(96, '\0');      // every note plays sample 0
    out += std::string(2 * 48, '\0');  // volume and panning envelopes
    out += std::string(10, '\0');      // envelope counts, sustain and loop points, types
    out += std::string(4, '\0');       // vibrato
    put16(out, 0);                     // fadeout
    put32(out, kSampleLength);
    put32(out, 0);
    put32(out, 0);
    out += char(64);   // volume
    out += char(0);    // finetune
    out += char(0);    // 8-bit, no loop
    out += char(128);  // panning
    out += char(0);    // relative note
    out += char(0);
    out += std::string(22, ' ');
    // Sample bytes are deltas: a square wave is a jump up, a jump down, and zeros between.
    for (int i = 0; i < kSampleLength; ++i)
        out += char(i == 0 ? 60 : i == kSampleLength / 2 ? -120 : 0);
    return out;
}

} // namespace

std::string encodeSmallXm() { return header() + pattern() + instrument(); }

} // namespace qfcontent
