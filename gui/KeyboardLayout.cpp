/*
 * Reads a keyboard layout from the folder's layer list, sorting each layer by its exact group path
 * and name into key art, row tops, hint pieces, or the background and text field. Pictures get
 * full paths but stay unloaded. After the scan, makeRelative turns label boxes into offsets from
 * each key's up picture. Only the letter key is required.
 */
#include "gui/KeyboardLayout.h"

#include <cstdio>

#include "ximage/PsdLayerList.h"

namespace {

ControlPicture pictureOf(const PsdLayer& layer, const std::string& folder) {
    ControlPicture picture;
    picture.file = folder + layer.file;
    picture.x = layer.left;
    picture.y = layer.top;
    picture.width = layer.width;
    picture.height = layer.height;
    picture.blend = ControlPicture::blendCode(layer.blend);
    picture.found = true;
    return picture;
}

KeyboardBox boxOf(const PsdLayer& layer) { return {layer.left, layer.top, layer.width, layer.height}; }

// The button layers a key is drawn from; label boxes are made relative once the up picture is known.
void takeKeyLayer(KeyArt& art, const PsdLayer& layer, const std::string& folder) {
    // Only the normal layer marks the art found; a key with only a click layer stays unfound, and
    // makeRelative leaves it alone.
    if (layer.name == "<img=normal>") {
        art.normal = pictureOf(layer, folder);
        art.found = true;
    } else if (layer.name == "<img=click>") {
        art.click = pictureOf(layer, folder);
    } else if (layer.name == "<img=label>") {
        art.label = boxOf(layer);
    } else if (layer.name == "<img=labelClick>") {
        art.labelClick = boxOf(layer);
    }
}

void makeRelative(KeyArt& art) {
    if (!art.found) return;
    // A layout without a separate pressed label keeps the label where it is.
    if (art.labelClick.width == 0) art.labelClick = art.label;
    // Example: normal at (100, 40) and label at (110, 48) gives the label offset (10, 8).
    for (KeyboardBox* box : {&art.label, &art.labelClick}) {
        box->x -= art.normal.x;
        box->y -= art.normal.y;
    }
    // A missing pressed picture takes the up picture's corner. It stays unfound, and its empty
    // file means acquire never loads it.
    if (!art.click.found) {
        art.click.x = art.normal.x;
        art.click.y = art.normal.y;
    }
}

} // namespace

// Pointers to every slot, found or not; they stay valid only while this layout is neither moved
// nor destroyed.
std::vector<ControlPicture*> KeyboardLayout::pictures() {
    std::vector<ControlPicture*> all{&background, &textField, &letter.normal, &letter.click, &hintLetter.normal,
                                     &hintLetter.click};
    for (ControlPicture& piece : hintPieces) all.push_back(&piece);
    for (KeyArt& art : functionKeys) {
        all.push_back(&art.normal);
        all.push_back(&art.click);
    }
    return all;
}

bool KeyboardLayout::read(const std::string& folder) {
    PsdLayerList list;
    list.read(folder);
    if (list.layers.empty()) {
        std::printf("Keyboard: no layout in %s\n", folder.c_str());
        return false;
    }
    // "art" and "art/" both give "art/"; an empty folder stays empty.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    documentWidth = list.header[0];
    documentHeight = list.header[1];
    for (const PsdLayer& layer : list.layers) {
        const std::string& group = layer.groupPath;
        if (group == "<button name='letter'>") {
            if (layer.name == "<img=marginHelper>") letterGap = layer.width;
            takeKeyLayer(letter, layer, prefix);
        } else if (group == "<group name='letters' type=helper>") {
            for (int row = 0; row < 3; ++row) {
                // A row with no ROW layer keeps top 0 and rowFound false.
                if (layer.name == "ROW" + std::to_string(row + 1)) {
                    rowTop[std::size_t(row)] = layer.top;
                    rowFound[std::size_t(row)] = true;
                }
            }
        } else if (group == "<button name='letterInHint'>") {
            takeKeyLayer(hintLetter, layer, prefix);
        } else if (group == "<group name='hints' type=canvas>") {
            constexpr const char* pieces[HintPieceCount] = {"<canvas='handle'>", "<canvas='middle'>",
                                                            "<canvas='left'>", "<canvas='right'>"};
            for (int piece = 0; piece < HintPieceCount; ++piece)
                if (layer.name == pieces[piece]) hintPieces[std::size_t(piece)] = pictureOf(layer, prefix);
        }
        // Every layer is also compared against the seven function key groups: "<button
        // name='enter'>" goes to functionKeys[Enter].
        for (int key = 0; key < FunctionKeyCount; ++key)
            if (group == std::string("<button name='") + kFunctionKeyNames[std::size_t(key)] + "'>")
                takeKeyLayer(functionKeys[std::size_t(key)], layer, prefix);
        // These name checks ignore the group, and a later match overwrites an earlier one.
        if (layer.name == "<canvas='Background'>") background = pictureOf(layer, prefix);
        if (layer.name == "<canvas name='textBox'>") {
            textField = pictureOf(layer, prefix);
            hasTextField = true;
        }
        if (layer.name == "<label name='textBox'>") textLabel = boxOf(layer);
    }
    makeRelative(letter);
    makeRelative(hintLetter);
    for (KeyArt& art : functionKeys) makeRelative(art);
    if (!letter.found) std::printf("Keyboard: the layout in %s has no letter key\n", folder.c_str());
    return letter.found;
}
