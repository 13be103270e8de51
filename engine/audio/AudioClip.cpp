/*
 * Moves the samples into one shared read-only buffer and reads size and length from it.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>

namespace cw {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name(std::move(name)),
      sampleRate(sampleRate),
      samples(std::make_shared<const std::vector<float>>(std::move(samples))) {
    assert(sampleRate > 0 && "AudioClip needs a positive sample rate");
}

std::span<const float> AudioClip::GetSamples() const {
    if (!samples) return {};
    return {samples->data(), samples->size()};
}

double AudioClip::GetLength() const {
    // Divided as doubles: 22050 samples at 44100 Hz give 0.5, where integer division would give 0.
    return static_cast<double>(GetSampleCount()) / static_cast<double>(sampleRate);
}

}  // namespace cw
