#pragma once
// Measurements of finished audio: peak, loudness, pitch by zero crossings and onset, used to
// master clips to their targets and to check shipped files without listening to them.

#include <cstddef>

#include "tools/synth/signal.h"

namespace game::synth {

/// The largest absolute sample, in dBFS (silence reads -200).
double PeakDb(const Signal& signal);

/// Loudness of a short sound: the loudest 100 ms stretch, as RMS in dBFS after rolling off the
/// deep bass that the ear barely weighs. A sound shorter than 100 ms is measured as if padded
/// with silence, since very short sounds seem quieter than their RMS.
double ShortTermLevelDb(const Signal& signal);

/// Loudness of a sustained piece: the RMS of the whole signal in dBFS, weighted like
/// ShortTermLevelDb.
double IntegratedLevelDb(const Signal& signal);

/// The frequency in Hz of a steady tone, from its rising zero crossings between samples
/// `begin` and `end`; 0 when fewer than two are found.
double ZeroCrossingHz(const Signal& signal, std::size_t begin, std::size_t end);

/// Seconds until the signal first reaches `thresholdDb` dBFS; -1 if it never does.
double OnsetSeconds(const Signal& signal, double thresholdDb);

/// The largest jump between neighbouring samples that `fraction` (0..1) of all jumps stay at or
/// under, in full-scale units: a click-free loop's seam jump sits among these.
double StepPercentile(const Signal& signal, double fraction);

}  // namespace game::synth
