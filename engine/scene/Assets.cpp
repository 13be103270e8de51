#include "engine/scene/Assets.h"

#include "engine/core/JsonText.h"
#include "engine/core/Registry.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <unistd.h>

namespace cw {
namespace {

// Each world's data assets: objects its scenes share.
struct AssetState : WorldSubsystem {
    std::map<std::string, std::shared_ptr<Object>> dataAssets;
};

AssetState& State() { return World::Current().GetSubsystem<AssetState>(); }

// Parsed files by their full path, on the world's shelf (engines in turn on a thread share it).
struct ParsedFiles : ShelfItem {
    std::mutex mutex;  // a shelf may pass from one thread's engine to another's
    std::map<std::filesystem::path, std::shared_ptr<const Json>> json;
};

// Null outside any world: a file read there is parsed each time, kept nowhere.
ParsedFiles* Parsed() {
    World* world = World::TryCurrent();
    return world ? &world->GetShelf().Get<ParsedFiles>() : nullptr;
}

// The root a thread's worlds read from when it has been set (tests' temporary folders).
thread_local std::filesystem::path tRoot;

// A data asset outlives the scenes that share it, so it holds no references into them.
class DataAssetContext : public LoadContext {
public:
    ReferenceTarget ReadReference(const Reference& ref, const TypeInfo*) override {
        throw FieldError("\"" + ref.ToString() + "\": a data asset is shared by scenes and cannot refer to their objects");
    }
    std::shared_ptr<Object> LoadAsset(const std::string& ref, const TypeInfo* expectedType) override {
        try {
            return Assets::LoadDataAsset(ref, expectedType);
        } catch (const SceneError& e) {
            // Turned into a FieldError so that the LoadDataAsset call reading this field can put
            // its own file, type and field in front.
            throw FieldError(e.what());
        }
    }
};

// Places are tried in order and the first match wins. The environment variable is taken as it
// stands unless it is empty, without looking for scenes in it, and so is the last path.
std::filesystem::path FindRoot() {
    if (const char* env = std::getenv("CROSSWIND_ASSETS"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two levels up from the program: /usr/bin/game gives /usr/share/crosswind/assets. The
        // folder counts only if it holds scenes.
        const auto installed = exe.parent_path().parent_path() / "share" / "crosswind" / "assets";
        if (std::filesystem::is_directory(installed / "scenes", ec)) return installed;
    }
    if (std::filesystem::is_directory(std::filesystem::path(CROSSWIND_SOURCE_ASSETS) / "scenes", ec))
        return CROSSWIND_SOURCE_ASSETS;
    return CROSSWIND_INSTALL_ASSETS;
}

}  // namespace

const std::filesystem::path& Assets::Root() {
    if (!tRoot.empty()) return tRoot;
    // Found once from the environment and the binary's place; the same for every thread.
    static const std::filesystem::path found = FindRoot();
    return found;
}

void Assets::SetRoot(std::filesystem::path root) { tRoot = std::move(root); }

bool Assets::Exists(const std::string& relative) {
    std::error_code ec;
    return std::filesystem::is_regular_file(Root() / relative, ec);
}

std::shared_ptr<const Json> Assets::LoadJson(const std::string& relative) {
    const auto root = Root();
    ParsedFiles* s = Parsed();
    if (s) {
        std::lock_guard lock(s->mutex);
        if (auto it = s->json.find(root / relative); it != s->json.end()) return it->second;
    }
    if (relative.empty() || relative.find("..") != std::string::npos || relative[0] == '/')
        throw SceneError(relative + ": asset paths are relative to the assets folder and stay inside it");
    std::error_code ec;
    if (!std::filesystem::exists(root / relative, ec)) throw SceneError(relative + ": no such file in " + root.string());
    std::string text;
    try {
        text = ReadTextFile(root / relative);
    } catch (const TextFileError& e) {
        throw SceneError(e.what());
    }
    std::shared_ptr<const Json> parsed;
    try {
        parsed = std::make_shared<const Json>(ParseJsonText(text));
    } catch (const JsonTextError& e) {
        // Said of this file, never of the scene that happens to use it.
        throw SceneError(relative + ": bad JSON at " + e.what());
    }
    if (s) {
        std::lock_guard lock(s->mutex);
        s->json[root / relative] = parsed;
    }
    return parsed;
}

std::shared_ptr<Object> Assets::LoadDataAsset(const std::string& relative, const TypeInfo* expectedType) {
    AssetState& s = State();
    const std::string key = (Root() / relative).string();
    if (auto it = s.dataAssets.find(key); it != s.dataAssets.end()) return it->second;
    const auto doc = LoadJson(relative);
    if (!doc->is_object() || !(*doc).contains("type") || !(*doc)["type"].is_string())
        throw SceneError(relative + ": a data asset holds {\"type\": ..., \"fields\": {...}}");
    const std::string typeName = (*doc)["type"].get<std::string>();
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type || type->isComponent || !type->factory) throw SceneError(relative + ": type: no data asset type named '" + typeName + "'");
    if (expectedType && !type->IsA(*expectedType))
        throw SceneError(relative + ": type: a " + typeName + " where a " + expectedType->name + " is expected");
    auto asset = type->factory();
    if (auto* a = dynamic_cast<Asset*>(asset.get())) a->SetAssetPath(relative);
    if ((*doc).contains("fields")) {
        const Json& fields = (*doc)["fields"];
        if (!fields.is_object()) throw SceneError(relative + ": fields: must be an object");
        DataAssetContext context;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const FieldInfo* f = type->FindField(it.key());
            if (!f) throw SceneError(relative + ": " + typeName + "." + it.key() + ": unknown field");
            if (f->mode != FieldMode::Designer)
                throw SceneError(relative + ": " + typeName + "." + it.key() + ": " + FieldModeName(f->mode) + ", not set by files");
            try {
                f->set(*asset, it.value(), context);
            } catch (const FieldError& e) {
                throw SceneError(relative + ": " + typeName + "." + it.key() + ": " + e.what());
            } catch (const Json::exception& e) {
                // A reader that trusted the JSON kind: still this file's fault, said as such.
                throw SceneError(relative + ": " + typeName + "." + it.key() + ": a value of the wrong kind (" + e.what() + ")");
            }
        }
    }
    if (auto* a = dynamic_cast<Asset*>(asset.get())) {
        try {
            a->OnLoaded();
        } catch (const FieldError& e) {
            throw SceneError(relative + ": " + typeName + ": " + e.what());
        }
    }
    s.dataAssets[key] = asset;
    return asset;
}

void Assets::ClearCache() {
    // The caches belong to worlds: without one there is nothing to forget.
    if (!World::TryCurrent()) return;
    State().dataAssets.clear();
    ParsedFiles* parsed = Parsed();
    std::lock_guard lock(parsed->mutex);
    parsed->json.clear();
}

}  // namespace cw
