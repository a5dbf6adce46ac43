/*
 * Holds the jigsaw's rule checks: snapping only for upright pieces near their place, double-click
 * detection, distinct random start places, a random start orientation, the screen-margin test and
 * the art-set lookup by folder name. Only chooseStartPlaces and scatteredKind draw random numbers,
 * both through Kest3::Rand.
 */
#include "game/minigame/JigsawRules.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Rand.h"

namespace RUV::Minigame::Jigsaw {

bool snaps(int kind, int x, int y, int placeX, int placeY) {
    // Both distances are strict: a piece exactly 35 pixels off on either axis does not snap, and a
    // turned piece lying exactly on its place does not snap either.
    return kind == Upright && std::abs(x - placeX) < kSnapDistance && std::abs(y - placeY) < kSnapDistance;
}

bool isDoubleClick(bool samePiece, int64_t sinceLastPressMs, int dx, int dy) {
    // A negative time since the last press never counts. For example, 349 ms with moves of 34
    // pixels counts, while 350 ms does not.
    return samePiece && sinceLastPressMs >= 0 && sinceLastPressMs < kDoubleClickMs &&
           std::abs(dx) < kDoubleClickDistance && std::abs(dy) < kDoubleClickDistance;
}

std::vector<int> chooseStartPlaces(int pieces, int places) {
    std::vector<int> chosen;
    // This guard is what lets the redraw loop below end: with fewer places than pieces, the last
    // piece would find every place taken.
    if (pieces <= 0 || places < pieces) return chosen;
    std::vector<bool> taken(places, false);
    for (int piece = 0; piece < pieces; ++piece) {
        // Redraws until it hits a free place, so with N pieces on N places the last piece may need
        // many draws.
        int place = Kest3::Rand() % places;
        while (taken[place]) place = Kest3::Rand() % places;
        taken[place] = true;
        chosen.push_back(place);
    }
    return chosen;
}

int scatteredKind(bool rotationEnabled) {
    if (!rotationEnabled) return Upright;
    // Rand() % 4 lands on Upright through ThreeQuarters, so a scattered piece can already start
    // upright.
    return Upright + Kest3::Rand() % 4;
}

bool staysOnScreen(int x, int y, int width, int height, int screenWidth, int screenHeight) {
    return x >= kScreenMargin && y >= kScreenMargin && x + width <= screenWidth - kScreenMargin &&
           y + height <= screenHeight - kScreenMargin;
}

ArtSet artSetOf(const std::string& main) {
    std::string_view name = main;
    constexpr std::string_view kWide = "_169";
    // The length check keeps a name that is exactly "_169" from being stripped. For example,
    // "MG_R2_amulet_169" becomes "MG_R2_amulet" before the comparisons.
    if (name.size() > kWide.size() && name.ends_with(kWide)) name.remove_suffix(kWide.size());
    static constexpr std::array<std::string_view, 3> kAmulet{"Data/MG_R2_amulet", "mg_r2_amulet", "MG_R2_amulet"};
    static constexpr std::array<std::string_view, 3> kBook{"Data/MG_R2_ksiazka2", "mg_r2_ksiazka2", "MG_R2_ksiazka2"};
    for (std::string_view form : kAmulet) {
        if (name == form) return ArtSet::Amulet;
    }
    for (std::string_view form : kBook) {
        if (name == form) return ArtSet::Book;
    }
    return ArtSet::Other;
}

} // namespace RUV::Minigame::Jigsaw
