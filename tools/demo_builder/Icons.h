#pragma once
#include "Demo.h"

// The game's icon for desktop menus: the lighthouse at night, drawn at every size the install ships
// (never scaled from one picture, so the small one stays crisp). Written in the icon theme's layout,
// root/icons/hicolor/<n>x<n>/apps/quenfold.png, beside Data: the desktop shows them, the game never reads them.
void writeDesktopIcons(Demo& demo);
