// The playthrough's screenshot stages checked against a window of known colour, so a failing stage of
// the game points at the game and not at the way the test reads the screen.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>

#include "Playthrough.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// A plain window painted in one colour by the X server, owned by this process.
class ColourWindow {
public:
    explicit ColourWindow(unsigned long rgb) : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 320, 200, 0, 0, rgb);
        XStoreName(display_, window_, "stage probe");
        long pid = long(getpid());
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
        XMapRaised(display_, window_);
        XFlush(display_);
    }
    ~ColourWindow() {
        if (display_) XCloseDisplay(display_);
    }
    bool open() const { return display_ != nullptr; }

private:
    Display* display_;
    Window window_ = 0;
};

TEST(StageRunner, ScreenshotStagesReadTheWindowsPixels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display: run the suite under xvfb-run";
    ColourWindow probe(0x3366CC);
    ASSERT_TRUE(probe.open());
    qfe2e::Session session;
    ASSERT_TRUE(session.window.waitFor("stage probe", getpid(), 10s));
    qftest::TempDir failures;

    qfe2e::Stage matching;
    matching.name = "window shows its colour";
    matching.pixels = {{"top left", 5, 5, 0x3366CC, 0}, {"bottom right", 314, 194, 0x3366CC, 0}};
    matching.timeout = 5s;
    EXPECT_EQ(qfe2e::runStages(session, {matching}, failures.path()), "");

    qfe2e::Stage wrong;
    wrong.name = "window turns red";
    wrong.pixels = {{"middle", 160, 100, 0xFF0000, 8}};
    wrong.timeout = 300ms;
    std::string report = qfe2e::runStages(session, {wrong}, failures.path());
    EXPECT_NE(report.find("stage \"window turns red\" failed"), std::string::npos) << report;
    EXPECT_NE(report.find("pixel (160, 100) is 3366CC, expected FF0000"), std::string::npos) << report;
    EXPECT_TRUE(std::filesystem::exists(failures.path() / "window_turns_red.png")) << report;
}

} // namespace
