#pragma once
// The audio players of the persistent object: the music player and the effect player with the
// synthesized clips.
namespace cp {
class Object;
class Scene;
}  // namespace cp

namespace content {

// Adds the two players as children of the persistent object (unless players exist already).
void AddAudioPlayers(cp::Object& persistent);
// Makes the persistent object, and so the players, when there is none yet.
void EnsureAudio(cp::Scene& scene);

}  // namespace content
