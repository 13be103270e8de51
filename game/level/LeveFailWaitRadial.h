// The failure screen's countdown: a radial image that empties over five seconds of game time,
// then raises the class-wide Radial notification once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RegistryFwd.h"
#include "engine/core/WorldSlot.h"

#include <functional>
#include <vector>

namespace cw {

class Image;

class LeveFailWaitRadial : public Component {
public:
    static void Register(TypeBuilder<LeveFailWaitRadial>& t);

    using WaitRadial = std::function<void()>;

    // A notification with any number of subscribers, called in the order they subscribed.
    class RadialEvent {
    public:
        // Returns the token that Unsubscribe takes.
        int Subscribe(WaitRadial subscriber);
        void Unsubscribe(int token);
        void Clear() { subscribers.clear(); }
        std::size_t Count() const { return subscribers.size(); }
        // A subscriber may subscribe or unsubscribe while it is called; the change counts from
        // the next raise.
        void Raise() const;

    private:
        struct Entry {
            int token;
            WaitRadial call;
        };
        std::vector<Entry> subscribers;
        int nextToken = 1;
    };

    // Raised once when a countdown has emptied (each world has its own subscribers).
    static WorldSlot<RadialEvent> Radial;

    Ref<Image> radial;

    // Each enabling restarts the countdown from a full radial.
    void OnEnabled() override;
    void OnFrame() override;

    // Stops the countdown, hides the radial and fills it again.
    void Stop();

private:
    bool stop = false;
};

}  // namespace cw
