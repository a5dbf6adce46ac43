#pragma once
// Test steps and observers for running real story files through the real registry and runner.
#include "game/IGameItem.h"
#include "game/Loading.h"
#include "game/SaveFormat.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace storytest {

// What a probe saw when it started.
struct ProbeStart {
    std::string main;
    std::string interface;
    std::string character;
    std::u16string chapterTitle;
    bool wide = false;
    RUV::ILoading* own = nullptr;
    RUV::ILoading* next = nullptr;
    int musicState = 0;          // the sound manager's
    std::size_t preloads = 0;    // handles in the preload list
    std::size_t keptForever = 0;
};

// A step registered under any name, configured by its own line: "Kind=0" (scene-like; default 1),
// "Frames=n" frames before it finishes (default 0), "Leave" asks to leave the story, "Press" and
// "Release" put a primary-button event into the input queue at start, as the window would.
class ProbeStep : public RUV::IGameItem {
public:
    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return framesLeft_ <= 0; }
    bool leaveRequested() override { return leave_; }
    void destroy() override { ++destroyed; }
    int stepKind(const ParamList& line) override;

    std::vector<ProbeStart> starts;
    int frames = 0;
    int destroyed = 0;

private:
    int framesLeft_ = 0;
    bool leave_ = false;
};

// A blank loading screen that remembers the pictures it was given.
class RecordingLoading : public RUV::Loading::Blank {
public:
    void setPicture(const std::string& name) override { pictures.push_back(name); }
    std::vector<std::string> pictures;
};

// The real save record, with the save file's current slot read back from disk after every save.
class RecordingSave : public RUV::ISaveFormat {
public:
    struct Saved {
        int32_t stepValue;
        int32_t playTime;
    };
    void load(int32_t& stepValue, int32_t& playTime) override { real_.load(stepValue, playTime); }
    void save(int32_t completedStep, int32_t playTime, int32_t finished) override;

    std::vector<Saved> saves;

private:
    RUV::SaveFormat real_;
};

// Makes slot 0 the current profile with the given position, in memory and on disk.
void useProfileAt(int32_t stepValue, int32_t playTime = 0);

// Queues a primary-button change at the window's centre, stamped now.
void queuePointer(bool down);

} // namespace storytest
