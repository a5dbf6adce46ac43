#pragma once
// Pictures, sounds, music, fonts and the save file, each loaded by the game's own reader.
#include <memory>
#include <string>

class BitmapFont;

namespace QuenfoldCheck {

class Context;
struct Where;

// Each reports a missing file at `where` and a damaged one against the file itself. True when usable.
bool CheckPicture(Context& context, const std::string& path, const Where& where);
bool CheckSound(Context& context, const std::string& path, const Where& where);
// Music as the game plays it: a name ending in ".xm" through the module player's reader, anything
// else through the sound decoders.
bool CheckMusic(Context& context, const std::string& path, const Where& where);
// A font's picture and description, read as the font reader reads them. The font with its glyph
// table, for measuring without a window, when both are usable; none otherwise. Reported once.
std::shared_ptr<BitmapFont> CheckFontFiles(Context& context, const std::string& picture, const std::string& data,
                                           const Where& where);
// `folder` holds font.png and font.data.
std::shared_ptr<BitmapFont> CheckFont(Context& context, const std::string& folder, const Where& where);
// The save file beside the game, when there is one.
void CheckSaveFile(Context& context);

} // namespace QuenfoldCheck
