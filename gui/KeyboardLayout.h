#pragma once
#include <array>
#include <string>
#include <vector>

#include "gui/ControlPicture.h"

// A rectangle of the keyboard layout, in document pixels.
struct KeyboardBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const {
        return px >= float(x) && px < float(x + width) && py >= float(y) && py < float(y + height);
    }
};

// The pictures of one kind of key: up and pressed, with the label box of each (relative to the up
// picture's top-left corner).
struct KeyArt {
    ControlPicture normal, click;
    KeyboardBox label, labelClick;
    bool found = false;
};

// One of the two layouts of the on-screen keyboard ("keyboard_vertical", "keyboard_horizontal"): a layer
// export whose layers are recognised by their exact group path and name.
struct KeyboardLayout {
    // The function keys, numbered as the key kinds are.
    enum FunctionKey { SpaceBar, Enter, Alt, Shift2, Shift, Globe, Backspace, FunctionKeyCount };
    static constexpr std::array<const char*, FunctionKeyCount> kFunctionKeyNames = {
        "spacebar", "enter", "alt", "shift2", "shift", "globe", "backspace"};
    enum HintPiece { Handle, Middle, LeftEnd, RightEnd, HintPieceCount };

    // False (and one console line) when the folder has no layer list.
    bool read(const std::string& folder);
    // Every picture of the layout (loaded while the keyboard exists).
    std::vector<ControlPicture*> pictures();

    int documentWidth = 0, documentHeight = 0;
    KeyArt letter;
    int letterGap = 0;                  // width of the letter key's margin helper
    std::array<int, 3> rowTop{};         // tops of ROW1..ROW3
    std::array<bool, 3> rowFound{};
    KeyArt hintLetter;
    std::array<ControlPicture, HintPieceCount> hintPieces;
    std::array<KeyArt, FunctionKeyCount> functionKeys;
    ControlPicture background;
    ControlPicture textField;
    KeyboardBox textLabel;
    bool hasTextField = false;
};
