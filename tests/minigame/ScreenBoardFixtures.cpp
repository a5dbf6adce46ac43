/*
 * Writes board parts into an art folder, a button group of normal and disabled layers over one
 * rectangle and a named one-layer picture group, and checks a minigame that ends at once.
 */
#include "ScreenBoardFixtures.h"

#include <gtest/gtest.h>

#include "MinigameHarness.h"
#include "support/CaptureStdout.h"

namespace mgtest {

void addButton(qfcontent::ArtFolder& f, const std::string& name, int x, int y, int w, int h, qfcontent::Argb colour,
               qfcontent::Argb disabled, const std::string& link) {
    // The link attribute is written only for a non-empty link, so an empty string gives a button
    // without one.
    f.beginGroup("<button name=" + name + (link.empty() ? "" : " link=" + link) + ">");
    f.addLayer(name + "_n.png", "<normal>", x, y, solid(w, h, colour));
    f.addLayer(name + "_d.png", "<disabled>", x, y, solid(w, h, disabled));
    f.endGroup();
}

void addPicture(qfcontent::ArtFolder& f, const std::string& name, int x, int y, const qfcontent::Image& image) {
    f.beginGroup("<name=" + name + ">");
    f.addLayer(name + ".png", "<" + name + ">", x, y, image);
    f.endGroup();
}

void expectSkipped(RUV::IGameItem& game, const std::string& main, bool wide, const std::string& line) {
    qftest::CaptureStdout out;
    Run run{.main = main, .wide = wide};
    game.start(run.args());
    // One frame runs before checking, so what that frame prints is captured too; the game is
    // destroyed afterwards.
    frame(game);
    EXPECT_NE(out.text().find(line), std::string::npos) << out.text();
    EXPECT_TRUE(game.isFinished()) << main;
    EXPECT_FALSE(game.leaveRequested()) << "the story goes on";
    game.destroy();
}

} // namespace mgtest
