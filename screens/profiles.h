// Player profiles: up to ten names in the order they were created, one of
// them current. The screens are the first-name screen of a first start, the
// change-player list, the create screen and the delete prompt.
#pragma once

#include <string>

namespace zx {

class Game;
class GuiRoot;
class StateMachine;
struct Session;

// Appends a profile and makes it current; the name screens pass the typed
// text without the spaces around it. False, with nothing changed, when the
// list already holds ten.
bool AddProfile(Session& s, const std::string& name);
// Removes the current profile. The one after it becomes current, or the one
// before it when the last was deleted; with none left the name is empty.
void DeleteCurrentProfile(Session& s);
// Makes the profile at `index` current; an index that names no profile
// changes nothing.
void SelectProfile(Session& s, int index);

// gsEnterName, gsChangePlayer, gsCreatePlayer and gsDeletePlayerPrompt with
// their buttons, over the shell's default handlers. The game's installer is
// called once by InstallScreens; the other works on any state table and GUI.
void InstallProfileScreens(Game& game);
void InstallProfileScreens(StateMachine& states, GuiRoot& gui);

}  // namespace zx
