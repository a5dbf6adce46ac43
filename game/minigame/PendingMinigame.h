#pragma once
#include <string>

#include "game/minigame/IMinigame.h"

namespace RUV::Minigame {

// Stands in for a minigame this build does not have yet: says so on the console and finishes at once,
// so the story (or the scene that opened it) goes on.
class PendingMinigame : public IMinigame {
public:
    explicit PendingMinigame(std::string name) : name_(std::move(name)) {}

    void start(const StartArgs& args) override;
    void frame() override {}
    bool isFinished() override { return true; }
    bool leaveRequested() override { return false; }
    void destroy() override {}

private:
    std::string name_;
};

} // namespace RUV::Minigame
