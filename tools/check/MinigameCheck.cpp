#include "check/Checks.h"
#include "check/Context.h"
#include "game/minigame/BoardFolder.h"
#include "game/minigame/Checkers.h"
#include "game/minigame/JigsawRules.h"
#include "game/minigame/Sequence.h"
#include "game/minigame/SneakVariant.h"
#include "game/scene/SceneLayer.h"

namespace QuenfoldCheck {

using namespace RUV::Minigame;

void CheckMinigameTexts(Context& context, const std::string& minigame, const std::string& main, const Where& where) {
    // A wrong move is answered by the one shared "try again" line.
    const auto tryAgain = [&] { context.needText("help", "jeszcze_raz", where); };
    if (minigame == "Checkers" || minigame == "Mikstury") {
        for (const char* key : Checkers::kOutcomeKeys) context.needText(RUV::PathBaseName(main), key, where);
    } else if (minigame == "Skradanie" || minigame == "Skradanie2") {
        const SneakVariant* variant = FindSneakVariant(minigame == "Skradanie" ? SneakClass::Guard : SneakClass::Stones,
                                                       LowerAscii(ArtComponent(main)));
        if (!variant) return;
        if (variant->introLine) context.needText(RUV::PathBaseName(main), "start_mg", where);
        tryAgain();
    } else if (minigame == "Puzzle") {
        if (Jigsaw::artSetOf(main) != Jigsaw::ArtSet::Amulet) return;
        const std::string section = ResolveBoardFolder(main, false).section;
        for (const char* key : {"start_mg_d1", "start_mg_d2"}) context.needText(section, key, where);
    } else if (minigame == "Sequence") {
        const Sequence::VariantInfo* variant = Sequence::FindVariant(main);
        if (!variant) return;
        if (variant->kind == Sequence::Variant::Bricks)
            context.needText(BoardSection(std::string("Data/") + variant->art), "start_mg", where);
        tryAgain();
    } else if (minigame == "Kurz" || minigame == "Monitory") {
        tryAgain();
    }
}

} // namespace QuenfoldCheck
