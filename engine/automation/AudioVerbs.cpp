// The runner's verb for sound:
//   {"sounds": true}   what played since the last read, oldest first: [{"clip", "source" (the
//                      playing source's object path, null for none), "volume" (what the source
//                      asked for, before distance), "pitch", "positional", "one_shot", "loop"}]
#include "engine/audio/AudioSystem.h"
#include "engine/automation/ScenarioRunner.h"

namespace cw {
namespace {

const bool kAudioVerbs = [] {
    ScenarioRunner::AddVerb("sounds", [](ScenarioRunner&, const Json& step) -> Json {
        RequireTrue(step, "sounds");
        Json list = Json::array();
        for (const PlayRecord& r : AudioSystem::GetMixer().TakeUnread()) {
            list.push_back({{"clip", r.clipName},
                            {"source", r.sourcePath.empty() ? Json() : Json(r.sourcePath)},
                            {"volume", FloatValue(r.sourceVolume)},
                            {"pitch", FloatValue(r.pitch)},
                            {"positional", r.positional},
                            {"one_shot", r.oneShot},
                            {"loop", r.loop}});
        }
        return list;
    });
    return true;
}();

}  // namespace
}  // namespace cw
