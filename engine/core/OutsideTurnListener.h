// For components that keep their own idea of where an object faces (a look that turns toward
// targets it stores): tools that turn the object directly, such as the scenario runner's aim,
// call OnTurnedFromOutside on every component of the turned objects that implements this, so the
// component takes the new rotations as its own instead of turning them back on its next frame.
#pragma once

namespace cw {

class OutsideTurnListener {
public:
    virtual void OnTurnedFromOutside() = 0;

protected:
    ~OutsideTurnListener() = default;
};

}  // namespace cw
