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
    // The one the loader and the game use.
    static ClassRegistry& instance();
    // A registry of the built-in kinds only (tests build their own).
    ClassRegistry();

    // Registering a class again is harmless. A second class under a name
    // already taken is refused: the first keeps the name, and problems()
    // says so, which stops start-up and fails --check-data.
    template <class T>
    void add()
    {
        addInfo(classInfoOf<T>());
    }
    void addInfo(const ClassInfo& info);

    const ClassInfo* find(const std::string& name) const;
    std::vector<std::string> names() const;
    // One line per refused registration.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::map<std::string, const ClassInfo*> classes_;
    std::vector<std::string> problems_;
};

}  // namespace cs
