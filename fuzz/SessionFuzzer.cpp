// Fuzzes the reader of a recorded window session (--replay of JSON lines): a bad file must end in
// one RecordingError naming the line, and a session it takes must restore its profile into a
// store without a refusal.
#include "engine/core/Log.h"
#include "engine/runtime/RecordedSession.h"
#include "engine/store/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const cw::fuzz::FuzzFolder folder("session");
    static const bool quiet = (cw::Log::SetEcho(false), true);
    (void)quiet;
    static cw::KeyValueStore store;
    if (!store.IsOpen()) store.Open(folder.path / "profile.db");
    cw::RecordedSession session;
    try {
        session = cw::RecordedSession::Parse(std::string(reinterpret_cast<const char*>(data), size), "input");
    } catch (const cw::RecordingError&) {
        cw::Log::TakeLines();
        return 0;
    }
    session.RestoreProfile(store);
    if (store.Keys().size() != session.profile.size()) {
        std::fprintf(stderr, "the restored profile has %zu entries, the session %zu\n", store.Keys().size(),
                     session.profile.size());
        std::abort();
    }
    for (const std::string& key : store.Keys())
        if (store.Kind(key) == cw::ValueKind::Float && !std::isfinite(store.GetReal(key))) {
            std::fprintf(stderr, "the restored profile holds an infinite \"%s\"\n", key.c_str());
            std::abort();
        }
    cw::Log::TakeLines();
    return 0;
}
