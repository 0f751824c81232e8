/*
 * Turns text templates into moving, fading sprites. LoadEffects parses archive entries into
 * templates keyed by lower-case file name, and SpawnEffect copies one into a new system, which
 * emits its burst at once. After that, UpdateParticles must run each step to age, move and emit
 * particles, while DrawParticles only reads them. A system is destroyed by the update that finds
 * it stopped and empty, so a pointer from SpawnEffect may be used only until then or until Clear.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/archive.h"

namespace zx {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Accepts only a token that is a number to its last character: "1.5x" leaves the stream short of
// its end and is refused.
bool ParseFloat(const std::string& s, float& out) {
  std::istringstream in(s);
  double v;
  // A value finite as a double may still be past the float range, where
  // it would become infinite and every particle position with it.
  if (!(in >> v) || !in.eof() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
    return false;
  out = static_cast<float>(v);
  return true;
}

// Blends each channel separately and rounds to nearest: alpha 255 towards 0 at t = 0.25 is 191.25,
// so 191. With t within 0..1 the result stays between the two inputs.
Argb Lerp(Argb a, Argb b, float t) {
  auto ch = [&](int sa, int sb) { return static_cast<int>(std::lround(sa + (sb - sa) * t)); };
  return MakeArgb(ch(ArgbA(a), ArgbA(b)), ch(ArgbR(a), ArgbR(b)), ch(ArgbG(a), ArgbG(b)),
                  ch(ArgbB(a), ArgbB(b)));
}

}  // namespace

// Fills a local template and copies it to `out` only after the last line, so a failure leaves
// `out` untouched. Keys that are absent keep the struct's defaults, and a repeated key overrides
// the earlier one.
bool ParsePss(const std::string& text, ParticleTemplate& out, std::string& error) {
  ParticleTemplate t;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream ls(line);
    std::string key;
    if (!(ls >> key)) continue;
    std::vector<std::string> v;
    for (std::string w; ls >> w;) v.push_back(w);
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    // Demands exactly n values, where n is 1 or 2; `b` must be given when n is 2.
    auto nums = [&](size_t n, float* a, float* b = nullptr) {
      if (v.size() != n) return false;
      if (!ParseFloat(v[0], *a)) return false;
      return n == 1 || ParseFloat(v[1], *b);
    };
    if (key == "rate") {
      if (!nums(1, &t.rate) || t.rate < 0 || t.rate > 100000) return fail("rate takes one number >= 0");
    } else if (key == "burst") {
      float b;
      if (!nums(1, &b) || b < 0 || b > kMaxParticlesPerSystem) return fail("burst takes 0..5000");
      // The fraction is dropped: a burst of 2.7 emits 2.
      t.burst = static_cast<int>(b);
    } else if (key == "duration") {
      if (!nums(1, &t.duration) || t.duration < 0) return fail("duration takes seconds >= 0");
    } else if (key == "life") {
      // A positive minimum matters beyond the message: DrawEffect divides by the lifetime.
      if (!nums(2, &t.lifeMin, &t.lifeMax) || t.lifeMin <= 0 || t.lifeMax < t.lifeMin)
        return fail("life takes MIN MAX seconds, 0 < MIN <= MAX");
    } else if (key == "speed") {
      if (!nums(2, &t.speedMin, &t.speedMax)) return fail("speed takes MIN MAX");
    } else if (key == "angle") {
      if (!nums(2, &t.angleMin, &t.angleMax)) return fail("angle takes FROM TO degrees");
    } else if (key == "gravity") {
      if (!nums(2, &t.gravityX, &t.gravityY)) return fail("gravity takes X Y");
    } else if (key == "radius") {
      if (!nums(1, &t.radius) || t.radius < 0) return fail("radius takes one number >= 0");
    } else if (key == "size") {
      if (!nums(2, &t.sizeStart, &t.sizeEnd) || t.sizeStart < 0 || t.sizeEnd < 0)
        return fail("size takes START END pixels");
    } else if (key == "stretch") {
      if (!nums(1, &t.stretch) || t.stretch <= 0 || t.stretch > 50)
        return fail("stretch takes a factor above 0");
    } else if (key == "color0" || key == "color1") {
      // Exactly eight hex digits always fit 32 bits, so the stoul below can neither throw nor
      // accept a sign or a "0x" prefix.
      if (v.size() != 1 || v[0].size() != 8 || !std::all_of(v[0].begin(), v[0].end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
          }))
        return fail(key + " takes AARRGGBB in hex");
      Argb c = static_cast<Argb>(std::stoul(v[0], nullptr, 16));
      (key == "color0" ? t.color0 : t.color1) = c;
    } else if (key == "pattern") {
      float p;
      if (!nums(1, &p) || p < 0 || p > 4096) return fail("pattern takes a frame number");
      t.pattern = static_cast<int>(p);
    } else if (key == "blend") {
      if (v.size() != 1 || (v[0] != "add" && v[0] != "alpha")) return fail("blend is add or alpha");
      t.fx = v[0] == "add" ? kFxAdd : kFxBlend;
    } else {
      return fail("unknown key '" + key + "'");
    }
  }
  out = t;
  return true;
}

ParticleSystem::ParticleSystem(const ParticleTemplate& t, const TImage* image, float x, float y,
                               uint32_t seed)
    : t_(t), image_(image) {
  // Position and seed must be set before Emit, which reads both.
  EffectPosition = {x, y};
  rng_.Seed(seed);
  // Reserves twice the burst within 64..5000: a burst of 10 reserves 64, one of 3000 reserves
  // 5000.
  particles_.reserve(static_cast<size_t>(std::min(kMaxParticlesPerSystem, std::max(64, t.burst * 2))));
  Emit(t.burst);
}

void ParticleSystem::Emit(int n) {
  // At the particle limit the remainder of the request is discarded, not postponed.
  for (int i = 0; i < n && static_cast<int>(particles_.size()) < kMaxParticlesPerSystem; ++i) {
    float a =
        static_cast<float>((t_.angleMin + (t_.angleMax - t_.angleMin) * rng_.RandomFloat()) * M_PI / 180.0);
    float sp = static_cast<float>(t_.speedMin + (t_.speedMax - t_.speedMin) * rng_.RandomFloat());
    // The square root spreads particles evenly over the disc: with radius 10, a draw of 0.25 lands
    // at 5, so a quarter of them fall in the inner quarter of the area. The order of the random
    // draws here is part of what a fixed seed replays.
    float r = static_cast<float>(t_.radius * std::sqrt(rng_.RandomFloat()));
    float ra = static_cast<float>(2 * M_PI * rng_.RandomFloat());
    float life = static_cast<float>(t_.lifeMin + (t_.lifeMax - t_.lifeMin) * rng_.RandomFloat());
    particles_.push_back({EffectPosition.x + r * std::cos(ra), EffectPosition.y + r * std::sin(ra),
                          sp * std::cos(a), sp * std::sin(a), 0.0f, life});
  }
}

void ParticleSystem::Update(float step) {
  if (step <= 0) return;
  for (auto& p : particles_) {
    p.age += step;
    // Velocity changes before position, so gravity already affects this step's movement.
    p.vx += t_.gravityX * step;
    p.vy += t_.gravityY * step;
    p.x += p.vx * step;
    p.y += p.vy * step;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
      particles_.end());
  if (!stopped_) {
    elapsed_ += step;
    // The fraction carries over, so slow rates still emit: rate 30 with step 0.125 gives 3.75,
    // emitting 3 and keeping 0.75; the next step reaches 4.5 and emits 4. Emission follows the
    // movement loop, so new particles start at age 0 and first move in the next update.
    emitAcc_ += t_.rate * step;
    int n = static_cast<int>(emitAcc_);
    emitAcc_ -= static_cast<float>(n);
    Emit(n);
    if (t_.duration > 0 && elapsed_ >= t_.duration) stopped_ = true;
    if (t_.duration <= 0 && t_.rate <= 0) stopped_ = true;  // a pure burst
  }
}

void ParticleSystem::DrawEffect(TCanvas& canvas, float dx, float dy) const {
  if (!image_ || image_->patternWidth <= 0) return;
  const float pw = static_cast<float>(image_->patternWidth), ph = static_cast<float>(image_->patternHeight);
  for (const auto& p : particles_) {
    // Update removes particles whose age has reached their life, so k runs from 0 up to but not
    // including 1.
    float k = p.age / p.life;
    float size = t_.sizeStart + (t_.sizeEnd - t_.sizeStart) * k;
    if (size <= 0.1f) continue;
    Argb c = Lerp(t_.color0, t_.color1, k);
    if (ArgbA(c) == 0) continue;
    const Argb cols[4] = {c, c, c, c};
    // Size is the drawn width in pixels: size 8 on a 32-pixel-wide frame scales by 0.25. Stretch
    // affects the height alone.
    float sx = size / pw, sy = size * t_.stretch / ph;
    canvas.DrawEx(image_, t_.pattern, p.x + dx - pw / 2, p.y + dy - ph / 2, sx, sy, true, false, false, cols,
                  t_.fx);
  }
}

// Without dropParticles the live ones play out their lives, and Finished turns true only when the
// last is gone.
void ParticleSystem::StopEffect(bool dropParticles) {
  stopped_ = true;
  if (dropParticles) particles_.clear();
}

int TXParticleManager::LoadEffects(const Archive& archive) {
  int n = 0;
  for (const std::string& entry : archive.Entries()) {
    std::string low = Lower(entry);
    if (low.size() < 4 || low.compare(low.size() - 4, 4, ".pss") != 0) continue;
    std::vector<uint8_t> data;
    ParticleTemplate t;
    std::string err;
    if (!archive.ReadEntry(entry, data) || !ParsePss(std::string(data.begin(), data.end()), t, err)) continue;
    auto slash = low.rfind('/');
    // The folder is dropped but the extension stays: "Fx/Spark.PSS" is spawned as "spark.pss".
    // Entries with the same file name share one key, and the later one wins.
    AddTemplate(slash == std::string::npos ? low : low.substr(slash + 1), t);
    ++n;
  }
  return n;
}

void TXParticleManager::AddTemplate(const std::string& name, const ParticleTemplate& t) {
  templates_[Lower(name)] = t;
}

bool TXParticleManager::HasTemplate(const std::string& name) const {
  return templates_.count(Lower(name)) != 0;
}

ParticleSystem* TXParticleManager::SpawnEffect(const std::string& name, float x, float y) {
  auto it = templates_.find(Lower(name));
  if (it == templates_.end() || ParticleSystemCount() >= kMaxParticleSystems) return nullptr;
  // The serial grows with each spawn, so systems of one template get different seeds, yet the same
  // order of spawns repeats the same effects.
  systems_.push_back(
      std::make_unique<ParticleSystem>(it->second, ParticleImage, x, y, 0x9E3779B9u ^ ++spawnSerial_));
  return systems_.back().get();
}

void TXParticleManager::UpdateParticles(float step) {
  for (size_t i = 0; i < systems_.size();) {
    systems_[i]->Update(step);
    if (systems_[i]->Finished()) {
      // The last system moves into the freed slot.
      systems_[i] = std::move(systems_.back());
      // If the finished system is itself the last, the move onto itself changes nothing and this
      // destroys it. The index stays put so that the system moved in is updated too.
      systems_.pop_back();
    } else {
      ++i;
    }
  }
}

void TXParticleManager::DrawParticles(float dx, float dy) {
  if (!Canvas) return;
  for (auto& s : systems_) s->DrawEffect(*Canvas, dx, dy);
}

// An index holds only until the next UpdateParticles, which may reorder the list.
ParticleSystem* TXParticleManager::ParticleSystemAt(int index) const {
  if (index < 0 || index >= ParticleSystemCount()) return nullptr;
  return systems_[static_cast<size_t>(index)].get();
}

}  // namespace zx
