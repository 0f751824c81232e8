// zarvex_soak: the whole game in-process for a long unattended run. The
// built-in player starts at stage 1 with 99 lives on the chosen difficulty
// and plays tick after tick on a NullDevice with silence, a recording opener
// and a stepped clock. A game that ends (victory or game over) is followed by
// a fresh one with the next seed until the tick budget is spent, so start-up
// and shutdown are soaked too.
//
// After every tick the field is checked: a sprite marked dead must be queued
// for freeing, the enemy counter must match the soldiers alive, the sprite
// list must not run away. A broken check is reported once, with the tick it
// was first seen, and play goes on so the memory checks of a sanitized build
// still see the whole run. Start-up refused, the game quitting or leaving
// play by itself, or a game that stops making progress end the run. With
// --min-victories N, fewer than N games won through stage 15 within the
// budget is a fault too, so the whole campaign is known to have been played.
// Any fault makes the exit status 1.
//
// With --monkey 1 seeded random input drives the game instead, from stage 1
// of the difficulty on through the menus, with the state checker on; the
// first state that cannot be left is the fault.
//
// Memory is printed after the first stage is won and at the end, so a run
// that keeps growing shows in the log: the peak (VmHWM and getrusage's
// maxrss) and the resident size at that moment.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "gameplay/battlefield.h"
#include "monkey_soak.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/opener.h"
#include "platform/sound.h"
#include "shell/game.h"

namespace fs = std::filesystem;

namespace {

struct SoakOptions {
  int difficulty = 0;
  long ticks = 200000;
  uint32_t seed = 1;
  int minVictories = 0;
  bool monkey = false;  // random input with the state checker instead of the built-in player
  std::string gameDir = ZARVEX_GAME_DIR;
};

// Ticks without a change of state, stage, lives or finished stages after
// which a game counts as stuck; a stage of the built-in player takes far less.
constexpr long kStallTicks = 60000;
// Far above any stage's own crowd; more means sprites are never freed.
constexpr int kMaxSprites = 20000;

bool ParseArgs(int argc, char** argv, SoakOptions& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const char* v = argv[i + 1];
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    const bool isNumber = end != v && *end == '\0';
    if (a == "--difficulty" && isNumber && n >= 0 && n <= 2) {
      o.difficulty = static_cast<int>(n);
    } else if (a == "--ticks" && isNumber && n > 0) {
      o.ticks = n;
    } else if (a == "--seed" && isNumber && n >= 0 && n <= 0xFFFFFFFFL) {
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--min-victories" && isNumber && n >= 0 && n <= 1000) {
      o.minVictories = static_cast<int>(n);
    } else if (a == "--monkey" && isNumber && (n == 0 || n == 1)) {
      o.monkey = n == 1;
    } else if (a == "--game-dir") {
      o.gameDir = v;
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
}

// A private copy of the game folder, so nothing the game writes lands in the build.
class ScratchGameDir {
 public:
  ScratchGameDir() = default;
  ScratchGameDir(const ScratchGameDir&) = delete;
  ScratchGameDir& operator=(const ScratchGameDir&) = delete;
  ~ScratchGameDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  bool Make(const std::string& from, std::string& error) {
    std::string tmpl = (fs::temp_directory_path() / "zarvex-soak-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) {
      error = "cannot make a scratch folder";
      return false;
    }
    path_ = tmpl;
    if (!fs::exists(fs::path(from) / "Data")) {
      error = "no game data in " + from;
      return false;
    }
    for (const char* sub : {"Data", "Sounds", "wdata"}) {
      const fs::path src = fs::path(from) / sub;
      std::error_code ec;
      if (fs::exists(src)) fs::copy(src, fs::path(path_) / sub, fs::copy_options::recursive, ec);
      if (ec) {
        error = "cannot copy " + src.string() + ": " + ec.message();
        return false;
      }
    }
    return true;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The faults found, each with the first time it was seen; sorted by name.
class Faults {
 public:
  void Note(const std::string& check, const std::string& firstSeen) {
    seen_.try_emplace(check, Entry{firstSeen, 0}).first->second.ticks += 1;
  }
  bool Any() const { return !seen_.empty(); }
  void Print() const {
    for (const auto& [check, e] : seen_)
      std::fprintf(stderr, "zarvex_soak: FAULT: %s; first %s; seen on %ld ticks\n", check.c_str(),
                   e.firstSeen.c_str(), e.ticks);
  }

 private:
  struct Entry {
    std::string firstSeen;
    long ticks;
  };
  std::map<std::string, Entry> seen_;
};

// The process's memory in kB as the kernel counts it; -1 for a figure it does not give.
struct Memory {
  long peakKb = -1, maxRssKb = -1, nowKb = -1;
};

Memory MemoryNow() {
  Memory m;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) m.peakKb = std::strtol(line.c_str() + 6, nullptr, 10);
    if (line.rfind("VmRSS:", 0) == 0) m.nowKb = std::strtol(line.c_str() + 6, nullptr, 10);
  }
  rusage ru{};
  if (getrusage(RUSAGE_SELF, &ru) == 0) m.maxRssKb = ru.ru_maxrss;
  return m;
}

#ifdef __SANITIZE_ADDRESS__
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Under the address checks the process also holds freed blocks in the
// checker's quarantine, which fills up over a long run whatever the game
// does; the bytes the game itself holds are counted apart, peak and now.
struct HeapWatch {
  long peakKb = -1;
  void Sample() {
#ifdef __SANITIZE_ADDRESS__
    const long kb = static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
    if (kb > peakKb) peakKb = kb;
#endif
  }
  static long NowKb() {
#ifdef __SANITIZE_ADDRESS__
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return -1;
#endif
  }
};
HeapWatch gHeap;

void PrintMemory(const char* when, long ticks) {
  const Memory m = MemoryNow();
  std::printf("zarvex_soak: memory %s (tick %ld): peak %ld kB (maxrss %ld kB), resident %ld kB", when, ticks,
              m.peakKb, m.maxRssKb, m.nowKb);
  if (gHeap.peakKb >= 0)
    std::printf("; the game's own heap: peak %ld kB, now %ld kB", gHeap.peakKb, HeapWatch::NowKb());
  std::printf("\n");
  std::fflush(stdout);
}

struct Totals {
  long ticks = 0;
  int games = 0, stagesCompleted = 0, gamesOver = 0, victories = 0;
};

// The screens a game of the built-in player passes through from its start to its end.
bool InPlayFlow(uint8_t state) {
  return state == zx::gsPlaying || state == zx::gsStageComplete || state == zx::gsBriefingScene ||
         state == zx::gsVictoryScene || state == zx::gsGameOver;
}

// What the sprite list holds between two ticks.
struct Census {
  int liveSoldiers = 0;
  int markedDead = 0;
  std::set<std::string> deadKinds;  // sorted, so the message is the same every run
};

Census TakeCensus(const zx::TSpriteEngine& engine) {
  Census c;
  for (int i = 0; i < engine.SpriteCount(); ++i) {
    const zx::TSprite* s = engine.SpriteAt(i);
    if (s->IsDead) {
      ++c.markedDead;
      c.deadKinds.insert(s->Name());
    } else if (zx::IsSoldierTag(s->NameTag())) {
      ++c.liveSoldiers;
    }
  }
  return c;
}

std::string Join(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

// What moves a game on; unchanged for kStallTicks means it is stuck.
struct Progress {
  uint8_t state = 0;
  int stage = 0, lives = 0, stagesCompleted = 0;
  bool operator==(const Progress&) const = default;
};

class Round {
 public:
  Round(const SoakOptions& o, uint32_t seed, Faults& faults) : seed_(seed), faults_(faults) {
    zx::GameConfig cfg;
    cfg.options.headless = true;
    cfg.options.seed = seed;
    cfg.options.startStage = 1;
    cfg.options.difficulty = o.difficulty;
    cfg.options.autoplay = true;
    cfg.options.lives = 99;
    cfg.device = std::make_unique<zx::NullDevice>();
    cfg.sound = std::make_unique<zx::NullSound>();
    cfg.opener = std::make_unique<zx::RecordingOpener>();
    cfg.clock = std::make_unique<zx::SteppedClock>();
    game_ = std::make_unique<zx::Game>(std::move(cfg));
  }

  // Plays until the game is over or `budget` ticks are spent; false when
  // the run cannot go on. `onFirstStage`, if set, runs once, after the
  // first stage of this game is won.
  bool Play(long budget, const std::function<void(long ticks)>& onFirstStage) {
    int code = 0;
    if (!game_->FormCreate(code)) return Stop("start-up refused with exit code " + std::to_string(code));
    Progress last = ProgressNow();
    long lastChange = 0;
    while (ticks_ < budget) {
      if (!game_->Step()) return Stop("the game quit by itself");
      gHeap.Sample();
      ++ticks_;
      const uint8_t state = game_->States().Current();
      if (state == zx::gsYourScore) {
        over_ = true;
        return true;
      }
      if (!InPlayFlow(state)) return Stop("play left for state " + std::to_string(state));
      CheckField();
      if (onFirstStage && !firstStageSeen_ && game_->stagesCompleted >= 1) {
        firstStageSeen_ = true;
        onFirstStage(ticks_);
      }
      const Progress now = ProgressNow();
      if (!(now == last)) {
        last = now;
        lastChange = ticks_;
      } else if (ticks_ - lastChange >= kStallTicks) {
        return Stop("no progress for " + std::to_string(kStallTicks) + " ticks");
      }
    }
    return true;
  }

  void AddTo(Totals& t) const {
    t.ticks += ticks_;
    t.games += 1;
    t.stagesCompleted += game_->stagesCompleted;
    t.gamesOver += game_->gamesOver;
    if (over_ && game_->S().VictoryBackdrop) t.victories += 1;
  }

  std::string Summary() const {
    return "seed " + std::to_string(seed_) + ": " + std::to_string(ticks_) + " ticks, " +
           std::to_string(game_->stagesCompleted) + " stages completed, " + std::to_string(game_->gamesOver) +
           " games over, " + (over_ ? "over" : "still playing") + " on stage " +
           std::to_string(game_->S().Stage) + ", score " + std::to_string(game_->S().GetScore());
  }

 private:
  Progress ProgressNow() const {
    return {game_->States().Current(), game_->S().Stage, game_->S().Lives, game_->stagesCompleted};
  }

  std::string Where() const {
    return "at tick " + std::to_string(ticks_) + " of the game with seed " + std::to_string(seed_) +
           " (stage " + std::to_string(game_->S().Stage) + ", state " +
           std::to_string(game_->States().Current()) + ")";
  }

  void CheckField() {
    const zx::TSpriteEngine& engine = game_->Engine();
    if (engine.SpriteCount() > kMaxSprites)
      faults_.Note("more than " + std::to_string(kMaxSprites) + " sprites listed", Where());
    const Census c = TakeCensus(engine);
    // A sprite marked dead is freed by the next frame's RemoveDead; one that
    // is not queued stays listed, drawn and scanned for good.
    if (c.markedDead != engine.DeadCount())
      faults_.Note("sprites marked dead but not queued for freeing",
                   Where() + ": " + std::to_string(c.markedDead) + " marked, " +
                       std::to_string(engine.DeadCount()) +
                       " queued; dead kinds listed: " + Join(c.deadKinds));
    if (game_->S().EnemiesAlive != c.liveSoldiers)
      faults_.Note("the enemy counter disagrees with the soldiers alive",
                   Where() + ": counter " + std::to_string(game_->S().EnemiesAlive) + ", alive " +
                       std::to_string(c.liveSoldiers));
  }

  bool Stop(const std::string& why) {
    faults_.Note(why, Where());
    return false;
  }

  uint32_t seed_;
  Faults& faults_;
  std::unique_ptr<zx::Game> game_;
  long ticks_ = 0;
  bool over_ = false;
  bool firstStageSeen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  SoakOptions opt;
  if (!ParseArgs(argc, argv, opt)) {
    std::fprintf(stderr,
                 "usage: zarvex_soak [--difficulty 0-2] [--ticks N] [--seed S] [--min-victories N]"
                 " [--monkey 0|1] [--game-dir DIR]\n");
    return 2;
  }
  ScratchGameDir dir;
  std::string error;
  if (!dir.Make(opt.gameDir, error) || chdir(dir.Path().c_str()) != 0) {
    std::fprintf(stderr, "zarvex_soak: %s\n",
                 error.empty() ? "cannot enter the scratch folder" : error.c_str());
    return 2;
  }
  if (opt.monkey) {
    zxsoak::MonkeyTotals mt;
    std::string fault;
    const bool ok = zxsoak::MonkeySoak(opt.difficulty, opt.seed, opt.ticks, mt, fault);
    std::printf("zarvex_soak: monkey, difficulty %d: %ld ticks, %d games, %d states seen\n", opt.difficulty,
                mt.ticks, mt.games, mt.statesSeen);
    PrintMemory("at the end", mt.ticks);
    if (!ok) std::fprintf(stderr, "zarvex_soak: FAULT: %s\n", fault.c_str());
    return ok ? 0 : 1;
  }
  Faults faults;
  Totals totals;
  bool goOn = true;
  bool stageOneNoted = false;
  for (uint32_t seed = opt.seed; goOn && totals.ticks < opt.ticks; ++seed) {
    Round round(opt, seed, faults);
    const long before = totals.ticks;
    std::function<void(long)> noteStageOne;
    if (!stageOneNoted)
      noteStageOne = [&](long ticks) {
        stageOneNoted = true;
        PrintMemory("after stage 1", before + ticks);
      };
    goOn = round.Play(opt.ticks - totals.ticks, noteStageOne);
    round.AddTo(totals);
    std::printf("zarvex_soak: game %d, %s\n", totals.games, round.Summary().c_str());
  }
  std::printf(
      "zarvex_soak: difficulty %d: %ld ticks, %d games, %d stages completed, %d games over, %d victories\n",
      opt.difficulty, totals.ticks, totals.games, totals.stagesCompleted, totals.gamesOver, totals.victories);
  PrintMemory("at the end", totals.ticks);
  if (totals.victories < opt.minVictories)
    faults.Note("fewer games won than --min-victories asks",
                std::to_string(totals.victories) + " of " + std::to_string(opt.minVictories) + " after " +
                    std::to_string(totals.ticks) + " ticks");
  faults.Print();
  return faults.Any() ? 1 : 0;
}
