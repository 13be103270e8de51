// What a field reader needs while a scene, prefab or data asset is read, or while the runner
// writes a field: deferred resolution of references by path, and assets by file.
#pragma once

#include "engine/core/MessageText.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace cw {

class SceneObject;
class Component;
class Object;
struct TypeInfo;

// Bad data: the reader says what is wrong with the value; the loader adds file, object and field.
// Control characters are spelt out: a NUL in a name would otherwise end the message there.
class FieldError : public std::runtime_error {
public:
    explicit FieldError(const std::string& what) : std::runtime_error(EscapeControls(what)) {}
};

class LoadContext {
public:
    virtual ~LoadContext() = default;
    // `path` is the text after '@' ("Canvas/Panel" or "Canvas/Panel#Type"). `assign` runs once the
    // whole file has been read (immediately for a live write); it receives the object and, for
    // "#Type", the component. An unknown path is a load error.
    virtual void ResolveReference(const std::string& path, const TypeInfo* componentType,
                                  std::function<void(SceneObject*, Component*)> assign) = 0;
    // `ref` is the text after "asset:" (a file below assets/). Loaded once and shared.
    virtual std::shared_ptr<Object> LoadAsset(const std::string& ref, const TypeInfo* expectedType) = 0;
};

}  // namespace cw
