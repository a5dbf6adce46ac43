/*
 * Sequences a loaded XM module tick by tick and turns each channel's state into play, stop,
 * volume, pan and frequency calls on an IModuleOutput. ReadModule builds a module and its sample
 * buffers and frees them again on failure; Load and Adopt install the result and Reset rewinds it
 * to order 0 at the module's speed and tempo. Each Tick applies a pending jump on a row boundary,
 * reads the row (ProcessRow) and moves the position on (AdvanceRow). Then, for every channel and
 * every tick, it runs the tick effects and Compute, and UpdateOutput sends the results. Pitch
 * stays a period, in linear or Amiga units by module, until Compute turns it into Hz, and effect
 * parameters of zero reuse per-channel memories.
 */
#include "engine/audio/ModulePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/audio/ModuleOutput.h"

namespace Kest3 {

namespace {

// Values 0x0-0xF match a note's effect digit; the larger values are further effects, compared
// against XmNote::effect in RowEffect and TickEffects.
constexpr int kEffectArpeggio = 0x0, kEffectPortaUp = 0x1, kEffectPortaDown = 0x2, kEffectTonePorta = 0x3,
              kEffectVibrato = 0x4, kEffectTonePortaSlide = 0x5, kEffectVibratoSlide = 0x6, kEffectTremolo = 0x7,
              kEffectPan = 0x8, kEffectOffset = 0x9, kEffectVolumeSlide = 0xA, kEffectJump = 0xB,
              kEffectVolume = 0xC, kEffectBreak = 0xD, kEffectExtended = 0xE, kEffectSpeed = 0xF,
              kEffectGlobalVolume = 16, kEffectGlobalSlide = 17, kEffectKeyOff = 20, kEffectEnvelopePos = 21,
              kEffectPanSlide = 25, kEffectRetrigger = 27, kEffectExtraFine = 33;

// A note value of 97 releases the channel through KeyOff instead of sounding; 1-96 are pitched
// notes and 0 leaves the channel's pitch alone.
constexpr int kKeyOffNote = 97;

// 8363 Hz x 2^((4608 - i) / 768) for one octave of linear periods; shifting right by the octave
// gives every other frequency.
struct LinearTable {
    // hz[0] is 8363 * 64 = 535232, and Frequency shifts right by period / 768, so period 4608
    // (note 49, finetune 0, linear) gives 535232 >> 6 = 8363 Hz.
    std::array<uint32_t, 768> hz{};
    LinearTable() {
        for (int i = 0; i < 768; ++i)
            hz[size_t(i)] = uint32_t(std::lround(8363.0 * 64.0 * std::pow(2.0, -i / 768.0)));
    }
};

// Amiga periods of the lowest octave in eighths of a semitone; C-4 (finetune 0) is 27392 >> 4 = 1712.
struct AmigaTable {
    // Entry i lies i eighths of a semitone above the base, 96 entries to the octave; PeriodFor
    // interpolates between neighbours in sixteenths and shifts by the octave.
    std::array<int, 96> period{};
    AmigaTable() {
        for (int i = 0; i < 96; ++i)
            period[size_t(i)] = int(std::lround(27392.0 * std::pow(2.0, -i / 96.0)));
    }
};

// A function-local static is built once on first use and its initialisation is thread-safe, so
// whichever thread asks first builds it.
const LinearTable& linearTable() {
    static const LinearTable table;
    return table;
}

const AmigaTable& amigaTable() {
    static const AmigaTable table;
    return table;
}

// The first half of a sine cycle scaled to 0-255; effectWaveform negates it for positions 32-63 to
// make the second half.
constexpr uint8_t kSine[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
                               255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97,  74,  49,  24};

// All-zero notes, 64 rows by kXmMaxChannels; ProcessRow compares addresses to recognise it and
// reads it with that stride instead of the module's channel count.
const XmPattern& emptyPattern() {
    static const XmPattern pattern{64, std::vector<XmNote>(size_t(64) * kXmMaxChannels)};
    return pattern;
}

// Interpolates linearly between points: with points (0, 64) and (10, 0), tick 5 gives 64 + (-64) *
// 5 / 10 = 32. Before the first point or with a single point it returns the first value, past the
// last point the last value, and 0 with no points.
int envelopeValue(const XmEnvelope& e, int tick) {
    if (e.points == 0)
        return 0;
    if (tick <= e.ticks[0] || e.points == 1)
        return e.values[0];
    for (int p = 0; p + 1 < e.points; ++p) {
        if (tick < e.ticks[size_t(p + 1)]) {
            const int t0 = e.ticks[size_t(p)], t1 = e.ticks[size_t(p + 1)];
            const int v0 = e.values[size_t(p)], v1 = e.values[size_t(p + 1)];
            return v0 + (v1 - v0) * (tick - t0) / (t1 - t0);
        }
    }
    return e.values[size_t(e.points - 1)];
}

// Moves an envelope on by one tick, holding at the sustain point until key off and looping.
int advanceEnvelope(const XmEnvelope& e, int tick, bool keyOff) {
    // Sustain holds only once the tick lands exactly on the sustain point's tick; after KeyOff the
    // envelope moves on.
    if ((e.flags & EnvelopeSustain) && !keyOff && tick == e.ticks[e.sustain])
        return tick;
    ++tick;
    // Reaching the loop end's tick jumps back to the loop start's tick; a sustain inside the loop
    // still holds because it returns first.
    if ((e.flags & EnvelopeLoop) && tick >= e.ticks[e.loopEnd])
        tick = e.ticks[e.loopStart];
    // Capped so a note held for a long time cannot grow the tick without bound.
    return std::min(tick, 0xFFFF);
}

// The vibrato and tremolo effects' waveforms, selected by E4x / E7x: 0 sine, 1 ramp down, 2 square
// (3 plays the sine). Values run from -255 to 255 over 64 positions.
int effectWaveform(int wave, int position) {
    // Positions wrap every 64, so vibratoPos and tremoloPos may keep growing. The ramp runs from
    // 255 at position 0 to 255 - 63 * 8 = -249 at position 63.
    position &= 63;
    switch (wave & 3) {
    case 1: return 255 - position * 8;               // ramp down
    case 2: return position < 32 ? 255 : -255;       // square
    default: return position < 32 ? kSine[position] : -kSine[position - 32];
    }
}

// An instrument's automatic vibrato numbers its waveforms differently from the effect:
// 0 sine, 1 square, 2 ramp down, 3 ramp up.
int autoVibratoWaveform(int type, int position) {
    switch (type & 3) {
    case 1: return effectWaveform(2, position);
    case 2: return effectWaveform(1, position);
    case 3: return -effectWaveform(1, position);
    default: return effectWaveform(0, position);
    }
}

// Setting moduleSample to -1 means a later pass over the same module frees nothing twice.
void freeSamples(XmModule& module, IModuleOutput& output) {
    for (XmInstrument& instrument : module.instruments)
        for (XmSample& sample : instrument.samples)
            if (sample.moduleSample >= 0) {
                output.FreeSample(sample.moduleSample);
                sample.moduleSample = -1;
            }
}

// Maps the reader's Open result to load codes: 0 succeeds, 2 becomes XmFileAlreadyOpen and any
// other value XmCannotOpen.
int openModule(ModuleReader& reader, const std::string& path) {
    const int opened = reader.Open(path);
    if (opened != 0)
        return opened == 2 ? XmFileAlreadyOpen : XmCannotOpen;
    return XmOk;
}

} // namespace

// On failure the buffers the loader already made through `output` are freed before the module is
// dropped, so `module` is null whenever the result is not XmOk.
int ReadModule(ModuleReader& reader, IModuleOutput& output, std::unique_ptr<XmModule>& module) {
    module = std::make_unique<XmModule>();
    const int result = LoadXmModule(reader, *module, &output);
    if (result != XmOk) {
        freeSamples(*module, output);
        module.reset();
    }
    return result;
}

int ReadModule(const std::string& path, IModuleOutput& output, std::unique_ptr<XmModule>& module) {
    ModuleReader reader;
    const int opened = openModule(reader, path);
    return opened == XmOk ? ReadModule(reader, output, module) : opened;
}

ModulePlayer::ModulePlayer(IModuleOutput& output) : output_(output) {}

ModulePlayer::~ModulePlayer() {
    Unload();
}

// An open failure returns its code without unloading the current module; only an opened file
// reaches Load(reader), which unloads first.
int ModulePlayer::Load(const std::string& path) {
    ModuleReader reader;
    const int opened = openModule(reader, path);
    return opened == XmOk ? Load(reader) : opened;
}

int ModulePlayer::Load(ModuleReader& reader) {
    // Unloading first frees the old module's buffers so they do not compete with the new module's
    // CreateSample calls for slots; a failed read leaves the player with no module.
    Unload();
    std::unique_ptr<XmModule> module;
    const int result = ReadModule(reader, output_, module);
    if (result == XmOk)
        Adopt(std::move(module));
    return result;
}

void ModulePlayer::Adopt(std::unique_ptr<XmModule> module) {
    // Stops the output and frees any previous module before taking ownership; Reset then rewinds
    // to the first order.
    Unload();
    module_ = std::move(module);
    Reset();
}

void ModulePlayer::Unload() {
    // Output channels stop before the sample buffers are freed, so nothing keeps playing a freed
    // buffer; clearing channels_ drops their pointers into the freed instruments and samples.
    output_.StopAll();
    if (module_)
        freeSamples(*module_, output_);
    module_.reset();
    channels_ = {};
}

void ModulePlayer::Reset() {
    channels_ = {};
    if (!module_)
        return;
    speed_ = module_->tempo;
    bpm_ = module_->bpm;
    // Starting the counter at speed_ makes the first Tick take the row branch at once.
    tickCounter_ = speed_;  // the first tick plays row 0
    globalVolume_ = 64;
    order_ = 0;
    row_ = 0;
    rowOrder_ = 0;
    playedRow_ = 0;
    pattern_ = module_->order[0];
    patternDelay_ = 0;
    jumpPending_ = false;
    // The tick period in microseconds is 2500000 / bpm: 125 BPM gives 20000 us, 50 ticks a second.
    output_.SetTickPeriod(uint32_t(2500000 / bpm_));
}

const XmPattern& ModulePlayer::PatternAt(int order) const {
    const int index = module_->order[size_t(order)];
    // An order entry naming a pattern that does not exist plays an empty one.
    if (index >= int(module_->patterns.size()))
        return emptyPattern();
    return module_->patterns[size_t(index)];
}

int ModulePlayer::PeriodFor(int note, int finetune) const {
    // Linear periods fall 64 per semitone and one per two finetune steps: note 49 at finetune 0 is
    // 7744 - 3136 = 4608. Anything below 0 clamps to 0, which Frequency treats as silence.
    if (module_ && module_->Linear())
        return std::max(0, 7744 - note * 64 - finetune / 2);
    const int position = (note - 1) * 128 + finetune;  // in 128ths of a semitone
    // Floor division sends negative positions (low notes with negative finetune) to the octave
    // below: position -1 gives octave -1 and within 1535.
    int octave = position >= 0 ? position / 1536 : -((-position + 1535) / 1536);
    const int within = position - octave * 1536;
    // 1536 is twelve semitones in 128ths; index picks one of the 96 entries and fraction its
    // sixteenths. Past the last entry it interpolates toward the next octave's base, table[0] / 2.
    const int index = within / 16, fraction = within % 16;
    const auto& table = amigaTable().period;
    const int p0 = table[size_t(index)];
    const int p1 = index + 1 < 96 ? table[size_t(index + 1)] : table[0] / 2;
    const int period = p0 + (p1 - p0) * fraction / 16;
    // Each octave halves the period. Octaves below the table double it, shifting at most 8 times,
    // and octave 31 or more gives 0. Note 49 at finetune 0: position 6144, octave 4, within 0, so
    // 27392 >> 4 = 1712.
    if (octave < 0)
        return period << std::min(-octave, 8);
    return octave < 31 ? period >> octave : 0;
}

int ModulePlayer::Frequency(int period) const {
    if (period <= 0)
        return 0;
    if (module_ && module_->Linear()) {
        // Every 768 units of period halve the frequency; 32 octaves or more give 0.
        const int shift = period / 768;
        return shift < 32 ? int(linearTable().hz[size_t(period % 768)] >> shift) : 0;
    }
    // 14317456 / 1712 = 8363 Hz for note 49 at finetune 0, the same pitch the linear table gives.
    return int(14317456 / period);
}

void ModulePlayer::Tick() {
    if (!module_)
        return;
    // A row lasts speed_ ticks plus any pattern delay: speed 6 with EE2 lasts 6 + 12 = 18 ticks.
    if (tickCounter_ >= speed_ + patternDelay_) {
        tickCounter_ = 0;
        patternDelay_ = 0;
        // A jump or break set during the previous row replaces the position AdvanceRow moved to. A
        // target order at or past songLength is ignored and play carries on; a row the target
        // pattern lacks becomes row 0.
        if (jumpPending_) {
            jumpPending_ = false;
            if (jumpOrder_ < module_->songLength) {
                order_ = jumpOrder_;
                pattern_ = module_->order[size_t(order_)];
                row_ = jumpRow_ < PatternAt(order_).rows ? jumpRow_ : 0;
            }
        }
        ProcessRow();
        // Afterwards row_ and order_ name the next row to play; PlayedRow and PlayedOrder keep the
        // one just processed.
        AdvanceRow();
    }
    // Tick effects run on every tick including a row's tick 0, where arpeggio and note delays can
    // act.
    for (int c = 0; c < module_->channels; ++c) {
        XmChannel& ch = channels_[size_t(c)];
        TickEffects(ch, tickCounter_);
        Compute(ch);
    }
    UpdateOutput();
    // Set again on each tick because Fxx on the row may have changed bpm_.
    output_.SetTickPeriod(uint32_t(2500000 / bpm_));
    ++tickCounter_;
}

void ModulePlayer::ProcessRow() {
    rowOrder_ = order_;
    playedRow_ = row_;
    positionJumpThisRow_ = false;
    const XmPattern& pattern = PatternAt(order_);
    const int width = &pattern == &emptyPattern() ? kXmMaxChannels : module_->channels;
    for (int c = 0; c < module_->channels; ++c) {
        XmChannel& ch = channels_[size_t(c)];
        const XmNote& n = pattern.notes[size_t(row_) * width + c];
        ch.row = n;
        // EDx with x > 0 holds the note and its volume column until tick x in TickEffects, while
        // the row effect still runs now; ED0 plays the note at once.
        const bool delayed = n.effect == kEffectExtended && (n.param >> 4) == 0xD && (n.param & 15) > 0;
        if (delayed) {
            ch.noteDelay = n.param & 15;
        } else {
            ch.noteDelay = -1;
            StartNote(ch, n);
            VolumeColumnRow(ch, n.volume);
        }
        RowEffect(ch, n);
    }
}

void ModulePlayer::AdvanceRow() {
    ++row_;
    // Past the pattern's last row play moves to the next order, and past the song's end to the
    // restart order.
    if (row_ >= PatternAt(order_).rows) {
        row_ = 0;
        ++order_;
        if (order_ >= module_->songLength)
            order_ = module_->restart;
        pattern_ = module_->order[size_t(order_)];
    }
}

void ModulePlayer::StartNote(XmChannel& ch, const XmNote& n) {
    // Tone portamento comes from effect 3, effect 5 or a volume column of 0xF0-0xFF.
    const bool portamento = n.effect == kEffectTonePorta || n.effect == kEffectTonePortaSlide || (n.volume >> 4) == 0xF;
    if (n.instrument) {
        const size_t index = size_t(n.instrument - 1);
        // Instrument numbers are 1-based; a number past the module's list leaves the channel
        // without an instrument.
        ch.instrument = index < module_->instruments.size() ? &module_->instruments[index] : nullptr;
    }
    if (n.note == kKeyOffNote) {
        KeyOff(ch);
    } else if (n.note >= 1 && n.note <= 96) {
        const XmSample* sample = nullptr;
        if (ch.instrument) {
            // noteMap gives the sample for each of the 96 notes; an index past the instrument's
            // samples leaves none.
            const uint8_t s = ch.instrument->noteMap[size_t(n.note - 1)];
            if (s < ch.instrument->samples.size())
                sample = &ch.instrument->samples[s];
        }
        // A portamento onto a sounding sample only retargets: sample, position and period stay,
        // and the target uses the current sample's relative note and the channel's finetune.
        if (portamento && ch.playing && ch.sample) {
            ch.targetPeriod = PeriodFor(n.note + ch.sample->relativeNote, ch.finetune);
        } else {
            ch.sample = sample;
            // An instrument or sample that does not exist makes the channel silent, not the module.
            ch.playing = sample != nullptr && n.note + sample->relativeNote >= 1 && n.note + sample->relativeNote <= 119;
            if (ch.playing) {
                // Stored notes include the relative note, which is why 1-119 is the range checked
                // above.
                ch.note = n.note + sample->relativeNote;
                ch.finetune = sample->finetune;
                // E5x replaces the sample's finetune: x = 0 gives -128 and x = 15 gives 112, in
                // the 128ths of a semitone PeriodFor takes.
                if (n.effect == kEffectExtended && (n.param >> 4) == 0x5)
                    ch.finetune = ((n.param & 15) - 8) * 16;
                ch.period = PeriodFor(ch.note, ch.finetune);
                ch.targetPeriod = ch.period;
                ch.trigger = true;
                ch.offset = 0;
                // Waveform values of 4 and up keep the vibrato and tremolo positions across new
                // notes.
                if (!(ch.vibratoWave & 4))
                    ch.vibratoPos = 0;
                if (!(ch.tremoloWave & 4))
                    ch.tremoloPos = 0;
                ch.retrigger = 0;
            }
        }
    }
    // An instrument number resets volume, pan, envelopes, fadeout and key off from the current
    // sample, even on a row without a note or on a portamento.
    if (n.instrument && ch.sample && n.note != kKeyOffNote) {
        ch.volume = ch.sample->volume;
        ch.pan = ch.sample->panning;
        ch.keyOff = false;
        ch.fadeout = 65536;
        ch.volumeEnvelopeTick = 0;
        ch.panEnvelopeTick = 0;
        ch.autoVibratoPos = 0;
        ch.autoVibratoTicks = 0;
    }
}

void ModulePlayer::KeyOff(XmChannel& ch) {
    ch.keyOff = true;
    // Without a volume envelope there is nothing to release: the note ends at once.
    if (!ch.instrument || !(ch.instrument->volumeEnvelope.flags & EnvelopeOn))
        ch.volume = 0;
}

// The row part of the volume column: 0x10-0x50 set volume 0-64 (0x30 gives 32), 8x and 9x slide
// once by x, and nonzero Ax, Bx and Fx set vibrato speed, depth and portamento speed (times 16).
// The per-tick kinds run in TickEffects.
void ModulePlayer::VolumeColumnRow(XmChannel& ch, uint8_t v) {
    const int kind = v >> 4, value = v & 15;
    if (v >= 0x10 && v <= 0x50)
        ch.volume = v - 0x10;
    else if (kind == 0x8)
        ch.volume = std::max(0, ch.volume - value);
    else if (kind == 0x9)
        ch.volume = std::min(64, ch.volume + value);
    else if (kind == 0xA && value)
        ch.vibratoSpeed = value;
    else if (kind == 0xB && value)
        ch.vibratoDepth = value;
    else if (kind == 0xC)
        ch.pan = value * 16;  // 0-240 in steps of 16, as trackers set it
    else if (kind == 0xF && value)
        ch.portaSpeed = value * 16;
}

void ModulePlayer::RowEffect(XmChannel& ch, const XmNote& n) {
    const uint8_t p = n.param;
    const int x = p >> 4, y = p & 15;
    // Linear periods are 64 per semitone, so slide steps are scaled by 4 there.
    const int unit = module_->Linear() ? 4 : 1;
    switch (n.effect) {
    case kEffectPortaUp: if (p) ch.portaUpMemory = p; break;
    case kEffectPortaDown: if (p) ch.portaDownMemory = p; break;
    case kEffectTonePorta: if (p) ch.portaSpeed = p; break;
    case kEffectVibrato:
        if (x) ch.vibratoSpeed = x;
        if (y) ch.vibratoDepth = y;
        break;
    case kEffectTonePortaSlide:
    case kEffectVibratoSlide:
    // Effects 5, 6 and A share one slide memory, so 500 after A04 keeps sliding down by 4.
    case kEffectVolumeSlide: if (p) ch.volumeSlideMemory = p; break;
    case kEffectTremolo:
        if (x) ch.tremoloSpeed = x;
        if (y) ch.tremoloDepth = y;
        break;
    case kEffectPan: ch.pan = p; break;
    case kEffectOffset:
        if (p) ch.offsetMemory = p;
        // Only a row that started a note takes the offset: 9xx starts xx * 256 samples in (902
        // gives 512), and an offset at or past the sample's length silences the channel.
        if (ch.trigger && ch.sample) {
            ch.offset = uint32_t(ch.offsetMemory) * 256;
            if (ch.offset >= ch.sample->length)
                ch.playing = false;
        }
        break;
    case kEffectJump:
        jumpPending_ = true;
        positionJumpThisRow_ = true;
        jumpOrder_ = p;
        jumpRow_ = 0;
        break;
    case kEffectVolume: ch.volume = std::min<int>(p, 64); break;
    case kEffectBreak: {
        // A position jump on the same row keeps its order; otherwise the break goes to the next order.
        if (!positionJumpThisRow_) {
            const int next = rowOrder_ + 1;
            jumpOrder_ = next >= module_->songLength ? module_->restart : next;
        }
        jumpPending_ = true;
        // The break row is decimal: D12 goes to row 12.
        jumpRow_ = x * 10 + y;
        break;
    }
    case kEffectExtended:
        switch (x) {
        case 0x1: if (y) ch.finePortaUpMemory = uint8_t(y); SlidePeriod(ch, -ch.finePortaUpMemory * unit); break;
        case 0x2: if (y) ch.finePortaDownMemory = uint8_t(y); SlidePeriod(ch, ch.finePortaDownMemory * unit); break;
        case 0x3: ch.glissando = y != 0; break;
        case 0x4: ch.vibratoWave = y; break;
        case 0x6:
            if (y == 0) {
                // E6x loops per channel: E60 marks the current row, and E6y jumps back to it y
                // times. With E62 the first pass sets the count to 2 and jumps, the second drops
                // it to 1 and jumps, the third reaches 0 and plays on, so the body plays three
                // times.
                ch.loopRow = row_;
            } else {
                if (ch.loopCount == 0)
                    ch.loopCount = y;
                else
                    --ch.loopCount;
                if (ch.loopCount > 0) {
                    jumpPending_ = true;
                    jumpOrder_ = rowOrder_;
                    jumpRow_ = ch.loopRow;
                }
            }
            break;
        case 0x7: ch.tremoloWave = y; break;
        // Coarse pan: 0-15 times 17 spans 0-255.
        case 0x8: ch.pan = y * 17; break;
        case 0xA: if (y) ch.fineVolumeUpMemory = uint8_t(y); ch.volume = std::min(64, ch.volume + ch.fineVolumeUpMemory); break;
        case 0xB: if (y) ch.fineVolumeDownMemory = uint8_t(y); ch.volume = std::max(0, ch.volume - ch.fineVolumeDownMemory); break;
        // EC0 cuts on the row; ECx with x > 0 cuts at tick x in TickEffects.
        case 0xC: if (y == 0) ch.volume = 0; break;
        // Only the first EEx of a row counts; Tick clears the delay when the next row starts.
        case 0xE: if (patternDelay_ == 0) patternDelay_ = y * speed_; break;
        default: break;
        }
        break;
    case kEffectSpeed:
        if (p == 0)
            break;
        // Fxx: 1-30 set ticks per row, 31 and up set BPM, and 0 is ignored.
        if (p <= 30)
            speed_ = p;
        else
            bpm_ = p;
        break;
    case kEffectGlobalVolume: globalVolume_ = std::min<int>(p, 64); break;
    case kEffectGlobalSlide: if (p) ch.globalSlideMemory = p; break;
    // Parameter 0 releases now; any other value releases at that tick in TickEffects.
    case kEffectKeyOff: if (p == 0) KeyOff(ch); break;
    case kEffectEnvelopePos: ch.volumeEnvelopeTick = p; ch.panEnvelopeTick = p; break;
    case kEffectPanSlide: if (p) ch.panSlideMemory = p; break;
    case kEffectRetrigger: if (p) ch.retriggerMemory = p; break;
    case kEffectExtraFine:
        // Extra fine slides move one period unit per step in both period modes, a quarter of an
        // E1x or E2x step in linear mode.
        if (x == 1) { if (y) ch.extraFineUpMemory = uint8_t(y); SlidePeriod(ch, -ch.extraFineUpMemory); }
        if (x == 2) { if (y) ch.extraFineDownMemory = uint8_t(y); SlidePeriod(ch, ch.extraFineDownMemory); }
        break;
    default: break;
    }
}

void ModulePlayer::SlidePeriod(XmChannel& ch, int amount) {
    // Periods are held within 1-32000 whatever the slide amount.
    ch.period = std::clamp(ch.period + amount, 1, 32000);
}

void ModulePlayer::VolumeSlide(XmChannel& ch, uint8_t param) {
    const int x = param >> 4, y = param & 15;
    // An up value wins: 0x48 raises by 4, and only 0x04 lowers by 4.
    ch.volume = std::clamp(x ? ch.volume + x : ch.volume - y, 0, 64);
}

void ModulePlayer::TonePortamento(XmChannel& ch) {
    // Steps toward targetPeriod without passing it; a portaSpeed of 16 moves 64 units a tick in
    // linear mode, one semitone.
    const int step = ch.portaSpeed * (module_->Linear() ? 4 : 1);
    if (ch.period < ch.targetPeriod)
        ch.period = std::min(ch.period + step, ch.targetPeriod);
    else if (ch.period > ch.targetPeriod)
        ch.period = std::max(ch.period - step, ch.targetPeriod);
}

void ModulePlayer::TickEffects(XmChannel& ch, int tick) {
    // The deltas last one tick: vibrato, arpeggio, tremolo and glissando set them again each time,
    // so they vanish when the effect stops.
    ch.periodDelta = 0;
    ch.volumeDelta = 0;
    const XmNote& n = ch.row;
    // A delayed note (EDx) starts on its tick, together with its volume column.
    if (ch.noteDelay >= 0 && tick == ch.noteDelay) {
        ch.noteDelay = -1;
        StartNote(ch, n);
        VolumeColumnRow(ch, n.volume);
    }
    const uint8_t p = n.param;
    const int x = p >> 4, y = p & 15;
    const int unit = module_->Linear() ? 4 : 1;
    bool slid = false;
    auto tonePortamento = [&] {
        TonePortamento(ch);
        slid = true;
    };
    auto vibrato = [&] {
        const int shift = module_->Linear() ? 5 : 7;
        // Vibrato depth is scaled to the period units: a sine peak of 255 at depth 8 is 63 units
        // (about a semitone) in linear mode and 15 in Amiga mode.
        ch.periodDelta = effectWaveform(ch.vibratoWave, ch.vibratoPos) * ch.vibratoDepth >> shift;
        ch.vibratoPos += ch.vibratoSpeed;
    };
    // Volume-column slides, vibrato, pan slides and portamento act on every tick but the first.
    if (tick > 0) {
        const int v = n.volume >> 4, value = n.volume & 15;
        if (v == 0x6) ch.volume = std::max(0, ch.volume - value);
        if (v == 0x7) ch.volume = std::min(64, ch.volume + value);
        if (v == 0xB) vibrato();
        if (v == 0xD) ch.pan = std::max(0, ch.pan - value);
        if (v == 0xE) ch.pan = std::min(255, ch.pan + value);
        if (v == 0xF) tonePortamento();
    }
    switch (n.effect) {
    case kEffectArpeggio:
        if (p) {
            // Cycles base, +x and +y semitones by tick: 037 at speed 6 plays offsets 0, 3, 7, 0,
            // 3, 7.
            const int step = tick % 3 == 1 ? x : tick % 3 == 2 ? y : 0;
            if (step)
                ch.periodDelta = PeriodFor(ch.note + step, ch.finetune) - PeriodFor(ch.note, ch.finetune);
        }
        break;
    case kEffectPortaUp: if (tick > 0) SlidePeriod(ch, -ch.portaUpMemory * unit); break;
    case kEffectPortaDown: if (tick > 0) SlidePeriod(ch, ch.portaDownMemory * unit); break;
    case kEffectTonePorta: if (tick > 0) tonePortamento(); break;
    case kEffectVibrato: if (tick > 0) vibrato(); break;
    case kEffectTonePortaSlide:
        if (tick > 0) { tonePortamento(); VolumeSlide(ch, ch.volumeSlideMemory); }
        break;
    case kEffectVibratoSlide:
        if (tick > 0) { vibrato(); VolumeSlide(ch, ch.volumeSlideMemory); }
        break;
    case kEffectTremolo:
        if (tick > 0) {
            // Tremolo adds to the 0-64 volume for this tick only; Compute clamps the sum.
            ch.volumeDelta = effectWaveform(ch.tremoloWave, ch.tremoloPos) * ch.tremoloDepth >> 6;
            ch.tremoloPos += ch.tremoloSpeed;
        }
        break;
    case kEffectVolumeSlide: if (tick > 0) VolumeSlide(ch, ch.volumeSlideMemory); break;
    case kEffectExtended:
        // E9x restarts the sample every x ticks from tick x on; only a playing channel retriggers.
        if (x == 0x9 && y && tick > 0 && tick % y == 0)
            ch.trigger = ch.playing;
        if (x == 0xC && y && tick == y)
            ch.volume = 0;
        break;
    case kEffectGlobalSlide:
        if (tick > 0) {
            const int gx = ch.globalSlideMemory >> 4, gy = ch.globalSlideMemory & 15;
            globalVolume_ = std::clamp(gx ? globalVolume_ + gx : globalVolume_ - gy, 0, 64);
        }
        break;
    case kEffectKeyOff: if (p && tick == p) KeyOff(ch); break;
    case kEffectPanSlide:
        if (tick > 0) {
            const int px = ch.panSlideMemory >> 4, py = ch.panSlideMemory & 15;
            ch.pan = std::clamp(px ? ch.pan + px : ch.pan - py, 0, 255);
        }
        break;
    case kEffectRetrigger: {
        const int interval = ch.retriggerMemory & 15, change = ch.retriggerMemory >> 4;
        // Rxy counts ticks per channel (StartNote zeroes the counter) and retriggers every y
        // ticks. It then changes volume by x: 1-5 and 9-13 add the table's amount, and 6, 7, 14
        // and 15 scale by 2/3, 1/2, 3/2 and 2.
        if (interval && tick > 0 && ++ch.retrigger >= interval) {
            ch.retrigger = 0;
            ch.trigger = ch.playing;
            static constexpr int kAdd[16] = {0, -1, -2, -4, -8, -16, 0, 0, 0, 1, 2, 4, 8, 16, 0, 0};
            if (change == 6) ch.volume = ch.volume * 2 / 3;
            else if (change == 7) ch.volume /= 2;
            else if (change == 14) ch.volume = ch.volume * 3 / 2;
            else if (change == 15) ch.volume *= 2;
            else ch.volume += kAdd[change];
            ch.volume = std::clamp(ch.volume, 0, 64);
        }
        break;
    }
    default: break;
    }
    // With glissando the slide goes on smoothly underneath, but only whole semitones are heard.
    if (slid && ch.glissando)
        ch.periodDelta += NearestNotePeriod(ch) - ch.period;
}

// Scans notes 1-119 at the channel's finetune; on equal distances the lower note wins.
int ModulePlayer::NearestNotePeriod(const XmChannel& ch) const {
    int nearest = ch.period;
    int distance = std::numeric_limits<int>::max();
    for (int note = 1; note <= 119; ++note) {  // every note a sample's relative note can reach
        const int period = PeriodFor(note, ch.finetune);
        if (std::abs(period - ch.period) < distance) {
            distance = std::abs(period - ch.period);
            nearest = period;
        }
    }
    return nearest;
}

void ModulePlayer::Compute(XmChannel& ch) {
    // Silent channels skip envelopes, fadeout and auto vibrato, so their envelope ticks stay put.
    if (!ch.playing || !ch.sample) {
        ch.outVolume = 0;
        ch.outFrequency = 0;
        return;
    }
    const XmInstrument* in = ch.instrument;
    // Volume runs 0-255 through a chain: base, envelope / 64, fadeout / 65536, global / 64. Volume
    // 64, envelope 32, full fadeout and global 64 give 255 * 32 / 64 = 127.
    int64_t volume = int64_t(std::clamp(ch.volume + ch.volumeDelta, 0, 64)) * 255 / 64;
    int pan = ch.pan;
    int autoVibrato = 0;
    if (in) {
        if (in->volumeEnvelope.flags & EnvelopeOn) {
            volume = volume * envelopeValue(in->volumeEnvelope, ch.volumeEnvelopeTick) / 64;
            // Envelopes are read before they advance, so a new note's first tick uses envelope
            // tick 0.
            ch.volumeEnvelopeTick = advanceEnvelope(in->volumeEnvelope, ch.volumeEnvelopeTick, ch.keyOff);
        }
        if (in->panEnvelope.flags & EnvelopeOn) {
            const int e = envelopeValue(in->panEnvelope, ch.panEnvelopeTick);
            // Pan envelope values centre on 32 and swing the pan by up to its distance to the
            // nearer edge: pan 128 with value 48 gives 128 + 16 * 128 / 32 = 192.
            pan = pan + (e - 32) * (128 - std::abs(pan - 128)) / 32;
            ch.panEnvelopeTick = advanceEnvelope(in->panEnvelope, ch.panEnvelopeTick, ch.keyOff);
        }
        if (ch.keyOff)
            ch.fadeout = std::max(0, ch.fadeout - in->fadeout);
        if (in->vibratoDepth && in->vibratoRate) {
            // A sweep ramps the depth up over vibratoSweep ticks from the note's start.
            const int depth = in->vibratoSweep && ch.autoVibratoTicks < in->vibratoSweep
                                  ? in->vibratoDepth * ch.autoVibratoTicks / in->vibratoSweep
                                  : in->vibratoDepth;
            // The position moves by the rate and is read in quarters, so a rate of 4 moves one
            // waveform step per tick.
            autoVibrato = autoVibratoWaveform(in->vibratoType, ch.autoVibratoPos >> 2) * depth >> 6;
            ch.autoVibratoPos += in->vibratoRate;
            ++ch.autoVibratoTicks;
        }
    }
    volume = volume * ch.fadeout / 65536;
    volume = volume * globalVolume_ / 64;
    ch.outVolume = int(std::clamp<int64_t>(volume, 0, 255));
    ch.outPan = std::clamp(pan, 0, 255);
    ch.outFrequency = Frequency(ch.period + ch.periodDelta + autoVibrato);
}

void ModulePlayer::UpdateOutput() {
    const int count = std::min(module_->channels, output_.ChannelCount());
    for (int c = 0; c < count; ++c) {
        XmChannel& ch = channels_[size_t(c)];
        // While a note is delayed the channel gets no updates, so whatever it played carries on
        // unchanged until the delay tick.
        if (ch.noteDelay >= 0)
            continue;
        const bool silent = !ch.playing || !ch.sample || ch.sample->moduleSample < 0 || ch.outFrequency <= 0;
        if (silent) {
            if (output_.IsActive(c))
                output_.Stop(c);
            // Dropping the trigger keeps a silenced note from starting later with a stale offset.
            ch.trigger = false;
            continue;
        }
        // A trigger restarts the sample at ch.offset; volume, pan and frequency are then sent on
        // every tick.
        if (ch.trigger) {
            output_.PlaySample(c, ch.sample->moduleSample, ch.offset);
            ch.trigger = false;
        }
        output_.SetVolume(c, ch.outVolume);
        output_.SetPan(c, ch.outPan);
        output_.SetFrequency(c, ch.outFrequency);
    }
    // Channels past the output's count are sequenced only; their triggers are consumed here.
    for (int c = count; c < module_->channels; ++c)
        channels_[size_t(c)].trigger = false;
}

} // namespace Kest3
