// Fuzzes the reader of a bot's level run (--replay of one JSON object): a bad file must end in
// one std::runtime_error naming the field, and a file it takes must read back the same once
// written again.
#include "fuzz/FuzzSupport.h"
#include "game/autoplay/RunRecording.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const cw::fuzz::FuzzFolder folder("level-run");
    const std::string file = (folder.path / "run.json").string();
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    cw::RunRecording run;
    try {
        run = cw::RunRecording::Load(file);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const int levels = run.story == 1 ? 30 : 14;
    if (run.story < 1 || run.story > 2 || run.level < 1 || run.level > levels || !(run.step >= 0.001 && run.step <= 1.0) ||
        run.outcomeFrame < -1 || run.outcomeFrame > int(run.frames.size())) {
        std::fprintf(stderr, "level run taken with a value outside its range\n");
        std::abort();
    }
    // What was taken is what the file says, never a number cut to 32 bits or a boolean taken
    // for one.
    const cw::Json input = cw::Json::parse(std::string(reinterpret_cast<const char*>(data), size));
    const cw::Json taken = run.ToJson();
    for (const char* key : {"seed", "story", "level", "outcome_frame", "outcome"})
        if (input[key] != taken[key]) {
            std::fprintf(stderr, "\"%s\" %s was taken as %s\n", key, input[key].dump().c_str(), taken[key].dump().c_str());
            std::abort();
        }
    const cw::RunRecording again = cw::RunRecording::FromJson(run.ToJson());
    if (again.frames != run.frames || again.seed != run.seed || again.level != run.level || again.step != run.step ||
        again.outcome != run.outcome || again.outcomeFrame != run.outcomeFrame) {
        std::fprintf(stderr, "level run does not read back as it was written\n");
        std::abort();
    }
    return 0;
}
