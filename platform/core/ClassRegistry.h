#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace cs {

// Component classes by the name level data uses. The built-in kinds register
// themselves; app/ registers the game's behaviours at start-up.
class ClassRegistry {
public:
    static ClassRegistry& instance();

    template <class T>
    void add()
    {
        const ClassInfo& info = classInfoOf<T>();
        classes_[info.name] = &info;
    }

    const ClassInfo* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    ClassRegistry();
    std::map<std::string, const ClassInfo*> classes_;
};

}  // namespace cs
