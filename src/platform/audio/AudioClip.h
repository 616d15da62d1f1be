#pragma once
// A sound in memory: 16-bit stereo samples at 44.1 kHz. Long clips (music) can be made on demand:
// their samples are computed on a worker thread the first time they are needed or prefetched, and
// can be let go again when no scene needs them (they are made again when next needed).
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace cp {

class AudioClip {
 public:
  static constexpr int SAMPLE_RATE = 44100;
  static constexpr int CHANNELS = 2;
  using Samples = std::vector<std::int16_t>;  // interleaved left, right
  // Samples kept alive by whoever plays them, even after the clip lets its own hold go.
  using SharedSamples = std::shared_ptr<const Samples>;

  static std::shared_ptr<AudioClip> FromSamples(std::string name, Samples samples);
  // A clip of known length whose samples `make` computes when first needed.
  static std::shared_ptr<AudioClip> Deferred(std::string name, double lengthSeconds, std::function<Samples()> make);

  const std::string& name() const { return name_; }
  double length() const { return length_; }
  // Starts computing a deferred clip in the background (no effect otherwise).
  void Prefetch() const;
  // The samples (waits for a deferred clip to be made). The reference stays good until Release():
  // a player that outlives a scene holds them with Hold() instead.
  const Samples& samples() const;
  // The samples, shared (waits for a deferred clip to be made).
  SharedSamples Hold() const;
  // The samples if they are made and the clip still holds them, else null; never starts a make.
  SharedSamples Resident() const;
  bool ready() const;
  // Lets a deferred clip's made samples go (voices holding them play on); the next Prefetch,
  // samples() or Hold() makes them again. True when the clip holds no samples afterwards (none
  // were made, or they were let go); false, with nothing done, while they are being made and for
  // a clip made from samples.
  bool Release() const;

 private:
  AudioClip(std::string name, double length) : name_(std::move(name)), length_(length) {}
  std::string name_;
  double length_;
  std::function<Samples()> make_;
  // Starts the make unless it has started (mutex_ held).
  void PrefetchLocked() const;
  mutable std::mutex mutex_;
  mutable std::optional<std::shared_future<SharedSamples>> samples_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace cp
