/*
 * Keeps a clip's samples behind a shared future, filled at once when the samples are handed in, or
 * by a worker thread running make_. An empty samples_ means no make is under way or done; Prefetch
 * and Hold start one under mutex_, so two callers cannot start two. Release empties it again, and
 * the next request repeats the make.
 */
#include "platform/audio/AudioClip.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace cp {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, Samples samples) {
  // Taken before the samples are moved away: 88200 samples are 44100 frames, which is one second.
  const double len = static_cast<double>(samples.size() / CHANNELS) / SAMPLE_RATE;
  std::shared_ptr<AudioClip> c(new AudioClip(std::move(name), len));
  std::promise<SharedSamples> p;
  p.set_value(std::make_shared<const Samples>(std::move(samples)));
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
  PrefetchLocked();
}

void AudioClip::PrefetchLocked() const {
  // A clip made from samples has samples_ set already, so its empty make_ is never called. The
  // worker gets its own copy of make_ and does not touch the clip.
  if (!samples_)
    samples_ = std::async(std::launch::async, [make = make_] {
                 YieldToFrames();
                 return SharedSamples(std::make_shared<const Samples>(make()));
               }).share();
}

AudioClip::SharedSamples AudioClip::Hold() const {
  std::shared_future<SharedSamples> made;
  {
    std::lock_guard lock(mutex_);
    PrefetchLocked();
    made = *samples_;
  }
  // Waits outside the lock, so a long make does not block ready() or Resident() on another thread.
  return made.get();
}

const AudioClip::Samples& AudioClip::samples() const { return *Hold(); }

AudioClip::SharedSamples AudioClip::Resident() const {
  std::lock_guard lock(mutex_);
  // Waiting for zero seconds only asks whether the make is done.
  if (!samples_ || samples_->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
  return samples_->get();
}

bool AudioClip::ready() const {
  std::lock_guard lock(mutex_);
  return samples_ && samples_->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool AudioClip::Release() const {
  std::shared_future<SharedSamples> made;  // let go outside the lock
  std::lock_guard lock(mutex_);
  // A make in flight is not dropped: the last owner of an async result waits for its thread.
  if (!make_) return false;
  if (!samples_) return true;
  if (samples_->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  made = std::move(*samples_);
  samples_.reset();
  return true;
}

}  // namespace cp
