/*
 * Turns the settings file's JSON text into a GameSettings value, checking each field it reads.
 * LoadGameSettings parses the text and passes the root object to one reader per section, and each
 * reader returns a filled struct. The prefs and links sections are required; camera, ads and
 * content keep their struct's defaults when absent. The first fault found throws SettingsError, so
 * a caller gets a complete result or none. Keys that no reader asks for are ignored.
 */
#include "util/GameSettings.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/os/OpenUrl.h"
#include "util/JsonInput.h"
#include "util/TextFile.h"

namespace {

using nlohmann::json;

// Being [[noreturn]] lets IntegerIn end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& expected) {
  throw SettingsError(path + ": " + field + ": expected " + expected);
}

// The result refers into `parent`, which must outlive it. An empty `parentName` marks the top
// level; "links" with "store" is reported as "links.store". A null counts as found here and is
// refused by the caller's own type check.
const json& Field(const std::string& path, const json& parent, const std::string& parentName,
                  const char* name) {
  const auto it = parent.find(name);
  const std::string field = parentName.empty() ? name : parentName + "." + name;
  if (it == parent.end()) Fail(path, field, "a value, found none");
  return *it;
}

// An integer of the json within [lo, hi], or a SettingsError.
std::int64_t IntegerIn(const std::string& path, const std::string& field, const json& value, std::int64_t lo,
                       std::int64_t hi) {
  const std::string expected = "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
  // Only numbers written as integers get in: 5.0 is stored as a floating-point value and is
  // refused, although it is whole.
  if (value.is_number_integer()) {
    // Unsigned values above the signed range are out of every range asked here.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) {
      Fail(path, field, expected + ", found " + JsonExcerpt(value));
    }
    // The unsigned check has to come first: 18446744073709551615 would convert to -1 here and pass
    // as a valid prefs.salt.
    const auto v = value.get<std::int64_t>();
    if (v >= lo && v <= hi) return v;
  }
  Fail(path, field, expected + ", found " + JsonExcerpt(value));
}

// The "links" section: each page an http or https address.
LinkSettings ReadLinks(const std::string& path, const json& root) {
  const json& links = Field(path, root, "", "links");
  if (!links.is_object()) Fail(path, "links", "an object");
  const auto address = [&](const char* name) {
    const json& value = Field(path, links, "links", name);
    // The type is tested before the value is read, because get<std::string>() on another type
    // throws the library's own exception instead of a SettingsError.
    if (!value.is_string() || !cp::os::IsWebAddress(value.get<std::string>())) {
      Fail(path, std::string("links.") + name, "an http:// or https:// address, found " + JsonExcerpt(value));
    }
    return value.get<std::string>();
  };
  // The order must match the fields of LinkSettings: all four are strings, so a swap would compile
  // and send buttons to the wrong pages.
  return {address("store"), address("storePagePrefix"), address("privacyPolicy"), address("otherGame")};
}

// --- the camera's virtual screen (optional: the defaults of CameraSettings without it) ---

// Virtual pixels: below 1 the layout has no room, far above any screen it is a typing slip.
constexpr double CAMERA_MIN_SIZE = 1.0, CAMERA_MAX_SIZE = 100000.0;

float CameraSize(const std::string& path, const json& camera, const char* name) {
  const json& value = Field(path, camera, "camera", name);
  const std::string field = std::string("camera.") + name;
  // Both limits are accepted, and the check is made on the double, before the value is narrowed to
  // float.
  if (!value.is_number() || !(value.get<double>() >= CAMERA_MIN_SIZE && value.get<double>() <= CAMERA_MAX_SIZE)) {
    Fail(path, field, "a number of virtual pixels from 1 to 100000, found " + value.dump());
  }
  return value.get<float>();
}

// The section is optional only as a whole: once "camera" is there, all five of its fields are
// required.
CameraSettings CameraSection(const std::string& path, const json& root) {
  CameraSettings c;
  const auto it = root.find("camera");
  if (it == root.end()) return c;
  if (!it->is_object()) Fail(path, "camera", "an object");
  const json& landscape = Field(path, *it, "camera", "landscape");
  if (!landscape.is_boolean()) Fail(path, "camera.landscape", "true or false, found " + landscape.dump());
  c.landscape = landscape.get<bool>();
  c.minWidth = CameraSize(path, *it, "minWidth");
  c.maxWidth = CameraSize(path, *it, "maxWidth");
  c.minHeight = CameraSize(path, *it, "minHeight");
  c.maxHeight = CameraSize(path, *it, "maxHeight");
  // Equal limits pass, as with the default width of 720 to 720. The comparison and the message use
  // the narrowed floats, so a minWidth of 720.1 is reported as 720.0999755859375.
  if (c.maxWidth < c.minWidth) {
    Fail(path, "camera.maxWidth", "at least camera.minWidth (" + json(c.minWidth).dump() + "), found " + json(c.maxWidth).dump());
  }
  if (c.maxHeight < c.minHeight) {
    Fail(path, "camera.maxHeight",
         "at least camera.minHeight (" + json(c.minHeight).dump() + "), found " + json(c.maxHeight).dump());
  }
  return c;
}

// The optional "ads" section; each field optional too.
AdsSettings ReadAds(const std::string& path, const json& root) {
  AdsSettings ads;
  const auto it = root.find("ads");
  if (it == root.end()) return ads;
  if (!it->is_object()) Fail(path, "ads", "an object");
  // A missing field leaves `out` untouched, so the default already in `ads` stands. A field that
  // is present must be a number within both limits, which are included.
  const auto number = [&](const char* name, double lo, double hi, double& out) {
    const auto f = it->find(name);
    if (f == it->end()) return;
    if (!f->is_number() || f->get<double>() < lo || f->get<double>() > hi)
      Fail(path, std::string("ads.") + name,
           "a number from " + json(lo).dump() + " to " + json(hi).dump() + ", found " + f->dump());
    out = f->get<double>();
  };
  number("latency", 0.0, 60.0, ads.latency);
  number("fill", 0.0, 1.0, ads.fill);
  // Goes through IntegerIn rather than `number`, since a fraction is not accepted here; the upper
  // limit keeps the cast to int exact.
  if (const auto f = it->find("rewardedVideoPeriod"); f != it->end())
    ads.rewardedVideoPeriod = static_cast<int>(IntegerIn(path, "ads.rewardedVideoPeriod", *f, 0, 86400));
  return ads;
}

// --- the content server (optional: the defaults of ContentSettings without it) ---

// A version folder: a plain name, so that it neither changes the address nor the cache keys.
bool IsFolderName(const std::string& name) {
  // Refusing a leading '.' rules out "." and "..", and '/' is not among the allowed characters, so
  // the name stays a single path step: "v1.2" passes, "../v1" does not.
  if (name.empty() || name.size() > 32 || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
  });
}

// Each field is optional by itself: one that is absent keeps its default, while one that is
// present but malformed fails the whole load.
ContentSettings ContentSection(const std::string& path, const json& root) {
  ContentSettings c;
  const auto it = root.find("content");
  if (it == root.end()) return c;
  if (!it->is_object()) Fail(path, "content", "an object");
  if (const auto f = it->find("rootUrl"); f != it->end()) {
    if (!f->is_string() || !IsContentRoot(f->get<std::string>()))
      Fail(path, "content.rootUrl", "an http:// or https:// address ending with '/', found " + JsonExcerpt(*f));
    c.rootUrl = f->get<std::string>();
  }
  if (const auto f = it->find("versionAPI"); f != it->end()) {
    if (!f->is_string() || !IsFolderName(f->get<std::string>()))
      Fail(path, "content.versionAPI",
           "a folder name of 1 to 32 letters, digits, '.', '_' or '-' not starting with '.', found " + JsonExcerpt(*f));
    c.versionAPI = f->get<std::string>();
  }
  if (const auto f = it->find("analyticsUrl"); f != it->end()) {
    // The empty string is let through before the address check, because it is the setting for
    // keeping events in the local file only.
    if (!f->is_string() || (!f->get<std::string>().empty() && !cp::os::IsWebAddress(f->get<std::string>())))
      Fail(path, "content.analyticsUrl", "an http:// or https:// address or \"\", found " + JsonExcerpt(*f));
    c.analyticsUrl = f->get<std::string>();
  }
  if (const auto f = it->find("defaultConfig"); f != it->end()) {
    if (!f->is_object()) Fail(path, "content.defaultConfig", "an object of configuration keys, found " + JsonExcerpt(*f));
    // Kept as text, so GameSettings.h needs no JSON library. The text is written anew in compact
    // form, not copied as spelled in the file.
    c.defaultConfig = f->dump();
  }
  return c;
}

}  // namespace

// The address check must stay on the left: back() on an empty string is undefined.
bool IsContentRoot(const std::string& url) { return cp::os::IsWebAddress(url) && url.back() == '/'; }

// The path join adds a separator only where one is needed, so "assets" and "assets/" name the same
// file.
std::string GameSettingsPath(const std::string& assetsDir) {
  return (std::filesystem::path(assetsDir) / "settings.json").string();
}

GameSettings LoadGameSettings(const std::string& path) {
  std::string text, error;
  if (!ReadTextFile(path, "settings file", text, error)) throw SettingsError(error);
  std::string reason;
  // `parsed` owns the whole tree; `root` and the references Field returns point into it, so it has
  // to live until the last section is read.
  const std::optional<json> parsed = ParseJsonInput(text, reason);
  if (!parsed) throw SettingsError(path + ": " + reason);
  const json& root = *parsed;
  // A bare array or number is valid JSON too, and is refused here before any field is looked up.
  if (!root.is_object()) Fail(path, "(top level)", "an object");

  GameSettings settings;
  const json& prefs = Field(path, root, "", "prefs");
  if (!prefs.is_object()) Fail(path, "prefs", "an object");
  settings.prefs.salt = static_cast<std::int32_t>(IntegerIn(path, "prefs.salt", Field(path, prefs, "prefs", "salt"),
                                                            std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
  const json& bytes = Field(path, prefs, "prefs", "derivationSalt");
  // Taken from the array's type, so resizing derivationSalt changes the check, the message and the
  // loop together.
  constexpr std::size_t SIZE = std::tuple_size_v<decltype(settings.prefs.derivationSalt)>;
  // The length is settled before the loop, since bytes[i] on a const array does not check its
  // index.
  if (!bytes.is_array() || bytes.size() != SIZE) {
    Fail(path, "prefs.derivationSalt", "an array of " + std::to_string(SIZE) + " integers from 0 to 255");
  }
  for (std::size_t i = 0; i < SIZE; ++i) {
    settings.prefs.derivationSalt[i] = static_cast<std::uint8_t>(
        IntegerIn(path, "prefs.derivationSalt[" + std::to_string(i) + "]", bytes[i], 0, 255));
  }
  // The sections are read in a fixed order, so of several faults in a file only the earliest
  // reached is reported.
  settings.links = ReadLinks(path, root);
  settings.camera = CameraSection(path, root);
  settings.ads = ReadAds(path, root);
  settings.content = ContentSection(path, root);
  return settings;
}
