#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class XImage;

namespace RUV::Minigame {

// Short-lived effect animations a minigame starts over its board (copies of the interface's
// "fx_minigame"), kept in the order they were made and dropped once they have run out.
class EffectList {
public:
    EffectList();
    ~EffectList();

    // Takes the effect; none (the interface has no such animation) is ignored.
    void add(std::unique_ptr<XImage> effect);
    // Drops the effects that ended, then advances the others.
    void update(int64_t ms);
    void draw();
    void clear();
    std::size_t size() const { return effects_.size(); }

private:
    std::vector<std::unique_ptr<XImage>> effects_;
};

} // namespace RUV::Minigame
