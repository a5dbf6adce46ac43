/*
 * Owns the effect animations in a vector. Each update first erases those whose state reports dead,
 * then advances the rest. Drawing runs in the order the effects were added, at no offset and full
 * colour.
 */
#include "game/minigame/EffectList.h"

#include "ximage/XImage.h"

namespace RUV::Minigame {

EffectList::EffectList() = default;
EffectList::~EffectList() = default;

void EffectList::add(std::unique_ptr<XImage> effect) {
    if (effect) effects_.push_back(std::move(effect));
}

void EffectList::update(int64_t ms) {
    std::erase_if(effects_, [](const std::unique_ptr<XImage>& effect) { return effect->state.dead != 0; });
    for (auto& effect : effects_) effect->update(ms);
}

void EffectList::draw() {
    for (auto& effect : effects_) effect->draw(0, 0, 1.0f, 1.0f, 1.0f);
}

void EffectList::clear() { effects_.clear(); }

} // namespace RUV::Minigame
