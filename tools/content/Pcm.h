#pragma once
#include <cstddef>
#include <vector>

namespace qfcontent {

// Synthesised sound before encoding: interleaved float samples in [-1, 1].
struct Pcm {
    int channels = 1;
    int rate = 22050;
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

} // namespace qfcontent
