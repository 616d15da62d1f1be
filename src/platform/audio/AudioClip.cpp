#include "platform/audio/AudioClip.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace cp {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, Samples samples) {
  const double len = static_cast<double>(samples.size() / CHANNELS) / SAMPLE_RATE;
  std::shared_ptr<AudioClip> c(new AudioClip(std::move(name), len));
  std::promise<Samples> p;
  p.set_value(std::move(samples));
  c->samples_ = p.get_future().share();
  return c;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, double lengthSeconds, std::function<Samples()> make) {
  std::shared_ptr<AudioClip> c(new AudioClip(std::move(name), lengthSeconds));
  c->make_ = std::move(make);
  return c;
}

namespace {
// Sounds are made in the background while frames are drawn: the maker gives way to the frame.
void YieldToFrames() {
#ifdef __linux__
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
#endif
}
}  // namespace

void AudioClip::Prefetch() const {
  std::lock_guard lock(mutex_);
  if (!samples_)
    samples_ = std::async(std::launch::async, [make = make_] {
                 YieldToFrames();
                 return make();
               }).share();
}

const AudioClip::Samples& AudioClip::samples() const {
  Prefetch();
  return samples_->get();
}

bool AudioClip::ready() const {
  std::lock_guard lock(mutex_);
  return samples_ && samples_->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace cp
