#pragma once

#include <unordered_map>

namespace cs {

// Old-to-new pointers of one copy of an object tree: objects and components.
// References that point into the copied tree are moved to the copies; all
// others stay as they are.
class CopyMap {
public:
    void add(const void* original, void* copy) { map_[original] = copy; }

    template <class T>
    T* remap(T* original) const
    {
        auto it = map_.find(original);
        return it == map_.end() ? original : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const void*, void*> map_;
};

}  // namespace cs
