#include "engine/store/ProfileStore.h"

#include "engine/core/Log.h"

namespace cw {
namespace {
KeyValueStore* gStore = nullptr;
std::string gToldWhyNotSaving;

KeyValueStore* Writable(const std::string& key) {
    if (!gStore) Log::Warning("ProfileStore: no store is open; '" + key + "' is not saved");
    return gStore;
}
}  // namespace

void ProfileStore::Use(KeyValueStore* store) {
    gStore = store;
    gToldWhyNotSaving.clear();
}
KeyValueStore* ProfileStore::GetStore() { return gStore; }

std::int32_t ProfileStore::GetInt(const std::string& key) { return gStore ? gStore->GetInt(key) : 0; }
float ProfileStore::GetFloat(const std::string& key) { return gStore ? gStore->GetFloat(key) : 0.0f; }
std::string ProfileStore::GetString(const std::string& key) { return gStore ? gStore->GetString(key) : std::string(); }
bool ProfileStore::HasKey(const std::string& key) { return gStore && gStore->Has(key); }
StoredValue ProfileStore::Read(const std::string& key) { return gStore ? gStore->Read(key) : StoredValue{}; }
std::uint64_t ProfileStore::Changes() { return gStore ? gStore->Changes() : 0; }

bool ProfileStore::IsSaving() { return gStore && gStore->IsSaving(); }
std::string ProfileStore::WhyNotSaving() {
    if (!gStore) return "no profile store is open";
    return gStore->WhyNotSaving();
}
bool ProfileStore::ReadSavedEntries() { return gStore && (gStore->IsSaving() || gStore->ReadSavedEntries()); }

std::string ProfileStore::TakeNotSavingNotice() {
    if (IsSaving()) return {};
    const std::string why = WhyNotSaving();
    if (why == gToldWhyNotSaving) return {};
    gToldWhyNotSaving = why;
    return why;
}

void ProfileStore::SetInt(const std::string& key, std::int32_t value) {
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
