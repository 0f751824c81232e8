// A score travels from the real game to the real score server: zarvex-scored
// runs on a free loopback port, the game is played headless by the built-in
// player and left through the exit-to-menu prompt, the closing screens are
// answered by script with "yes" to sending, and the server's table page then
// lists the player with the game's score.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "controls/gui_classes.h"
#include "core/session.h"
#include "game_fixture.h"
#include "persistence/config.h"
#include "platform/gui.h"
#include "platform/gui_loader.h"
#include "scored_child.h"
#include "screens/framework.h"

namespace {

using zxtest::GameDir;
using zxtest::ListeningPort;
using zxtest::RunGame;
using zxtest::ScoredChild;
using zxtest::StatusField;

constexpr const char* kPlayer = "Tester";
constexpr const char* kCountry = "Ruritania";
constexpr int kDifficulty = 1;

struct Point {
  int x = -1, y = -1;
};
// The middle of a button once its panel has dropped in from y -500: the
// slide moves whole pixels, 100 times, so it may stop short of the
// layout's place or pass it.
Point ButtonCentre(zx::GuiRoot& gui, const std::string& panelName, const std::string& name) {
  zx::TGuiControl* panel = gui.FindControl(panelName);
  zx::TGuiControl* c = gui.FindControl(name);
  if (!panel || !c) return {};
  const float step = zx::RoundEven(static_cast<float>(panel->Top() + 500) / 100.0f);
  const int shift = static_cast<int>(-500 + 100 * step) - panel->Top();
  return {c->Left() + c->Width() / 2, c->Top() + shift + c->Height() / 2};
}

void Key(std::ostringstream& s, long tick, int vk) {
  s << tick << " keydown " << vk << "\n" << tick + 1 << " keyup " << vk << "\n";
}

TEST(ScoreEndToEnd, AScoreSentFromTheGameAppearsInTheServersTable) {
  const std::string binary = std::string(ZARVEX_GAME_DIR) + "/zarvex-scored";
  ASSERT_TRUE(std::filesystem::exists(binary)) << binary << " has not been built";
  GameDir dir("score-e2e");
  ScoredChild server(binary, {"--port", "0", "--db", dir.File("scores.db"), "--key", "Z"},
                     dir.File("server.log"));
  const std::string first = server.FirstLine();
  const int port = ListeningPort(first);
  ASSERT_GT(port, 0) << "first line: \"" << first << "\"\n" << dir.Read("server.log");

  dir.Write("Data/score-server.txt", "host 127.0.0.1\nport " + std::to_string(port) + "\nkey Z\n");
  zx::Session profile;
  profile.SetDefaults();
  profile.PlayerCount = 1;
  profile.PlayerNames[0] = kPlayer;
  ASSERT_TRUE(zx::SaveConfig(dir.File("Config.cfg"), profile, false, true));

  zx::GuiRoot gui;
  std::string err;
  ASSERT_TRUE(zx::LoadGuiLayout(gui, dir.File("Data/gfx.fgg"), err, zx::GameGuiClasses(nullptr))) << err;
  const Point quit = ButtonCentre(gui, "scr_exittomm", "b_exitmm_yes");
  const Point yes = ButtonCentre(gui, "scr_sendscore", "b_sendscore_yes");
  ASSERT_GE(quit.x, 0);
  ASSERT_GE(yes.x, 0);

  // The built-in player scores for a while, then Esc and "yes" leave the
  // game; each panel slides for 101 ticks, and the closing screens wait for
  // their keys. The send prompt waits for the server in real time while the
  // ticks run uncapped, so the run leaves it seconds to answer; the table
  // then waits for a key.
  constexpr long kQuit = 3000, kClosing = kQuit + 500, kSendWait = 3000;
  std::ostringstream script;
  Key(script, kQuit, 27);
  script << kQuit + 150 << " click " << quit.x << " " << quit.y << "\n";
  Key(script, kClosing, 13);  // your score: next
  script << kClosing + 250 << " text " << kCountry << "\n";
  Key(script, kClosing + 260, 13);                                         // your country: next
  script << kClosing + 500 << " click " << yes.x << " " << yes.y << "\n";  // send score: yes
  dir.Write("script.txt", script.str());

  auto r = RunGame(dir, "--seed 1 --autoplay --start-stage 1 --difficulty " + std::to_string(kDifficulty) +
                            " --input '" + dir.File("script.txt") + "' --ticks " +
                            std::to_string(kClosing + 500 + kSendWait) + " --status -");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StatusField(r.output, "state"), 8) << "the high-score table\n" << r.output;
  EXPECT_EQ(r.output.find("Can't connect to server!"), std::string::npos) << r.output;
  const long score = StatusField(r.output, "score");
  EXPECT_GT(score, 0) << r.output;

  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(std::chrono::seconds(10));
  auto page = client.Get("/cgi/version.pl?prg=Zarvex&show&type=" + std::to_string(kDifficulty));
  ASSERT_TRUE(page) << httplib::to_string(page.error());
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find(kPlayer), std::string::npos) << page->body;
  EXPECT_NE(page->body.find(std::to_string(score)), std::string::npos) << page->body;
  // Only the table of the game's difficulty holds it.
  auto other = client.Get("/cgi/version.pl?prg=Zarvex&show&type=0");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->body.find(kPlayer), std::string::npos) << other->body;

  EXPECT_EQ(server.Stop(SIGTERM), 0) << "a clean stop on SIGTERM\n" << dir.Read("server.log");
}

}  // namespace
