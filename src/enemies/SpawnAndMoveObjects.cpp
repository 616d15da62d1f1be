/*
 * Sends a stream of markers along a path, one object per marker. DoTask paces the stream and
 * SpawnOne builds each marker, whose tween then moves it without further help from the routine.
 * Streams that run at once share waypoints, the settings and live_, so a change reaches the
 * markers still to be sent.
 */
#include "enemies/SpawnAndMoveObjects.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "level/ItemKinds.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

void SpawnAndMoveObjects::Awake() {
  scene().debug().AddDumpSection(
      "markers",
      [this](nlohmann::json& dump) {
        // Markers that are gone leave empty refs; dropping them first lets the loop dereference
        // each one.
        std::erase_if(live_, [](const cp::Ref<cp::Object>& m) { return !m; });
        nlohmann::json list = nlohmann::json::array();
        for (const auto& m : live_) {
          const cp::Vec3 p = m->position();
          list.push_back({{"kind", m->name()}, {"pos", {p.x, p.y, p.z}}});
        }
        dump["markers"] = std::move(list);
      },
      &object());
}

cp::Routine SpawnAndMoveObjects::DoTask() {
  // The fallback is copied once and stays: later changes to path count only after waypoints is
  // emptied.
  if (waypoints.empty()) waypoints = path;
  for (int i = 0; i < quality; ++i) {
    SpawnOne();
    // With 6 markers and a gap of 0.06 the last leaves after about 0.30 s.
    co_await cp::WaitSeconds(gapTime);
  }
}

void SpawnAndMoveObjects::SpawnOne() {
  // A path of one point (or none) is nowhere to go.
  if (waypoints.size() < 2 || !scene().HasTemplate(marker)) return;
  ++spawned_;
  cp::Object& copy = scene().Instantiate(marker, waypoints.front(), cp::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  Coin* coin = copy.Get<Coin>();
  if (!coin) coin = &copy.Add<Coin>();
  std::erase_if(live_, [](const cp::Ref<cp::Object>& m) { return !m; });
  live_.emplace_back(copy);
  // The tween may outlive the coin, so it holds a ref and checks it on completion.
  cp::Ref<Coin> ref(*coin);
  // The copy stands on the first waypoint already: the path runs on from there.
  std::vector<cp::Vec3> rest(waypoints.begin() + 1, waypoints.end());
  scene()
      .tweens()
      .MovePath(copy, std::move(rest), tweenArgs.speed, cp::PathType::CatmullRom)
      .SetSpeedBased()
      .SetEase(tweenArgs.easeType)
      .OnComplete([ref] {
        if (Coin* c = ref.get()) c->OnMoveComplete();
      });
}
