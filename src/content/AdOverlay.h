#pragma once
// How the simulated advertising SDK's ads look: the bottom banner strip, the 320 × 100 banner
// shown with dialogs, the full-screen interstitial (its close button `AdClose` appears after two
// seconds) and the videos with their countdown and `AdSkip` button. Built on the persistent
// object, over every canvas but the screen fader; a full-screen ad takes every touch.
namespace cp {
class Object;
}

namespace content {

void BuildAdOverlay(cp::Object& persistent);

}  // namespace content
