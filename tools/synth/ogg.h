#pragma once
// Ogg Vorbis files: the compressed form the game's long clips ship in, written with libvorbis
// and read back with libvorbisfile, the decoder SDL_mixer plays them through.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/synth/signal.h"
#include "tools/synth/wav.h"

namespace game::synth {

/// The bytes of a mono Ogg Vorbis file holding `signal` at variable bit rate; `quality` is
/// libvorbis's scale (-0.1 smallest .. 1.0 best). `serial` names the stream, so the same
/// signal always encodes to the same bytes. Empty when the encoder refuses the settings.
std::vector<std::uint8_t> EncodeOggVorbis(const Signal& signal, double quality, std::uint32_t serial,
                                          const std::string& title);

/// Decodes the bytes of an Ogg Vorbis file to 16-bit samples, as the game's mixer will hear
/// them; the error says why bytes are not a playable Vorbis stream.
WavResult DecodeOggVorbis(const std::vector<std::uint8_t>& bytes);

/// Reads and decodes a WAV or Ogg Vorbis file, told apart by its first bytes; the error names
/// the file.
WavResult ReadSoundFile(const std::string& path);

}  // namespace game::synth
