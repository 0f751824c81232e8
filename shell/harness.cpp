/*
 * Turns the harness's text inputs into data and its results back into text. Command-line arguments
 * become HarnessOptions, whose relative paths are then resolved against a base folder. A script
 * becomes a list of ScriptEvent, which ApplyScriptEvent later feeds one at a time into the
 * InputState. Both parsers read their numbers through ToInt64, stop at the first bad item and
 * describe it in `error`. Paths have to be resolved after the arguments are parsed, since parsing
 * stores them just as typed.
 */
#include "shell/harness.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/codepage.h"

namespace zx {

namespace {

// Accepts plain decimal digits with an optional leading minus, and nothing else: no plus sign,
// spaces or trailing characters. `out` is written only on success, so a caller's default survives
// a failed parse.
bool ToInt64(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
  // Eighteen characters hold at most 999999999999999999, which fits in int64_t, so the
  // multiplication below cannot overflow. Longer text is refused even when it is only padded with
  // zeros.
  if (s.empty() || s.size() > 18) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  // A lone "-" has no digits and would otherwise parse as 0.
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  if (s[0] == '-') v = -v;
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// Empty means not given and "-" means a standard stream, so neither may become a file name. The
// rest is resolved by text alone, without touching the disk: "../a.txt" against "/tmp/run" gives
// "/tmp/a.txt". An absolute path comes back unchanged.
std::string Abs(const std::string& p, const std::string& base) {
  if (p.empty() || p == "-") return p;
  std::filesystem::path fp(p);
  return fp.is_absolute() ? p : (std::filesystem::path(base) / fp).lexically_normal().string();
}

}  // namespace

// Options are stored as they are met, so after a failure `o` keeps those that came before the bad
// one. A repeated option overwrites its earlier value, except --screenshot, which adds another
// entry.
bool ParseHarnessArgs(int argc, const char* const* argv, HarnessOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and advances the loop's own index, so the value is not then read as
    // an option. A value that itself begins with "--" is taken as it stands.
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    auto number = [&](int64_t lo, int64_t hi, int64_t& v) {
      std::string s;
      if (!value(s)) return false;
      if (!ToInt64(s, lo, hi, v)) {
        error = a + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                ", not '" + s + "'";
        return false;
      }
      return true;
    };
    int64_t n = 0;
    std::string s;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--uncapped") {
      o.uncapped = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--list-images") {
      o.listImages = true;
    } else if (a == "--check-flow") {
      o.checkFlow = true;
    } else if (a == "--first-frame-time") {
      o.firstFrameTime = true;
    } else if (a == "--seed") {
      // The upper bound is the largest uint32_t, so the cast below loses nothing.
      if (!number(0, 4294967295LL, n)) return false;
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--ticks") {
      if (!number(0, INT64_C(1) << 40, n)) return false;
      o.ticks = n;
    } else if (a == "--start-stage") {
      if (!number(1, 15, n)) return false;
      o.startStage = static_cast<int>(n);
    } else if (a == "--difficulty") {
      if (!number(0, 2, n)) return false;
      o.difficulty = static_cast<int>(n);
    } else if (a == "--lives") {
      if (!number(1, 1000000, n)) return false;
      o.lives = static_cast<int>(n);
    } else if (a == "--workdir") {
      if (!value(o.workdir)) return false;
    } else if (a == "--input") {
      if (!value(o.inputPath)) return false;
    } else if (a == "--status") {
      if (!value(o.statusPath)) return false;
    } else if (a == "--screenshot") {
      if (!value(s)) return false;
      // The first colon splits tick from path, so the path may contain colons itself:
      // "120:out.png" gives tick 120 and "out.png". A missing colon, a bad tick or an empty path
      // are all refused with the same message.
      auto colon = s.find(':');
      int64_t t = 0;
      if (colon == std::string::npos || !ToInt64(s.substr(0, colon), 0, INT64_C(1) << 40, t) ||
          colon + 1 >= s.size()) {
        error = "--screenshot takes TICK:FILE.png, not '" + s + "'";
        return false;
      }
      o.screenshots.push_back({t, s.substr(colon + 1)});
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

// Every path field of HarnessOptions has to be listed here; one left out would depend on the
// working directory at the time it is opened.
void AbsolutizePaths(HarnessOptions& o, const std::string& base) {
  o.inputPath = Abs(o.inputPath, base);
  o.statusPath = Abs(o.statusPath, base);
  o.workdir = Abs(o.workdir, base);
  for (auto& s : o.screenshots) s.path = Abs(s.path, base);
}

namespace {
// What a message quotes of a malformed line: enough to find it, never the
// whole of a line that may run to megabytes.
constexpr size_t kEchoBytes = 200;
std::string Excerpt(const std::string& s) {
  if (s.size() <= kEchoBytes) return s;
  return s.substr(0, kEchoBytes) + "... (" + std::to_string(s.size()) + " bytes)";
}
}  // namespace

// `out` is emptied first and filled line by line, so on failure it holds the events before the bad
// line. Line numbers in messages start at 1 and count blank and comment lines too, matching what
// an editor shows.
bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error) {
  out.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  int64_t lastTick = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // getline leaves the carriage return of a CRLF file on the line, where it would end up in a
    // text event or spoil the last argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    auto fail = [&](const std::string& why) {
      error = "input line " + std::to_string(lineNo) + ": " + Excerpt(why) + ": '" + Excerpt(line) + "'";
      return false;
    };
    // A line with only a tick leaves cmd empty and falls through to the unknown event message.
    std::istringstream ls(line);
    std::string tickText, cmd;
    ls >> tickText >> cmd;
    ScriptEvent e;
    if (!ToInt64(tickText, 0, INT64_C(1) << 40, e.tick)) return fail("expected a tick number first");
    // Equal ticks are allowed, so several events can share one tick and keep their order in the
    // file.
    if (e.tick < lastTick) return fail("ticks must not go backwards");
    lastTick = e.tick;
    std::vector<std::string> args;
    if (cmd == "text") {
      // The rest of the line after one space, verbatim.
      size_t at = line.find("text", line.find(tickText) + tickText.size());
      std::string rest = at + 4 < line.size() ? line.substr(at + 5) : std::string();
      e.kind = ScriptEvent::kText;
      e.text = Utf8ToCp1251(rest);
      out.push_back(e);
      continue;
    }
    for (std::string w; ls >> w;) args.push_back(w);
    // Demands exactly n arguments, each within the same range. n may be 1 or 2, as `v` has two
    // places; with one argument e.b becomes 0. The event's fields are set only once every argument
    // has passed.
    auto ints = [&](size_t n, int64_t lo, int64_t hi) {
      if (args.size() != n) return false;
      int64_t v[2] = {0, 0};
      for (size_t k = 0; k < n; ++k)
        if (!ToInt64(args[k], lo, hi, v[k])) return false;
      e.a = static_cast<int>(v[0]);
      e.b = static_cast<int>(v[1]);
      return true;
    };
    if (cmd == "keydown" || cmd == "keyup") {
      e.kind = cmd == "keydown" ? ScriptEvent::kKeyDown : ScriptEvent::kKeyUp;
      if (!ints(1, 1, 255)) return fail("expected a virtual-key code from 1 to 255");
    } else if (cmd == "mousemove") {
      e.kind = ScriptEvent::kMouseMove;
      if (!ints(2, -100000, 100000)) return fail("expected DX DY");
    } else if (cmd == "mousedown" || cmd == "mouseup") {
      e.kind = cmd == "mousedown" ? ScriptEvent::kMouseDown : ScriptEvent::kMouseUp;
      if (!ints(1, 0, 7)) return fail("expected a button from 0 to 7");
    } else if (cmd == "click") {
      e.kind = ScriptEvent::kClick;
      if (!ints(2, 0, 10000)) return fail("expected X Y");
    } else if (cmd == "padbutton") {
      e.kind = ScriptEvent::kPadButton;
      // The argument count is tested first, so args[0] and args[1] are read only when they exist.
      // A negative result from the name lookup counts as an unknown name.
      if (args.size() != 2 || (e.a = PadButtonFromName(args[0])) < 0 ||
          (args[1] != "down" && args[1] != "up"))
        return fail("expected a controller button name and down or up");
      e.b = args[1] == "down";
    } else if (cmd == "padaxis") {
      e.kind = ScriptEvent::kPadAxis;
      int64_t v = 0;
      if (args.size() != 2 || (e.a = PadAxisFromName(args[0])) < 0 || !ToInt64(args[1], -32768, 32767, v))
        return fail("expected a controller axis name and a value from -32768 to 32767");
      e.b = static_cast<int>(v);
    } else if (cmd == "pad") {
      e.kind = ScriptEvent::kPadPlug;
      if (args.size() != 1 || (args[0] != "added" && args[0] != "removed"))
        return fail("expected added or removed");
      e.a = args[0] == "added";
    } else if (cmd == "focus") {
      e.kind = ScriptEvent::kFocus;
      if (args.size() != 1 || (args[0] != "lost" && args[0] != "gained"))
        return fail("expected lost or gained");
      e.a = args[0] == "gained";
    } else if (cmd == "resize") {
      e.kind = ScriptEvent::kResize;
      if (!ints(2, 1, 16384)) return fail("expected W H from 1 to 16384");
    } else if (cmd == "audio") {
      e.kind = ScriptEvent::kAudioLost;
      if (args.size() != 1 || args[0] != "lost") return fail("expected lost");
    } else if (cmd == "close") {
      e.kind = ScriptEvent::kClose;
      if (!args.empty()) return fail("close takes nothing");
    } else {
      return fail("unknown event '" + cmd + "'");
    }
    out.push_back(e);
  }
  return true;
}

// Changes the InputState directly and reports window events through `events`. Without a list,
// focus and audio events have no effect at all, while a resize or a plug event still updates the
// input state.
bool ApplyScriptEvent(const ScriptEvent& e, InputState& in, std::vector<WindowEvent>* events) {
  auto note = [events](WindowEvent w) {
    if (events) events->push_back(w);
  };
  switch (e.kind) {
    case ScriptEvent::kKeyDown:
      in.KeyDown(e.a);
      break;
    case ScriptEvent::kKeyUp:
      in.KeyUp(e.a);
      break;
    case ScriptEvent::kMouseMove:
      in.MouseMove(e.a, e.b);
      break;
    case ScriptEvent::kMouseDown:
      in.MouseButton(e.a, true);
      break;
    case ScriptEvent::kMouseUp:
      in.MouseButton(e.a, false);
      break;
    case ScriptEvent::kClick: {
      // Window points, through the scaling of the last resize.
      int x = 0, y = 0;
      // The script gives window coordinates, but the pointer is set in logical ones, so a click
      // after a resize event uses the new scaling. The pointer must move before the press, or the
      // press would happen at the old position.
      in.scaling.ToLogical(e.a, e.b, x, y);
      in.PointerTo(x, y);
      in.MouseButton(0, true);
      in.MouseButton(0, false);
      break;
    }
    case ScriptEvent::kPadButton:
      in.pad.Button(e.a, e.b != 0);
      break;
    case ScriptEvent::kPadAxis:
      in.pad.Axis(e.a, e.b);
      break;
    case ScriptEvent::kPadPlug:
      if (e.a) {
        ++in.pad.connected;
        note(WindowEvent::kPadAdded);
      } else if (in.pad.connected > 0) {
        // Removing a controller when none is connected is ignored and reports nothing, so the
        // count cannot go below zero. Held inputs are released because no further event would
        // arrive to lift them.
        --in.pad.connected;
        in.pad.ReleaseAll();
        note(WindowEvent::kPadRemoved);
      }
      break;
    case ScriptEvent::kFocus:
      note(e.a ? WindowEvent::kFocusGained : WindowEvent::kFocusLost);
      break;
    case ScriptEvent::kResize:
      in.scaling.Resize(e.a, e.b);
      note(WindowEvent::kResized);
      break;
    case ScriptEvent::kAudioLost:
      note(WindowEvent::kAudioLost);
      break;
    case ScriptEvent::kText:
      in.typed += e.text;
      break;
    case ScriptEvent::kClose:
      return true;
  }
  return false;
}

// Returns one JSON object without a line end. The keys are read by name outside the program, so
// renaming one changes the report's format. Times are rounded to three decimals: 16.6667 is
// written as 16.667. The arguments must stay in the order of the format string.
std::string StatusJson(const StatusReport& r) {
  char buf[640];
  std::snprintf(
      buf, sizeof buf,
      "{\"ticks\": %" PRId64
      ", \"state\": %d, \"stage\": %d, \"difficulty\": %d, \"score\": %d, \"lives\": %d, "
      "\"enemies_alive\": %d, \"breakthroughs\": %d, \"sprite_count\": %d, \"games_over\": %d, "
      "\"stages_completed\": %d, \"mean_tick_ms\": %.3f, \"max_tick_ms\": %.3f, \"fullscreen\": %s}",
      r.ticks, r.state, r.stage, r.difficulty, r.score, r.lives, r.enemiesAlive, r.breakthroughs,
      r.spriteCount, r.gamesOver, r.stagesCompleted, r.meanTickMs, r.maxTickMs,
      r.fullscreen ? "true" : "false");
  return buf;
}

}  // namespace zx
