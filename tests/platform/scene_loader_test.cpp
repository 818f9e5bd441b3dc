/*
 * Turns JSON texts into trees of objects with components and checks both the result and the
 * message for each kind of bad data. The first fixture works on strings: a helper passes the text
 * to the loader together with a small tree of run-wide templates, and others pick objects and
 * components out of the result by path. That tree has to be filled before a scene is loaded,
 * because references in the scene may lead into it. The second fixture writes files to a temporary
 * folder of its own to check the scene catalogue, the match of scene and file names, and the check
 * over a whole data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Components.h"
#include "platform/data/DataCheck.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/SceneCatalog.h"
#include "platform/data/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

// A behaviour with one field of every kind the loader must feed, and two operations for buttons.
class LoaderProbe : public cs::Described<LoaderProbe, cs::Behaviour> {
public:
    int count = 0;
    float speed = 0.0f;
    std::string label;
    cs::Handle<cs::GameObject> target;
    // Unlike target, this handle wants a component. The file still gives the path of an object,
    // and the loader has to find the Text on it.
    cs::Handle<cs::Text> caption;

    // One operation takes nothing and the other takes a string, so bindings can be checked for a
    // missing argument as well as for one too many.
    void poke() {}
    void say(const std::string&) {}

    // The names given here are the keys used in the files. Their order matters too: the message
    // for an unknown field lists them as count, speed, label, target, caption and then enabled,
    // which this class does not declare itself.
    static void describe(cs::Describe<LoaderProbe>& d)
    {
        d.name("LoaderProbe")
            .field("count", &LoaderProbe::count)
            .field("speed", &LoaderProbe::speed)
            .field("label", &LoaderProbe::label)
            .field("target", &LoaderProbe::target)
            .field("caption", &LoaderProbe::caption)
            .operation("Poke", &LoaderProbe::poke)
            .operation("Say", &LoaderProbe::say);
    }
};

// Cannot work without a Body beside it.
class LoaderNeedsBody : public cs::Described<LoaderNeedsBody, cs::Behaviour> {
public:
    // Naming Body as a companion means that an object listing just this behaviour gets a Body as
    // well.
    static void describe(cs::Describe<LoaderNeedsBody>& d) { d.name("LoaderNeedsBody").companion<cs::Body>(); }
};

// No file is read under this path. It is merely the label that each message must begin with.
const std::string kLabel = "data/scenes/Level1.json";

// Built from the path under which the compiler saw this source, so the fixtures are found beside
// it. If that path is relative, the result depends on the working directory.
fs::path fixtureData() { return fs::path(__FILE__).parent_path() / "fixtures" / "data"; }

// Wraps entries in a complete scene file. Both arguments are JSON entries separated by commas,
// without the surrounding brackets, and go in unchanged, so broken entries give a broken file.
// Without templates the key is left out altogether, which also exercises a file that lacks it.
std::string sceneWith(const std::string& objects, const std::string& templates = "")
{
    std::string text = R"({"scene": "Level1", "objects": [)" + objects + "]";
    if (!templates.empty())
        text += R"(, "templates": [)" + templates + "]";
    return text + "}";
}

// An object `depth` levels deep: A, A/A, A/A/A, ...
std::string nestedObjects(int depth)
{
    // Opens all levels first and then closes them, so the innermost object has an empty children
    // list. Depth 2 gives {"name": "A", "children": [{"name": "A", "children": []}]}.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "A", "children": [)";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

class SceneLoaderTest : public ::testing::Test {
protected:
    // Runs once before the tests of this fixture. The kinds must be registered before a text that
    // uses them is loaded, or the loader would report an unknown component kind.
    static void SetUpTestSuite()
    {
        cs::ClassRegistry::instance().add<LoaderProbe>();
        cs::ClassRegistry::instance().add<LoaderNeedsBody>();
    }

    SceneLoaderTest()
    {
        // Run-wide templates: Coin (with a child Glow) and Shared.
        cs::GameObject& coin = runWide.addChild("Coin");
        coin.addChild("Glow");
        runWide.addChild("Shared");
    }

    // Gives back the loader's message and puts the objects into the scene member. The name passed
    // here is the one sceneWith writes, so the comparison of scene and file name passes unless a
    // test spoils it on purpose.
    std::string load(const std::string& text)
    {
        return cs::SceneLoader::loadSceneText(text, kLabel, "Level1", runWide, scene);
    }

    // Walks from the root one name at a time. For "Canvas/Coins" the first slash is at 6, so
    // child("Canvas") is taken and start becomes 7; no further slash is found, so the rest,
    // "Coins", is taken and the loop ends. A missing step leaves a null pointer, which ends the
    // walk too.
    cs::GameObject& object(const std::string& path)
    {
        cs::GameObject* o = scene.objects.get();
        for (std::size_t start = 0; o != nullptr;) {
            const std::size_t slash = path.find('/', start);
            o = o->child(path.substr(start, slash - start));
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        // Throwing makes the test fail with the path in the message, instead of returning a
        // reference to nothing. It covers a scene without objects as well.
        if (o == nullptr)
            throw std::runtime_error("no object " + path);
        return *o;
    }

    template <class T>
    T& component(const std::string& path)
    {
        // get gives null if the object has no such component, and that must not be dereferenced.
        T* c = object(path).get<T>();
        if (c == nullptr)
            throw std::runtime_error("no such component on " + path);
        return *c;
    }

    // Declared before scene and therefore destroyed after it, so the templates outlive the scene
    // whose handles can point at them.
    cs::GameObject runWide{"Templates"};
    cs::LoadedScene scene;
};

// ---- good files

TEST_F(SceneLoaderTest, ReadsObjectSettingsAndComponentFields)
{
    // Covers the shorter forms a file may use: a position of two numbers, whole numbers where
    // fractions are allowed, a color of three numbers, and objects without an active flag or a
    // position.
    const std::string text = sceneWith(R"(
        {"name": "Platform", "tag": "Ground", "position": [1.5, -2],
         "components": [{"kind": "Body", "type": "static"}, {"kind": "BoxCollider", "size": [4, 0.5]}]},
        {"name": "Canvas", "active": false, "position": [0, 0, 3],
         "children": [{"name": "Coins",
                       "components": [{"kind": "Text", "text": "0", "fontSize": 40, "color": [255, 200, 0]}]}]},
        {"name": "Manager", "components": [{"kind": "LoaderProbe", "count": 3, "speed": 2, "label": "go"},
                                           {"kind": "SoundSource", "clip": "land.wav", "enabled": false}]})",
                                       R"({"name": "Icon", "components": [{"kind": "Image"}]})");
    ASSERT_EQ(load(text), "");

    ASSERT_EQ(scene.objects->children().size(), 3u);
    cs::GameObject& platform = object("Platform");
    EXPECT_EQ(platform.tag(), "Ground");
    EXPECT_TRUE(platform.activeSelf());
    // The file gives just x and y, so z becomes 0.
    EXPECT_EQ(platform.localPosition(), (cs::Vec3{1.5f, -2.0f, 0.0f}));
    EXPECT_EQ(component<cs::Body>("Platform").type, "static");
    EXPECT_EQ(component<cs::BoxCollider>("Platform").size, (cs::Vec2{4.0f, 0.5f}));

    EXPECT_FALSE(object("Canvas").activeSelf());
    EXPECT_EQ(object("Canvas").localPosition(), (cs::Vec3{0.0f, 0.0f, 3.0f}));
    EXPECT_EQ(component<cs::Text>("Canvas/Coins").fontSize, 40);
    // Three numbers set red, green and blue, and the fourth part becomes 255.
    EXPECT_EQ(component<cs::Text>("Canvas/Coins").color, (cs::Color{255, 200, 0, 255}));

    auto& probe = component<LoaderProbe>("Manager");
    EXPECT_EQ(probe.count, 3);
    EXPECT_FLOAT_EQ(probe.speed, 2.0f);  // an integer is a fine value for a number field
    EXPECT_EQ(probe.label, "go");
    EXPECT_TRUE(probe.enabled());
    EXPECT_EQ(component<cs::SoundSource>("Manager").clip, "land.wav");
    // The enabled key works for this platform component too, independently of the probe on the
    // same object, which stays on because its entry does not mention the key.
    EXPECT_FALSE(component<cs::SoundSource>("Manager").enabled());

    ASSERT_EQ(scene.templates->children().size(), 1u);
    EXPECT_EQ(scene.templates->children()[0]->name(), "Icon");
    // Loading just builds the trees. Neither objects nor templates are live afterwards; a scene's
    // objects become so when a runtime takes them over.
    EXPECT_FALSE(platform.isLive());
    EXPECT_FALSE(scene.templates->children()[0]->isLive());
}

TEST_F(SceneLoaderTest, ResolvesReferencesForwardAcrossSectionsAndIntoRunWideTemplates)
{
    // "Early" refers to an object that comes later in the file, and a template refers back to
    // "Early". References can therefore be resolved only after both sections have been built.
    const std::string text = sceneWith(R"(
        {"name": "Early", "components": [{"kind": "LoaderProbe", "target": {"ref": "Late/Label"},
                                          "caption": {"ref": "Late/Label"}}]},
        {"name": "ToTemplate", "components": [{"kind": "LoaderProbe", "target": {"ref": "Popup"}}]},
        {"name": "ToRunWide", "components": [{"kind": "LoaderProbe", "target": {"ref": "Coin/Glow"}}]},
        {"name": "Shadowing", "components": [{"kind": "LoaderProbe", "target": {"ref": "Shared"}}]},
        {"name": "Unset", "components": [{"kind": "LoaderProbe", "target": null, "caption": null}]},
        {"name": "Late", "children": [{"name": "Label", "components": [{"kind": "Text"}]}]})",
                                       R"({"name": "Popup", "components": [{"kind": "LoaderProbe",
                                            "target": {"ref": "Early"}}]},
                                          {"name": "Shared"})");
    ASSERT_EQ(load(text), "");

    EXPECT_EQ(component<LoaderProbe>("Early").target.get(), &object("Late/Label"));
    // The file holds the same path for both fields. The type of the field decides whether the
    // handle gets the object or the Text on it.
    EXPECT_EQ(component<LoaderProbe>("Early").caption.get(), &component<cs::Text>("Late/Label"));
    cs::GameObject* popup = scene.templates->child("Popup");
    EXPECT_EQ(component<LoaderProbe>("ToTemplate").target.get(), popup);
    EXPECT_EQ(popup->get<LoaderProbe>()->target.get(), &object("Early"));
    // "Coin" is in neither section of this file, so the search goes on to the run-wide templates
    // and follows the path down to the child there.
    EXPECT_EQ(component<LoaderProbe>("ToRunWide").target.get(), runWide.child("Coin")->child("Glow"));
    // The file's own entry wins over a run-wide template of the same name.
    EXPECT_EQ(component<LoaderProbe>("Shadowing").target.get(), scene.templates->child("Shared"));
    // null in a file is allowed for a reference and leaves the handle empty; it is not reported as
    // unresolved.
    EXPECT_TRUE(component<LoaderProbe>("Unset").target.empty());
    EXPECT_TRUE(component<LoaderProbe>("Unset").caption.empty());
}

TEST_F(SceneLoaderTest, DuplicateNamesAreFineUntilAReferenceUsesThem)
{
    // Both boxes have the path "Stack/Box", but nothing refers to it. The reference to their
    // sibling "Top" is still unique, so the file is accepted.
    const std::string text = sceneWith(R"(
        {"name": "Stack", "children": [{"name": "Box"}, {"name": "Box"}, {"name": "Top"}]},
        {"name": "Watcher", "components": [{"kind": "LoaderProbe", "target": {"ref": "Stack/Top"}}]})");
    ASSERT_EQ(load(text), "");
    EXPECT_EQ(object("Stack").children().size(), 3u);
}

TEST_F(SceneLoaderTest, FillsButtonBindings)
{
    // The button comes before its target in the file, and the target carries a Text in front of
    // the probe. The class named in the call has to be looked up among all components of the
    // target, not taken from the first one.
    const std::string text = sceneWith(R"(
        {"name": "Play", "components": [{"kind": "Button", "onClick": [
            {"target": {"ref": "Manager"}, "call": "LoaderProbe.Poke"},
            {"target": {"ref": "Manager"}, "call": "LoaderProbe.Say", "arg": "hello"}]}]},
        {"name": "Manager", "components": [{"kind": "Text"}, {"kind": "LoaderProbe"}]})");
    ASSERT_EQ(load(text), "");

    const auto& bindings = component<cs::Button>("Play").onClick;
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[0].target.get(), &object("Manager"));
    // The call "LoaderProbe.Poke" is split at the dot into the class name and the operation.
    EXPECT_EQ(bindings[0].className, "LoaderProbe");
    EXPECT_EQ(bindings[0].operation, "Poke");
    EXPECT_EQ(bindings[0].argument, "");
    EXPECT_EQ(bindings[1].operation, "Say");
    EXPECT_EQ(bindings[1].argument, "hello");
}

TEST_F(SceneLoaderTest, CompanionListedInTheFileIsNotAddedTwice)
{
    // In "Listed" the behaviour stands before the Body it needs. Adding the companion at once and
    // then reading the file's own entry as a new one would give two bodies, or leave the settings
    // of the file on the second.
    ASSERT_EQ(load(sceneWith(R"(
        {"name": "Listed", "components": [{"kind": "LoaderNeedsBody"}, {"kind": "Body", "type": "kinematic"}]},
        {"name": "Implied", "components": [{"kind": "LoaderNeedsBody"}]})")),
              "");
    auto listed = object("Listed").getAll<cs::Body>();
    ASSERT_EQ(listed.size(), 1u);
    // The one Body left must carry the type from the file and not the default of an added
    // companion.
    EXPECT_EQ(listed[0]->type, "kinematic");
    EXPECT_EQ(object("Implied").getAll<cs::Body>().size(), 1u);
}

// ---- bad files

struct BadCase {
    // Shown with a failure, to tell which row of the table went wrong.
    const char* what;
    std::string text;
    std::string message;  // expected after "data/scenes/Level1.json: "
};

TEST_F(SceneLoaderTest, RefusesBadDataWithOneMessageNamingThePlace)
{
    // Deliberately left open inside the component, so a row adds its field and then closes
    // component, list and object with }]}).
    const std::string probeOn = R"({"name": "P", "components": [{"kind": "LoaderProbe", )";
    // Each text has one fault, and the expected part includes where it is. In the first row the
    // stray brace follows four blanks and {"name": "A", so it stands in column 18. 1e300 can be
    // parsed but does not fit a single-precision position, whereas 1e999 already fails in the
    // parser. The oversized file is a good scene followed by blanks, so its length is the sole
    // reason to refuse it.
    const std::vector<BadCase> cases = {
        {"syntax error", "{\n  \"scene\": \"Level1\",\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
         "line 4, column 18: syntax error while parsing object key"},
        {"not an object", "[]", "expected an object {\"scene\""},
        {"unknown top-level key", R"({"scene": "Level1", "objects": [], "objetcs": []})",
         "top level: unknown key 'objetcs' (expected scene, objects, templates)"},
        {"missing objects", R"({"scene": "Level1"})", "top level: missing 'objects'"},
        {"scene name mismatch", R"({"scene": "Level2", "objects": []})",
         "scene name 'Level2' does not match the file name 'Level1'"},
        {"missing name", sceneWith(R"({"name": "A"}, {"tag": "x"})"),
         "entry 2 of 'objects': needs a non-empty string 'name'"},
        {"empty child name", sceneWith(R"({"name": "A", "children": [{"name": ""}]})"),
         "object 'A', child 1: needs a non-empty string 'name'"},
        {"slash in name", sceneWith(R"({"name": "A/B"})"), "object 'A/B': a name must not contain '/'"},
        {"unknown object key", sceneWith(R"({"name": "A", "colour": [1, 2, 3]})"),
         "object 'A': unknown key 'colour'"},
        {"bad position", sceneWith(R"({"name": "A", "position": [1, 2, 3, 4]})"),
         "object 'A', key 'position': expected [x, y] or [x, y, z]"},
        {"position beyond single precision", sceneWith(R"({"name": "A", "position": [1e300, 0]})"),
         "object 'A', key 'position': number out of range"},
        {"active not a bool", sceneWith(R"({"name": "A", "active": "yes"})"),
         "object 'A', key 'active': expected true or false"},
        {"missing kind", sceneWith(R"({"name": "A", "components": [{"size": 1}]})"),
         "object 'A', component 1: needs a string 'kind'"},
        {"unknown kind", sceneWith(R"({"name": "A", "components": [{"kind": "Sprit"}]})"),
         "object 'A', component 1: unknown component kind 'Sprit'"},
        {"unknown field", sceneWith(R"({"name": "A", "children": [{"name": "B", "components": [
                             {"kind": "LoaderProbe", "zoom": 2}]}]})"),
         "object 'A/B', component 'LoaderProbe': unknown field 'zoom' "
         "(known fields: count, speed, label, target, caption, enabled)"},
        {"onClick on a non-button", sceneWith(R"({"name": "A", "components": [{"kind": "Text", "onClick": []}]})"),
         "object 'A', component 'Text': unknown field 'onClick'"},
        {"enabled not a bool", sceneWith(probeOn + R"("enabled": 0}]})"),
         "object 'P', component 'LoaderProbe', field 'enabled': expected true or false"},
        {"string for a number", sceneWith(probeOn + R"("speed": "fast"}]})"),
         "object 'P', component 'LoaderProbe', field 'speed': expected a number"},
        {"float for an integer", sceneWith(R"({"name": "Canvas", "children": [{"name": "Coins", "components": [
                                    {"kind": "Text", "fontSize": 12.5}]}]})"),
         "object 'Canvas/Coins', component 'Text', field 'fontSize': expected an integer"},
        {"integer written with a decimal point", sceneWith(probeOn + R"("count": 3.0}]})"),
         "object 'P', component 'LoaderProbe', field 'count': expected an integer"},
        {"number for a reference", sceneWith(probeOn + R"("target": 5}]})"),
         "object 'P', component 'LoaderProbe', field 'target': expected a reference"},
        {"malformed reference object", sceneWith(probeOn + R"("target": {"ref": "P", "extra": 1}}]})"),
         "object 'P', component 'LoaderProbe', field 'target': expected a reference {\"ref\": \"Path/To/Object\"}"},
        {"empty name in a reference", sceneWith(probeOn + R"("target": {"ref": "P//Q"}}]})"),
         "field 'target': malformed reference 'P//Q' (empty object name)"},
        {"object for a plain field", sceneWith(R"({"name": "A", "components": [{"kind": "Sprite", "size": {"x": 1}}]})"),
         "object 'A', component 'Sprite', field 'size': expected a pair, not an object"},
        {"array of non-numbers", sceneWith(R"({"name": "A", "components": [{"kind": "Sprite", "size": [1, "2"]}]})"),
         "object 'A', component 'Sprite', field 'size': expected an array of numbers"},
        {"unresolved reference", sceneWith(probeOn + R"("target": {"ref": "Coin/Spark"}}]})"),
         "object 'P', component 'LoaderProbe', field 'target': unresolved reference 'Coin/Spark'"},
        {"ambiguous reference", sceneWith(probeOn + R"("target": {"ref": "Stack/Box"}}]},
                                            {"name": "Stack", "children": [{"name": "Box"}, {"name": "Box"}]})"),
         "field 'target': ambiguous reference 'Stack/Box' (2 objects have this path)"},
        {"ambiguous across objects and templates", sceneWith(probeOn + R"("target": {"ref": "Icon"}}]},
                                                                {"name": "Icon"})",
                                                             R"({"name": "Icon"})"),
         "field 'target': ambiguous reference 'Icon'"},
        {"component reference to an object without it", sceneWith(probeOn + R"("caption": {"ref": "P"}}]})"),
         "object 'P', component 'LoaderProbe', field 'caption': object 'P' has no component"},
        {"a key given twice", sceneWith(R"({"name": "A", "active": true, "active": false})"),
         "the key 'active' appears twice in one object"},
        {"number too large", sceneWith(probeOn + "\n\"speed\": 1e999}]})"),
         "line 2, column 14: number overflow parsing '1e999'"},
        {"non-positive collider size", sceneWith(R"({"name": "A", "components": [{"kind": "BoxCollider", "size": [0, 1]}]})"),
         "object 'A', component 'BoxCollider', field 'size' must be positive"},
        {"negative camera size", sceneWith(R"({"name": "Cam", "components": [{"kind": "Camera", "size": -1}]})"),
         "object 'Cam', component 'Camera', field 'size': the view size must be positive"},
        {"nested 40 deep", sceneWith(nestedObjects(40)), "A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A': "
                                                          "objects are nested more than 32 deep"},
        {"larger than 8 MiB", sceneWith("") + std::string(8 * 1024 * 1024, ' '), "the file is larger than 8 MiB"},
        {"picture climbing out of the assets", sceneWith(R"({"name": "A", "components": [
                                                   {"kind": "Sprite", "picture": "../../../../etc/passwd"}]})"),
         "object 'A', component 'Sprite', field 'picture': \"../../../../etc/passwd\" is not a name inside the assets "
         "folder (it climbs out with '..')"},
        {"picture climbing out half-way", sceneWith(R"({"name": "A", "components": [
                                              {"kind": "Image", "picture": "ui/../../secret.png"}]})"),
         "component 'Image', field 'picture': \"ui/../../secret.png\" is not a name inside the assets folder"},
        {"absolute button picture", sceneWith(R"({"name": "A", "components": [
                                        {"kind": "Button", "picture": "/etc/shadow"}]})"),
         "component 'Button', field 'picture': \"/etc/shadow\" is not a name inside the assets folder (an absolute path)"},
        {"sound clip climbing out", sceneWith(R"({"name": "A", "components": [
                                        {"kind": "SoundSource", "clip": "..\\..\\win.ini"}]})"),
         "component 'SoundSource', field 'clip'"},
        {"absolute camera backdrop", sceneWith(R"({"name": "A", "components": [
                                         {"kind": "Camera", "backdrop": "/home/me/sky.png"}]})"),
         "component 'Camera', field 'backdrop'"},
    };
    // A binding row is put together from this opening, the bindings under test, and the closing
    // part below, which also adds the object they call. The row without a target has a second
    // faulty binding as well, and the message must be about the first.
    const std::string button = R"({"name": "Play", "components": [{"kind": "Button", "onClick": [)";
    const std::string manager = R"(]}]}, {"name": "Manager", "components": [{"kind": "LoaderProbe"}]})";
    const std::vector<BadCase> bindingCases = {
        {"missing operation", sceneWith(button + R"({"target": {"ref": "Manager"}, "call": "LoaderProbe.Pok"})" + manager),
         "object 'Play', component 'Button', field 'onClick', binding 1: 'LoaderProbe' has no operation 'Pok'"},
        {"class not on the target", sceneWith(button + R"({"target": {"ref": "Play"}, "call": "LoaderProbe.Poke"})" + manager),
         "binding 1: object 'Play' has no component 'LoaderProbe'"},
        {"argument missing", sceneWith(button + R"({"target": {"ref": "Manager"}, "call": "LoaderProbe.Say"})" + manager),
         "binding 1: 'LoaderProbe.Say' needs an argument ('arg')"},
        {"argument not taken", sceneWith(button + R"({"target": {"ref": "Manager"}, "call": "LoaderProbe.Poke", "arg": "x"})" + manager),
         "binding 1: 'LoaderProbe.Poke' takes no argument"},
        {"call without a class", sceneWith(button + R"({"target": {"ref": "Manager"}, "call": "Poke"})" + manager),
         "binding 1, key 'call': expected \"ClassName.Operation\", not 'Poke'"},
        {"binding without a target", sceneWith(button + R"({}, {"target": {"ref": "Boss"}, "call": "LoaderProbe.Poke"})" + manager),
         "binding 1: missing 'target'"},
        {"unknown binding key", sceneWith(button + R"({"target": {"ref": "Manager"}, "call": "LoaderProbe.Poke", "args": "x"})" + manager),
         "binding 1: unknown key 'args'"},
    };

    // Both tables go through the same checks; the loop holds pointers so that the rows are not
    // copied.
    for (const auto* table : {&cases, &bindingCases}) {
        for (const BadCase& c : *table) {
            SCOPED_TRACE(c.what);
            // A new result for each row, so that the null checks below prove this row left nothing
            // behind, not even the objects read before the fault.
            cs::LoadedScene untouched;
            const std::string message = cs::SceneLoader::loadSceneText(c.text, kLabel, "Level1", runWide, untouched);
            // Searching backwards from position 0 can match just at the very start, so this asks
            // whether the message begins with the label.
            EXPECT_EQ(message.rfind(kLabel + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_EQ(untouched.objects, nullptr);
            EXPECT_EQ(untouched.templates, nullptr);
        }
    }
}

TEST_F(SceneLoaderTest, ThirtyTwoLevelsOfObjectsAreAllowed)
{
    // The deepest nesting that is still accepted. Together with the refused 40 levels in the table
    // it keeps the limit from being tightened unnoticed.
    ASSERT_EQ(load(sceneWith(nestedObjects(32))), "");
}

TEST_F(SceneLoaderTest, RefusedFileLeavesAnEarlierResultAlone)
{
    ASSERT_EQ(load(sceneWith(R"({"name": "Kept"})")), "");
    // The address is kept so that the check after the failed load can tell the same tree from an
    // equal one built again.
    cs::GameObject* kept = scene.objects.get();
    // The fault is in the component, after the object's name has been read. The loader must
    // therefore build its result apart and hand it over only when the whole file is good.
    ASSERT_NE(load(sceneWith(R"({"name": "Broken", "components": [{"kind": "Nope"}]})")), "");
    EXPECT_EQ(scene.objects.get(), kept);
    EXPECT_NE(scene.objects->child("Kept"), nullptr);
}

TEST_F(SceneLoaderTest, EveryTruncationOfAGoodFileIsRefusedCleanly)
{
    const std::string text = sceneWith(R"(
        {"name": "Play", "position": [1, 2], "components": [{"kind": "Button", "size": [200, 80], "onClick": [
            {"target": {"ref": "Manager"}, "call": "LoaderProbe.Say", "arg": "x"}]}]},
        {"name": "Manager", "components": [{"kind": "LoaderProbe", "target": {"ref": "Coin/Glow"}, "count": 1}]})",
                                       R"({"name": "Icon", "active": false})");
    ASSERT_EQ(load(text), "");
    // The full length is left out because the whole text is valid. Every shorter piece lacks at
    // least the last brace, so it has to fail as a syntax error with a line number, before its
    // contents are judged. Length 0 covers the empty file.
    for (std::size_t length = 0; length < text.size(); ++length) {
        cs::LoadedScene out;
        const std::string message =
            cs::SceneLoader::loadSceneText(text.substr(0, length), kLabel, "Level1", runWide, out);
        // Stops at the first bad cut, since the neighbouring ones would probably fail in the same
        // way and flood the output.
        ASSERT_EQ(message.rfind(kLabel + ": line ", 0), 0u) << "cut at " << length << ": " << message;
    }
}

TEST_F(SceneLoaderTest, SurvivesHostileNesting)
{
    // A parser that calls itself for each level could run out of stack here. The error is expected
    // one column past the million brackets, where the text ends.
    const std::string deepArrays(1'000'000, '[');
    EXPECT_NE(load(deepArrays).find("line 1, column 1000001: syntax error"), std::string::npos);
    // These brackets are balanced, so the text is valid JSON and below the size limit. It gets
    // past the parser, and the deep value must then be refused as a size and be taken down again
    // without exhausting the stack.
    const std::string closed = std::string(200'000, '[') + std::string(200'000, ']');
    EXPECT_NE(load(sceneWith(R"({"name": "A", "components": [{"kind": "Sprite", "size": )" + closed + "}]}")),
              "");
}

// ---- run-wide templates

TEST_F(SceneLoaderTest, TemplatesFileAppendsAndMayReferToEarlierTemplates)
{
    // Two directions in one file: "Crate" comes later in the same text, while "Coin" was in the
    // tree before the load.
    const std::string text = R"({"templates": [
        {"name": "Spawner", "components": [{"kind": "LoaderProbe", "target": {"ref": "Crate"}, "caption": {"ref": "Coin"}}]},
        {"name": "Crate", "components": [{"kind": "Sprite"}]}]})";
    // Must happen before the load: the caption field needs a Text on "Coin", and the reference is
    // resolved while the file is read.
    runWide.child("Coin")->add<cs::Text>();
    ASSERT_EQ(cs::SceneLoader::loadTemplatesText(text, "data/templates.json", runWide), "");

    // "Coin" and "Shared" from the fixture plus the two new ones; the loader adds to the tree and
    // does not replace it.
    ASSERT_EQ(runWide.children().size(), 4u);
    cs::GameObject* spawner = runWide.child("Spawner");
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->get<LoaderProbe>()->target.get(), runWide.child("Crate"));
    EXPECT_EQ(spawner->get<LoaderProbe>()->caption.get(), runWide.child("Coin")->get<cs::Text>());
    EXPECT_FALSE(spawner->isLive());
}

TEST_F(SceneLoaderTest, BadTemplatesFileAddsNothing)
{
    // The good entry stands in front of the bad one on purpose. If templates were added as they
    // are read, "Fine" would stay behind and the count below would be 3.
    const std::string text = R"({"templates": [{"name": "Fine"}, {"name": "Bad", "components": [{"kind": "Camera", "size": 0}]}]})";
    const std::string message = cs::SceneLoader::loadTemplatesText(text, "data/templates.json", runWide);
    EXPECT_EQ(message, "data/templates.json: object 'Bad', component 'Camera', field 'size': the view size must be positive");
    EXPECT_EQ(runWide.children().size(), 2u);
    EXPECT_EQ(cs::SceneLoader::loadTemplatesText(R"({"templates": [], "objects": []})", "t.json", runWide),
              "t.json: top level: unknown key 'objects' (expected templates)");
}

// ---- files on disk

class SceneFilesTest : public ::testing::Test {
protected:
    // The process number and the test name make the folder unique, so tests running side by side
    // do not disturb each other's files.
    SceneFilesTest() : dir(fs::temp_directory_path() / ("cratestack-loader-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        // Process numbers come round again, so a folder left by a run that broke off could still
        // be here. Its files would turn up in the catalogue and the data check.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
    }
    ~SceneFilesTest() override { fs::remove_all(dir); }

    void write(const std::string& relative, const std::string& text)
    {
        // Lets a test write into a folder that does not exist yet, such as "shop".
        fs::create_directories((dir / relative).parent_path());
        // The stream is a temporary, so it is closed at the end of this statement and the text is
        // on disk before the next call reads it.
        std::ofstream(dir / relative) << text;
    }

    fs::path dir;
};

TEST_F(SceneFilesTest, CatalogueListsSceneFilesByStem)
{
    write("scenes/Menu.json", "{}");
    write("scenes/Level2.json", "{}");
    write("scenes/notes.txt", "not a scene");
    // A folder whose name ends like a scene file. It must be left out, so the ending alone is not
    // enough.
    fs::create_directories(dir / "scenes" / "Old.json");

    cs::SceneCatalog catalog(dir.string());
    // The names come back in alphabetical order although "Menu" was written first. The files hold
    // just {}, which is no valid scene, so listing them does not depend on their contents.
    EXPECT_EQ(catalog.names(), (std::vector<std::string>{"Level2", "Menu"}));
    ASSERT_NE(catalog.pathOf("Menu"), nullptr);
    EXPECT_EQ(*catalog.pathOf("Menu"), (dir / "scenes" / "Menu.json").string());
    EXPECT_EQ(catalog.pathOf("notes"), nullptr);
    // Names are looked up in the list of found scenes and not joined to the folder, so a path
    // leading out of it finds nothing.
    EXPECT_EQ(catalog.pathOf("../templates"), nullptr);
    // A folder that is not there gives an empty list rather than an exception.
    EXPECT_TRUE(cs::SceneCatalog((dir / "missing").string()).names().empty());
}

TEST_F(SceneFilesTest, SceneFileMustCarryItsFileName)
{
    // A good scene under a wrong file name, so the name is the one thing left to complain about.
    fs::copy_file(fixtureData() / "scenes" / "Menu.json", dir / "scenes" / "Start.json");
    cs::GameObject runWide("Templates");
    cs::LoadedScene scene;
    const std::string path = (dir / "scenes" / "Start.json").string();
    EXPECT_EQ(cs::SceneLoader::loadScene(path, runWide, scene),
              path + ": scene name 'Menu' does not match the file name 'Start'");

    const std::string missing = (dir / "scenes" / "Gone.json").string();
    EXPECT_EQ(cs::SceneLoader::loadScene(missing, runWide, scene).rfind(missing + ": cannot read the file", 0), 0u);
}

TEST_F(SceneFilesTest, DataCheckReportsEachBadFile)
{
    // The set-up of the other fixture does not run for this one, so the kind is registered here as
    // well. Without it the scene with the probe would fail over its kind and not over its
    // reference.
    cs::ClassRegistry::instance().add<LoaderProbe>();
    write("templates.json", R"({"templates": [{"name": "Coin", "components": [{"kind": "Sprite", "size": [1, 0]}]}]})");
    write("scenes/Good.json", R"({"scene": "Good", "objects": [{"name": "A"}]})");
    // "Coin" does exist in the templates file, but that file is refused and adds nothing. The
    // reference therefore stays unresolved, and one fault leads to messages for two files.
    write("scenes/Bad.json", R"({"scene": "Bad", "objects": [{"name": "A", "components": [
        {"kind": "LoaderProbe", "target": {"ref": "Coin"}}]}]})");
    // The comma after 50 is in column 19, so the brace that the parser stumbles over is in column
    // 20.
    write("ads.json", R"({"rewardCoins": 50,})");
    write("shop/crates.json", R"({"crates": []})");
    write("scenes/Peek.json", R"({"scene": "Peek", "objects": [{"name": "A", "components": [
        {"kind": "Sprite", "picture": "../../../../etc/passwd"}]}]})");

    // The order is part of the check: templates first, then the scenes by name, then the ad
    // settings. The good scene and the crate file add no line, and a bad file does not stop the
    // ones after it from being checked.
    const std::vector<std::string> expected = {
        (dir / "templates.json").string() + ": object 'Coin', component 'Sprite', field 'size' must be positive in both directions",
        (dir / "scenes" / "Bad.json").string() + ": object 'A', component 'LoaderProbe', field 'target': unresolved reference 'Coin'",
        (dir / "scenes" / "Peek.json").string() + ": object 'A', component 'Sprite', field 'picture': "
                                                  "\"../../../../etc/passwd\" is not a name inside the assets folder "
                                                  "(it climbs out with '..')",
        (dir / "ads.json").string() + ": not valid JSON: line 1, column 20: syntax error while parsing "
                                      "object key - unexpected '}'; expected string literal",
    };
    EXPECT_EQ(cs::checkData(dir.string()), expected);
}

TEST_F(SceneFilesTest, DataCheckNeedsTemplatesAndScenes)
{
    // The fixture made this folder and the test writes no files at all, so templates, scenes and
    // ad settings are all absent, which gives the three problems.
    fs::remove_all(dir / "scenes");
    const std::vector<std::string> problems = cs::checkData(dir.string());
    // An assertion that ends the test, because the lines below index into the list.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].rfind((dir / "templates.json").string() + ": cannot read the file", 0), 0u);
    EXPECT_EQ(problems[1], (dir / "scenes").string() + ": no scene files (*.json)");
    EXPECT_EQ(problems[2].rfind((dir / "ads.json").string(), 0), 0u) << "the ad settings are missing too";
}

TEST(SceneLoaderFixtures, GoodDataPassesTheCheckAndLoads)
{
    cs::ClassRegistry::instance().add<LoaderProbe>();
    // An expected empty list shows the actual messages when the fixtures go bad, which a plain
    // test for emptiness would not.
    EXPECT_EQ(cs::checkData(fixtureData().string()), std::vector<std::string>{});

    cs::GameObject runWide("Templates");
    // The templates go first: the Spawner of the level refers to "Coin/Glow", which is found in
    // this tree.
    ASSERT_EQ(cs::SceneLoader::loadTemplates((fixtureData() / "templates.json").string(), runWide), "");
    cs::SceneCatalog catalog(fixtureData().string());
    // The pointer is dereferenced in the load below, so a level missing from the catalogue has to
    // end the test here.
    ASSERT_NE(catalog.pathOf("Level1"), nullptr);
    cs::LoadedScene scene;
    ASSERT_EQ(cs::SceneLoader::loadScene(*catalog.pathOf("Level1"), runWide, scene), "");
    EXPECT_EQ(scene.objects->child("Spawner")->get<LoaderProbe>()->target.get(),
              runWide.child("Coin")->child("Glow"));
}

}  // namespace
