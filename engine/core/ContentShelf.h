// Caches of what is read from the assets folder and never changes once read (parsed files,
// synthesized sound clips). A world has a shelf of its own unless it is given one: the engines a
// bot makes one after another on a thread pass theirs on, so each file is read once. A shelf
// belongs to one thread at a time; what it holds is content, never game state.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace cw {

// What a shelf holds derives from this.
class ShelfItem {
public:
    ShelfItem() = default;
    ShelfItem(const ShelfItem&) = delete;
    ShelfItem& operator=(const ShelfItem&) = delete;
    virtual ~ShelfItem() = default;
};

class ContentShelf {
public:
    // The shelf's T, made (default-constructed) on first use.
    template <class T>
    T& Get() {
        const void* key = KeyOf<T>();
        for (const auto& [k, item] : items)
            if (k == key) return static_cast<T&>(*item);
        items.emplace_back(key, std::make_unique<T>());
        return static_cast<T&>(*items.back().second);
    }

private:
    // One address per type, the same in every translation unit.
    template <class T>
    static const void* KeyOf() {
        static const char key = 0;
        return &key;
    }
    std::vector<std::pair<const void*, std::unique_ptr<ShelfItem>>> items;
};

}  // namespace cw
