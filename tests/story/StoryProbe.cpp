/*
 * ProbeStep records a snapshot of its start arguments plus the sound manager's music state and the
 * preload counts each time it starts, and takes its length, leave request and pointer events from
 * its own line; the runner then calls frame until isFinished. RecordingSave passes each save to
 * the real SaveFormat and reads the written file back, so tests see what reached disk.
 * useProfileAt and queuePointer prepare the profile and the input queue before a run.
 */
#include "StoryProbe.h"

#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "game/SaveFile.h"
#include "game/sound/SoundManager.h"
#include "game/story/Preload.h"
#include "ximage/ParamList.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <cstring>

namespace storytest {

void ProbeStep::start(const StartArgs& args) {
    ProbeStart seen;
    seen.main = args.main;
    seen.interface = args.interface;
    seen.character = args.character;
    seen.chapterTitle = args.chapterTitle;
    seen.wide = args.wide;
    seen.own = args.ownLoading;
    seen.next = args.nextLoading;
    seen.musicState = RUV::SoundManager::Instance().musicState();
    seen.preloads = RUV::PreloadCount();
    seen.keptForever = RUV::KeptForeverCount();
    starts.push_back(seen);
    // atoi gives 0 for a missing or non-numeric Frames, so such a probe counts as finished at
    // once; Frames=3 finishes after three frame calls.
    framesLeft_ = args.line ? std::atoi(args.line->get("Frames").c_str()) : 0;
    leave_ = args.line && args.line->has("Leave");
    // With both keys present, the down event is queued before the up event.
    if (args.line && args.line->has("Press")) queuePointer(true);
    if (args.line && args.line->has("Release")) queuePointer(false);
}

void ProbeStep::frame() {
    ++frames;
    --framesLeft_;
}

int ProbeStep::stepKind(const ParamList& line) {
    return line.has("Kind") ? std::atoi(line.get("Kind").c_str()) : Timed;
}

void RecordingSave::save(int32_t completedStep, int32_t playTime, int32_t finished) {
    real_.save(completedStep, playTime, finished);
    RUV::SaveImage image{};
    const std::string bytes = qftest::readFile(RUV::kSaveFileName);
    // A file of any other size records {-1000, -1000} instead of being decoded.
    if (bytes.size() != image.size()) {
        saves.push_back({-1000, -1000});
        return;
    }
    std::memcpy(image.data(), bytes.data(), image.size());
    RUV::ProfileTable slots;
    RUV::OptionsRecord options;
    RUV::DecodeSave(image, slots, options);
    // Only slot 0 is recorded, the slot useProfileAt makes current.
    saves.push_back({slots[0].stepValue, slots[0].playTime});
}

void useProfileAt(int32_t stepValue, int32_t playTime) {
    RUV::GameProfiles& profiles = RUV::Profiles();
    profiles.slots[0].reset();
    profiles.slots[0].setName("tester");
    profiles.slots[0].empty = 0;
    profiles.slots[0].stepValue = stepValue;
    profiles.slots[0].playTime = playTime;
    // current points into the slots array, and location mirrors the slot's position before it is
    // written to disk.
    profiles.current = &profiles.slots[0];
    profiles.options.currentProfile = 0;
    profiles.location = {stepValue, playTime};
    RUV::WriteSaveFile();
}

void queuePointer(bool down) {
    Kest3::DeviceEvent event;
    event.kind = down ? Kest3::DeviceButtonDown : Kest3::DeviceButtonUp;
    event.time = Kest3::TimeMicros();
    event.x = 512;
    event.y = 384;
    event.buttons = 1;
    Kest3::QueueDeviceEvent(event);
}

} // namespace storytest
