// "PreLoad" reads art folders' layer lists and queues their pictures; "UnLoad" lets them go.
#include "game/story/Preload.h"

#include "StoryEnvironment.h"
#include "ximage/ParamList.h"
#include "content/ArtFolder.h"
#include "support/CaptureStdout.h"

#include <gtest/gtest.h>

namespace {

// Every layer is a grey 4 x 4 picture. The folder lands under the test data root's "Data", while
// the lookups below use "data/" paths.
void writeFolder(const std::string& name, const std::vector<std::string>& files) {
    qfcontent::ArtFolder art(64, 64);
    for (const std::string& file : files) art.addLayer(file, "part", 0, 0, qfcontent::Image(4, 4, 0xFF808080));
    ASSERT_TRUE(art.write(storytest::DataRoot() / "Data" / name));
}

ParamList line(const char* text) {
    ParamList params;
    params.parse(text);
    return params;
}

TEST(Preload, WideModeReadsTheWideListAndNamesPicturesAfterTheFolder) {
    writeFolder("Wide", {"Only.png"});
    // In wide mode the "_169" list is read. The paths come back in lower case and are named after
    // the plain folder, not the "_169" one.
    writeFolder("Wide_169", {"Sky.PNG", "sea.png"});
    writeFolder("Other_169", {"X.png"});
    EXPECT_EQ(RUV::PreloadPicturePaths("data/Wide", true),
              (std::vector<std::string>{"data/wide/sky.png", "data/wide/sea.png"}));
    EXPECT_EQ(RUV::PreloadPicturePaths("data/Wide", false), std::vector<std::string>{"data/wide/only.png"});
    EXPECT_TRUE(RUV::PreloadPicturePaths("data/Missing", false).empty());

    qftest::CaptureStdout quiet;
    RUV::ReleasePreloads();
    // Two wide layers plus one from Other_169 make the three queued pictures.
    RUV::PreloadFolders(line("<PreLoad=data/Wide,data/Other>"), true);
    EXPECT_EQ(RUV::PreloadCount(), 3u);
    RUV::ReleasePreloads();
    EXPECT_EQ(RUV::PreloadCount(), 0u);
    // The list of folders ends at its first empty value.
    RUV::PreloadFolders(line("<PreLoad=,data/Wide>"), false);
    // A missing folder queues nothing and leaves the count at zero.
    RUV::PreloadFolders(line("<PreLoad=data/Missing>"), false);
    EXPECT_EQ(RUV::PreloadCount(), 0u);
}

} // namespace
