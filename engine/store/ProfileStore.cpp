/*
 * Static access to the key-value store of whichever world is current. Use puts a store pointer in
 * that world's ProfileSlot, and the other calls look it up afresh, so switching worlds switches
 * stores. Without a world, slot or store, reads give zero, empty or false, and writes change
 * nothing. Failed saves surface through TakeNotSavingNotice, which keeps the last reported reason
 * in the same slot.
 */
#include "engine/store/ProfileStore.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cassert>

namespace cw {
namespace {
// The store a world's game code reads and writes (its engine's, or one a test gives it), and the
// reason for not saving that the world's player was last told.
struct ProfileSlot : WorldSubsystem {
    // Not owned: nothing here deletes it, so the store must outlive its use, or Use(nullptr) must
    // detach it first.
    KeyValueStore* store = nullptr;
    std::string toldWhyNotSaving;
};

ProfileSlot* Slot() {
    World* world = World::TryCurrent();
    return world ? world->FindSubsystem<ProfileSlot>() : nullptr;
}

KeyValueStore* Current() {
    const ProfileSlot* slot = Slot();
    return slot ? slot->store : nullptr;
}

KeyValueStore* Writable(const std::string& key) {
    KeyValueStore* store = Current();
    if (!store) Log::Warning("ProfileStore: no store is open; '" + key + "' is not saved");
    return store;
}
}  // namespace

void ProfileStore::Use(KeyValueStore* store) {
    // With NDEBUG the assert is gone, and a call without a world then does nothing.
    assert(World::TryCurrent() && "ProfileStore::Use gives the current world a store: make the World (or Engine) first");
    if (World* world = World::TryCurrent()) {
        ProfileSlot& slot = world->GetSubsystem<ProfileSlot>();
        slot.store = store;
        // A new store starts with nothing told, so its first reason is reported even if it equals
        // the old store's.
        slot.toldWhyNotSaving.clear();
    }
}
KeyValueStore* ProfileStore::GetStore() { return Current(); }

std::int32_t ProfileStore::GetInt(const std::string& key) {
    KeyValueStore* store = Current();
    return store ? store->GetInt(key) : 0;
}
float ProfileStore::GetReal(const std::string& key) {
    KeyValueStore* store = Current();
    return store ? store->GetReal(key) : 0.0f;
}
std::string ProfileStore::GetString(const std::string& key) {
    KeyValueStore* store = Current();
    return store ? store->GetString(key) : std::string();
}
bool ProfileStore::HasKey(const std::string& key) {
    KeyValueStore* store = Current();
    return store && store->Has(key);
}
StoredValue ProfileStore::Read(const std::string& key) {
    KeyValueStore* store = Current();
    return store ? store->Read(key) : StoredValue{};
}
std::uint64_t ProfileStore::Changes() {
    KeyValueStore* store = Current();
    return store ? store->Changes() : 0;
}

bool ProfileStore::IsSaving() {
    KeyValueStore* store = Current();
    return store && store->IsSaving();
}
std::string ProfileStore::WhyNotSaving() {
    KeyValueStore* store = Current();
    if (!store) return "no profile store is open";
    return store->WhyNotSaving();
}
// While saving, the entries are the file's own, so the store's flag matters only for a copy in
// memory.
bool ProfileStore::ReadSavedEntries() {
    KeyValueStore* store = Current();
    return store && (store->IsSaving() || store->ReadSavedEntries());
}

// Returns a reason once: "the disk is full" comes back on the first call, then empty text until
// the reason differs or Use resets it.
std::string ProfileStore::TakeNotSavingNotice() {
    if (IsSaving()) return {};
    const std::string why = WhyNotSaving();
    ProfileSlot* slot = Slot();
    if (!slot) return why;  // no world, no store: nothing to remember it in
    if (why == slot->toldWhyNotSaving) return {};
    slot->toldWhyNotSaving = why;
    return why;
}

// The store's result is dropped here and in the writes below; a caller learns of a failure from
// IsSaving or the notice.
void ProfileStore::SetInt(const std::string& key, std::int32_t value) {
    if (auto* s = Writable(key)) s->SetInt(key, value);
}
void ProfileStore::SetReal(const std::string& key, float value) {
    if (auto* s = Writable(key)) s->SetReal(key, value);
}
void ProfileStore::SetString(const std::string& key, const std::string& value) {
    if (auto* s = Writable(key)) s->SetString(key, value);
}
void ProfileStore::DeleteKey(const std::string& key) {
    if (auto* s = Writable(key)) s->Delete(key);
}
void ProfileStore::DeleteAll() {
    if (KeyValueStore* store = Current()) store->DeleteAll();
}

}  // namespace cw
