// What a field reader needs while a scene, prefab or data asset is read, or while the runner
// writes a field: references to objects and components, and assets by file.
#pragma once

#include "engine/core/MessageText.h"
#include "engine/core/Reference.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace cw {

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
    // A reference the reader met in its value. A live context resolves it at once. A file's
    // context may defer it: it returns an empty target, the reader leaves its slot empty, and
    // the loader reads the whole field again once the file is read, when every reference
    // resolves. Throws FieldError for a reference that leads nowhere or to the wrong type.
    virtual ReferenceTarget ReadReference(const Reference& ref, const TypeInfo* wanted) = 0;
    // `ref` is the text after "asset:" (a file below assets/). Loaded once and shared.
    virtual std::shared_ptr<Object> LoadAsset(const std::string& ref, const TypeInfo* expectedType) = 0;
};

// Resolves references at once against the loaded scenes, the active one first: the runner's
// writes, and tests that write fields as it does. Assets are not set this way.
class LiveFieldContext : public LoadContext {
public:
    ReferenceTarget ReadReference(const Reference& ref, const TypeInfo* wanted) override;
    std::shared_ptr<Object> LoadAsset(const std::string& ref, const TypeInfo* expectedType) override;
};

}  // namespace cw
