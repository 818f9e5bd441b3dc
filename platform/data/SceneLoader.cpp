/*
 * Turns the JSON text of a scene or templates file into detached GameObject trees, stopping at the
 * first fault. The parsed document goes to a FileBuilder, which works in three passes: create the
 * objects, attach the components, then set fields and click bindings. The later passes run from
 * the pending_ list, whose entries point into both the document and the new trees, so the document
 * must outlive the builder. Faults are thrown as DataError through fail and become the returned
 * message at the entry points, which fill the caller's output only after the whole file was
 * accepted.
 */
#include "platform/data/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>


#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/data/JsonReader.h"

namespace cs {

namespace {

// 8388608 bytes. The message in parseDocument spells out "8 MiB" by hand, so change both together.
constexpr std::uintmax_t kMaxFileBytes = 8u * 1024u * 1024u;
// Top-level entries count as depth 1, so 32 levels pass and the 33rd is refused. This also bounds
// the recursion of readObject and collectMatches over the file's own trees.
constexpr int kMaxObjectDepth = 32;

// Abandons the file being read with "place: fault"; the entry points put the
// file name in front.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets the checks below use a value right after testing it, and lets functions
// end in a fail call without a return.
[[noreturn]] void fail(const std::string& fault) { throw DataError(fault); }

// ---- reading and parsing

std::string readSmallFile(const std::string& path, std::string& text)
{
    return JsonReader::readFile(path, kMaxFileBytes, text);
}

Json parseDocument(const std::string& text)
{
    // Text handed straight to the *Text entry points has not been through readFile's size check,
    // so the limit is applied here as well.
    if (text.size() > kMaxFileBytes)
        fail("the file is larger than 8 MiB");
    // Syntax faults are rethrown as DataError so that the entry points need to catch one type
    // only.
    try {
        return JsonReader::parse(text);
    } catch (const JsonError& e) {
        fail(e.what());
    }
}

// ---- small checks on JSON values

std::string joined(std::initializer_list<const char*> words)
{
    std::string out;
    // The separator is chosen by whether anything was written yet: {"a", "b"} gives "a, b", and an
    // empty list gives "".
    for (const char* w : words)
        out += (out.empty() ? "" : ", ") + std::string(w);
    return out;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Null means the key is absent; a key present with the value null gives a pointer to that JSON
// null. The pointer borrows from the document.
const Json* member(const Json& object, const char* key)
{
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Member that must be present.
const Json& required(const Json& object, const char* key, const std::string& where)
{
    // The returned reference points into the document, so it must not outlive it.
    const Json* value = member(object, key);
    if (value == nullptr)
        fail(where + ": missing '" + key + "'");
    return *value;
}

// Refusing unknown keys turns a misspelt optional key, such as "postion", into a fault instead of
// a silently ignored setting.
void onlyKeys(const Json& object, std::initializer_list<const char*> allowed, const std::string& where)
{
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* a : allowed)
            known = known || key == a;
        if (!known)
            fail(where + ": unknown key " + quoted(key) + " (expected " + joined(allowed) + ")");
    }
}

const std::string& asString(const Json& v, const std::string& where)
{
    if (!v.is_string())
        fail(where + ": expected a string");
    // A reference into the document, not a copy; callers that keep the text longer must copy it.
    return v.get_ref<const std::string&>();
}

bool asBool(const Json& v, const std::string& where)
{
    if (!v.is_boolean())
        fail(where + ": expected true or false");
    return v.get<bool>();
}

void requireArray(const Json& v, const std::string& where)
{
    if (!v.is_array())
        fail(where + ": expected an array");
}

// A position is stored in single precision, so it must fit one.
Vec3 asPosition(const Json& v, const std::string& where)
{
    if (!v.is_array() || v.size() < 2 || v.size() > 3)
        fail(where + ": expected [x, y] or [x, y, z]");
    // z stays 0 when the file gives only two numbers.
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number())
            fail(where + ": expected [x, y] or [x, y, z] of numbers");
        const double d = v[i].get<double>();
        // The range is tested while the value is still a double, because converting a double
        // beyond float's range is undefined. For example 1e39 is refused, as the largest float is
        // about 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            fail(where + ": number out of range");
        xyz[i] = static_cast<float>(d);
    }
    return {xyz[0], xyz[1], xyz[2]};
}

// The path inside {"ref": "Path/To/Object"}.
std::string referencePath(const Json& v, const std::string& where)
{
    // Exactly one member is allowed, so {"ref": "A", "x": 1} is refused rather than having its
    // extra key ignored.
    const Json* path = v.is_object() && v.size() == 1 ? member(v, "ref") : nullptr;
    if (path == nullptr || !path->is_string())
        fail(where + ": expected a reference {\"ref\": \"Path/To/Object\"}");
    return path->get<std::string>();
}

// Splits at each slash: "Canvas/Coins" has its slash at 6, giving substr(0, 6) = "Canvas", then
// the rest from 7, "Coins". The result has at least one name, which resolve relies on when it
// calls front().
std::vector<std::string> splitPath(const std::string& path, const std::string& where)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        // Catches an empty path as well as "/A", "A//B" and "A/". In the last case start equals
        // the length, where substr still validly returns an empty string.
        if (names.back().empty())
            fail(where + ": malformed reference " + quoted(path) + " (empty object name)");
        if (slash == std::string::npos)
            return names;
        start = slash + 1;
    }
}

// Every object below `object` whose names continue the path from `depth` on.
void collectMatches(const GameObject& object, const std::vector<std::string>& names, std::size_t depth,
                    std::vector<const GameObject*>& found)
{
    // `object` itself has already matched the names before `depth`, so callers compare the first
    // name themselves and start at 1. The search does not stop at the first hit, since siblings
    // may share a name and resolve needs the full count to report ambiguity.
    if (depth == names.size()) {
        found.push_back(&object);
        return;
    }
    for (const auto& child : object.children())
        if (child->name() == names[depth])
            collectMatches(*child, names, depth + 1, found);
}

// Component messages that already start with the field read naturally after a comma.
std::string joinComponentMessage(const std::string& where, const std::string& fault)
{
    // A fault starting with "field '" gives "component 'Text', field 'fontSize' ..."; other faults
    // are set off by a colon.
    return where + (fault.rfind("field '", 0) == 0 ? ", " : ": ") + fault;
}

// ---- building the trees of one file

using ObjectList = std::vector<std::unique_ptr<GameObject>>;

// Reads the entries of one file into detached trees. Objects are created
// first, then their components, then the fields, so that references may
// point forward and at components of objects further down the file.
class FileBuilder {
public:
    // Only a reference is kept, so the run-wide root must outlive the builder.
    explicit FileBuilder(const GameObject& runWide) : runWide_(runWide) {}

    void read(const Json* objects, const Json* templates)
    {
        if (objects != nullptr)
            readTopLevel(*objects, "objects", objects_);
        if (templates != nullptr)
            readTopLevel(*templates, "templates", templates_);
        // Components of the whole file are attached before the first field is set, because
        // checkOperation looks for the component a click binding calls, and its target may come
        // later in the file. Both loops leave the size of pending_ alone, so the references into
        // it stay valid.
        for (auto& pending : pending_)
            attachComponents(pending);
        for (auto& pending : pending_)
            setFields(pending);
    }

    // Moving the list out moves the owning pointers, not the objects, so references already
    // resolved between objects and templates keep pointing at the right places. Call it after
    // read, and once: the builder's list is empty afterwards.
    ObjectList takeObjects() { return std::move(objects_); }
    ObjectList takeTemplates() { return std::move(templates_); }

private:
    // Ties a created component to the JSON it came from until its fields are set. Both pointers
    // are borrowed: data from the document, component from its object.
    struct PendingComponent {
        const Json* data;
        Component* component;
        std::string where;
    };
    // One object awaiting its later passes. components is null when the file lists none, and made
    // is filled by attachComponents for setFields.
    struct PendingObject {
        GameObject* object;
        std::string where;
        const Json* components;
        std::vector<PendingComponent> made;
    };

    void readTopLevel(const Json& list, const char* key, ObjectList& into)
    {
        if (!list.is_array())
            fail(std::string("key '") + key + "': expected an array of objects");
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Until the name is known, an entry can only be placed by its position, counted from
            // 1: index 0 of "objects" is "entry 1 of 'objects'".
            const std::string place = "entry " + std::to_string(i + 1) + " of '" + key + "'";
            into.push_back(readObject(list[i], "", place, 1));
        }
    }

    // Builds one object and, recursively, its children, and queues each for the later passes. The
    // path is put together from the names on the way down, so "Coins" under "Canvas" is reported
    // as 'Canvas/Coins', the same form that references use.
    std::unique_ptr<GameObject> readObject(const Json& data, const std::string& parentPath,
                                           const std::string& place, int depth)
    {
        if (!data.is_object())
            fail(place + ": expected an object");
        // The name is checked before the other keys because later messages identify the object by
        // its path.
        const Json* nameValue = member(data, "name");
        if (nameValue == nullptr || !nameValue->is_string() || nameValue->get_ref<const std::string&>().empty())
            fail(place + ": needs a non-empty string 'name'");
        const std::string& name = nameValue->get_ref<const std::string&>();
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        const std::string where = "object " + quoted(path);
        // resolve splits references at slashes, so an object with one in its name could never be
        // reached.
        if (name.find('/') != std::string::npos)
            fail(where + ": a name must not contain '/'");
        if (depth > kMaxObjectDepth)
            fail(where + ": objects are nested more than " + std::to_string(kMaxObjectDepth) + " deep");
        onlyKeys(data, {"name", "tag", "active", "position", "components", "children"}, where);

        auto object = std::make_unique<GameObject>(name);
        // Absent optional keys leave the values the GameObject was constructed with.
        if (const Json* tag = member(data, "tag"))
            object->setTag(asString(*tag, where + ", key 'tag'"));
        if (const Json* active = member(data, "active"))
            object->setActive(asBool(*active, where + ", key 'active'"));
        if (const Json* position = member(data, "position"))
            object->setLocalPosition(asPosition(*position, where + ", key 'position'"));
        // Only the shape is checked here; the entries are read by attachComponents, which indexes
        // the list and relies on it being an array.
        if (const Json* components = member(data, "components"))
            requireArray(*components, where + ", key 'components'");
        if (const Json* children = member(data, "children"))
            requireArray(*children, where + ", key 'children'");

        // Queued before the children are read, so parents come before their children in the later
        // passes. The raw pointer survives the return below, since moving the unique_ptr does not
        // move the object.
        pending_.push_back({object.get(), where, member(data, "components"), {}});
        if (const Json* children = member(data, "children")) {
            for (std::size_t i = 0; i < children->size(); ++i) {
                const std::string childPlace = where + ", child " + std::to_string(i + 1);
                object->addChild(readObject((*children)[i], path, childPlace, depth + 1));
            }
        }
        return object;
    }

    // Creates every listed component first and only then their companions, so
    // a companion that the file also lists is not added twice.
    void attachComponents(PendingObject& pending)
    {
        if (pending.components == nullptr)
            return;
        std::vector<const ClassInfo*> kinds;
        for (std::size_t i = 0; i < pending.components->size(); ++i) {
            const Json& data = (*pending.components)[i];
            const std::string place = pending.where + ", component " + std::to_string(i + 1);
            if (!data.is_object())
                fail(place + ": expected an object with a 'kind'");
            const Json* kind = member(data, "kind");
            if (kind == nullptr || !kind->is_string())
                fail(place + ": needs a string 'kind'");
            const std::string& kindName = kind->get_ref<const std::string&>();
            const ClassInfo* info = ClassRegistry::instance().find(kindName);
            if (info == nullptr)
                fail(place + ": unknown component kind " + quoted(kindName));
            // A registered kind may have an empty create function; calling it would throw
            // bad_function_call or crash, so it is refused with a message first.
            if (!info->create)
                fail(place + ": component kind " + quoted(kindName) + " cannot be created from level data");
            Component& component = pending.object->addComponent(info->create());
            // Remembers the component with its JSON for setFields. From here on messages name the
            // kind instead of the position.
            pending.made.push_back({&data, &component, pending.where + ", component " + quoted(kindName)});
            kinds.push_back(info);
        }
        // Companions are not entered in pending.made, so setFields neither sets fields on them nor
        // validates them unless the file lists them too.
        for (const ClassInfo* info : kinds)
            for (const auto& addCompanion : info->companions)
                addCompanion(*pending.object);
    }

    // Besides the described fields, every component takes "enabled", and a
    // Button takes "onClick".
    void setFields(PendingObject& pending)
    {
        for (const PendingComponent& made : pending.made) {
            // Null for components that are not Buttons; there "onClick" falls through to
            // setDescribedField and is treated like any other field name.
            auto* button = dynamic_cast<Button*>(made.component);
            // Fields are set in file order, because Json keeps the order of the keys.
            for (const auto& [key, value] : made.data->items()) {
                const std::string where = made.where + ", field " + quoted(key);
                if (key == "kind")
                    continue;
                if (key == "enabled")
                    made.component->setEnabled(asBool(value, where));
                else if (key == "onClick" && button != nullptr)
                    readClickBindings(*button, value, where);
                else
                    setDescribedField(made, key, value, button != nullptr);
            }
            // Runs after the last field so that validate sees the finished component, and also
            // when the file gives nothing but the kind.
            if (const std::string fault = made.component->validate(); !fault.empty())
                fail(joinComponentMessage(made.where, fault));
        }
    }

    void setDescribedField(const PendingComponent& made, const std::string& key, const Json& value,
                           bool isButton) const
    {
        const ClassInfo& info = made.component->classInfo();
        const FieldInfo* field = info.field(key);
        if (field == nullptr)
            fail(made.where + ": unknown field " + quoted(key) + knownFields(info, isButton));
        const std::string where = made.where + ", field " + quoted(key);
        // Two stages can refuse a value: fieldValue rejects JSON that has no DataValue form, and
        // set returns a fault for a value the field does not accept.
        const std::string fault = field->set(*made.component, fieldValue(value, *field, where));
        if (!fault.empty())
            fail(where + ": " + fault);
    }

    static std::string knownFields(const ClassInfo& info, bool isButton)
    {
        // Ending with "enabled" also closes the last comma: fields a and b give "a, b, enabled",
        // and no fields give just "enabled".
        std::string names;
        for (const FieldInfo& f : info.fields)
            names += f.name + ", ";
        if (isButton)
            names += "onClick, ";
        return " (known fields: " + names + "enabled)";
    }

    // Converts by the JSON type alone and leaves it to the field's set to judge whether that type
    // fits. The field is consulted here only to word the message for an unsuitable object.
    DataValue fieldValue(const Json& v, const FieldInfo& field, const std::string& where) const
    {
        if (v.is_null())
            return DataValue::ofReference(nullptr);
        if (v.is_boolean())
            return DataValue::ofBool(v.get<bool>());
        // The second argument records how the number was written: 3 counts as an integer, 3.0 does
        // not.
        if (v.is_number())
            return DataValue::ofNumber(v.get<double>(), v.is_number_integer());
        if (v.is_string())
            return DataValue::ofString(v.get<std::string>());
        if (v.is_array()) {
            // An empty array passes as an empty list of numbers; one non-number refuses the whole
            // array.
            std::vector<double> numbers;
            for (const Json& n : v) {
                if (!n.is_number())
                    fail(where + ": expected an array of numbers");
                numbers.push_back(n.get<double>());
            }
            return DataValue::ofNumbers(std::move(numbers));
        }
        // The only objects level data has are references.
        const bool isReference = v.size() == 1 && v.contains("ref");
        // On a field whose type name mentions "reference", a malformed object goes on to
        // referencePath, which explains the expected form. A well-formed reference is resolved
        // whatever the field's type, and set then decides on it.
        if (!isReference && field.typeName.find("reference") == std::string::npos)
            fail(where + ": expected a " + field.typeName + ", not an object");
        return DataValue::ofReference(resolve(referencePath(v, where), where));
    }

    // A path names objects of this file first ("objects" and "templates"
    // together), then the run-wide templates.
    GameObject* resolve(const std::string& path, const std::string& where) const
    {
        // For "Canvas/Coins", top-level entries named "Canvas" are picked here, and collectMatches
        // follows "Coins" below them.
        const std::vector<std::string> names = splitPath(path, where);
        std::vector<const GameObject*> found;
        for (const ObjectList* list : {&objects_, &templates_})
            for (const auto& top : *list)
                if (top->name() == names.front())
                    collectMatches(*top, names, 1, found);
        // Run-wide templates are searched only when this file has no match, so a file's own object
        // hides a template of the same path instead of clashing with it.
        if (found.empty())
            for (const auto& top : runWide_.children())
                if (top->name() == names.front())
                    collectMatches(*top, names, 1, found);
        if (found.empty())
            fail(where + ": unresolved reference " + quoted(path));
        // Names need not be unique in general, only along paths that are referred to.
        if (found.size() > 1)
            fail(where + ": ambiguous reference " + quoted(path) + " (" + std::to_string(found.size()) +
                 " objects have this path)");
        // Fields keep references as handles and never change their target
        // through them while loading; run-wide templates are only read here.
        return const_cast<GameObject*>(found.front());
    }

    // "onClick": [ {"target": {"ref": "Manager"}, "call": "GameManager.Restart", "arg": "..."} ]
    void readClickBindings(Button& button, const Json& list, const std::string& where) const
    {
        if (!list.is_array())
            fail(where + ": expected an array of bindings");
        // Bindings are appended in file order to whatever the button's onClick already holds.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + ", binding " + std::to_string(i + 1);
            button.onClick.push_back(readClickBinding(list[i], at));
        }
    }

    // Resolves the target and splits the call, then has checkOperation confirm that the two fit,
    // so a wrong class or operation name is reported at load time rather than on a click.
    ClickBinding readClickBinding(const Json& data, const std::string& at) const
    {
        if (!data.is_object())
            fail(at + ": expected {\"target\": {\"ref\": ...}, \"call\": \"Class.Operation\"}");
        onlyKeys(data, {"target", "call", "arg"}, at);
        const std::string targetPath = referencePath(required(data, "target", at), at + ", key 'target'");
        GameObject* target = resolve(targetPath, at + ", key 'target'");
        const std::string& call = asString(required(data, "call", at), at + ", key 'call'");
        const std::size_t dot = call.find('.');
        // Both sides of the first dot must be non-empty: ".Restart" and "GameManager." are
        // refused. "GameManager.Restart" has its dot at 11 and splits into "GameManager" and
        // "Restart"; further dots would stay in the operation name.
        if (dot == std::string::npos || dot == 0 || dot + 1 == call.size())
            fail(at + ", key 'call': expected \"ClassName.Operation\", not " + quoted(call));
        ClickBinding binding{target, call.substr(0, dot), call.substr(dot + 1), ""};
        const Json* arg = member(data, "arg");
        if (arg != nullptr)
            binding.argument = asString(*arg, at + ", key 'arg'");
        // Whether "arg" was present is passed separately, because "arg": "" is a given argument
        // yet leaves binding.argument as empty as an absent one.
        checkOperation(*target, targetPath, binding, arg != nullptr, at);
        return binding;
    }

    static void checkOperation(const GameObject& target, const std::string& targetPath, const ClickBinding& binding,
                               bool hasArgument, const std::string& at)
    {
        const Component* component = nullptr;
        // With several components of the class, the first one is checked. The registered class
        // name must match exactly.
        for (const auto& c : target.components())
            if (component == nullptr && c->classInfo().name == binding.className)
                component = c.get();
        if (component == nullptr)
            fail(at + ": object " + quoted(targetPath) + " has no component " + quoted(binding.className));
        const OperationInfo* op = component->classInfo().operation(binding.operation);
        if (op == nullptr)
            fail(at + ": " + quoted(binding.className) + " has no operation " + quoted(binding.operation));
        const std::string call = quoted(binding.className + "." + binding.operation);
        // The file and the operation must agree both ways: a missing argument and a superfluous
        // one are both faults.
        if (op->takesArgument && !hasArgument)
            fail(at + ": " + call + " needs an argument ('arg')");
        if (!op->takesArgument && hasArgument)
            fail(at + ": " + call + " takes no argument");
    }

    // Searched by resolve as a fallback and not changed by the builder.
    const GameObject& runWide_;
    ObjectList objects_;
    ObjectList templates_;
    // Work list in reading order, "objects" before "templates", that drives the second and third
    // pass.
    std::vector<PendingObject> pending_;
};

ObjectList readTemplatesDocument(const std::string& text, const GameObject& runWide)
{
    // Declared before the builder, so it is destroyed after it; the builder holds pointers into
    // it.
    const Json doc = parseDocument(text);
    if (!doc.is_object())
        fail("expected an object {\"templates\": [...]}");
    onlyKeys(doc, {"templates"}, "top level");
    FileBuilder builder(runWide);
    // The null stands for "objects", which a templates file does not have. "templates" is required
    // here but optional in a scene.
    builder.read(nullptr, &required(doc, "templates", "top level"));
    return builder.takeTemplates();
}

LoadedScene readSceneDocument(const std::string& text, const std::string& expectedName, const GameObject& runWide)
{
    const Json doc = parseDocument(text);
    if (!doc.is_object())
        fail("expected an object {\"scene\": ..., \"objects\": [...]}");
    onlyKeys(doc, {"scene", "objects", "templates"}, "top level");
    const std::string& name = asString(required(doc, "scene", "top level"), "key 'scene'");
    if (name != expectedName)
        fail("scene name " + quoted(name) + " does not match the file name " + quoted(expectedName));

    FileBuilder builder(runWide);
    // "objects" must be present, though an empty array is enough; "templates" may be left out,
    // which passes null.
    builder.read(&required(doc, "objects", "top level"), member(doc, "templates"));

    LoadedScene scene;
    // The two roots are added only after references have been resolved, so "Scene" and "Templates"
    // are not part of any reference path.
    scene.objects = std::make_unique<GameObject>("Scene");
    for (auto& o : builder.takeObjects())
        scene.objects->addChild(std::move(o));
    scene.templates = std::make_unique<GameObject>("Templates");
    for (auto& t : builder.takeTemplates())
        scene.templates->addChild(std::move(t));
    return scene;
}

}  // namespace

std::string SceneLoader::loadTemplates(const std::string& path, GameObject& root)
{
    std::string text;
    // The fault from readFile already begins with the path, so it is returned without a second
    // prefix.
    if (std::string fault = readSmallFile(path, text); !fault.empty())
        return fault;
    return loadTemplatesText(text, path, root);
}

std::string SceneLoader::loadTemplatesText(const std::string& text, const std::string& fileLabel, GameObject& root)
{
    try {
        // The document is read completely before the first addChild, so a fault leaves root
        // untouched. Root also serves as the run-wide set during reading, which lets these
        // templates refer to ones loaded earlier.
        for (auto& t : readTemplatesDocument(text, root))
            root.addChild(std::move(t));
        return "";
    } catch (const DataError& e) {
        return fileLabel + ": " + e.what();
    }
}

std::string SceneLoader::loadScene(const std::string& path, const GameObject& runWideTemplates, LoadedScene& out)
{
    std::string text;
    if (std::string fault = readSmallFile(path, text); !fault.empty())
        return fault;
    // "data/scenes/Level1.json" gives "Level1", which the file's "scene" value must equal.
    const std::string stem = std::filesystem::path(path).stem().string();
    return loadSceneText(text, path, stem, runWideTemplates, out);
}

std::string SceneLoader::loadSceneText(const std::string& text, const std::string& fileLabel,
                                       const std::string& expectedName, const GameObject& runWideTemplates,
                                       LoadedScene& out)
{
    try {
        // out is assigned only after readSceneDocument has returned, so a DataError leaves the
        // caller's scene as it was.
        out = readSceneDocument(text, expectedName, runWideTemplates);
        return "";
    } catch (const DataError& e) {
        return fileLabel + ": " + e.what();
    }
}

// Parses and discards the document without looking at its content, so repeated keys are refused
// here too but unknown ones are not.
std::string SceneLoader::checkJsonFile(const std::string& path)
{
    std::string text;
    if (std::string fault = readSmallFile(path, text); !fault.empty())
        return fault;
    try {
        (void)parseDocument(text);
        return "";
    } catch (const DataError& e) {
        return path + ": " + e.what();
    }
}

}  // namespace cs
