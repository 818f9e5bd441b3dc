// libFuzzer target: the bytes are the JSON text of a level file, read the way
// the game reads one, with the game's classes registered and the shipped
// run-wide templates loaded for references to point into. Each input is read
// both as a scene file and as a templates file.
//
// A refused file must come back as one message naming the file and leave the
// output as it was; a crash, a sanitizer report or an exception that escapes
// the loader is a fault.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameClasses.h"
#include "platform/core/GameObject.h"
#include "platform/data/SceneLoader.h"

namespace {

const char* const kSceneLabel = "fuzz/Level.json";
const char* const kTemplatesLabel = "fuzz/templates.json";

[[noreturn]] void fault(const std::string& what)
{
    std::fprintf(stderr, "scene loader fuzz: %s\n", what.c_str());
    std::abort();
}

cs::GameObject& shippedTemplates()
{
    static cs::GameObject root("Templates");
    return root;
}

// The loader wants the scene's name to be the file's; the name the text gives
// stands in for the file name, so that inputs get past that one comparison.
std::string declaredSceneName(const std::string& text)
{
    const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_object())
        if (auto it = doc.find("scene"); it != doc.end() && it->is_string())
            return it->get<std::string>();
    return "Level";
}

// "" on success, otherwise a message that starts with the file's label.
void checkMessage(const std::string& message, const std::string& label)
{
    if (!message.empty() && message.rfind(label + ": ", 0) != 0)
        fault("message does not name the file: " + message);
}

void readAsScene(const std::string& text)
{
    cs::LoadedScene scene;
    const std::string message =
        cs::SceneLoader::loadSceneText(text, kSceneLabel, declaredSceneName(text), shippedTemplates(), scene);
    checkMessage(message, kSceneLabel);
    const bool filled = scene.objects != nullptr || scene.templates != nullptr;
    if (message.empty() && scene.objects == nullptr)
        fault("accepted scene has no object tree");
    if (!message.empty() && filled)
        fault("refused scene changed the output: " + message);
}

void readAsTemplates(const std::string& text)
{
    cs::GameObject root("Templates");
    const std::string message = cs::SceneLoader::loadTemplatesText(text, kTemplatesLabel, root);
    checkMessage(message, kTemplatesLabel);
    if (!message.empty() && !root.children().empty())
        fault("refused templates file added templates: " + message);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    cs::registerGameClasses();
    const std::string path = std::string(CS_SOURCE_DIR) + "/data/templates.json";
    if (const std::string message = cs::SceneLoader::loadTemplates(path, shippedTemplates()); !message.empty())
        fault("cannot load the shipped templates: " + message);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    readAsScene(text);
    readAsTemplates(text);
    return 0;
}
