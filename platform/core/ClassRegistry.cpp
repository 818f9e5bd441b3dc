/*
 * Maps each class name to its description and holds only pointers, so a ClassInfo must outlive the
 * registry.
 */
#include "platform/core/ClassRegistry.h"

#include <algorithm>

#include "platform/core/Components.h"

namespace cs {

ClassRegistry& ClassRegistry::instance()
{
    static ClassRegistry registry;
    return registry;
}

ClassRegistry::ClassRegistry()
{
    add<Body>();
    add<BoxCollider>();
    add<SoundSource>();
    add<Camera>();
    add<Sprite>();
    add<Image>();
    add<Text>();
    add<Button>();
}

void ClassRegistry::addInfo(const ClassInfo& info)
{
    // An existing entry is left as it is, so the first class keeps the name. The same address
    // again means the same class and passes quietly.
    auto [it, added] = classes_.try_emplace(info.name, &info);
    if (added || it->second == &info)
        return;
    const std::string problem =
        "two classes describe themselves as '" + info.name + "': give one of them another name";
    // Repeating a refused registration adds no second line.
    if (std::find(problems_.begin(), problems_.end(), problem) == problems_.end())
        problems_.push_back(problem);
}

const ClassInfo* ClassRegistry::find(const std::string& name) const
{
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

std::vector<std::string> ClassRegistry::names() const
{
    std::vector<std::string> out;
    // The map is sorted, so the names come out in order.
    for (const auto& [name, info] : classes_)
        out.push_back(name);
    return out;
}

}  // namespace cs
