// Particle effects: templates read from .pss entries of the archives (the
// format is in docs/particle-format.md), live systems spawned from them.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/canvas.h"
#include "platform/random.h"
#include "platform/types.h"

namespace zx {

class Archive;

struct ParticleTemplate {
  float rate = 30;     // particles a second while emitting
  int burst = 0;       // particles at once when spawned
  float duration = 0;  // seconds of emission; 0 = until stopped
  float lifeMin = 0.5f, lifeMax = 1.0f;
  float speedMin = 10, speedMax = 40;  // pixels a second
  float angleMin = 0, angleMax = 360;  // degrees; 0 = right, 90 = down
  float gravityX = 0, gravityY = 0;    // pixels a second squared
  float radius = 0;                    // spawn spread around the emitter
  float sizeStart = 8, sizeEnd = 2;    // pixels
  float stretch = 1;                   // drawn height over width: streaks
  Argb color0 = 0xFFFFFFFF, color1 = 0x00FFFFFF;
  int pattern = 0;
  int fx = kFxAdd;
};

// Parses a template; on failure `error` names the line.
bool ParsePss(const std::string& text, ParticleTemplate& out, std::string& error);

constexpr int kMaxParticlesPerSystem = 5000;
constexpr int kMaxParticleSystems = 100;

class ParticleSystem {
 public:
  ParticleSystem(const ParticleTemplate& t, const TImage* image, float x, float y, uint32_t seed);
  std::string EffectName;
  PointF EffectPosition;

  void Update(float step);
  void DrawEffect(TCanvas& canvas, float dx, float dy) const;
  // The emitter stops; with dropParticles every live particle goes at once.
  void StopEffect(bool dropParticles);
  bool Finished() const { return stopped_ && particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

 private:
  struct Particle {
    float x, y, vx, vy, age, life;
  };
  void Emit(int n);
  ParticleTemplate t_;
  const TImage* image_;
  std::vector<Particle> particles_;
  float emitAcc_ = 0, elapsed_ = 0;
  bool stopped_ = false;
  RandomGen rng_;
};

class TXParticleManager {
 public:
  TCanvas* Canvas = nullptr;
  const TImage* ParticleImage = nullptr;

  // Registers every ".pss" entry of the archive under its lower-case name;
  // returns how many were registered. A template that does not parse is skipped.
  int LoadEffects(const Archive& archive);
  void AddTemplate(const std::string& name, const ParticleTemplate& t);
  bool HasTemplate(const std::string& name) const;

  // Nil when the name is unknown or when the system limit is reached.
  ParticleSystem* SpawnEffect(const std::string& name, float x, float y);
  void UpdateParticles(float step);
  void DrawParticles(float dx, float dy);
  int ParticleSystemCount() const { return static_cast<int>(systems_.size()); }
  ParticleSystem* ParticleSystemAt(int index) const;
  void Clear() { systems_.clear(); }

 private:
  std::unordered_map<std::string, ParticleTemplate> templates_;
  std::vector<std::unique_ptr<ParticleSystem>> systems_;
  uint32_t spawnSerial_ = 0;
};

}  // namespace zx
