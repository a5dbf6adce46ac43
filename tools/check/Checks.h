#pragma once
// The checks of one game folder, each over the files of one kind; the checker runs them in this order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuenfoldCheck {

class Context;
struct Where;

// Reads `Data/lang.txt` and loads every section it names; sections that never close are problems.
void LoadLanguage(Context& context, const std::string& realLangFile);
// Warns of keys in the sections the checker fully knows that nothing looks up; checks [credits].
void CheckLanguageUse(Context& context, const std::string& realLangFile);

// A line of a story file or dialog script ends with ">" (blanks after it aside); one that does not was
// cut short.
bool LineIsClosed(std::string_view line);

// A story file and every file its steps name.
void CheckStoryFile(Context& context, const std::string& path, bool requireSteps);

// An art folder of any role: its lists and the pictures of its shown layers. The real folder, or none.
std::optional<std::string> CheckArtFolder(Context& context, const std::string& folder, const Where& where);
// The screens of one hidden-object scene with its language sections; the speakers and portraits its
// lines name against the interface folder, when it has one.
void CheckScene(Context& context, const std::vector<std::string>& realScreens, const std::string& langSection,
                const std::string& commentsSection, const std::optional<std::string>& interfaceFolder);
// The layers of a scene or minigame interface folder (and its wide twin) that make no element.
void CheckInterfaceLayers(Context& context, const std::string& realFolder);
// A portrait a line brings up by name (a step's "Character", a scene's "setportait") against the
// interface's portrait layers; a speaker of a queued text line against its portraits and persons.
void CheckPortrait(Context& context, const std::string& interfaceFolder, const std::string& name, const Where& where);
void CheckSpeaker(Context& context, const std::string& interfaceFolder, const std::string& name, const Where& where);
// Each thing to find against the width the interface's to-find list or grid gives its name, measured
// with the game's font and layout code.
void CheckToFindLayout(Context& context, const std::vector<std::string>& realScreens, const std::string& langSection,
                       const std::string& interfaceFolder);
// The texts an interface folder (and its wide twin) draws from its own section: there, and as wide
// as the box they are centred in at most, measured with the game's font.
void CheckInterfaceTexts(Context& context, const std::string& realFolder, const std::string& section);
// The chapter title a step names (from the "chapters" section) against the interface's chapter box.
void CheckChapterTitle(Context& context, const std::string& realFolder, const std::string& chapter);
// A dialog: its script against its folder, sounds and language section.
void CheckDialog(Context& context, const std::string& realFolder, const std::string& script,
                 const std::string& langSection, const Where& where);
// A minigame (by its bare step name) for its main argument: the texts it tells its intro and outcomes
// with, and the controls it looks up on its board.
void CheckMinigame(Context& context, const std::string& minigame, const std::string& main, const Where& where);
// The menu screens the front end reads: the controls it looks up by name and the "menu" texts it sets
// on them, and controls whose layers repeat a picture key.
void CheckMenuScreens(Context& context);
// The on-screen keyboard's layouts, read by the keyboard's reader: the keys and rows it looks up.
void CheckKeyboard(Context& context);
// Every art folder under Data that no step names (menu screens, the keyboard, unused art).
void CheckRemainingFolders(Context& context, const std::string& realData);

} // namespace QuenfoldCheck
