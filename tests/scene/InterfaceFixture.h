#pragma once
// A scene interface folder, language file and font written into a temporary game folder.
#include <cstdint>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace scenetest {

// Colours of the fixture's pictures (ARGB), so pixel checks can tell the panes apart.
constexpr uint32_t kToFindPanel = 0xFF2040A0;
constexpr uint32_t kPopupPanel = 0xFFA02020;
constexpr uint32_t kHintBar = 0xFF20C020;

// Layout of the fixture interface on a 1024 x 768 screen.
struct Layout {
    static constexpr int barTop = 640;            // the to-find panel fills y 640..767
    static constexpr int hintBarX = 900, hintBarY = 650, hintBarW = 20, hintBarH = 100;
    static constexpr int hintTextX = 930, hintTextY = 650;      // 80 x 40
    static constexpr int oneEntryX = 300, oneEntryY = 650;      // 300 x 40
    static constexpr int counterX = 20, counterY = 700;         // 120 x 40
    static constexpr int showButtonX = 600, showButtonY = 10;   // 40 x 40, outside every pane
    static constexpr int popupX = 312, popupY = 234;            // 400 x 300
    static constexpr int yesX = 340, yesY = 460, noX = 560, noY = 460;  // 100 x 50
    static constexpr int slotY = 20, slot1X = 20, slot2X = 120;        // 60 x 60
};

// Writes Data/lang.txt, Data/font.png with Data/font.data, and the interface folder data/iface below `root`.
void writeInterfaceGame(const qftest::TempDir& root);

} // namespace scenetest
