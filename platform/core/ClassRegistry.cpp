#include "platform/core/ClassRegistry.h"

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

const ClassInfo* ClassRegistry::find(const std::string& name) const
{
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

std::vector<std::string> ClassRegistry::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, info] : classes_)
        out.push_back(name);
    return out;
}

}  // namespace cs
