/*
 * Checks how parseLayers and read handle the layer list text. The text starts with a header line
 * of three numbers. Layer lines follow, each with a backquoted file and name, position, size,
 * three values, a blend name and a visibility number. groupBegin and groupEnd lines build each
 * layer's groupPath. Damaged lines must be skipped without reading past the text, missing files
 * leave the list as it was, and numbers too large for int32 clamp to its limits.
 */
#include "ximage/PsdLayerList.h"

#include "support/CaptureStdout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string layerLine(const std::string& file, const std::string& name, const std::string& fields) {
    // Backquotes around file and name let both contain spaces, as sp ark.png and spark <x=1> do.
    return "layer `" + file + "` `" + name + "` " + fields;
}

TEST(PsdLayerList, ReadsLayersWithNestedGroupsAndCrLf) {
    qftest::TempDir dir;
    // CR LF endings, an extra groupEnd and an unknown line are mixed in, and the last layer line
    // ends with a bare LF. Only the four layer lines may produce layers.
    const std::string text =
        "1024 768 12\r\n" +
        layerLine("bg.png", "background", "0 0 1024 768 5 6 7 BlendMode.NORMAL 1") + "\r\n" +
        "groupBegin `<xi=fire>`\r\n" +
        "groupBegin `inner group`\r\n" +
        layerLine("sp ark.png", "spark <x=1>", "-5 10 20 30 0 0 0 BlendMode.SCREEN 0") + "\r\n" +
        "groupEnd\r\n" +
        layerLine("flame.png", "<image>", "100 200 64 32 0 0 0 BlendMode.MULTIPLY 1") + "\r\n" +
        "groupEnd\r\n" +
        "groupEnd\r\n"  // one more close than opens: ignored
        "something else entirely\r\n" +
        layerLine("top.png", "top", "1 2 3 4 0 0 0 BlendMode.NORMAL 7") + "\n";
    dir.write("art/layers_PK.txt", text);

    PsdLayerList list;
    list.read(dir.str() + "/art");
    EXPECT_EQ(list.folder, dir.str() + "/art");
    EXPECT_EQ(list.header[0], 1024);
    EXPECT_EQ(list.header[1], 768);
    EXPECT_EQ(list.header[2], 1);  // only one character of the third field
    ASSERT_EQ(list.layers.size(), 4u);

    struct Want {
        const char* file;
        const char* name;
        const char* group;
        const char* blend;
        int left, top, width, height, visible;
    } const want[] = {
        {"bg.png", "background", "", "BlendMode.NORMAL", 0, 0, 1024, 768, 1},
        {"sp ark.png", "spark <x=1>", "<xi=fire>/inner group", "BlendMode.SCREEN", -5, 10, 20, 30, 0},
        {"flame.png", "<image>", "<xi=fire>", "BlendMode.MULTIPLY", 100, 200, 64, 32, 1},
        {"top.png", "top", "", "BlendMode.NORMAL", 1, 2, 3, 4, 7},
    };
    // Nested group names join with a slash. After the matching groupEnd a layer returns to the
    // outer path, or to the empty path at top level.
    for (std::size_t i = 0; i < 4; ++i) {
        const PsdLayer& l = list.layers[i];
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(l.file, want[i].file);
        EXPECT_EQ(l.name, want[i].name);
        EXPECT_EQ(l.groupPath, want[i].group);
        EXPECT_EQ(l.blend, want[i].blend);
        EXPECT_EQ(l.left, want[i].left);
        EXPECT_EQ(l.top, want[i].top);
        EXPECT_EQ(l.width, want[i].width);
        EXPECT_EQ(l.height, want[i].height);
        EXPECT_EQ(l.visible, want[i].visible);
    }
    EXPECT_EQ(list.layers[0].value5, 5);
    EXPECT_EQ(list.layers[0].value6, 6);
    EXPECT_EQ(list.layers[0].value7, 7);
}

TEST(PsdLayerList, MissingFilesLeaveTheirPartAsItWas) {
    qftest::TempDir dir;
    PsdLayerList list;
    list.layers.resize(2);
    list.paths.resize(1);
    // The folder holds no files, so the two layers and one path set up beforehand must remain.
    list.read(dir.str() + "/nothing");
    EXPECT_EQ(list.layers.size(), 2u);
    EXPECT_EQ(list.paths.size(), 1u);
}

TEST(PsdLayerList, DamagedLayerLinesAreSkippedWithoutRunningPastTheData) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t layers;
    } const cases[] = {
        {"missing backquotes", "1 2 3\nlayer a.png name 0 0 1 1 0 0 0 BlendMode.NORMAL 1\n", 0},
        {"unclosed backquote", "1 2 3\nlayer `a.png 0 0 1 1\n", 0},
        {"short line", "1 2 3\nlayer `a.png` `n` 0 0 1\n", 0},
        {"last field missing at end of file", "1 2 3\nlayer `a.png` `n` 0 0 1 1 0 0 0 BlendMode.NORMAL ", 0},
        {"no line feed after the last line", "1 2 3\nlayer `a.png` `n` 0 0 1 1 0 0 0 BlendMode.NORMAL 1", 1},
        {"group without name", "1 2 3\ngroupBegin\nlayer `a.png` `n` 0 0 1 1 0 0 0 BlendMode.NORMAL 1\n", 1},
        {"header only", "1024 768 1", 0},
        {"empty", "", 0},
        {"a lone l", "x\nl\n", 0},
    };
    // A layer needs its full field list. A final visibility number with no line feed is accepted,
    // but a line cut off before its last field is not. A groupBegin with no name still lets the
    // next layer load.
    for (const auto& c : cases) {
        qftest::CaptureStdout capture;
        PsdLayerList list;
        list.parseLayers(c.text);
        EXPECT_EQ(list.layers.size(), c.layers) << c.name;
    }
}

TEST(PsdLayerList, HugeNumbersSaturate) {
    PsdLayerList list;
    list.parseLayers("99999999999999999999 -99999999999999999999 9\n"
                     "layer `a` `b` 99999999999999999999 -99999999999999999999 3 4 0 0 0 BlendMode.NORMAL 1\n");
    // 20-digit values exceed int32 and clamp to INT32_MAX and INT32_MIN instead of wrapping
    // around.
    EXPECT_EQ(list.header[0], INT32_MAX);
    EXPECT_EQ(list.header[1], INT32_MIN);
    ASSERT_EQ(list.layers.size(), 1u);
    EXPECT_EQ(list.layers[0].left, INT32_MAX);
    EXPECT_EQ(list.layers[0].top, INT32_MIN);
}

} // namespace
