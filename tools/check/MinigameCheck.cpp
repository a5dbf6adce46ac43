#include "check/Checks.h"
#include "check/Context.h"
#include "game/minigame/BoardFolder.h"
#include "game/minigame/Checkers.h"
#include "game/minigame/JigsawRules.h"
#include "game/minigame/Kurz.h"
#include "game/minigame/Monitory.h"
#include "game/minigame/Sequence.h"
#include "game/minigame/SneakRun.h"
#include "game/minigame/SneakVariant.h"
#include "game/minigame/Sztaby.h"
#include "game/minigame/Waga.h"
#include "game/scene/SceneLayer.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"

namespace QuenfoldCheck {

using namespace RUV::Minigame;

namespace {

// A board screen (and its wide twin) read as the minigame's screen manager reads it, against the
// controls the minigame looks up on it; a board missing any of them makes the minigame skip itself.
void checkBoardControls(Context& context, const std::string& folder, const std::vector<std::string>& controls) {
    for (const std::string& form : {folder, folder + "_169"}) {
        const CaseLookup::Result found = context.lookup.find(form + "/layers_PK.txt");
        if (!found.found || !context.firstVisit("board:" + found.real)) continue;
        const std::string real = found.real.substr(0, found.real.rfind('/'));
        ScreenManager manager;
        Screen board(manager, context.lookup.absolute(real));
        board.loadFrom(*context.layers(real));
        for (const std::string& name : controls)
            if (!board.find(name))
                context.report.problem("art", found.real, "",
                                       "the minigame looks up the control `" + ArtComponent(form) + "/" + name + "`, which the board lacks");
    }
}

} // namespace

void CheckMinigame(Context& context, const std::string& minigame, const std::string& main, const Where& where) {
    // A wrong move is answered by the one shared "try again" line.
    const auto tryAgain = [&] { context.needText("help", "jeszcze_raz", where); };
    if (minigame == "Checkers" || minigame == "Mikstury") {
        for (const char* key : Checkers::kOutcomeKeys) context.needText(RUV::PathBaseName(main), key, where);
    } else if (minigame == "Skradanie" || minigame == "Skradanie2") {
        const SneakVariant* variant = FindSneakVariant(minigame == "Skradanie" ? SneakClass::Guard : SneakClass::Stones,
                                                       LowerAscii(ArtComponent(main)));
        if (!variant) return;
        // The crossing's board is its main argument as written.
        checkBoardControls(context, main, SneakRun::BoardControls(variant->pathLength));
        if (variant->introLine) context.needText(RUV::PathBaseName(main), "start_mg", where);
        tryAgain();
    } else if (minigame == "Puzzle") {
        if (Jigsaw::artSetOf(main) != Jigsaw::ArtSet::Amulet) return;
        const std::string section = ResolveBoardFolder(main, false).section;
        for (const char* key : {"start_mg_d1", "start_mg_d2"}) context.needText(section, key, where);
    } else if (minigame == "Sequence") {
        const Sequence::VariantInfo* variant = Sequence::FindVariant(main);
        if (!variant) return;
        checkBoardControls(context, std::string("Data/") + variant->art, Sequence::BoardControls(*variant));
        if (variant->kind == Sequence::Variant::Bricks)
            context.needText(BoardSection(std::string("Data/") + variant->art), "start_mg", where);
        tryAgain();
    } else if (minigame == "Sztaby") {
        const Sztaby::Board board = Sztaby::BoardOf(main);
        checkBoardControls(context, board.set == Sztaby::Board::Own ? board.art : "Data/" + board.art,
                           Sztaby::BoardControls(board.set == Sztaby::Board::Mirrors));
    } else if (minigame == "Monitory") {
        checkBoardControls(context, std::string("Data/") + Monitory::kArt, Monitory::DeskControls());
        tryAgain();
    } else if (minigame == "Kurz") {
        // Every screen of the set is loaded at the start, so each must hold its right pick.
        for (const Kurz::Row& row : Kurz::RowsOf(Kurz::ArtOf(main)))
            checkBoardControls(context, "Data/" + row.screen, Kurz::ScreenControls(row));
        tryAgain();
    } else if (minigame == "Waga") {
        checkBoardControls(context, std::string("Data/") + Waga::kArt, Waga::BoardControls());
    }
}

} // namespace QuenfoldCheck
