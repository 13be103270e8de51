// A named piece of mono PCM sound (float samples in [-1, 1]) that sources and the mixer play.
// Copies are cheap: every copy shares the same immutable samples.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace cw {

class AudioClip {
public:
    // An empty clip: no samples, length 0.
    AudioClip() = default;
    // sampleRate must be positive (a programmer mistake otherwise).
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& GetName() const { return name; }
    int GetSampleRate() const { return sampleRate; }
    std::span<const float> GetSamples() const;
    std::size_t GetSampleCount() const { return samples ? samples->size() : 0; }
    // Length in seconds at the clip's own sample rate.
    double GetLength() const;
    bool IsEmpty() const { return GetSampleCount() == 0; }

private:
    std::string name;
    int sampleRate = 44100;
    std::shared_ptr<const std::vector<float>> samples;
};

}  // namespace cw
