#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "content/ArtFolder.h"
#include "content/FontFace.h"

namespace qfcontent {

// Where the keys of a keyboard layout stand, in document pixels, so tests can press them.
struct KeyboardGeometry {
    int documentWidth = 0, documentHeight = 0;
    int panelTop = 0;
    int keyWidth = 0, keyHeight = 0, gap = 0;
    int rowTop[3] = {0, 0, 0};
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Box shift, backspace, alt, globe, space, enter, textField;
};

// The geometry of the layout drawn for a document of that size (the keys along its bottom edge).
KeyboardGeometry keyboardGeometry(int documentWidth, int documentHeight);

// The keyboard's `characters.txt` in UTF-8: six languages, the two symbol pages and the accent hints.
std::string defaultKeyboardCharacters();

// A layout export as the on-screen keyboard reads it, drawn for a document of that size.
ArtFolder keyboardLayout(const KeyboardGeometry& geometry);

// A whole keyboard folder: characters.txt (the given UTF-8 text), both layouts, the keyboard font drawn
// with `face` and the key tap sound.
bool writeKeyboardFolder(const std::filesystem::path& dir, const FontFace& face, std::string_view charactersUtf8);

} // namespace qfcontent
