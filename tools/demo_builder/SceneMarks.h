#pragma once
#include "content/ArtFolder.h"
#include "content/Image.h"

// The pictures every hidden-object screen of the demo gives its things to find: a faint outline that
// shows where something lies until it is found, and the glow that flashes when it is.
qfcontent::Image silhouette(const qfcontent::Image& picture);
qfcontent::Image foundGlow(int width, int height);

// One thing to find at (x, y): its outline, the thing itself and its found glow, in drawing order.
void addFindable(qfcontent::ArtFolder& folder, const std::string& name, const qfcontent::Image& picture, int x,
                 int y);
