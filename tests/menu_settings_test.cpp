// End to end through the menus: a first start names a player, a second
// profile is created, the player is changed back, the music is turned down
// and fire is remapped; a second start comes back with all of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/session.h"
#include "game_fixture.h"
#include "persistence/config.h"
#include "platform/gui_layout.h"

namespace {

using zxtest::GameDir;
using zxtest::RunGame;
using zxtest::StatusField;

constexpr int kEnter = 13, kEsc = 27, kHome = 36;
// A panel needs 101 ticks to slide in or out; these leave a margin.
constexpr int kSlide = 110;
constexpr int kLogoEnds = 495;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

int IntProp(const zx::GuiNode& n, const char* name) {
  const zx::GuiProperty* p = n.Find(name);
  return p ? std::stoi(p->text) : 0;
}

bool FindNode(const std::vector<zx::GuiNode>& nodes, const std::string& name, Rect& out) {
  for (const zx::GuiNode& n : nodes) {
    const zx::GuiProperty* p = n.Find("Name");
    if (p && zx::GuiNameEquals(p->text, name)) {
      out = {IntProp(n, "Left"), IntProp(n, "Top"), IntProp(n, "Width"), IntProp(n, "Height")};
      return true;
    }
    if (FindNode(n.children, name, out)) return true;
  }
  return false;
}

// Builds an input script against the layout the game loads, so clicks land
// on the controls wherever the layout puts them. Each step happens after the
// previous one's screen has settled.
class Script {
 public:
  explicit Script(const GameDir& dir) {
    std::ifstream in(dir.File("Data/gfx.fgg"), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string err;
    EXPECT_TRUE(zx::ParseLayout(bytes, layout_, err)) << err;
  }
  int Now() const { return tick_; }
  void Wait(int ticks) { tick_ += ticks; }
  // A click on the control at its layout place (its panel has slid home).
  void Click(const std::string& name, int then = 5) {
    Rect r;
    EXPECT_TRUE(FindNode(layout_.controls, name, r)) << name << " is not in the layout";
    Line("click " + std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2));
    Wait(then);
  }
  // A button that leaves its screen for one that slides in.
  void Leave(const std::string& button) { Click(button, 2 * kSlide); }
  void Key(int vk, int then = 5) {
    Line("keydown " + std::to_string(vk));
    ++tick_;
    Line("keyup " + std::to_string(vk));
    Wait(then);
  }
  void Type(const std::string& text) {
    Line("text " + text);
    Wait(5);
  }
  void WriteTo(const GameDir& dir, const std::string& file) const { dir.Write(file, out_.str()); }

 private:
  void Line(const std::string& event) { out_ << tick_ << " " << event << "\n"; }
  zx::GuiLayout layout_;
  std::ostringstream out_;
  int tick_ = 0;
};

zx::Session SavedSession(const GameDir& dir) {
  zx::Session s;
  s.SetDefaults();
  EXPECT_EQ(zx::LoadConfig(dir.File("Config.cfg"), s).status, zx::ConfigLoadResult::kLoaded);
  return s;
}

TEST(MenuSettings, FirstStartSettingsComeBackOnTheSecondStart) {
  GameDir dir("menusettings");
  Script s(dir);
  s.Wait(kLogoEnds + kSlide);  // the logo, then the first-name screen
  s.Type("  Kolya ");
  s.Key(kEnter, 2 * kSlide);  // out, and straight onto the main menu
  s.Leave("b_mainmenu_presshere");
  s.Leave("b_change_create");
  s.Type("Masha");
  s.Key(kEnter, 2 * kSlide);
  // Back to the first player: focus the list, take its first row.
  s.Click("players");
  s.Key(kHome);
  s.Leave("b_change_back");
  s.Leave("b_mainmenu_options");
  s.Leave("b_options_sound");
  for (int i = 0; i < 6; ++i) s.Click("b_sound_musicmin");  // 250 -> 100
  s.Leave("b_sound_back");
  s.Leave("b_options_controls");
  s.Click("spec3");
  s.Type("f");
  s.Leave("b_controls_back");
  s.Leave("b_options_back");
  s.Key(kEsc, kSlide);  // the quit prompt
  s.Click("b_exit_yes");
  const int guard = s.Now() + 3 * kSlide;
  s.WriteTo(dir, "first.txt");

  auto r = RunGame(
      dir, "--seed 1 --input " + dir.File("first.txt") + " --ticks " + std::to_string(guard) + " --status -");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StatusField(r.output, "state"), 31) << "quit through the prompt";
  EXPECT_LT(StatusField(r.output, "ticks"), guard) << r.output;

  zx::Session saved = SavedSession(dir);
  ASSERT_EQ(saved.PlayerCount, 2);
  EXPECT_EQ(saved.PlayerNames[0], "Kolya");
  EXPECT_EQ(saved.PlayerNames[1], "Masha");
  EXPECT_EQ(saved.CurrentPlayer, 0);
  EXPECT_EQ(saved.PlayerName, "Kolya");
  EXPECT_EQ(saved.MusicVolume, 100);
  EXPECT_EQ(saved.EffectsVolume, 250);
  EXPECT_EQ(saved.ControlKeys[0], 39);
  EXPECT_EQ(saved.ControlKeys[1], 37);
  EXPECT_EQ(saved.ControlKeys[2], 'F');

  // The second start greets Kolya on the main menu and shows F for fire.
  Script again(dir);
  again.Wait(kLogoEnds + 20);
  again.Leave("b_mainmenu_options");
  again.Leave("b_options_controls");
  const int shot = again.Now();
  again.WriteTo(dir, "second.txt");
  const std::string controls = dir.File("controls.png");
  r = RunGame(dir, "--seed 1 --input " + dir.File("second.txt") + " --ticks " + std::to_string(shot + 5) +
                       " --screenshot " + std::to_string(shot) + ":" + controls + " --status -");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StatusField(r.output, "state"), 27) << "on the controls screen";
  EXPECT_TRUE(std::filesystem::file_size(controls) > 1000);
  zx::Session kept = SavedSession(dir);
  EXPECT_EQ(kept.PlayerName, "Kolya");
  EXPECT_EQ(kept.MusicVolume, 100);
  EXPECT_EQ(kept.ControlKeys[2], 'F');
}

}  // namespace
