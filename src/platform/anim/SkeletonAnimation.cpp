/*
 * Plays named clips on numbered tracks and combines what they show into one pose. SetAnimation and
 * AddAnimation fill a track's current entry and queue, Advance moves each track by the same time
 * and starts queued entries as they fall due, and CurrentPose computes each clip's effect from the
 * entry's time. Entries hold the animation's name and a copy of its duration, so the pose looks
 * the clip up again.
 */
#include "platform/anim/SkeletonAnimation.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace cp {

const SkeletonClip* SkeletonData::Find(const std::string& animation) const {
  for (const auto& c : clips)
    if (c.name == animation) return &c;
  return nullptr;
}

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) data_ = std::make_shared<SkeletonData>();
}

bool SkeletonAnimation::MakeEntry(const std::string& animation, bool loop, TrackEntry& out) {
  const SkeletonClip* clip = data_->Find(animation);
  if (!clip) {
    if (reportedUnknown_.insert(animation).second)
      log::Warn("skeleton '{}': no animation named '{}'", data_->name, animation);
    return false;
  }
  out = TrackEntry{};
  out.animation = animation;
  out.loop = loop;
  out.duration = clip->duration;
  return true;
}

const TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& animation, bool loop) {
  TrackEntry e;
  if (!MakeEntry(animation, loop, e)) return nullptr;
  Track& t = tracks_[track];
  t.current = e;
  t.hasCurrent = true;
  t.queue.clear();
  t.completeReported = false;
  // Points at the track's own slot, so it shows whatever entry plays there later and is invalid
  // once the track is cleared.
  return &t.current;
}

const TrackEntry* SkeletonAnimation::AddAnimation(int track, const std::string& animation, bool loop, float delay) {
  TrackEntry e;
  if (!MakeEntry(animation, loop, e)) return nullptr;
  Track& t = tracks_[track];
  if (!t.hasCurrent && t.queue.empty() && delay <= 0.0f) {
    t.current = e;
    t.hasCurrent = true;
    t.completeReported = false;
    return &t.current;
  }
  e.delay = delay;
  t.queue.push_back(e);
  // Points into a vector: valid only until the queue next grows or an entry leaves it.
  return &t.queue.back();
}

const TrackEntry* SkeletonAnimation::GetCurrent(int track) const {
  auto it = tracks_.find(track);
  if (it == tracks_.end() || !it->second.hasCurrent) return nullptr;
  return &it->second.current;
}

void SkeletonAnimation::ClearTrack(int track) { tracks_.erase(track); }
void SkeletonAnimation::ClearTracks() { tracks_.clear(); }

void SkeletonAnimation::Advance(float seconds) {
  for (auto& [index, t] : tracks_) {
    float left = seconds;
    // A long step may finish several queued entries.
    for (int guard = 0; guard < 16; ++guard) {
      if (!t.hasCurrent) {
        if (t.queue.empty()) break;
        TrackEntry next = t.queue.front();
        // On an empty track a positive delay counts from now.
        if (next.delay > 0.0f) {
          // With 0.3 seconds of delay left, a step of 0.5 uses up the delay and gives the entry
          // the other 0.2.
          const float wait = std::min(left, next.delay);
          t.queue.front().delay -= wait;
          left -= wait;
          if (t.queue.front().delay > 0.0f) break;
          next = t.queue.front();
        }
        t.queue.erase(t.queue.begin());
        next.delay = 0.0f;
        t.current = next;
        t.hasCurrent = true;
        t.completeReported = false;
      }
      TrackEntry& cur = t.current;
      const float before = cur.time;
      cur.time += left;
      if (!cur.loop && !t.completeReported && cur.time >= cur.duration) {
        // Set before the call, so that a callback which sets a new animation on this track leaves
        // the flag false for that one.
        t.completeReported = true;
        if (onComplete) onComplete(index, cur.animation);
      }
      if (t.queue.empty()) break;
      const TrackEntry& q = t.queue.front();
      // After a 1-second clip, a delay of -0.2 starts the next at 0.8 and a delay of 0.5 starts it
      // at 0.5. A looping clip gives way by the same sum.
      const float startAt = q.delay > 0.0f ? q.delay : cur.duration + q.delay;
      if (cur.time < startAt) break;
      // The new entry gets the time past the start point: from 0.9, a step of 0.3 with a start at
      // 1 leaves 0.2. Taking `before` as the floor keeps an entry queued long after its start
      // point from receiving more than this step.
      left = cur.time - std::max(startAt, before);
      // Copied first, because q refers to the element that the erase removes.
      TrackEntry next = q;
      t.queue.erase(t.queue.begin());
      next.delay = 0.0f;
      t.current = next;
      t.completeReported = false;
    }
  }
}

void SkeletonAnimation::Update() { Advance(scene().deltaTime() * timeScale); }

Pose SkeletonAnimation::CurrentPose() const {
  Pose pose;
  for (const auto& [index, t] : tracks_) {
    if (!t.hasCurrent) continue;
    const TrackEntry& e = t.current;
    const SkeletonClip* clip = data_->Find(e.animation);
    if (!clip) continue;
    float f = clip->duration > 0.0f ? e.time / clip->duration : 1.0f;
    f = e.loop ? f - std::floor(f) : std::min(f, 1.0f);
    // A finished clip loses its tint and picture, but its effect's end value stays: a FadeOut
    // remains at alpha 0.
    const bool playing = e.loop || f < 1.0f;
    Pose p;
    const float a = clip->amount;
    constexpr float TAU = 2.0f * PI;
    switch (clip->effect) {
      case SkeletonEffect::None: break;
      case SkeletonEffect::Breathe: p.scale = Vec2(1.0f + a * std::sin(TAU * f), 1.0f - a * std::sin(TAU * f)); break;
      case SkeletonEffect::Bob: p.offset.y = a * std::sin(TAU * f); break;
      // Reaches full strength at 0.15 of the clip and then eases back: at f = 0.575 it is 0.425 /
      // 0.85, or half.
      case SkeletonEffect::Recoil: p.offset.y = -a * (f < 0.15f ? f / 0.15f : (1.0f - f) / 0.85f); break;
      case SkeletonEffect::Flash: p.flash = a * (1.0f - f); break;
      case SkeletonEffect::FadeOut: p.tint.a = 1.0f - f; break;
      case SkeletonEffect::FadeIn: p.tint.a = f; break;
      case SkeletonEffect::Shake: p.offset.x = a * std::sin(TAU * 7.0f * f) * (1.0f - f); break;
      case SkeletonEffect::Pulse: p.scale = Vec2(1.0f + a * std::sin(PI * f)); break;
      case SkeletonEffect::Spin: p.angle = 360.0f * f; break;
    }
    if (playing) {
      p.tint = p.tint * clip->tint;
      // The pose borrows the clip's sprite, so it must not outlive the skeleton data.
      if (clip->sprite) p.sprite = &clip->sprite;
    }
    // The map is ordered, so poses are chained from the lowest track number up.
    pose = pose.Then(p);
  }
  return pose;
}

}  // namespace cp
