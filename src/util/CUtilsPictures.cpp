// CUtils's picture cache: the promotion's feature pictures, downloaded once and kept in the data
// folder's "pictures" folder under names no address can steer outside it.
#include <SDL.h>
#include <SDL_image.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/net/Http.h"
#include "util/CUtils.h"

namespace fs = std::filesystem;

namespace {

// An empty string means that no folder is set, which switches the cache off. The function-local
// static is built on first use, so it does not depend on the order in which other statics are
// initialised.
std::string& DataFolder() {
  static std::string dir;
  return dir;
}

constexpr std::size_t MAX_NAME = 100;
constexpr std::size_t MAX_EXTENSION = 10;

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

// Letters, digits, '.', '-' and '_', not starting with a dot, at most MAX_NAME characters.
bool IsPlainName(const std::string& name) {
  // Slashes and backslashes are not name characters, and the ban on a leading dot refuses "..". It
  // also keeps cached names apart from WriteCache's ".incoming-" files.
  return !name.empty() && name.size() <= MAX_NAME && name[0] != '.' && std::all_of(name.begin(), name.end(), IsNameChar);
}

// The last segment of the address's path (no query, no fragment).
std::string LastSegment(const std::string& url) {
  // Skips the scheme so that its two slashes are not taken for the start of the path.
  std::size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  // npos is the largest size_t, so min picks whichever mark comes first and gives npos only when
  // both are absent.
  const std::size_t end = std::min(url.find('?', start), url.find('#', start));
  const std::string rest = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const std::size_t path = rest.find('/');
  // An address with a host but no path has no segment. A path ending in a slash also gives an
  // empty one, and CacheName then falls back to the hash.
  if (path == std::string::npos) return {};
  return rest.substr(rest.rfind('/') + 1);
}

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // size receives the digest length, 32 bytes for SHA-256, so the result has 64 hex characters.
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

std::string CacheName(const std::string& url) {
  const std::string segment = LastSegment(url);
  if (IsPlainName(segment)) return segment;
  // The hash covers the whole address, query included, not just the segment that was refused.
  std::string name = Sha256Hex(url);
  const std::size_t dot = segment.rfind('.');
  if (dot != std::string::npos) {
    const std::string ext = segment.substr(dot + 1);
    // Only a short extension of letters and digits is kept: a segment "my pic.png" fails as a name
    // because of the space, but its hash still gets ".png". The longest result is 64 + 1 + 10 = 75
    // characters.
    if (!ext.empty() && ext.size() <= MAX_EXTENSION &&
        std::all_of(ext.begin(), ext.end(), [](char c) { return IsNameChar(c) && c != '.' && c != '-' && c != '_'; }))
      name += "." + ext;
  }
  return name;
}

std::uint32_t BigEndian32(const unsigned char* p) {
  // Each byte is widened before shifting: it would otherwise promote to int, and a high byte of
  // 0x80 or more shifted by 24 would not fit.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The picture in `bytes` (a PNG) at width × height, or nothing with `error` set. The header's size
// is checked before anything is decoded, so a huge declared picture costs nothing.
std::shared_ptr<const cp::Image> DecodePicture(const std::string& bytes, int width, int height, std::string& error) {
  static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // 24 bytes cover the signature (8), the chunk length (4), the chunk type (4), the width (4) and
  // the height (4), so the reads at 16 and 20 stay inside. The size test must come first, as the
  // other two read the data.
  if (bytes.size() < 24 || !std::equal(SIGNATURE, SIGNATURE + 8, data) || std::string(bytes, 12, 4) != "IHDR") {
    error = "not a PNG picture";
    return nullptr;
  }
  const std::uint32_t w = BigEndian32(data + 16), h = BigEndian32(data + 20);
  constexpr std::uint32_t MAX = CUtils::MAX_PICTURE_SIDE;
  if (w == 0 || h == 0 || w > MAX || h > MAX) {
    error = "a picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels (at most " + std::to_string(MAX) +
            " a side)";
    return nullptr;
  }
  // The stream only points into `bytes`, which must stay unchanged until decoding ends.
  // IMG_LoadPNG_RW does not close it, so it is closed here whether or not the load worked.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  // RGBA32 fixes the byte order as R, G, B, A on every platform, which the p[0] to p[2] reads
  // below rely on.
  SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (!rgba) {
    error = std::string("cannot decode the picture (") + SDL_GetError() + ")";
    return nullptr;
  }
  // A width or height of 0 or less keeps the picture's own size on that side.
  const int outW = std::clamp(width > 0 ? width : rgba->w, 1, CUtils::MAX_PICTURE_SIDE);
  const int outH = std::clamp(height > 0 ? height : rgba->h, 1, CUtils::MAX_PICTURE_SIDE);
  auto image = std::make_shared<cp::Image>(outW, outH, "cached picture");
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  // Nearest pixel, drawn opaque (the pictures are shown on a panel as they are).
  for (int y = 0; y < outH; ++y) {
    // Rounds down, so the row stays below rgba->h: scaling 100 rows to 50, output row 49 reads row
    // 98.
    const int sy = static_cast<int>(static_cast<long long>(y) * rgba->h / outH);
    for (int x = 0; x < outW; ++x) {
      const int sx = static_cast<int>(static_cast<long long>(x) * rgba->w / outW);
      // Rows are stepped by pitch because a surface may pad them beyond 4 bytes a pixel.
      const std::uint8_t* p = src + static_cast<std::size_t>(sy) * rgba->pitch + static_cast<std::size_t>(sx) * 4;
      image->at(x, y) = cp::Image::Pack(p[0], p[1], p[2], 255);
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  std::error_code ec;
  // When file_size fails it returns the largest value of its type, so that case is refused by the
  // size test too.
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > cp::net::PICTURE_BODY_CAP) return false;
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return static_cast<bool>(in) || in.eof();
}

// Writes the bytes under a temporary name and renames it into place.
bool WriteCache(const std::string& url, const std::string& bytes) {
  const std::string path = CUtils::GetLocalPath(url);
  if (path.empty()) return false;
  static std::atomic<unsigned> serial{0};
  std::error_code ec;
  fs::create_directories(CUtils::PictureFolder(), ec);
  // The serial gives each write in this process its own temporary name. Using the same folder as
  // the target keeps the rename within one directory.
  const std::string temporary = CUtils::PictureFolder() + "/.incoming-" + std::to_string(++serial);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last bytes, so a late failure such as a full disk shows in the stream's
    // state before the rename.
    out.close();
    if (!out) {
      cp::log::Warn("picture cache: cannot write {}", temporary);
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    cp::log::Warn("picture cache: cannot put {} in place: {}", path, ec.message());
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}


}  // namespace

void CUtils::UseDataFolder(const std::string& dataDir) { DataFolder() = dataDir; }

std::string CUtils::PictureFolder() { return DataFolder().empty() ? std::string() : DataFolder() + "/pictures"; }

std::string CUtils::GetLocalPath(const std::string& url) {
  if (DataFolder().empty()) return {};
  return PictureFolder() + "/" + CacheName(url);
}

bool CUtils::IsCacheExists(const std::string& url) {
  const std::string path = GetLocalPath(url);
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// The address and callback are taken by value because the coroutine outlives the call across its
// suspension. The shared pointer in its frame keeps the transfer alive for the raw pointer used by
// the wait, whose condition polls the network before each check.
cp::Routine CUtils::CachePicture(std::string url, std::function<void(bool)> result) {
  const std::shared_ptr<cp::net::Transfer> transfer = cp::net::Get(url, cp::net::PICTURE_BODY_CAP);
  cp::net::Transfer* t = transfer.get();
  cp::WaitUntil answered([t] {
    cp::net::Poll();
    return t->done();
  });
  co_await answered;
  // Stays false when the transfer, the decoding or the write fails. Decoding to 1 × 1 still checks
  // the header and decodes the whole picture, but needs only a one-pixel result.
  bool ok = false;
  std::string error;
  if (!t->ok()) {
    cp::log::Warn("Error: CachePicture - {} ({})", t->error(), url);
  } else if (!DecodePicture(t->body(), 1, 1, error)) {
    // Only pictures that can be shown are kept: a cached file is what makes a promotion offered.
    cp::log::Warn("Error: CachePicture - {}: {}; not cached", url, error);
  } else {
    ok = WriteCache(url, t->body());
  }
  if (result) result(ok);
}

cp::Routine CUtils::LoadPicture(std::string url, PictureCallback callback, int width, int height, bool useCached) {
  const std::string local = GetLocalPath(url);
  // A cached picture that decodes ends the routine without any download. With no data folder,
  // `local` is empty and this fails at once.
  if (useCached && LoadFromLocal(callback, local, width, height)) co_return;
  const std::shared_ptr<cp::net::Transfer> transfer = cp::net::Get(url, cp::net::PICTURE_BODY_CAP);
  cp::net::Transfer* t = transfer.get();
  cp::WaitUntil answered([t] {
    cp::net::Poll();
    return t->done();
  });
  co_await answered;
  // Starts as the transfer's error and is replaced by DecodePicture's when the body is no usable
  // picture, so the warning names the step that failed.
  std::string error = t->error();
  if (t->ok()) {
    if (auto picture = DecodePicture(t->body(), width, height, error)) {
      // The picture is delivered before it is stored, so a failed cache write costs the caller
      // nothing.
      if (callback) callback(picture);
      WriteCache(url, t->body());
      co_return;
    }
  }
  cp::log::Warn("Error: LoadPicture - {} ({})", error, url);
  // The cache is tried here even when useCached is false. If this fails too, the callback is not
  // called.
  LoadFromLocal(callback, local, width, height);
}

bool CUtils::LoadFromLocal(const PictureCallback& callback, const std::string& localPath, int width, int height) {
  std::string bytes, error;
  if (localPath.empty() || !ReadFileBytes(localPath, bytes)) return false;
  auto picture = DecodePicture(bytes, width, height, error);
  if (!picture) {
    cp::log::Warn("picture cache: {}: {}", localPath, error);
    return false;
  }
  if (callback) callback(picture);
  return true;
}

cp::Sprite CUtils::CreateSprite(std::shared_ptr<const cp::Image> texture, int width, int height) {
  cp::Sprite s = cp::Sprite::Of(std::move(texture));
  // The size crops rather than scales: a 512-pixel-wide picture with width 300 shows 300 columns,
  // 3 world units wide, while a width of 600 is held to 512.
  s.rect = {0, 0, std::min(width, s.rect.w), std::min(height, s.rect.h)};
  s.pivot = {0.5f, 0.5f};
  s.pixelsPerUnit = 100.0f;
  return s;
}
