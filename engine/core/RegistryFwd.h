// What a component's header needs to declare its registration (`static void Register(TypeBuilder<T>&)`)
// without the whole registry; the source file that registers includes engine/core/Registry.h.
#pragma once

namespace cw {

struct TypeInfo;
struct HandlerArg;
template <class T>
class TypeBuilder;

}  // namespace cw
