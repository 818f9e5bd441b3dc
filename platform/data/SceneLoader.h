#pragma once

#include <string>

#include "platform/core/Runtime.h"

namespace cs {

class GameObject;

// Reads level data (JSON) into object trees that are not live yet; the
// runtime makes them live when it adopts a scene.
//
// Every function returns "" or one message naming the file, the object path
// and the field, e.g.
//   data/scenes/Level1.json: object 'Canvas/GameOver/Coins', component 'Text', field 'fontSize': expected an integer
// A refused file changes nothing: the output is only touched on success.
//
// References ({"ref": "Canvas/Coins"}) are paths of object names starting at
// a top-level entry of the same file ("objects" and "templates" together),
// and otherwise at a top-level run-wide template.
class SceneLoader {
public:
    // Appends the run-wide templates of `path` as children of `root`.
    static std::string loadTemplates(const std::string& path, GameObject& root);

    // Reads a scene file; its "scene" name must be the file's stem.
    static std::string loadScene(const std::string& path, const GameObject& runWideTemplates, LoadedScene& out);

    // Same from text (tests), with `fileLabel` used in messages.
    static std::string loadSceneText(const std::string& text, const std::string& fileLabel,
                                     const std::string& expectedName, const GameObject& runWideTemplates,
                                     LoadedScene& out);

    // Same as loadTemplates, from text.
    static std::string loadTemplatesText(const std::string& text, const std::string& fileLabel, GameObject& root);

    // Only checks that a file is readable, small enough and valid JSON.
    static std::string checkJsonFile(const std::string& path);
};

}  // namespace cs
