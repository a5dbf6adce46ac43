/*
 * Builds one temporary Data folder holding fixture pictures, a UTF-16 language file and two
 * layered art folders, makes it the working directory, then opens the renderer and loads the
 * process-wide blank picture, font and language table from it. Order matters: the working
 * directory must move into the folder before the relative "Data/..." paths are loaded. The font is
 * rasterised from a system TrueType face, written out as a bitmap font and read back through the
 * game's own loader. TearDown deletes the working-directory guard before the folder it points
 * into.
 */
#include "StoryEnvironment.h"

#include "support/RenderSession.h"
#include "engine/render/Render.h"
#include "game/LanguageTable.h"
#include "game/ShellGlobals.h"
#include "text/BitmapFont.h"
#include "content/ArtFolder.h"
#include "content/BitmapFontWriter.h"
#include "content/FontFace.h"
#include "content/PngWriter.h"
#include "content/Utf16Text.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace storytest {
namespace {

// Both are set in SetUp and deleted in TearDown, so DataRoot is only usable between those two
// calls.
qftest::TempDir* folder = nullptr;
qftest::ScopedWorkingDir* workingDir = nullptr;

std::string solidPng(int width, int height, uint32_t argb) {
    return qfcontent::encodePng(qfcontent::Image(width, height, argb));
}

// Entry "two" keeps a line break inside its text, before its closing "^".
const char* kLanguage = R"([chapters]
<one>Chapter One^
[/chapters]

[runtext]
<hello>HHHH^
<two>HH
HH^
[/runtext]
)";

void writeArtFolder(const std::string& name, int layers) {
    qfcontent::ArtFolder art(64, 64);
    for (int i = 0; i < layers; ++i) {
        art.addLayer("Layer" + std::to_string(i) + ".png", "part" + std::to_string(i), 0, 0,
                     qfcontent::Image(8, 8, 0xFF808080));
    }
    ASSERT_TRUE(art.write(folder->path() / "Data" / name));
}

class StoryEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        folder = new qftest::TempDir();
        folder->write("Data/blank.png", solidPng(16, 16, 0xFFFFFFFF));
        folder->write("Data/bg_blue.png", solidPng(1024, 768, kBlueBackground));
        folder->write("Data/loading.png", solidPng(1024, 768, kYellowLoading));
        folder->write("Data/Images/pic.png", solidPng(200, 100, kGreenPicture));
        ASSERT_TRUE(qfcontent::writeUtf16LeText(folder->path() / "Data/lang.txt", kLanguage));
        writeArtFolder("Art", 3);
        writeArtFolder("Art2", 2);
        // Moved only after every fixture exists, so the relative loads below resolve into this
        // folder.
        workingDir = new qftest::ScopedWorkingDir(folder->path());

        qftest::CaptureStdout quiet;
        ASSERT_TRUE(qftest::startRender());
        ASSERT_TRUE(RUV::BlankPicture().Load("Data/blank.png"));
        ASSERT_TRUE(RUV::BlankPicture().IsReady());
        qfcontent::FontFace face;
        // The face comes from the system font folder; SetUp fails if that file is absent.
        ASSERT_TRUE(face.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24));
        // Only these characters become glyphs, enough for "Chapter One" and the "H" strings of the
        // language file.
        const auto font = qfcontent::buildBitmapFont(face, u"HChapterOn ");
        ASSERT_TRUE(qfcontent::writeBitmapFont(folder->path() / "Data/font.png", folder->path() / "Data/font.data", font));
        ASSERT_TRUE(RUV::GlobalFont().load("Data/font.png", "Data/font.data"));
        RUV::LanguageTable& table = RUV::GlobalLanguageTable();
        table.setFileName("Data/lang.txt");
        // The file is read once, both sections are copied into the table, then the file's text is
        // released.
        table.readFile();
        ASSERT_TRUE(table.loadSection("chapters"));
        ASSERT_TRUE(table.loadSection("runtext"));
        table.releaseFile();
    }
    void TearDown() override {
        delete workingDir;
        delete folder;
    }
};

} // namespace

const std::filesystem::path& DataRoot() { return folder->path(); }

void InstallStoryEnvironment() { ::testing::AddGlobalTestEnvironment(new StoryEnvironment); }

} // namespace storytest
