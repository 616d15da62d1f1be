#pragma once
// Random picks, small geometry tests and object helpers shared by the gameplay code, and the
// service helpers: action timers on the device's clock, store and web links, a few persistent
// counters and texts, the banner switches, and the picture cache of the promotion.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/render/Image.h"
#include "platform/routine/Routine.h"

namespace cp {
class Object;
class Scene;
}
struct LinkSettings;

class CUtils {
 public:
  // One element chosen uniformly (the array must not be empty).
  template <typename T>
  static const T& GetRandom(cp::Random& random, const std::vector<T>& array) {
    return array[static_cast<std::size_t>(random.Range(0, static_cast<int>(array.size())))];
  }

  // Weighted pick: r = sum × uniform [0, 1]; the first index whose weight exceeds what is left of
  // r, subtracting each missed weight; the last index when none does.
  static int ChooseRandomWithProbs(cp::Random& random, const std::vector<float>& probs);

  // Equal when the squared distance is at most 1e-7.
  static bool EqualVector3(const cp::Vec3& a, const cp::Vec3& b);

  // The midpoint of begin and end, moved by delta along the segment's unit normal in the x-y plane.
  static cp::Vec3 GetMiddlePoint(const cp::Vec3& begin, const cp::Vec3& end, float delta);

  // Outside the world area the player sees of the play (the main camera's layout area) by more
  // than `padding`.
  static bool IsOutOfScreen(const cp::Scene& scene, const cp::Vec3& pos, float padding = 0.0f);

  // Whether the pointer is over any interface element that takes the pointer (a raycast of the
  // interface at the pointer's position hits something): the board ignores such touches.
  static bool IsPointerOverUIObject(const cp::Scene& scene);

  // The direct children of an object, in order.
  static std::vector<cp::Object*> GetChildren(const cp::Object& parent);

  // --- the device's clock and action timers (bodies in CUtilsServices.cpp) ---

  // The device's local date and time as seconds since 1970-01-01 00:00 (no time-zone correction).
  static double GetCurrentTime();
  // Marks the action as done now (action + "_time").
  static void SetActionTime(const std::string& action);
  // When the action was last marked; 0 when never.
  static double GetActionTime(const std::string& action);
  // Seconds since the action was last marked; 0 when never.
  static double GetActionDeltaTime(const std::string& action);
  // Whether at least `time` whole seconds have passed since the action was marked. An action never
  // marked is available when `availableFirstTime`; otherwise its timer starts now and it is not.
  static bool IsActionAvailable(const std::string& action, int time, bool availableFirstTime = true);

  // --- store, rating and web pages ---

  // The pages of the game's settings; until set, nothing is opened.
  static void UseLinks(const LinkSettings& links);
  // The game's own store page.
  static void OpenStore();
  // The store page of package `id` (letters, digits, '.', '_' and '-' only; others are refused).
  static void OpenStore(const std::string& id);
  static void OpenPrivacyPolicy();
  static void OpenOtherGame();
  // Tells JobWorker, opens the game's store page and remembers that the player rated.
  static void RateGame();
  static void SetRateGame();
  static bool IsGameRated();
  // No installed app can be seen from the game: false for every package.
  static bool IsAppInstalled(const std::string& packageName);

  // --- persistent counters and texts ---

  static int GetNumofEnterScene(const std::string& sceneName);
  static void SetNumofEnterScene(const std::string& sceneName, int value);
  // Stores the count plus 1 and returns it.
  static int IncreaseNumofEnterScene(const std::string& sceneName);
  // Version texts stored at start-up ("1.0" until set).
  static void SetAndroidVersion(const std::string& version);
  static std::string GetAndroidVersion();
  static void SetIOSVersion(const std::string& version);
  static std::string GetIOSVersion();
  static void SetWindowsPhoneVersion(const std::string& version);
  static std::string GetWindowsPhoneVersion();
  static void SetVersionCode(int versionCode);
  static int GetVersionCode();
  // The sum of all rubies ever credited.
  static void SetLeaderboardScore(int score);
  static int GetLeaderboardScore();

  // --- banners ---

  // Shows / hides the small banner at the bottom of the screen.
  static void ShowBannerAd();
  static void CloseBannerAd();
  // Raises JobWorker's onShowFixedBanner.
  static void ShowFixedBannerAd();

  // --- the picture cache (bodies in CUtilsPictures.cpp) ---

  // The folder the game keeps its data in; the cache is its "pictures" folder. Until set, nothing
  // is cached and nothing is read from the cache.
  static void UseDataFolder(const std::string& dataDir);
  static std::string PictureFolder();
  // Where the picture of `url` is kept: the cache folder and the last segment of the address's
  // path when that is a plain file name, otherwise the SHA-256 of the address (with the segment's
  // extension when that is plain), so that no address can name a file outside the folder.
  static std::string GetLocalPath(const std::string& url);
  static bool IsCacheExists(const std::string& url);
  // Downloads `url` into the cache (written under a temporary name and renamed, so a half-written
  // picture is never read), then calls `result` with whether it did.
  static cp::Routine CachePicture(std::string url, std::function<void(bool)> result);
  using PictureCallback = std::function<void(std::shared_ptr<const cp::Image>)>;
  // The picture of `url` at `width` × `height`: from the cache when `useCached` and it decodes,
  // otherwise downloaded (and cached), falling back to the cache when the download fails.
  static cp::Routine LoadPicture(std::string url, PictureCallback callback, int width, int height, bool useCached);
  // Decodes the file at `localPath` (a PNG of at most MAX_PICTURE_SIDE a side) scaled to
  // `width` × `height` and calls `callback`; whether it did.
  static bool LoadFromLocal(const PictureCallback& callback, const std::string& localPath, int width, int height);
  // The picture as a sprite with its pivot at the centre, 100 pixels a world unit.
  static cp::Sprite CreateSprite(std::shared_ptr<const cp::Image> texture, int width, int height);
  static constexpr int MAX_PICTURE_SIDE = 4096;

  // --- scenes (bodies in CUtilsScenes.cpp) ---

  // Scene changes: through the screen fader when asked (and there is one), otherwise at the end
  // of this frame. ReloadScene loads the scene now loaded again.
  static void LoadScene(cp::Scene& scene, int sceneIndex, bool useScreenFader = false);
  static void ReloadScene(cp::Scene& scene, bool useScreenFader = false);
};
