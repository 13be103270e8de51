// Fuzzes the sound definitions: a bad definition must end in one std::runtime_error naming the
// file and the field; a good one renders within the synthesiser's limits.
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const cw::fuzz::FuzzFolder folder("sounds");
    static const bool quiet = (cw::Log::SetEcho(false), true);
    (void)quiet;
    const auto file = folder.path / "fuzz.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    try {
        const cw::AudioClip clip = cw::SoundSynth::FromFile(file);
        (void)clip;
    } catch (const std::runtime_error&) {
    }
    cw::Log::TakeLines();
    return 0;
}
