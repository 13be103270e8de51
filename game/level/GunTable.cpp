#include "game/level/GunTable.h"

#include "engine/core/Registry.h"

namespace cw {

// Designer fields: guns (empty), one {"name", "price", "zoomMinimum" (a number or null),
// "reticle"} per gun.
void GunTable::Register(TypeBuilder<GunTable>& t) { t.Field("guns", &GunTable::guns, FieldMode::Designer); }
CW_REGISTER_TYPE(GunTable)

const GunEntry* GunTable::Find(int index) const {
    if (index < 0 || index >= static_cast<int>(guns.size())) return nullptr;
    return &guns[static_cast<std::size_t>(index)];
}

}  // namespace cw
