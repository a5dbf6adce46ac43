/*
 * Checks the jigsaw's pure rule functions: when a dragged piece snaps to its place, what counts as
 * a double click, how a quarter turn wraps and what angle a turn has, how the start places are
 * scattered, and which main arguments select the two known art sets. Each rule is called directly
 * with fixed inputs, and the random ones are checked over many seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Rand.h"
#include "game/minigame/JigsawRules.h"

namespace Jigsaw = RUV::Minigame::Jigsaw;

TEST(JigsawRules, OnlyAnUprightPieceCloserThan35PixelsSnaps) {
    struct Case {
        int kind, dx, dy;
        bool want;
    };
    const Case cases[] = {
        {Jigsaw::Upright, 34, -34, true}, {Jigsaw::Upright, 35, 0, false}, {Jigsaw::Upright, 0, -35, false},
        {Jigsaw::Quarter, 0, 0, false},   {Jigsaw::Half, 1, 1, false},     {Jigsaw::Placed, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Jigsaw::snaps(c.kind, 100 + c.dx, 200 + c.dy, 100, 200), c.want) << c.kind << " " << c.dx << "," << c.dy;
    }
}

TEST(JigsawRules, DoubleClickNeedsTheSamePieceSoonAndNearby) {
    // The arguments are the same-piece flag, the time between clicks in milliseconds, and the
    // offset. 300 ms passes and 400 does not, a different piece never counts, and a 35-pixel
    // offset fails.
    EXPECT_TRUE(Jigsaw::isDoubleClick(true, 300, 0, 0));
    EXPECT_FALSE(Jigsaw::isDoubleClick(true, 400, 0, 0));
    EXPECT_FALSE(Jigsaw::isDoubleClick(false, 100, 0, 0));
    EXPECT_FALSE(Jigsaw::isDoubleClick(true, 100, 35, 0));
    // Turning once more from three quarters wraps back to upright.
    EXPECT_EQ(Jigsaw::turnedOnce(Jigsaw::ThreeQuarters), Jigsaw::Upright);
    EXPECT_EQ(Jigsaw::angleOf(Jigsaw::Half), -2048);
}

TEST(JigsawRules, ScatteringGivesEveryPieceItsOwnPlaceOrRefuses) {
    for (uint32_t seed = 0; seed < 100; ++seed) {
        Kest3::SRand(seed);
        // Six pieces over six places must use every place exactly once, which the sort and
        // adjacent_find check below confirm.
        std::vector<int> places = Jigsaw::chooseStartPlaces(6, 6);
        ASSERT_EQ(places.size(), 6u);
        std::sort(places.begin(), places.end());
        ASSERT_EQ(std::adjacent_find(places.begin(), places.end()), places.end());
    }
    // When there are more pieces than places, or no places at all, the result is an empty list
    // rather than a partial one.
    EXPECT_TRUE(Jigsaw::chooseStartPlaces(4, 3).empty());
    EXPECT_TRUE(Jigsaw::chooseStartPlaces(2, 0).empty());
    for (int n = 0; n < 20; ++n) EXPECT_EQ(Jigsaw::scatteredKind(false), Jigsaw::Upright);
}

TEST(JigsawRules, OnlyTheStorysOwnNamesSelectTheKnownArtSets) {
    using Jigsaw::ArtSet;
    const std::pair<const char*, ArtSet> cases[] = {
        {"Data/MG_R2_amulet", ArtSet::Amulet},   {"mg_r2_amulet", ArtSet::Amulet},
        {"MG_R2_amulet", ArtSet::Amulet},        {"MG_R2_amulet_169", ArtSet::Amulet},
        {"Data/MG_R2_ksiazka2", ArtSet::Book},   {"mg_r2_ksiazka2_169", ArtSet::Book},
        {"MG_R2_ksiazka2", ArtSet::Book},        {"Mg_R2_Amulet", ArtSet::Other},
        {"data/MG_R2_amulet", ArtSet::Other},    {"DATA/mg_r2_ksiazka2", ArtSet::Other},
        {"MG_R2_amulet2", ArtSet::Other},        {"_169", ArtSet::Other},
    };
    for (const auto& [main, set] : cases) EXPECT_EQ(Jigsaw::artSetOf(main), set) << main;
}
