/*
 * Checks the parts that let the program run from a script and a command line: parsing timed input
 * events, applying them to an InputState, reading options and writing a status report as JSON.
 * Script text becomes a list of events, and applying these one at a time changes the input state
 * and can also add window events. Parsers return false with a message on bad input, while applying
 * an event returns true when it asks to close.
 */
#include "shell/harness.h"

#include <gtest/gtest.h>

namespace zx {
namespace {

// A line holds a tick, a word and its arguments. Comments and blank lines give no event, both line
// endings are accepted, and two events may share a tick.
TEST(InputScript, ReadsEveryKindOfEvent) {
  const char* text =
      "# a comment\n"
      "0 keydown 39\n"
      "\n"
      "5 keyup 39\r\n"
      "5 mousemove -3 12\n"
      "6 mousedown 0\n"
      "7 mouseup 1\n"
      "8 click 400 300\n"
      "9 text  two  spaces\n"
      "9 text \xD0\x92\xD0\xB0\xD0\xBD\xD1\x8F\n"
      "10 close\n";
  std::vector<ScriptEvent> ev;
  std::string err;
  ASSERT_TRUE(ParseInputScript(text, ev, err)) << err;
  ASSERT_EQ(ev.size(), 9u);
  EXPECT_EQ(ev[0].kind, ScriptEvent::kKeyDown);
  EXPECT_EQ(ev[0].a, 39);
  EXPECT_EQ(ev[1].kind, ScriptEvent::kKeyUp);
  EXPECT_EQ(ev[1].tick, 5);
  EXPECT_EQ(ev[2].a, -3);
  EXPECT_EQ(ev[2].b, 12);
  EXPECT_EQ(ev[3].kind, ScriptEvent::kMouseDown);
  EXPECT_EQ(ev[4].a, 1);
  EXPECT_EQ(ev[5].kind, ScriptEvent::kClick);
  EXPECT_EQ(ev[5].b, 300);
  EXPECT_EQ(ev[6].text, " two  spaces") << "the rest after one space, verbatim";
  // The script holds eight UTF-8 bytes, two per letter, and parsing turns them into four
  // single-byte characters.
  EXPECT_EQ(ev[7].text, "\xC2\xE0\xED\xFF") << "typed text is kept as Windows-1251";
  EXPECT_EQ(ev[8].kind, ScriptEvent::kClose);
}

// Applies the events in sequence to one state, so later ones act on what earlier ones left behind,
// such as the new window size.
TEST(InputScript, ControllerFocusAndResizeEventsReachTheInputStateAndTheWindowEvents) {
  std::vector<ScriptEvent> ev;
  std::string err;
  ASSERT_TRUE(
      ParseInputScript("1 pad added\n2 padbutton dpleft down\n3 padaxis righttrigger 32767\n"
                       "4 focus lost\n5 resize 1600 1200\n6 click 800 600\n7 padbutton dpleft up\n"
                       "8 pad removed\n",
                       ev, err))
      << err;
  ASSERT_EQ(ev.size(), 8u);
  InputState in;
  std::vector<WindowEvent> events;
  // False means the run goes on; just a close event asks to stop.
  for (const ScriptEvent& e : ev) EXPECT_FALSE(ApplyScriptEvent(e, in, &events));
  // Buttons, axes and clicks change the input state without adding a window event, so four of the
  // eight events appear here.
  EXPECT_EQ(events, (std::vector<WindowEvent>{WindowEvent::kPadAdded, WindowEvent::kFocusLost,
                                              WindowEvent::kResized, WindowEvent::kPadRemoved}));
  EXPECT_EQ(in.pad.downs, std::vector<int>{kPadLeft});
  EXPECT_EQ(in.pad.ups, std::vector<int>{kPadLeft});
  EXPECT_EQ(in.pad.axis[kPadRightTrigger], 0) << "a pulled pad leaves nothing held";
  EXPECT_EQ(in.pad.connected, 0);
  // The window is 1600 by 1200 after the resize and the click is at its centre, so 800 and 600 are
  // halved to the picture's 400 and 300.
  EXPECT_EQ(in.pointerX, 400) << "the click in window points lands mid-picture";
  EXPECT_EQ(in.pointerY, 300);

  // Unknown names and states, a zero width, and 40000, which is beyond the 32767 accepted above.
  const char* bad[] = {"1 padbutton jump down\n", "1 padbutton a sideways\n", "1 padaxis leftx 40000\n",
                       "1 padaxis nose 1\n",      "1 focus maybe\n",          "1 resize 0 10\n",
                       "1 pad borrowed\n"};
  for (const char* text : bad) EXPECT_FALSE(ParseInputScript(text, ev, err)) << text;
}

TEST(InputScript, MalformedLinesAreErrorsNamingTheLine) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"x keydown 39\n", "input line 1"},  {"1 keydown\n", "input line 1"},
      {"1 keydown 300\n", "input line 1"}, {"0 close\n5 keyup 13\n3 keyup 13\n", "input line 3"},
      {"1 jump 3\n", "input line 1"},      {"1 mousemove 1\n", "input line 1"},
      {"1 click a b\n", "input line 1"},   {"1 close now\n", "input line 1"},
      {"-1 close\n", "input line 1"},
  };
  for (auto& c : cases) {
    std::vector<ScriptEvent> ev;
    std::string err;
    EXPECT_FALSE(ParseInputScript(c.text, ev, err)) << c.text;
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
  }
}

TEST(InputScript, EventsDriveTheInputState) {
  InputState in;
  // The fields are kind, tick, a, b and text. One click event moves the pointer and queues a press
  // and a release, so the button is not left held.
  ApplyScriptEvent({ScriptEvent::kClick, 0, 120, 80, ""}, in);
  EXPECT_EQ(in.pointerX, 120);
  ASSERT_EQ(in.clicks.size(), 2u);
  EXPECT_TRUE(in.clicks[0].down);
  EXPECT_FALSE(in.clicks[1].down);
  EXPECT_FALSE(in.buttons[0]);
  ApplyScriptEvent({ScriptEvent::kKeyUp, 0, 27, 0, ""}, in);
  // A release is recorded even though no press came before it.
  EXPECT_EQ(in.keyUps, std::vector<int>{27});
  EXPECT_TRUE(ApplyScriptEvent({ScriptEvent::kClose, 0, 0, 0, ""}, in));
}

// The first argument is the program name and is not read as an option. Seed and tick count are
// optional values, so they must be present before they are dereferenced.
TEST(HarnessArgs, ParsesAndRejects) {
  const char* good[] = {"zarvex",        "--headless", "--seed",       "7",         "--ticks",  "600",
                        "--screenshot",  "150:a.png",  "--screenshot", "9:b c.png", "--status", "-",
                        "--start-stage", "15",         "--difficulty", "2"};
  HarnessOptions o;
  std::string err;
  ASSERT_TRUE(ParseHarnessArgs(16, good, o, err)) << err;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(*o.seed, 7u);
  EXPECT_EQ(*o.ticks, 600);
  ASSERT_EQ(o.screenshots.size(), 2u);
  // Screenshots keep the order of the command line, not tick order: 150 was given before 9. The
  // path is what follows the colon, and it may contain spaces.
  EXPECT_EQ(o.screenshots[1].path, "b c.png");
  EXPECT_EQ(o.startStage, 15);
  // Relative paths get the folder put in front, but "-" is not a file name and has to stay as it
  // is.
  AbsolutizePaths(o, "/home/me");
  EXPECT_EQ(o.screenshots[0].path, "/home/me/a.png");
  EXPECT_EQ(o.statusPath, "-");

  // A missing value, a non-number, a screenshot without its tick, an unknown option and a negative
  // seed. Stage 16 and difficulty 3 are one above the values accepted earlier.
  const std::vector<std::vector<const char*>> bad = {
      {"zarvex", "--ticks"},
      {"zarvex", "--ticks", "ten"},
      {"zarvex", "--start-stage", "16"},
      {"zarvex", "--difficulty", "3"},
      {"zarvex", "--screenshot", "abc.png"},
      {"zarvex", "--fly"},
      {"zarvex", "--seed", "-1"},
  };
  for (auto& args : bad) {
    HarnessOptions b;
    EXPECT_FALSE(ParseHarnessArgs(static_cast<int>(args.size()), args.data(), b, err)) << args[1];
    EXPECT_FALSE(err.empty());
  }
}

// The first and last characters are checked exactly, so nothing may surround the object, not even
// a final line break.
TEST(Status, IsOneJsonObject) {
  StatusReport r;
  r.ticks = 600;
  r.state = 1;
  r.score = 1234;
  std::string j = StatusJson(r);
  EXPECT_EQ(j.front(), '{');
  EXPECT_EQ(j.back(), '}');
  // Fields set above are checked with their values and the exact spacing after the colon; for the
  // others the key alone must be there.
  for (const char* key : {"\"ticks\": 600", "\"state\": 1", "\"score\": 1234", "\"stage\"", "\"difficulty\"",
                          "\"lives\"", "\"enemies_alive\"", "\"breakthroughs\"", "\"sprite_count\"",
                          "\"games_over\"", "\"stages_completed\"", "\"mean_tick_ms\"", "\"max_tick_ms\""})
    EXPECT_NE(j.find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace zx
