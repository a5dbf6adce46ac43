#pragma once
// The dialog script: one command per line ("<ShowText=hello ShowTime=500>", "<Wait EndAction=Click>"),
// read into plain commands before the dialog runs them.
#include <string>
#include <string_view>
#include <vector>

class ParamList;

namespace RUV {

struct DialogCommand {
    // A line's command is the first of these keys it carries, in this order.
    enum Kind {
        Wait, PlaySound, StopSound, ShowImg, HideImg, ShowXImg, HideXImg, FadeImg, ShakeImg, ShowText, HideText,
        FadeText, None
    };
    enum WaitEnd { Never = 0, Click = 1, Time = 2 };
    enum Direction { Left = 1, Down = 2, Right = 3, Up = 4, Fade = 5 };

    Kind kind = None;
    std::vector<std::string> names;  // the command key's values: pictures, or the sound or text key
    std::string to;                  // "FadeImg" / "FadeText": what fades in
    int time = 0;                    // "ShowTime", "HideTime", "FadeTime", "EffectTime" or "Timeout" (ms)
    int direction = Fade;            // "From" / "To"
    int waitEnd = Never;
    int id = 0;                      // "Id" of "PlaySound"; the value of "StopSound"
    bool loop = false, fadeIn = false, fadeOut = false;
};

DialogCommand ReadDialogCommand(const ParamList& line);
// Every line of a script text, split like story files (LF or CR; blank lines give nothing).
std::vector<DialogCommand> ReadDialogScript(std::string_view text);

} // namespace RUV
