#pragma once
#include <string_view>

#include "Demo.h"
#include "content/ArtFolder.h"
#include "content/Image.h"

// The look shared by the scene interface and the dialog interface: sand-coloured rims on deep blue.
inline constexpr qfcontent::Argb kInterfaceRim = qfcontent::argb(255, 236, 214, 160);
inline constexpr qfcontent::Argb kInterfaceButton = qfcontent::argb(255, 40, 98, 128);
inline constexpr qfcontent::Argb kInterfacePressed = qfcontent::argb(255, 24, 64, 88);

// A rounded panel behind a pane.
qfcontent::Image paintPanel(int width, int height);
// A rounded button plate with a centred caption (none when empty).
qfcontent::Image paintPlate(Demo& demo, int width, int height, qfcontent::Argb face, std::u16string_view caption);
// The leave-the-game popup of the scene interface, its top at `top`: panel, text box, "Yes" and "No".
void addLeavePopup(Demo& demo, qfcontent::ArtFolder& folder, int top);
