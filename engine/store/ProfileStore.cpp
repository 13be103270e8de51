/*
 * Passes profile reads and writes to the KeyValueStore last given to Use. The pointer is private
 * to this source file and separate from the one in PlayerPrefs.cpp, so each class needs its own
 * Use call. No lock guards it, so calls belong on the store's one thread.
 */
#include "engine/store/ProfileStore.h"

#include "engine/core/Log.h"

namespace cw {
namespace {
KeyValueStore* gStore = nullptr;

// Returns null after logging the lost key, and the callers test for that before writing.
KeyValueStore* Writable(const std::string& key) {
    if (!gStore) Log::Warning("ProfileStore: no store is open; '" + key + "' is not saved");
    return gStore;
}
}  // namespace

void ProfileStore::Use(KeyValueStore* store) { gStore = store; }
KeyValueStore* ProfileStore::GetStore() { return gStore; }

std::int32_t ProfileStore::GetInt(const std::string& key) { return gStore ? gStore->GetInt(key) : 0; }
float ProfileStore::GetFloat(const std::string& key) { return gStore ? gStore->GetFloat(key) : 0.0f; }
std::string ProfileStore::GetString(const std::string& key) { return gStore ? gStore->GetString(key) : std::string(); }
bool ProfileStore::HasKey(const std::string& key) { return gStore && gStore->Has(key); }

void ProfileStore::SetInt(const std::string& key, std::int32_t value) {
    // The store's bool result is not passed on, so callers cannot tell whether the value was
    // committed.
    if (auto* s = Writable(key)) s->SetInt(key, value);
}
void ProfileStore::SetFloat(const std::string& key, float value) {
    if (auto* s = Writable(key)) s->SetFloat(key, value);
}
void ProfileStore::SetString(const std::string& key, const std::string& value) {
    if (auto* s = Writable(key)) s->SetString(key, value);
}
void ProfileStore::DeleteKey(const std::string& key) {
    if (auto* s = Writable(key)) s->Delete(key);
}
void ProfileStore::DeleteAll() {
    if (gStore) gStore->DeleteAll();
}

}  // namespace cw
