/*
 * Forwards each preference call to one shared KeyValueStore, reached through a pointer that Use
 * must set first. While it is null, reads give defaults and keyed writes stop at Writable, which
 * logs the key.
 */
#include "engine/store/PlayerPrefs.h"

#include "engine/platform/Log.h"

namespace cw {
namespace {
// Not owned: the store must outlive its use here, so call Use(nullptr) before destroying it.
KeyValueStore* gStore = nullptr;

KeyValueStore* Writable(const std::string& key) {
    if (!gStore) Log::Warning("PlayerPrefs: no store is open; '" + key + "' is not saved");
    return gStore;
}
}  // namespace

void PlayerPrefs::Use(KeyValueStore* store) { gStore = store; }
KeyValueStore* PlayerPrefs::GetStore() { return gStore; }

std::int32_t PlayerPrefs::GetInt(const std::string& key) { return gStore ? gStore->GetInt(key) : 0; }
float PlayerPrefs::GetFloat(const std::string& key) { return gStore ? gStore->GetFloat(key) : 0.0f; }
std::string PlayerPrefs::GetString(const std::string& key) { return gStore ? gStore->GetString(key) : std::string(); }
// Tells a stored 0 from a missing key; GetInt returns 0 for both.
bool PlayerPrefs::HasKey(const std::string& key) { return gStore && gStore->Has(key); }

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) {
    if (auto* s = Writable(key)) s->SetInt(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (auto* s = Writable(key)) s->SetFloat(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (auto* s = Writable(key)) s->SetString(key, value);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (auto* s = Writable(key)) s->Delete(key);
}
void PlayerPrefs::DeleteAll() {
    // Skips Writable because there is no key to name, so without a store this does nothing and
    // logs nothing.
    if (gStore) gStore->DeleteAll();
}

}  // namespace cw
