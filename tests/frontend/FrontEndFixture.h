#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptedMenuScreens.h"
#include "app/FrontEnd.h"
#include "game/SaveFile.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

namespace fetest {

// A working directory with the menu texts and no save file, fresh profiles, and a front end over
// scripted screens. The story launcher records its calls and runs `story` when set.
class FrontEndTest : public ::testing::Test {
protected:
    FrontEndTest();
    ~FrontEndTest() override;

    // The two updates that see a click on `control`: the one whose manager update reports it and
    // the next, whose manager update clears it.
    void click(const std::string& control);
    void updates(int count);
    // The save file's bytes ("" when there is none).
    std::string saveBytes() const;
    static int32_t intAt(const std::string& bytes, size_t offset);
    // All slots empty, default options, no current profile.
    static void resetProfiles();
    // Puts a used profile into `slot` and makes it current.
    RUV::ProfileSlot& makeProfile(int slot, const std::string& name, int32_t step);

    qftest::TempDir dir;
    qftest::ScopedWorkingDir cwd{dir.path()};
    qftest::CaptureStdout console;
    ScriptedMenuScreens screens;
    RUV::MenuMedia media;
    std::vector<bool> launches;   // the wide flag of each story launch
    std::function<void()> story;  // what the story does while it runs
    std::unique_ptr<RUV::FrontEnd> frontEnd;
    std::vector<int> exits;
    std::vector<std::u16string> creditLines{u"one", u"two", u"three"};

    // A new front end over the current profiles, past its first screens and its first update.
    void makeFrontEnd();
};

} // namespace fetest
