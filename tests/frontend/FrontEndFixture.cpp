#include "FrontEndFixture.h"

#include <cstdio>

#include "content/Utf16Text.h"
#include "game/LanguageTable.h"

namespace fetest {
namespace {

const char* kMenuTexts = R"([menu]
<game>New game^
<continue>Continue^
<options>Options^
<credits>Credits^
<change>Change^
<exit>Exit^
<emptyslot>- empty -^
<ok>OK^
<back>Back^
<delete>Delete^
<s>Who plays?^
<in>Your name^
[/menu]
)";

} // namespace

FrontEndTest::FrontEndTest() {
    qfcontent::writeUtf16LeText(dir.path() / "Data" / "lang.txt", kMenuTexts);
    resetProfiles();
    RUV::LanguageTable& table = RUV::GlobalLanguageTable();
    table.setFileName("Data/lang.txt");
    table.readFile();
    table.loadSection("menu");
    table.releaseFile();
    makeFrontEnd();
}

FrontEndTest::~FrontEndTest() {
    // The console is captured for the whole case, and the test framework's own failure messages with
    // it: show them, with the game's lines around them, when the case failed.
    if (HasFailure()) std::fprintf(stderr, "%s", console.text().c_str());
}

void FrontEndTest::resetProfiles() {
    RUV::GameProfiles& p = RUV::Profiles();
    for (RUV::ProfileSlot& slot : p.slots) slot.reset();
    p.options = RUV::OptionsRecord();
    p.current = nullptr;
    p.location = {};
}

void FrontEndTest::makeFrontEnd() {
    frontEnd = std::make_unique<RUV::FrontEnd>(screens, media, creditLines, [this](bool wide) {
        launches.push_back(wide);
        if (story) story();
    });
    frontEnd->setExitHandler([this](int code) { exits.push_back(code); });
    frontEnd->openFirstScreens();
    // The first update runs before the player can do anything; it writes the slot labels and
    // unchecks the slot buttons.
    frontEnd->update();
    screens.loaded.clear();
    screens.screenChanges.clear();
}

void FrontEndTest::click(const std::string& control) {
    screens[control].clickNext = true;
    frontEnd->update();
    frontEnd->update();
}

void FrontEndTest::updates(int count) {
    for (int i = 0; i < count; ++i) frontEnd->update();
}

std::string FrontEndTest::saveBytes() const {
    std::filesystem::path path = dir.path() / RUV::kSaveFileName;
    return std::filesystem::exists(path) ? qftest::readFile(path) : std::string();
}

int32_t FrontEndTest::intAt(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes.at(offset + i));
    return static_cast<int32_t>(v);
}

RUV::ProfileSlot& FrontEndTest::makeProfile(int slot, const std::string& name, int32_t step) {
    RUV::GameProfiles& p = RUV::Profiles();
    RUV::ProfileSlot& profile = p.slots[slot];
    profile.setName(name);
    profile.empty = 0;
    profile.stepValue = step;
    p.current = &profile;
    p.options.currentProfile = slot;
    p.location = {step, 0};
    return profile;
}

} // namespace fetest
