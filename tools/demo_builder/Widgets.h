#pragma once
#include <string>

#include "content/ArtFolder.h"

// Control groups of the menu screens, drawn procedurally and named with the screen description's keys.
struct Box {
    int x, y, w, h;
};

// The `<screen ...>` settings layer and the text styles, as invisible one-pixel layers.
void addSettingsLayer(qfcontent::ArtFolder& folder, const std::string& file, const std::string& name);

// A full-screen picture under everything else, chosen by resolution (`res`): the wide one on 1024 x 576
// screens, the other everywhere else.
void addBackground(qfcontent::ArtFolder& folder, const qfcontent::Image& picture, const qfcontent::Image& widePicture);

// A push button; `extraKeys` go into the group name after the control name (e.g. "link=options hide").
void addPushButton(qfcontent::ArtFolder& folder, const std::string& control, Box box, const std::string& extraKeys = "");
// A check box or a radio button (kind "checkbox" or "radio") with its label to the right of the mark.
void addToggle(qfcontent::ArtFolder& folder, const std::string& kind, const std::string& control, Box box,
               const std::string& extraKeys = "");
// A text label; `labelKeys` go into the label layer (alignment, style, wrapping, initial text).
void addLabel(qfcontent::ArtFolder& folder, const std::string& control, Box box, const std::string& labelKeys);
// A horizontal slider with its step buttons and a label above the track.
void addSlider(qfcontent::ArtFolder& folder, const std::string& control, Box box, const std::string& extraKeys = "");
// A one-line text entry field.
void addTextBox(qfcontent::ArtFolder& folder, const std::string& control, Box box, const std::string& extraKeys = "");
// A decorative panel behind a group of controls.
void addPanel(qfcontent::ArtFolder& folder, const std::string& control, Box box);
