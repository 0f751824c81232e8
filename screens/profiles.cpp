#include "screens/profiles.h"

#include <functional>
#include <string>
#include <utility>

#include "platform/gui.h"
#include "screens/framework.h"
#include "screens/stage_flow.h"
#include "shell/game.h"
#include "core/session.h"

namespace zx {

namespace {

constexpr int kEnter = 13, kEsc = 27;
constexpr const char* kEnterNamePanel = "scr_entername";
constexpr const char* kChangePanel = "scr_change";
constexpr const char* kCreatePanel = "scr_create";
constexpr const char* kDeletePanel = "scr_delete";

// One profile per visit of a name screen and one deletion per visit of the
// prompt: presses while the panel slides away do nothing.
bool g_added = false;
bool g_deleted = false;

void SetEnabled(const std::string& name, bool enabled) {
  if (TGuiControl* c = Screens().Find(name)) c->SetEnabled(enabled);
}

std::string TypedName(const std::string& edit) {
  TGuiControl* e = Screens().Find(edit);
  return e ? TrimSpaces(e->Text()) : std::string();
}

void ClearAndFocus(const std::string& edit) {
  g_added = false;
  if (TGuiControl* e = Screens().Find(edit)) {
    e->SetText("");
    e->SetFocus();
  }
}

void AddTypedProfile(const std::string& edit, const std::string& panel) {
  Session* s = Screens().session;
  const std::string name = TypedName(edit);
  if (g_added || !s || name.empty() || !AddProfile(*s, name)) return;
  g_added = true;
  PlayCheck();
  ChooseAndSlideOut(1, panel);
}

// The name screens' part of the tick: the create button follows the typed
// text, and Enter stands for it.
void NameInput(const std::string& edit, const std::string& button, const std::string& panel) {
  const bool typed = !TypedName(edit).empty();
  SetEnabled(button, typed);
  if (typed && Screens().Released(kEnter)) AddTypedProfile(edit, panel);
}

void Frame(uint8_t state) {
  if (Screens().frame) Screens().frame(state);
}

// --- first name -------------------------------------------------------------

void TickEnterName() {
  StepPanelSlide(kEnterNamePanel);
  // Esc does nothing: the first profile cannot be skipped.
  NameInput("edit_name1", "b_entername_create", kEnterNamePanel);
  Frame(gsEnterName);
  ActOnChoices(kEnterNamePanel, {{.choice = 1, .target = gsMainMenu}});
}

// --- change player ----------------------------------------------------------

void PrepareChange() {
  const Session* s = Screens().session;
  if (!s) return;
  if (auto* list = dynamic_cast<TGuiListBox*>(Screens().Find("players"))) {
    list->Items.clear();
    for (int i = 0; i < s->PlayerCount; ++i) list->Items.push_back(s->PlayerNames[static_cast<size_t>(i)]);
    list->SetItemIndex(s->CurrentPlayer);
  }
  SetEnabled("b_change_back", s->PlayerCount != 0);
  SetEnabled("b_change_delete", s->PlayerCount != 0);
  SetEnabled("b_change_create", s->PlayerCount != kMaxPlayers);
}

void LeaveChange() {
  // The name selected in the list becomes current however the screen is left.
  Session* s = Screens().session;
  auto* list = dynamic_cast<TGuiListBox*>(Screens().Find("players"));
  if (s && list) SelectProfile(*s, list->ItemIndex());
}

void OnChangeBack() {
  PlayCheck();
  ChooseAndSlideOut(1, kChangePanel);
}

void OnChangeDelete() {
  PlayCheck();
  ChooseAndSlideOut(2, kChangePanel);
}

void OnChangeCreate() {
  PlayCheck();
  ChooseAndSlideOut(3, kChangePanel);
}

void EscOnChange() {
  // With no profile the only way on is to create one.
  const Session* s = Screens().session;
  if (s && s->PlayerCount > 0) OnChangeBack();
}

// --- create -----------------------------------------------------------------

void TickCreate() {
  StepPanelSlide(kCreatePanel);
  // Esc leaves without a sound and without creating anything.
  if (Screens().Released(kEsc)) ChooseAndSlideOut(1, kCreatePanel);
  NameInput("edit_name", "b_create_create", kCreatePanel);
  Frame(gsCreatePlayer);
  ActOnChoices(kCreatePanel, {{.choice = 1, .target = gsChangePlayer}});
}

// --- delete -----------------------------------------------------------------

void PrepareDelete() {
  g_deleted = false;
  const Session* s = Screens().session;
  if (!s || s->CurrentPlayer < 0 || s->CurrentPlayer >= kMaxPlayers) return;
  if (TGuiControl* label = Screens().Find("delete_name"))
    label->SetText(s->PlayerNames[static_cast<size_t>(s->CurrentPlayer)]);
}

void OnDeleteYes() {
  if (g_deleted) return;
  g_deleted = true;
  PlayCheck();
  if (Session* s = Screens().session) DeleteCurrentProfile(*s);
  ChooseAndSlideOut(1, kDeletePanel);
}

void OnDeleteNo() {
  PlayCheck();
  ChooseAndSlideOut(1, kDeletePanel);
}

void InstallNameScreen(StateMachine& states, uint8_t state, const char* panel, const char* edit,
                       std::function<void()> tick) {
  states.SetEnter(state, [state, panel, edit] { EnterPanel(state, panel, [edit] { ClearAndFocus(edit); }); });
  states.SetTick(state, std::move(tick));
  states.SetLeave(state, [panel] { LeavePanel(panel); });
}

}  // namespace

bool AddProfile(Session& s, const std::string& name) {
  if (s.PlayerCount < 0 || s.PlayerCount >= kMaxPlayers) return false;
  s.PlayerNames[static_cast<size_t>(s.PlayerCount)] = name;
  s.CurrentPlayer = s.PlayerCount;
  ++s.PlayerCount;
  s.PlayerName = name;
  return true;
}

void DeleteCurrentProfile(Session& s) {
  const int count = s.PlayerCount, cur = s.CurrentPlayer;
  if (count <= 0 || count > kMaxPlayers || cur < 0 || cur >= count) return;
  // The followers move up one slot, so the current index names the next one;
  // deleting the last one makes the one before it current instead.
  for (int i = cur; i + 1 < count; ++i)
    s.PlayerNames[static_cast<size_t>(i)] = s.PlayerNames[static_cast<size_t>(i + 1)];
  s.PlayerNames[static_cast<size_t>(count - 1)].clear();
  if (cur == count - 1 && count > 1) --s.CurrentPlayer;
  --s.PlayerCount;
  s.PlayerName = s.PlayerNames[static_cast<size_t>(s.CurrentPlayer)];
}

void SelectProfile(Session& s, int index) {
  if (index < 0 || index >= s.PlayerCount || index >= kMaxPlayers) return;
  s.CurrentPlayer = index;
  s.PlayerName = s.PlayerNames[static_cast<size_t>(index)];
}

void InstallProfileScreens(StateMachine& states, GuiRoot& gui) {
  InstallNameScreen(states, gsEnterName, kEnterNamePanel, "edit_name1", TickEnterName);
  InstallNameScreen(states, gsCreatePlayer, kCreatePanel, "edit_name", TickCreate);
  InstallPanelScreen(states, {.state = gsChangePlayer,
                              .panel = kChangePanel,
                              .prepare = PrepareChange,
                              .onEsc = EscOnChange,
                              .routes = {{.choice = 1, .target = gsMainMenu},
                                         {.choice = 2, .target = gsDeletePlayerPrompt},
                                         {.choice = 3, .target = gsCreatePlayer}},
                              .leave = LeaveChange});
  InstallPanelScreen(states, {.state = gsDeletePlayerPrompt,
                              .panel = kDeletePanel,
                              .prepare = PrepareDelete,
                              .onEsc = OnDeleteNo,
                              .routes = {{.choice = 1, .target = gsChangePlayer}},
                              .leave = {}});
  BindScreenButtons(gui, {{"b_entername_create", [] { AddTypedProfile("edit_name1", kEnterNamePanel); }},
                          {"b_create_create", [] { AddTypedProfile("edit_name", kCreatePanel); }},
                          {"b_change_back", OnChangeBack},
                          {"b_change_delete", OnChangeDelete},
                          {"b_change_create", OnChangeCreate},
                          {"b_delete_yes", OnDeleteYes},
                          {"b_delete_no", OnDeleteNo}});
}

void InstallProfileScreens(Game& game) { InstallProfileScreens(game.States(), game.Gui()); }

}  // namespace zx
