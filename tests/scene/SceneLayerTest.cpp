// Which object a scene layer becomes, from the keys in its name and group path.
#include <gtest/gtest.h>

#include "game/scene/SceneLayer.h"
#include "game/scene/SceneObject.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace {

using RUV::LayerRole;
using RUV::ObjectKind;
namespace F = RUV::ObjectFlag;

// One row of the table: a layer's name and group path go in, and the expected role, kind number,
// object name and flag bits come out. Rows that make no object expect kind -1 and an empty name.
struct KindCase {
    const char* name;
    const char* group;
    LayerRole::What what;
    int kind;
    const char* objectName;
    uint32_t flags;
};

// Every row whose layer carries object= or tofind= expects these bits on top of its own. The link
// row expects all of them except AnimRunning.
constexpr uint32_t kFindable = F::OwnImage | F::AnimRunning | F::AnimWhenHidden | F::OwnsAnim;

// In these rows, tofind= wins over an object= that follows it, and a plain name takes its key from
// the group path. "locked" drops Active, "hidden" drops Visible, "random" trades Active for
// RandomPool, and a group= path adds Grouped. Inventory rows take their name from id= or for=, and
// "found" there changes nothing.
const KindCase kKindCases[] = {
    {"<xi=gull>", "", LayerRole::SceneObjectLayer, 0, "gull", F::Visible},
    {"shell <tofind=shell>", "", LayerRole::SceneObjectLayer, 2, "shell", F::Active | F::Visible | kFindable},
    {"<tofind=shell object=rock>", "", LayerRole::SceneObjectLayer, 2, "shell", F::Active | F::Visible | kFindable},
    {"<object=bg locked>", "", LayerRole::SceneObjectLayer, 1, "bg", F::Visible | kFindable},
    {"<object=chest use=key,rope hidden>", "", LayerRole::SceneObjectLayer, 1, "chest", F::Active | kFindable},
    {"<tofind=coin random>", "", LayerRole::SceneObjectLayer, 2, "coin", F::RandomPool | F::Visible | kFindable},
    {"<tofind=coin>", "<group=coins>", LayerRole::SceneObjectLayer, 2, "coin",
     F::Active | F::Visible | F::Grouped | kFindable},
    {"<actions=end start=all_collected endscene>", "", LayerRole::SceneObjectLayer, 8, "end", F::Active},
    {"<actions=later locked>", "", LayerRole::SceneObjectLayer, 8, "later", 0},
    {"<link=door target=data/demo/hall>", "", LayerRole::SceneObjectLayer, 5, "door",
     F::Active | F::Visible | F::OwnImage | F::AnimWhenHidden | F::OwnsAnim},
    {"<inv id=key uses=2>", "", LayerRole::InventoryItemLayer, 6, "key", F::OwnImage | F::Active},
    {"<inv for=rope>", "", LayerRole::InventoryItemLayer, 6, "rope", F::OwnImage | F::Active},
    {"<inv found for=rope>", "", LayerRole::InventoryItemLayer, 6, "rope", F::OwnImage | F::Active},
    {"<found for=shell>", "", LayerRole::SceneObjectLayer, 3, "shell", F::OwnImage},
    {"<clicked=chest>", "", LayerRole::SceneObjectLayer, 4, "chest", F::OwnImage},
    {"<shadow for=shell>", "", LayerRole::SceneObjectLayer, 7, "shell", F::OwnImage},
    {"<screen>", "", LayerRole::ScreenMarker, -1, "", 0},
    {"sky", "", LayerRole::Ignored, -1, "", 0},
    {"<sparkle=3>", "", LayerRole::Ignored, -1, "", 0},
    {"plain", "<tofind=shell>", LayerRole::SceneObjectLayer, 2, "shell", F::Active | F::Visible | kFindable},
};

// Each row fills only the name and group path of a fresh PsdLayer and parses them into
// SceneLayerParams before classifying. The trace names the row, so a failure points at its layer.
TEST(SceneLayer, KindFollowsTheFirstMatchingKey) {
    for (const KindCase& c : kKindCases) {
        PsdLayer layer;
        layer.name = c.name;
        layer.groupPath = c.group;
        const LayerRole role = RUV::ClassifySceneLayer(RUV::SceneLayerParams(layer));
        SCOPED_TRACE(std::string(c.name) + " / " + c.group);
        EXPECT_EQ(role.what, c.what);
        EXPECT_EQ(role.kind, c.kind);
        EXPECT_EQ(role.name, c.objectName);
        EXPECT_EQ(role.flags, c.flags);
    }
}

// The rows show that "data/" is prefixed unless the path already starts with it in any letter
// case, so "dat" still gets it. The base name is lower-cased, taken after the last '/' or '\\',
// and loses only the extension after the last dot, so "x.y" in a folder stays whole.
TEST(SceneLayer, DataPrefixAndBaseName) {
    const struct {
        const char* path;
        const char* prefixed;
        const char* base;
    } cases[] = {
        {"demo/lighthouse", "data/demo/lighthouse", "lighthouse"},
        {"DaTa/Demo/Hall", "DaTa/Demo/Hall", "hall"},
        {"data/x.y/Tower.PSD", "data/x.y/Tower.PSD", "tower"},
        {"dat", "data/dat", "dat"},
        {"scenes\\Cellar", "data/scenes\\Cellar", "cellar"},
        {"", "data/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(RUV::WithDataPrefix(c.path), c.prefixed);
        EXPECT_EQ(RUV::PathBaseName(c.path), c.base);
    }
}

// The rows fit remaining * 255 / 250 rounded down for types 2 to 4, and 255 minus that for type 1.
// For example, 125 gives 127 and so 128 for type 1. Type 4 is not clamped: 1000 gives 1020.
TEST(SceneLayer, TransitionAlphaTable) {
    const struct {
        int type;
        int64_t remaining;
        int factor;
    } cases[] = {
        {1, 250, 0}, {1, 125, 128}, {1, 1, 254}, {2, 250, 255}, {2, 125, 127},
        {3, 50, 51}, {4, 1000, 1020}, {4, 250, 255}, {4, 125, 127},
    };
    for (const auto& c : cases) {
        // Packs type and time into one traced number, for example 41000 for type 4 at 1000. This
        // works while remaining stays below 10000.
        SCOPED_TRACE(c.type * 10000 + c.remaining);
        EXPECT_EQ(RUV::TransitionAlphaFactor(c.type, c.remaining), c.factor);
    }
    // Three blend mode names map to codes 1 to 3; a name outside them, such as OVERLAY, gives 0.
    EXPECT_EQ(RUV::SceneBlendCode("BlendMode.NORMAL"), 1);
    EXPECT_EQ(RUV::SceneBlendCode("BlendMode.SCREEN"), 2);
    EXPECT_EQ(RUV::SceneBlendCode("BlendMode.DARKEN"), 3);
    EXPECT_EQ(RUV::SceneBlendCode("BlendMode.OVERLAY"), 0);
}

} // namespace
