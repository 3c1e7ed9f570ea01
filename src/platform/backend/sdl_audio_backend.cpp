/*
 * Plays voices on SDL_mixer channels. Play decodes a clip on first use, picks the chunk for its
 * pitch, starts it on a free channel and records the new id both by voice and by channel. Later
 * calls find the channel through ChannelOf, which accepts an id only while the channel still
 * belongs to it. Tick clears out finished voices and the decoded data of clips that no longer
 * exist.
 */
#include "platform/backend/sdl_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/log.h"
#include "platform/math/math.h"

namespace platform {

namespace {
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 256;
}  // namespace

struct SdlAudioBackend::Impl {
  struct Pitched {
    // The chunk points into this buffer instead of holding a copy, so the buffer must live,
    // unresized, as long as the chunk.
    std::vector<Uint8> samples;
    Mix_Chunk* chunk = nullptr;
  };
  struct Decoded {
    // Weak, so the cache does not keep clips alive. It also tells whether the address used as key
    // still means the same clip.
    std::weak_ptr<const AudioClip> owner;
    Mix_Chunk* chunk = nullptr;      // null when the clip could not be decoded (not retried)
    std::map<int, Pitched> pitched;  // by pitch in hundredths
  };
  struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
  };

  int frequency = 44100;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
  std::unordered_map<const AudioClip*, Decoded> clips;
  std::unordered_map<VoiceId, Voice> voices;
  // The voice last started on each channel, by channel number, 0 for none. Its size is taken as
  // the number of allocated channels.
  std::vector<VoiceId> channelVoice;

  ~Impl() {
    // The order matters: playback halts before the samples it reads are freed, and the chunks are
    // freed before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [clip, decoded] : clips) Free(decoded);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  static void Free(Decoded& d) {
    for (auto& [pitch, p] : d.pitched) Mix_FreeChunk(p.chunk);
    d.pitched.clear();
    if (d.chunk) Mix_FreeChunk(d.chunk);
    d.chunk = nullptr;
  }

  Decoded& Decode(const std::shared_ptr<const AudioClip>& clip) {
    auto it = clips.find(clip.get());
    if (it != clips.end() && !it->second.owner.expired()) return it->second;
    // The clip once cached under this address is gone and a new one has taken its place, so the
    // old sound must not be reused.
    if (it != clips.end()) {
      Free(it->second);
      clips.erase(it);
    }
    Decoded d;
    d.owner = clip;
    SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes.data(), static_cast<int>(clip->bytes.size()));
    d.chunk = Mix_LoadWAV_RW(rw, 1);
    if (!d.chunk) Log::Error("SdlAudioBackend: cannot decode clip '{}': {}", clip->GetName(), Mix_GetError());
    return clips.emplace(clip.get(), std::move(d)).first->second;
  }

  // The chunk played back `pitch` times faster: resampled once, linearly, and kept.
  Mix_Chunk* ChunkAt(Decoded& d, float pitch) {
    // Pitches are rounded to hundredths, so close values share one chunk: 1.254 is kept under 125,
    // and 1.004 plays the original. The step below comes from the rounded key, so the result does
    // not depend on which pitch was asked for first.
    const int key = static_cast<int>(std::lround(pitch * 100));
    // The resampling below reads samples as signed 16-bit; in any other device format the clip
    // plays at its normal speed.
    if (!d.chunk || key == 100 || format != AUDIO_S16SYS) return d.chunk;
    auto found = d.pitched.find(key);
    if (found != d.pitched.end()) return found->second.chunk;
    const float step = static_cast<float>(key) / 100.0f;
    const Sint16* in = reinterpret_cast<const Sint16*>(d.chunk->abuf);
    const size_t frames = d.chunk->alen / (sizeof(Sint16) * static_cast<size_t>(channels));
    // A faster pitch needs fewer frames: 44100 frames at 1.5 become 29400, at 0.5 they become
    // 88200.
    const size_t outFrames = static_cast<size_t>(static_cast<float>(frames) / step);
    Pitched p;
    p.samples.resize(outFrames * static_cast<size_t>(channels) * sizeof(Sint16));
    Sint16* out = reinterpret_cast<Sint16*>(p.samples.data());
    for (size_t i = 0; i < outFrames; ++i) {
      const float at = static_cast<float>(i) * step;
      // Output frame 1 at step 1.5 reads position 1.5, halfway between input frames 1 and 2. The
      // limits keep both neighbours inside the input at its end. With no input frames the loop
      // does not run, so frames - 1 cannot wrap.
      const size_t i0 = std::min(static_cast<size_t>(at), frames - 1);
      const size_t i1 = std::min(i0 + 1, frames - 1);
      const float f = at - static_cast<float>(i0);
      for (int c = 0; c < channels; ++c) {
        const float a = in[i0 * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        const float b = in[i1 * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<Sint16>(a + (b - a) * f);
      }
    }
    p.chunk = Mix_QuickLoad_RAW(p.samples.data(), static_cast<Uint32>(p.samples.size()));
    if (!p.chunk) return d.chunk;
    // Moving the entry into the map keeps the vector's heap buffer where it is, so the chunk's
    // pointer into it stays valid.
    return d.pitched.emplace(key, std::move(p)).first->second.chunk;
  }

  // The channel of `id` while that voice still owns it.
  int ChannelOf(VoiceId id) const {
    auto it = voices.find(id);
    if (it == voices.end()) return -1;
    const int ch = it->second.channel;
    // A finished voice leaves its channel free for another; a different id in the slot means the
    // channel has been taken over, and touching it would affect the wrong sound.
    if (ch < 0 || static_cast<size_t>(ch) >= channelVoice.size() || channelVoice[static_cast<size_t>(ch)] != id)
      return -1;
    if (Mix_GetChunk(ch) != it->second.chunk) return -1;
    return ch;
  }

  static void SetVolume(int channel, const VoiceSettings& s) {
    // Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64. A muted voice runs on at volume 0 and
    // can be heard again later.
    Mix_Volume(channel, s.muted ? 0 : static_cast<int>(std::lround(Clamp01(s.volume) * MIX_MAX_VOLUME)));
  }
};

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlAudioBackend::~SdlAudioBackend() = default;

// Returns a device only when the output is open; on failure it undoes what was started and returns
// null, with the reason in `error` if given.
std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no audio output: ") + SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    if (error) *error = std::string("cannot open the audio output: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // Reads back the format actually in use, since ChunkAt relies on it to interpret the decoded
  // samples.
  Mix_QuerySpec(&impl->frequency, &impl->format, &impl->channels);
  impl->channelVoice.assign(static_cast<size_t>(Mix_AllocateChannels(kStartChannels)), 0);
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(impl)));
}

VoiceId SdlAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings,
                              const void* /*source*/) {
  if (!clip) return 0;
  Impl& d = *impl_;
  Mix_Chunk* chunk = d.ChunkAt(d.Decode(clip), settings.pitch);
  if (!chunk) return 0;
  // The first -1 asks for any free channel; the last argument counts repeats, with -1 for endless
  // and 0 for a single play.
  int channel = Mix_PlayChannel(-1, chunk, settings.loop ? -1 : 0);
  if (channel < 0 && static_cast<int>(d.channelVoice.size()) < kMaxChannels) {
    // Many overlapping one-shots: more channels rather than cutting a sound off.
    const int more = std::min(static_cast<int>(d.channelVoice.size()) * 2, kMaxChannels);
    // Doubles the channels, 32 to 64, 128 and then 256, and gives the new slots no voice. Channels
    // already playing keep their numbers.
    d.channelVoice.resize(static_cast<size_t>(Mix_AllocateChannels(more)), 0);
    channel = Mix_PlayChannel(-1, chunk, settings.loop ? -1 : 0);
  }
  if (channel < 0) {
    Log::Warning("SdlAudioBackend: no free channel for '{}': {}", clip->GetName(), Mix_GetError());
    return 0;
  }
  // A channel keeps the volume of its previous sound, so it is set anew for each play.
  Impl::SetVolume(channel, settings);
  const VoiceId id = NewVoiceId();
  d.channelVoice[static_cast<size_t>(channel)] = id;
  d.voices[id] = {channel, chunk};
  return id;
}

void SdlAudioBackend::Stop(VoiceId voice) {
  const int ch = impl_->ChannelOf(voice);
  if (ch >= 0) Mix_HaltChannel(ch);
  // The channel's slot may keep the id: ChannelOf looks in `voices` first and no longer finds it.
  impl_->voices.erase(voice);
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
  const int ch = impl_->ChannelOf(voice);
  if (ch < 0) return;
  if (paused) {
    Mix_Pause(ch);
  } else {
    Mix_Resume(ch);
  }
}

void SdlAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
  const int ch = impl_->ChannelOf(voice);
  if (ch >= 0) Impl::SetVolume(ch, settings);
}

bool SdlAudioBackend::IsAlive(VoiceId voice) const {
  const int ch = impl_->ChannelOf(voice);
  // A finished voice still matches its channel until another sound takes it, so the mixer has to
  // be asked as well.
  return ch >= 0 && (Mix_Playing(ch) || Mix_Paused(ch));
}

// The mixer keeps its own time, so the frame time is unused and this step only cleans up.
void SdlAudioBackend::Tick(float /*realSeconds*/) {
  Impl& d = *impl_;
  for (auto it = d.voices.begin(); it != d.voices.end();) {
    it = IsAlive(it->first) ? std::next(it) : d.voices.erase(it);
  }
  for (auto it = d.clips.begin(); it != d.clips.end();) {
    // The address of a destroyed clip can be used again, and its decoded samples would otherwise
    // stay in memory until Decode met that address or the device closed.
    if (it->second.owner.expired()) {
      // Freeing a chunk halts the channels that still play it.
      Impl::Free(it->second);
      it = d.clips.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
