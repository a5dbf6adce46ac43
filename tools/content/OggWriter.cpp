/*
 * Encodes interleaved float PCM as Ogg Vorbis in memory. The Encoder struct holds the libvorbis
 * and Ogg stream state and releases it on scope exit. encodeOggVorbis puts the three header
 * packets on pages of their own, then feeds audio in chunks and drains finished blocks into pages
 * after each chunk. A failed encoder setup gives an empty string, which writeOggVorbis reports as
 * false without writing a file.
 */
#include "content/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "content/Files.h"

namespace qfcontent {
namespace {

// The libvorbis encoder state, released in reverse order of creation.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Set only after dsp, block and stream are initialised, so a failed VBR setup never clears
    // uninitialised state.
    bool dspReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (dspReady) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

void appendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

void drainBlocks(Encoder& e, std::string& out) {
    ogg_packet packet;
    ogg_page page;
    // blockout hands over each block ready for analysis. Every packet from bitrate management
    // enters the stream, and every full page is appended.
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page)) appendPage(out, page);
        }
    }
}

} // namespace

std::string encodeOggVorbis(const Pcm& pcm, float quality, int serial) {
    // When pcm.channels is 0 or less, frames() is 0, so only the headers are written.
    const int channels = std::max(pcm.channels, 1);
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, pcm.rate, quality) != 0) return {};
    vorbis_comment_add_tag(&e.comment, "ENCODER", "quenfold-demo-builder");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, serial);
    e.dspReady = true;

    std::string out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The headers end on a page of their own, as decoders expect.
    while (ogg_stream_flush(&e.stream, &page)) appendPage(out, page);

    const size_t frames = pcm.frames();
    const size_t chunk = 1024;
    // Chunks of 1024 frames: 2500 frames go in as 1024, 1024 and 452, deinterleaved into one
    // buffer per channel.
    for (size_t start = 0; start < frames; start += chunk) {
        size_t n = std::min(chunk, frames - start);
        float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) buffer[c][i] = pcm.samples[(start + i) * size_t(channels) + size_t(c)];
        vorbis_analysis_wrote(&e.dsp, int(n));
        drainBlocks(e, out);
    }
    // Writing 0 frames marks the end of the stream, which releases the last blocks; the final
    // flush emits the partial last page.
    vorbis_analysis_wrote(&e.dsp, 0);
    drainBlocks(e, out);
    while (ogg_stream_flush(&e.stream, &page)) appendPage(out, page);
    return out;
}

bool writeOggVorbis(const std::filesystem::path& path, const Pcm& pcm, float quality, int serial) {
    std::string bytes = encodeOggVorbis(pcm, quality, serial);
    return !bytes.empty() && writeFile(path, bytes);
}

} // namespace qfcontent
