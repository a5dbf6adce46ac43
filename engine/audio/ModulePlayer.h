#pragma once
// The XM sequencer: on every tick it works out which sample each channel plays, at what frequency,
// volume and pan, and drives the output's first twelve channels. Channels beyond twelve are sequenced
// the same way and stay silent. Extended E commands use the usual XM numbering (E1 fine portamento up,
// E2 down, E3 glissando, E4 vibrato waveform, E5 finetune, E6 pattern loop, E7 tremolo waveform, E8 coarse pan,
// E9 retrigger, EA/EB fine volume up/down, EC note cut, ED note delay, EE pattern delay).
//
// Not thread-safe by itself: the timer thread calls Tick under the sound lock, and Load/Unload run
// only while that thread is stopped.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/XmLoader.h"
#include "engine/audio/XmModule.h"

namespace Kest3 {

class IModuleOutput;

// Reads a whole module and makes its sample buffers through `output`; on failure the buffers already
// made are freed again. Touches nothing a playing module uses. Returns an XmLoadResult.
int ReadModule(ModuleReader& reader, IModuleOutput& output, std::unique_ptr<XmModule>& module);
int ReadModule(const std::string& path, IModuleOutput& output, std::unique_ptr<XmModule>& module);

struct XmChannel {
    int note = 0;  // the pattern note plus the sample's relative note
    const XmInstrument* instrument = nullptr;
    const XmSample* sample = nullptr;
    int period = 0;
    int periodDelta = 0;  // vibrato and arpeggio, this tick only
    int targetPeriod = 0;
    int portaSpeed = 0;
    bool glissando = false;  // tone portamento sounds in whole semitones (E3x)
    int volume = 0;       // 0-64
    int volumeDelta = 0;  // tremolo, this tick only
    int pan = 128;
    int finetune = 0;
    int vibratoPos = 0, vibratoSpeed = 0, vibratoDepth = 0, vibratoWave = 0;
    int tremoloPos = 0, tremoloSpeed = 0, tremoloDepth = 0, tremoloWave = 0;
    int autoVibratoPos = 0, autoVibratoTicks = 0;
    int volumeEnvelopeTick = 0, panEnvelopeTick = 0;
    int fadeout = 65536;
    bool keyOff = false;
    bool playing = false;
    bool trigger = false;  // start the sample at the next output update
    uint32_t offset = 0;
    int noteDelay = -1;    // tick of a delayed note, -1 none
    XmNote row;            // the note of the row being played
    int retrigger = 0;
    int loopRow = 0, loopCount = 0;
    // Effect memories (a parameter of 0 reuses the last one).
    uint8_t portaUpMemory = 0, portaDownMemory = 0, volumeSlideMemory = 0, finePortaUpMemory = 0,
            finePortaDownMemory = 0, fineVolumeUpMemory = 0, fineVolumeDownMemory = 0, globalSlideMemory = 0,
            panSlideMemory = 0, offsetMemory = 0, retriggerMemory = 0, extraFineUpMemory = 0,
            extraFineDownMemory = 0;
    // What the last tick computed (0-255 volume and pan, Hz).
    int outVolume = 0, outPan = 128, outFrequency = 0;
};

class ModulePlayer {
public:
    explicit ModulePlayer(IModuleOutput& output);
    ~ModulePlayer();

    // Loads a module (replacing any other) and resets the sequencer to its start. Returns an XmLoadResult.
    int Load(const std::string& path);
    int Load(ModuleReader& reader);
    // Plays a module read by ReadModule from its start, replacing any other.
    void Adopt(std::unique_ptr<XmModule> module);
    // Stops every output channel and frees the module and its sample buffers.
    void Unload();
    bool HasModule() const { return module_ != nullptr; }
    void Reset();
    void Tick();

    // Where the most recent row was played from.
    int PlayedOrder() const { return rowOrder_; }
    int PlayedRow() const { return playedRow_; }
    int Order() const { return order_; }
    int Row() const { return row_; }
    int Pattern() const { return pattern_; }
    int Speed() const { return speed_; }
    int Bpm() const { return bpm_; }
    int GlobalVolume() const { return globalVolume_; }
    const XmChannel& Channel(int index) const { return channels_[size_t(index)]; }
    const XmModule* Module() const { return module_.get(); }
    // Frequency in Hz of a period under the module's table; 0 means silence.
    int Frequency(int period) const;
    int PeriodFor(int note, int finetune) const;

private:
    const XmPattern& PatternAt(int order) const;
    void ProcessRow();
    void AdvanceRow();
    void StartNote(XmChannel& ch, const XmNote& n);
    void RowEffect(XmChannel& ch, const XmNote& n);
    void VolumeColumnRow(XmChannel& ch, uint8_t v);
    void TickEffects(XmChannel& ch, int tick);
    void KeyOff(XmChannel& ch);
    void Envelopes(XmChannel& ch);
    void Compute(XmChannel& ch);
    void UpdateOutput();
    void SlidePeriod(XmChannel& ch, int amount);
    void VolumeSlide(XmChannel& ch, uint8_t param);
    void TonePortamento(XmChannel& ch);
    // The period of the note nearest to the channel's period, at its finetune.
    int NearestNotePeriod(const XmChannel& ch) const;

    IModuleOutput& output_;
    std::unique_ptr<XmModule> module_;
    std::array<XmChannel, kXmMaxChannels> channels_{};
    int tickCounter_ = 0;
    int speed_ = 6;
    int bpm_ = 125;
    int globalVolume_ = 64;
    int order_ = 0;
    int row_ = 0;
    int pattern_ = 0;
    int patternDelay_ = 0;  // extra ticks of the current row
    bool jumpPending_ = false;
    int jumpOrder_ = 0;
    int jumpRow_ = 0;
    int rowOrder_ = 0;      // the order of the row being played
    int playedRow_ = 0;
    bool positionJumpThisRow_ = false;
};

} // namespace Kest3
