#pragma once
// The audio players of the persistent object: the music player and the effect player with the
// synthesized clips. The music player keeps in memory only the track of the scene it is in and
// the one it plays: each scene's track is made on a worker as the scene starts, and a track is let
// go once no scene plays it (made again when one does).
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
