// SDL2_mixer's functions the game uses, forwarded to the library opened on first use (see
// SharedLibrary.h): a headless run, on the silent back end, never opens it.
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/SharedLibrary.h"

namespace {

// A function-local static, so the library object is not built until one of the functions below is
// first called.
cp::SharedLibrary& Library() {
  static cp::SharedLibrary lib{"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
  return lib;
}

// A failed lookup leaves its message in SDL's error text, which is where Mix_GetError reads it, so
// MixerBackend::Open can report it.
template <typename F>
F* Resolve(const char* name) {
  F* fn = reinterpret_cast<F*>(Library().Symbol(name));
  if (fn == nullptr) SDL_SetError("SDL2_mixer is not available: %s", Library().error().c_str());
  return fn;
}

}  // namespace

extern "C" {

// Defined under SDL2_mixer's own name with C linkage, so the back end's calls land here. The
// static looks the symbol up once and keeps a null result too. The -1 makes Open fail.
int SDLCALL Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  static auto* fn = Resolve<decltype(Mix_OpenAudio)>("Mix_OpenAudio");
  return fn != nullptr ? fn(frequency, format, channels, chunksize) : -1;
}

void SDLCALL Mix_CloseAudio(void) {
  static auto* fn = Resolve<decltype(Mix_CloseAudio)>("Mix_CloseAudio");
  if (fn != nullptr) fn();
}

// Without the library the outputs are left as they were, so the caller has to set them beforehand.
int SDLCALL Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
  static auto* fn = Resolve<decltype(Mix_QuerySpec)>("Mix_QuerySpec");
  return fn != nullptr ? fn(frequency, format, channels) : 0;
}

// With 0 channels, channelVoice_ is empty and loops over channels do nothing.
int SDLCALL Mix_AllocateChannels(int numchans) {
  static auto* fn = Resolve<decltype(Mix_AllocateChannels)>("Mix_AllocateChannels");
  return fn != nullptr ? fn(numchans) : 0;
}

// Null makes ChunkFor give up, so nothing is stored for the clip.
Mix_Chunk* SDLCALL Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
  static auto* fn = Resolve<decltype(Mix_QuickLoad_RAW)>("Mix_QuickLoad_RAW");
  return fn != nullptr ? fn(mem, len) : nullptr;
}

void SDLCALL Mix_FreeChunk(Mix_Chunk* chunk) {
  static auto* fn = Resolve<decltype(Mix_FreeChunk)>("Mix_FreeChunk");
  if (fn != nullptr) fn(chunk);
}

// The same -1 as when no channel is free, so Start needs just one check.
int SDLCALL Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  static auto* fn = Resolve<decltype(Mix_PlayChannel)>("Mix_PlayChannel");
  return fn != nullptr ? fn(channel, chunk, loops) : -1;
}

int SDLCALL Mix_HaltChannel(int channel) {
  static auto* fn = Resolve<decltype(Mix_HaltChannel)>("Mix_HaltChannel");
  return fn != nullptr ? fn(channel) : 0;
}

// 0 reads as an idle channel.
int SDLCALL Mix_Playing(int channel) {
  static auto* fn = Resolve<decltype(Mix_Playing)>("Mix_Playing");
  return fn != nullptr ? fn(channel) : 0;
}

Mix_Chunk* SDLCALL Mix_GetChunk(int channel) {
  static auto* fn = Resolve<decltype(Mix_GetChunk)>("Mix_GetChunk");
  return fn != nullptr ? fn(channel) : nullptr;
}

int SDLCALL Mix_Volume(int channel, int volume) {
  static auto* fn = Resolve<decltype(Mix_Volume)>("Mix_Volume");
  return fn != nullptr ? fn(channel, volume) : 0;
}

// The hook runs on the audio thread; a null mixFunc removes it.
void SDLCALL Mix_SetPostMix(void(SDLCALL* mixFunc)(void* udata, Uint8* stream, int len), void* arg) {
  static auto* fn = Resolve<decltype(Mix_SetPostMix)>("Mix_SetPostMix");
  if (fn != nullptr) fn(mixFunc, arg);
}

}  // extern "C"
