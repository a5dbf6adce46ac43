#pragma once
#include "game/IGameItem.h"

namespace RUV {

// The command steps that do their work in `start` and are finished at once. All but EndGame are
// instant (kind 3): the runner gives them the loading screen of the step they lead up to.
class InstantStep : public IGameItem {
public:
    void frame() override {}
    bool isFinished() override { return true; }
    bool leaveRequested() override { return false; }
    void destroy() override {}
    int stepKind(const ParamList&) override { return Instant; }
};

// Hands the main argument, a picture name under `Data/`, to the step's loading screen.
class SetBackground : public InstantStep {
public:
    void start(const StartArgs& args) override;
};

// "Data/Music/<main>" at "Volume" percent (100 without it); "Instant" replaces the track at once
// instead of switching after the sound manager's delay.
class RunMusic : public InstantStep {
public:
    void start(const StartArgs& args) override;
};

// Fades the music out, or stops it at once with "Instant".
class StopMusic : public InstantStep {
public:
    void start(const StartArgs& args) override;
};

// Queues every picture of the listed art folders with the background loader; see Preload.h.
class PreLoad : public InstantStep {
public:
    void start(const StartArgs& args) override;
};

// Releases what earlier "PreLoad" lines without "forever" requested.
class UnLoad : public InstantStep {
public:
    void start(const StartArgs& args) override;
};

// The end of the story: finishes at once and asks to leave, so the runner saves and returns.
class EndGame : public InstantStep {
public:
    void start(const StartArgs&) override {}
    bool leaveRequested() override { return true; }
    int stepKind(const ParamList&) override { return Timed; }
};

} // namespace RUV
