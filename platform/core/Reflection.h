#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/CopyMap.h"
#include "platform/core/DataValue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/base/Vec3.h"

namespace cs {

class Component;

// One public field of a component class, as level data names it.
struct FieldInfo {
    std::string name;
    std::string typeName;
    // Sets the field from level data; returns "" or what is wrong with the value.
    std::function<std::string(Component&, const DataValue&)> set;
    // Moves a reference into a copied tree to the copy (empty for plain values).
    std::function<void(Component&, const CopyMap&)> remap;
};

// One named operation: reachable from buttons and delayed self-calls.
struct OperationInfo {
    std::string name;
    bool takesArgument = false;
    std::function<void(Component&, const std::string&)> invoke;
};

// What a component class says about itself: its name, how to make one, its
// fields and its operations.
struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // Components this class cannot work without; attaching it adds them when missing.
    std::vector<std::function<void(GameObject&)>> companions;

    const FieldInfo* field(const std::string& fieldName) const;
    const OperationInfo* operation(const std::string& operationName) const;
};

namespace detail {
std::string setInt(int& out, const DataValue& v);
std::string setFloat(float& out, const DataValue& v);
std::string setBool(bool& out, const DataValue& v);
std::string setString(std::string& out, const DataValue& v);
std::string setVec3(Vec3& out, const DataValue& v);
std::string setVec2(Vec2& out, const DataValue& v);
std::string setColor(Color& out, const DataValue& v);
std::string setObject(Handle<GameObject>& out, const DataValue& v);
}  // namespace detail

// The chained calls with which a class describes itself, EnTT style:
//   static void describe(Describe<Checkpoint>& d) {
//       d.name("Checkpoint").field("boxesLeft", &Checkpoint::boxesLeft);
//   }
template <class T>
class Describe {
public:
    explicit Describe(ClassInfo& info) : info_(info)
    {
        if constexpr (std::is_default_constructible_v<T>)
            info_.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }

    Describe& name(std::string className)
    {
        info_.name = std::move(className);
        return *this;
    }

    // A component kind C that must sit beside T on its object.
    template <class C>
    Describe& companion()
    {
        info_.companions.push_back([](GameObject& o) {
            if (o.get<C>() == nullptr)
                o.add<C>();
        });
        return *this;
    }

    template <class M>
    Describe& field(std::string fieldName, M T::*member)
    {
        FieldInfo f;
        f.name = std::move(fieldName);
        if constexpr (std::is_same_v<M, int>) {
            f.typeName = "integer";
            f.set = [member](Component& c, const DataValue& v) { return detail::setInt(self(c).*member, v); };
        } else if constexpr (std::is_same_v<M, float>) {
            f.typeName = "number";
            f.set = [member](Component& c, const DataValue& v) { return detail::setFloat(self(c).*member, v); };
        } else if constexpr (std::is_same_v<M, bool>) {
            f.typeName = "boolean";
            f.set = [member](Component& c, const DataValue& v) { return detail::setBool(self(c).*member, v); };
        } else if constexpr (std::is_same_v<M, std::string>) {
            f.typeName = "string";
            f.set = [member](Component& c, const DataValue& v) { return detail::setString(self(c).*member, v); };
        } else if constexpr (std::is_same_v<M, Vec3>) {
            f.typeName = "vector";
            f.set = [member](Component& c, const DataValue& v) { return detail::setVec3(self(c).*member, v); };
        } else if constexpr (std::is_same_v<M, Vec2>) {
            f.typeName = "pair";
            f.set = [member](Component& c, const DataValue& v) { return detail::setVec2(self(c).*member, v); };
        } else if constexpr (std::is_same_v<M, Color>) {
            f.typeName = "colour";
            f.set = [member](Component& c, const DataValue& v) { return detail::setColor(self(c).*member, v); };
        } else if constexpr (std::is_same_v<M, Handle<GameObject>>) {
            f.typeName = "object reference";
            f.set = [member](Component& c, const DataValue& v) { return detail::setObject(self(c).*member, v); };
            f.remap = [member](Component& c, const CopyMap& m) {
                auto& h = self(c).*member;
                h = Handle<GameObject>(m.remap(h.rawTarget()));
            };
        } else {
            addComponentField<M>(f, member);
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // One element of an array of object references, described under its own name.
    template <std::size_t N>
    Describe& elementField(std::string fieldName, std::array<Handle<GameObject>, N> T::*member, std::size_t index)
    {
        FieldInfo f;
        f.name = std::move(fieldName);
        f.typeName = "object reference";
        f.set = [member, index](Component& c, const DataValue& v) {
            return detail::setObject((self(c).*member)[index], v);
        };
        f.remap = [member, index](Component& c, const CopyMap& m) {
            auto& h = (self(c).*member)[index];
            h = Handle<GameObject>(m.remap(h.rawTarget()));
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    Describe& operation(std::string opName, void (T::*method)())
    {
        return operation(std::move(opName), std::function<void(T&)>([method](T& t) { (t.*method)(); }));
    }

    Describe& operation(std::string opName, void (T::*method)(const std::string&))
    {
        OperationInfo op;
        op.name = std::move(opName);
        op.takesArgument = true;
        op.invoke = [method](Component& c, const std::string& arg) { (self(c).*method)(arg); };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    // For families of operations that differ only in a constant (one lambda per entry of a table).
    Describe& operation(std::string opName, std::function<void(T&)> fn)
    {
        OperationInfo op;
        op.name = std::move(opName);
        op.invoke = [fn = std::move(fn)](Component& c, const std::string&) { fn(self(c)); };
        info_.operations.push_back(std::move(op));
        return *this;
    }

private:
    static T& self(Component& c) { return static_cast<T&>(c); }

    template <class M>
    static void addComponentField(FieldInfo& f, M T::*member);

    ClassInfo& info_;
};

// Handle<C> fields, C a component class: the reference names an object, and the
// field takes that object's first component of kind C.
template <class H>
struct HandleTarget;
template <class C>
struct HandleTarget<Handle<C>> {
    using type = C;
};

template <class T>
template <class M>
void Describe<T>::addComponentField(FieldInfo& f, M T::*member)
{
    using C = typename HandleTarget<M>::type;
    f.typeName = "reference to a component";
    f.set = [member](Component& c, const DataValue& v) -> std::string {
        if (v.kind != DataValue::Kind::Reference)
            return "expected a reference";
        if (v.reference == nullptr) {
            self(c).*member = Handle<C>();
            return "";
        }
        C* target = v.reference->template get<C>();
        if (target == nullptr)
            return "object '" + v.reference->name() + "' has no component of the kind this field needs";
        self(c).*member = Handle<C>(target);
        return "";
    };
    f.remap = [member](Component& c, const CopyMap& m) {
        auto& h = self(c).*member;
        h = Handle<C>(m.remap(h.rawTarget()));
    };
}

}  // namespace cs

namespace cs {

// The description of class T, built once from T::describe.
template <class T>
const ClassInfo& classInfoOf()
{
    static const ClassInfo info = [] {
        ClassInfo i;
        Describe<T> d(i);
        T::describe(d);
        return i;
    }();
    return info;
}

template <class Derived, class Base>
const ClassInfo& Described<Derived, Base>::classInfo() const
{
    return classInfoOf<Derived>();
}

}  // namespace cs
