// --screenshot and --record-audio as the executable runs them, with no display at all.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/AppHarness.h"
#include "chainpop/lib/App.h"

namespace {

namespace fs = std::filesystem;

fs::path TempDir() { return apptest::TempDir("chainpop-shot-"); }
using apptest::RunMain;

TEST(Screenshot, HeadlessRunWritesThePictureOfTheFrameAtTheTime) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const fs::path dir = TempDir();
  const fs::path shot = dir / "shot.png";
  fs::remove(shot);
  ASSERT_EQ(RunMain({"--headless", "--scene", "showcase", "--screenshot", shot.string(), "--at", "1.5", "--data-dir", dir.string()}), 0);
  SDL_Surface* s = IMG_Load(shot.string().c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 720);
  EXPECT_EQ(s->h, 1280);
  // The showcase is drawn: many different colours, not a cleared screen.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  std::set<std::uint32_t> colours;
  for (int y = 0; y < rgba->h; y += 7)
    for (int x = 0; x < rgba->w; x += 7) {
      std::uint32_t p;
      std::memcpy(&p, static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4, 4);
      colours.insert(p >> 4 & 0x0F0F0F0Fu);
    }
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
  EXPECT_GT(colours.size(), 200u);
}

TEST(Screenshot, UnwritablePathAndRunsThatEndFirstFail) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const fs::path dir = TempDir();
  // Found before the run, like an unwritable dump: a bad argument. So is an unwritable recording.
  EXPECT_EQ(RunMain({"--headless", "--screenshot", "/nonexistent-folder/shot.png", "--at", "0", "--data-dir", dir.string()}), 2);
  EXPECT_EQ(RunMain({"--headless", "--seconds", "3600", "--record-audio", "/nonexistent-folder/a.wav", "--data-dir",
                     dir.string()}),
            2);
  const fs::path late = dir / "late.png";
  EXPECT_EQ(RunMain({"--headless", "--seconds", "0.5", "--screenshot", late.string(), "--at", "2", "--data-dir", dir.string()}), 1);
  EXPECT_FALSE(fs::exists(late));
}

TEST(RecordAudio, HeadlessRunWritesTheSoundItPlayed) {
  const fs::path dir = TempDir();
  const fs::path wav = dir / "run.wav";
  ASSERT_EQ(RunMain({"--headless", "--scene", "showcase", "--seconds", "2.5", "--record-audio", wav.string(), "--data-dir", dir.string()}), 0);
  ASSERT_TRUE(fs::exists(wav));
  // 44-byte header and 2.5 s of 16-bit stereo at 44.1 kHz (the first frame's sound included).
  EXPECT_NEAR(static_cast<double>(fs::file_size(wav) - 44), (2.5 + 1.0 / 60.0) * 44100 * 4, 8.0);
  SDL_AudioSpec format;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  ASSERT_NE(SDL_LoadWAV(wav.string().c_str(), &format, &buf, &len), nullptr) << SDL_GetError();
  // The showcase bursts a ball at 1.1 s: there is sound in the file.
  int loud = 0;
  const auto* samples = reinterpret_cast<const std::int16_t*>(buf);
  for (Uint32 i = 0; i < len / 2; ++i) loud += std::abs(samples[i]) > 500 ? 1 : 0;
  SDL_FreeWAV(buf);
  EXPECT_EQ(format.channels, 2);
  EXPECT_GT(loud, 1000);
}

}  // namespace
