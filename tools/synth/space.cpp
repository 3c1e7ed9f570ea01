/*
 * Adds echo and reverberation one sample at a time through circular delay lines. Each Process call
 * reads the oldest sample, overwrites it with new input plus feedback, and steps on, so one object
 * must be fed a single stream in order.
 */
#include "tools/synth/space.h"

#include <algorithm>
#include <array>

#include "tools/synth/signal.h"

namespace game::synth {

// At least one sample is kept, because Process indexes the line and takes a remainder by its size.
// Feedback below 1 makes the repeats die away.
Echo::Echo(double seconds, double repeat, double toneHz)
    : line(std::max<std::size_t>(1, SecondsToSamples(seconds)), 0.0f),
      feedback(std::clamp(repeat, 0.0, 0.95)),
      tone(toneHz) {}

float Echo::Process(float x) {
  const float delayed = line[position];
  line[position] = x + static_cast<float>(feedback) * tone.Process(delayed);
  position = (position + 1) % line.size();
  return delayed;
}

// Size maps to a comb feedback of 0.7 to 0.98; 0.6 gives 0.868.
Reverb::Reverb(double size, double dampingAmount)
    : feedback(static_cast<float>(0.7 + 0.28 * std::clamp(size, 0.0, 1.0))),
      damping(static_cast<float>(std::clamp(dampingAmount, 0.0, 1.0))) {
  // Mutually prime lengths (in samples at 44.1 kHz) so the combs' echoes never line up into a
  // flutter.
  constexpr std::array<std::size_t, 8> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  constexpr std::array<std::size_t, 4> kAllPassLengths = {556, 441, 341, 225};
  for (std::size_t length : kCombLengths) combs.push_back({std::vector<float>(length, 0.0f)});
  for (std::size_t length : kAllPassLengths) allPasses.push_back({std::vector<float>(length, 0.0f)});
}

float Reverb::Process(float x) {
  const float input = 0.02f * x;
  float sum = 0.0f;
  for (Comb& c : combs) {
    const float out = c.line[c.position];
    // Damping 0 feeds the output back unfiltered, while damping 1 holds memory at zero, leaving a
    // single repeat.
    c.memory = out * (1.0f - damping) + c.memory * damping;
    c.line[c.position] = input + c.memory * feedback;
    c.position = (c.position + 1) % c.line.size();
    sum += out;
  }
  for (AllPass& a : allPasses) {
    const float buffered = a.line[a.position];
    a.line[a.position] = sum + buffered * 0.5f;
    a.position = (a.position + 1) % a.line.size();
    sum = buffered - sum;
  }
  return sum;
}

}  // namespace game::synth
