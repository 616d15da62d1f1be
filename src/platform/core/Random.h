#pragma once
// The one seeded random source: a run is reproducible from its seed and its input.
#include <cstdint>
#include <random>

namespace cp {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // Uniform in [0, 1).
  double Value01() { return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [0, 1] as the engine's float random value.
  float Value() { return static_cast<float>(engine_() >> 40) * (1.0f / 16777215.0f); }
  // Uniform integer in [min, max) ; min when the range is empty.
  int Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(engine_() % span));
  }
  // Uniform integer in [min, max], for bounds up to the largest int; min when max < min. The same
  // draw as Range(min, max + 1) wherever that does not overflow.
  int RangeInclusive(int min, int max) {
    if (max < min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min + 1);
    return static_cast<int>(min + static_cast<std::int64_t>(engine_() % span));
  }
  // Uniform float in [min, max].
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // The generator itself, to hash or compare its state.
  const std::mt19937_64& engine() const { return engine_; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace cp
