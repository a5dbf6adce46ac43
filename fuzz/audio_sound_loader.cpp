// WAV and Ogg decoders (chosen by the magic, as the engine does) over arbitrary bytes: open, read in
// every format both ways, seek back, clone.
#include <cstdint>
#include <vector>

#include "AudioFuzzFile.h"
#include "engine/audio/SoundLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto loader = Kest3::OpenSoundLoader(std::make_unique<FuzzFile>(data, size));
    if (!loader)
        return 0;
    Kest3::SoundFormatInfo info = loader->GetFormat();
    if (info.channels < 1 || info.channels > 8)
        return 0;
    std::vector<uint8_t> interleaved(size_t(1024) * 4 * size_t(info.channels));
    std::vector<std::vector<uint8_t>> planes(size_t(info.channels), std::vector<uint8_t>(1024 * 4));
    std::vector<void*> pointers;
    for (auto& plane : planes)
        pointers.push_back(plane.data());
    for (int format = 1; format <= 6; ++format) {
        for (int round = 0; round < 64; ++round)
            if (loader->ReadConverted(interleaved.data(), 1024, format) <= 0)
                break;
        loader->SeekSample(0);
        for (int round = 0; round < 64; ++round)
            if (loader->ReadPlanarConverted(pointers.data(), 1024, format) <= 0)
                break;
        loader->SeekSample(format * 100);
    }
    if (auto copy = loader->Clone())
        copy->ReadConverted(interleaved.data(), 1024, 3);
    return 0;
}
