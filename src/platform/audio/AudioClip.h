#pragma once
// A sound in memory: 16-bit stereo samples at 44.1 kHz. Long clips (music) can be made on demand:
// their samples are computed on a worker thread the first time they are needed or prefetched.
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

  static std::shared_ptr<AudioClip> FromSamples(std::string name, Samples samples);
  // A clip of known length whose samples `make` computes when first needed.
  static std::shared_ptr<AudioClip> Deferred(std::string name, double lengthSeconds, std::function<Samples()> make);

  const std::string& name() const { return name_; }
  double length() const { return length_; }
  // Starts computing a deferred clip in the background (no effect otherwise).
  void Prefetch() const;
  // The samples (waits for a deferred clip to be made).
  const Samples& samples() const;
  bool ready() const;

 private:
  AudioClip(std::string name, double length) : name_(std::move(name)), length_(length) {}
  std::string name_;
  double length_;
  std::function<Samples()> make_;
  mutable std::mutex mutex_;
  mutable std::optional<std::shared_future<Samples>> samples_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace cp
