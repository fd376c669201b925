/*
 * Draws pseudo-random numbers with xoshiro128**, its four state words filled from a 64-bit seed by
 * SplitMix64, so equal seeds repeat the same sequence. The Random functions share one stream per
 * engine: each draw advances it for all callers, and a changed order of calls changes the results.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace ll {
namespace {

// k must stay within 1..31: at 0 the right shift would be by 32, which is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The current engine's game sequence; the engine seeds it from its settings when it starts.
struct GameRandom final : EngineSystem {
  RandomStream stream{0x1ed9e11e};
};

RandomStream& gameStream() { return Engine::CurrentSystem<GameRandom>("Random").stream; }

}  // namespace

void RandomStream::Seed(std::uint64_t seed) {
  std::uint64_t state = seed;
  std::uint64_t a = SplitMix64(state);
  std::uint64_t b = SplitMix64(state);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t RandomStream::NextU32() {
  const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] is mixed below; the update needs its old value.
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

std::uint32_t RandomStream::Below(std::uint32_t bound) {
  // Lemire's multiply-shift with rejection of the short final interval.
  std::uint64_t m = std::uint64_t(NextU32()) * bound;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < bound) {
    // This is 2^32 mod bound, the number of low values to reject for an even spread. For bound 6
    // it is 4, so a low of 0..3 draws again.
    const std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      m = std::uint64_t(NextU32()) * bound;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracted in 64 bits, since the span of two ints can overflow an int; the widest, 2^32 - 1,
  // still fits.
  const std::uint32_t span = static_cast<std::uint32_t>(std::int64_t(maxExclusive) - minInclusive);
  return static_cast<int>(std::int64_t(minInclusive) + Below(span));
}

// The top 24 bits convert to float exactly; 0 gives 0 and 16777215 gives 1, so both ends can
// occur.
float RandomStream::value() { return float(NextU32() >> 8) * (1.0f / 16777215.0f); }

float RandomStream::Range(float min, float max) { return min + (max - min) * value(); }

void Random::InitState(std::uint64_t seed) { gameStream().Seed(seed); }
int Random::Range(int minInclusive, int maxExclusive) { return gameStream().Range(minInclusive, maxExclusive); }
float Random::Range(float min, float max) { return gameStream().Range(min, max); }
float Random::value() { return gameStream().value(); }
std::uint32_t Random::NextU32() { return gameStream().NextU32(); }

}  // namespace ll
