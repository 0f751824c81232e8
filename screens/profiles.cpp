/*
 * Keeps the player list in the session and runs the four screens that edit it. Three free
 * functions keep the name slots, the count, the current index and the separate copy of the current
 * name in step, and the screens change the list through them. A screen prepares its panel on
 * entry, turns a button or key into a numbered choice while the panel slides out, and Tick maps
 * that choice to the next state. Creating and deleting both lead back to the change list, which is
 * refilled from the session on entry.
 */
#include "screens/profiles.h"

#include <functional>
#include <string>
#include <utility>

#include "core/session.h"
#include "platform/gui.h"
#include "platform/key_codes.h"
#include "screens/framework.h"
#include "screens/stage_flow.h"
#include "shell/states.h"

namespace zx {

namespace {

constexpr const char* kEnterNamePanel = "scr_entername";
constexpr const char* kChangePanel = "scr_change";
constexpr const char* kCreatePanel = "scr_create";
constexpr const char* kDeletePanel = "scr_delete";

}  // namespace

bool AddProfile(Session& s, const std::string& name) {
  // The count doubles as the index of the first free slot, so it must lie in 0..kMaxPlayers-1
  // here. With three profiles the new name goes into slot 3, CurrentPlayer becomes 3 and the count
  // 4. Empty and duplicate names are not rejected; AddTypedProfile filters out the empty ones.
  if (s.PlayerCount < 0 || s.PlayerCount >= kMaxPlayers) return false;
  s.PlayerNames[static_cast<size_t>(s.PlayerCount)] = name;
  s.CurrentPlayer = s.PlayerCount;
  ++s.PlayerCount;
  s.PlayerName = name;
  return true;
}

void DeleteCurrentProfile(Session& s) {
  const int count = s.PlayerCount, cur = s.CurrentPlayer;
  // Both the count and the index are checked because the loop and the final read index PlayerNames
  // with them.
  if (count <= 0 || count > kMaxPlayers || cur < 0 || cur >= count) return;
  // The followers move up one slot, so the current index names the next one;
  // deleting the last one makes the one before it current instead.
  for (int i = cur; i + 1 < count; ++i)
    s.PlayerNames[static_cast<size_t>(i)] = s.PlayerNames[static_cast<size_t>(i + 1)];
  // The last slot still holds its old name after the shift. Clearing it also gives the empty
  // PlayerName when the only profile goes, since slot 0 is then the one read at the end.
  s.PlayerNames[static_cast<size_t>(count - 1)].clear();
  // With A, B, C and C current, the index drops from 2 to 1 and B is current. With B current it
  // stays 1, where C has moved. For a single profile it stays 0, not -1, so the read below is in
  // range.
  if (cur == count - 1 && count > 1) --s.CurrentPlayer;
  --s.PlayerCount;
  s.PlayerName = s.PlayerNames[static_cast<size_t>(s.CurrentPlayer)];
}

void SelectProfile(Session& s, int index) {
  // A list box index can be passed straight in: a negative one is ignored and the current profile
  // stays.
  if (index < 0 || index >= s.PlayerCount || index >= kMaxPlayers) return;
  s.CurrentPlayer = index;
  s.PlayerName = s.PlayerNames[static_cast<size_t>(index)];
}

// --- the screens ------------------------------------------------------------

ProfileScreens::~ProfileScreens() {
  // Only codes that this object still serves are cleared, so a screen registered over it since
  // then keeps its place.
  if (!ui_.states) return;
  for (uint8_t code : {gsEnterName, gsCreatePlayer, gsChangePlayer, gsDeletePlayerPrompt})
    if (ui_.states->ScreenOf(code) == this) ui_.states->SetScreen(code, nullptr);
}

void ProfileScreens::SetEnabled(const std::string& name, bool enabled) const {
  if (TGuiControl* c = ui_.Find(name)) c->SetEnabled(enabled);
}

// A missing edit box reads as empty text, which keeps the create button off and adds no profile.
std::string ProfileScreens::TypedName(const std::string& edit) const {
  TGuiControl* e = ui_.Find(edit);
  return e ? TrimSpaces(e->Text()) : std::string();
}

// Preparation shared by both name screens. Resetting added_ here is what allows one new profile on
// each visit.
void ProfileScreens::ClearAndFocus(const std::string& edit) {
  added_ = false;
  if (TGuiControl* e = ui_.Find(edit)) {
    e->SetText("");
    e->SetFocus();
  }
}

void ProfileScreens::AddTypedProfile(const std::string& edit, const std::string& panel) {
  Session* s = ui_.session;
  const std::string name = TypedName(edit);
  // AddProfile stands last because it changes the session; the tests before it must pass first. If
  // the list is full it returns false, and the panel stays with added_ still false.
  if (added_ || !s || name.empty() || !AddProfile(*s, name)) return;
  added_ = true;
  ui_.PlayCheck();
  ui_.ChooseAndSlideOut(1, panel);
}

void ProfileScreens::NameInput(const std::string& edit, const std::string& button, const std::string& panel) {
  // The test uses the trimmed text, so a name of spaces alone leaves the button disabled and Enter
  // without effect.
  const bool typed = !TypedName(edit).empty();
  SetEnabled(button, typed);
  if (typed && ui_.Released(vk::kEnter)) AddTypedProfile(edit, panel);
}

void ProfileScreens::Frame(uint8_t state) const {
  if (ui_.frame) ui_.frame(state);
}

// --- change player ----------------------------------------------------------

void ProfileScreens::PrepareChange() {
  const Session* s = ui_.session;
  if (!s) return;
  if (auto* list = dynamic_cast<TGuiListBox*>(ui_.Find("players"))) {
    list->Items.clear();
    // Items are added in slot order, so a list index is also a profile index. LeaveChange relies
    // on this; sorting or filtering the list would select the wrong profile.
    for (int i = 0; i < s->PlayerCount; ++i) list->Items.push_back(s->PlayerNames[static_cast<size_t>(i)]);
    list->SetItemIndex(s->CurrentPlayer);
  }
  // With no profiles only create is left, and with kMaxPlayers of them create is turned off, so
  // AddProfile is not offered a full list.
  SetEnabled("b_change_back", s->PlayerCount != 0);
  SetEnabled("b_change_delete", s->PlayerCount != 0);
  SetEnabled("b_change_create", s->PlayerCount != kMaxPlayers);
}

void ProfileScreens::LeaveChange() {
  // The name selected in the list becomes current however the screen is left.
  Session* s = ui_.session;
  auto* list = dynamic_cast<TGuiListBox*>(ui_.Find("players"));
  // PrepareDelete shows the session's current profile and OnDeleteYes removes it, so the list
  // selection must be stored before the delete prompt uses it.
  if (s && list) SelectProfile(*s, list->ItemIndex());
}

// Back 1, delete 2, create 3.
void ProfileScreens::OnChangeChoice(int n) {
  ui_.PlayCheck();
  ui_.ChooseAndSlideOut(n, kChangePanel);
}

void ProfileScreens::EscOnChange() {
  // With no profile the only way on is to create one.
  const Session* s = ui_.session;
  if (s && s->PlayerCount > 0) OnChangeChoice(1);
}

// --- delete -----------------------------------------------------------------

void ProfileScreens::PrepareDelete() {
  // Arms the prompt for one deletion. Without the reset, yes would do nothing from the second
  // visit on.
  deleted_ = false;
  const Session* s = ui_.session;
  if (!s || s->CurrentPlayer < 0 || s->CurrentPlayer >= kMaxPlayers) return;
  if (TGuiControl* label = ui_.Find("delete_name"))
    label->SetText(s->PlayerNames[static_cast<size_t>(s->CurrentPlayer)]);
}

void ProfileScreens::OnDeleteYes() {
  // Once a profile is deleted the next one is already current, so a second press during the slide
  // would delete that one too.
  if (deleted_) return;
  deleted_ = true;
  ui_.PlayCheck();
  if (Session* s = ui_.session) DeleteCurrentProfile(*s);
  // Yes and no both make choice 1, since each leads back to the change list; the deletion itself
  // is already done at this point.
  ui_.ChooseAndSlideOut(1, kDeletePanel);
}

void ProfileScreens::OnDeleteNo() {
  ui_.PlayCheck();
  ui_.ChooseAndSlideOut(1, kDeletePanel);
}

// --- the state table's calls ------------------------------------------------

void ProfileScreens::Enter(uint8_t code) {
  switch (code) {
    case gsEnterName:
      ui_.EnterPanel(code, kEnterNamePanel, [this] { ClearAndFocus("edit_name1"); });
      break;
    case gsCreatePlayer:
      ui_.EnterPanel(code, kCreatePanel, [this] { ClearAndFocus("edit_name"); });
      break;
    case gsChangePlayer:
      ui_.EnterPanel(code, kChangePanel, [this] { PrepareChange(); });
      break;
    case gsDeletePlayerPrompt:
      ui_.EnterPanel(code, kDeletePanel, [this] { PrepareDelete(); });
      break;
    default:
      break;
  }
}

void ProfileScreens::Tick(uint8_t code) {
  switch (code) {
    case gsEnterName:
      ui_.StepPanelSlide(kEnterNamePanel);
      // Esc does nothing: the first profile cannot be skipped.
      NameInput("edit_name1", "b_entername_create", kEnterNamePanel);
      Frame(gsEnterName);
      // NameInput runs earlier in the same tick, so a choice made with Enter is already recorded
      // when this looks at it.
      ui_.ActOnChoices(kEnterNamePanel, {{.choice = 1, .target = gsMainMenu}});
      break;
    case gsCreatePlayer:
      ui_.StepPanelSlide(kCreatePanel);
      // Esc leaves without a sound and without creating anything.
      if (ui_.Released(vk::kEscape)) ui_.ChooseAndSlideOut(1, kCreatePanel);
      NameInput("edit_name", "b_create_create", kCreatePanel);
      Frame(gsCreatePlayer);
      // Esc and a successful creation share choice 1 and return to the list; they differ only in
      // whether AddTypedProfile has added a name.
      ui_.ActOnChoices(kCreatePanel, {{.choice = 1, .target = gsChangePlayer}});
      break;
    case gsChangePlayer:
      ui_.TickPanel(code, kChangePanel, [this] { EscOnChange(); },
                    {{.choice = 1, .target = gsMainMenu},
                     {.choice = 2, .target = gsDeletePlayerPrompt},
                     {.choice = 3, .target = gsCreatePlayer}});
      break;
    case gsDeletePlayerPrompt:
      ui_.TickPanel(code, kDeletePanel, [this] { OnDeleteNo(); }, {{.choice = 1, .target = gsChangePlayer}});
      break;
    default:
      break;
  }
}

void ProfileScreens::Leave(uint8_t code) {
  switch (code) {
    case gsEnterName:
      ui_.LeavePanel(kEnterNamePanel);
      break;
    case gsCreatePlayer:
      ui_.LeavePanel(kCreatePanel);
      break;
    case gsChangePlayer:
      ui_.LeavePanel(kChangePanel, [this] { LeaveChange(); });
      break;
    case gsDeletePlayerPrompt:
      ui_.LeavePanel(kDeletePanel);
      break;
    default:
      break;
  }
}

void ProfileScreens::Render(uint8_t, FrameLayers& layers) { DefaultRow(layers); }

// A close request is refused while a name is being typed; the list and the
// delete prompt offer the quit prompt.
CloseAction ProfileScreens::OnClose(uint8_t code) const {
  return code == gsChangePlayer || code == gsDeletePlayerPrompt ? CloseAction::kQuitPrompt
                                                                : CloseAction::kRefuse;
}

void ProfileScreens::Install() {
  if (ui_.states)
    for (uint8_t code : {gsEnterName, gsCreatePlayer, gsChangePlayer, gsDeletePlayerPrompt})
      ui_.states->SetScreen(code, this);
  if (!ui_.gui) return;
  // The handlers capture this object, so it has to stay alive for as long as the buttons can be
  // pressed.
  BindScreenButtons(*ui_.gui,
                    {{"b_entername_create", [this] { AddTypedProfile("edit_name1", kEnterNamePanel); }},
                     {"b_create_create", [this] { AddTypedProfile("edit_name", kCreatePanel); }},
                     {"b_change_back", [this] { OnChangeChoice(1); }},
                     {"b_change_delete", [this] { OnChangeChoice(2); }},
                     {"b_change_create", [this] { OnChangeChoice(3); }},
                     {"b_delete_yes", [this] { OnDeleteYes(); }},
                     {"b_delete_no", [this] { OnDeleteNo(); }}});
}

}  // namespace zx
