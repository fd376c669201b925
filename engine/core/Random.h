#pragma once
#include <cstdint>

namespace ll {

// The game's one source of random choices: seedable, and the same sequence on every platform
// (xoshiro128** with an unbiased bounded draw), so a seeded headless race replays exactly. The
// sequence is the current engine's: two engines draw from two sequences.
class Random {
 public:
  static void InitState(std::uint64_t seed);
  // A uniform integer from `minInclusive` to `maxExclusive` - 1; `minInclusive` when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A uniform float from `min` to `max`, both included.
  static float Range(float min, float max);
  // A uniform float in 0..1.
  static float value();

  static std::uint32_t NextU32();
};

// A private generator with the same law, for systems that must not disturb the game's sequence
// (particle emitters, the ad network).
class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed = 0x5eed) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t NextU32();
  // Uniform in 0..bound-1 without modulo bias.
  std::uint32_t Below(std::uint32_t bound);
  int Range(int minInclusive, int maxExclusive);
  float Range(float min, float max);
  float value();

 private:
  std::uint32_t s_[4];
};

}  // namespace ll
