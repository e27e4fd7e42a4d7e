// Scenes.h: scenes by name and templates by resource path.
//
// A scene is a function that builds its objects; loading one (always at the end of the frame)
// removes every object that does not survive scene changes, then builds the new scene.
// A template is a function registered under a resource path that builds an object tree;
// Instantiate copies it into the scene, named after the template followed by "(Clone)". A path
// without a registered builder but with a picture under assets/ becomes a plain sprite. A
// template registered with a renewer reuses its copies: a removed copy is kept by the world and
// made new again by the renewer for the next copy, instead of a new object built.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Math.h"

namespace pv
{

class GameObject;

class SceneManager
{
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, Builder build);
    static bool Exists(const std::string& name);
    // Changes to the scene at the end of this frame.
    static void LoadScene(const std::string& name);
    static const std::string& ActiveScene();
};

class Templates
{
public:
    // Builds the template's object tree (parentless); Instantiate names and places it.
    using Builder = std::function<GameObject*()>;
    static void Register(const std::string& path, Builder build);
    // Brings a kept copy (its object as new, its components as they were left) to what the
    // builder makes. Only copies that still have the components of a new one, in the same order,
    // and no children are renewed; others are freed.
    using Renewer = std::function<void(GameObject&)>;
    static void Register(const std::string& path, Builder build, Renewer renew);
    static bool Exists(const std::string& path);
    // A registered template, found once for many copies; 0 for a path without a builder.
    using Id = int;
    static Id Find(const std::string& path);
    // A copy of the template under parent (or at the scene root); an empty object, and a log
    // line, when the template is unknown.
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
    static GameObject* Instantiate(const std::string& path, GameObject* parent, Vector3 localPosition);
    // A copy of a template found by Find (not 0).
    static GameObject* Instantiate(Id id, GameObject* parent, Vector3 localPosition);
    // Default size, in world units, of the sprite made for a path that has only a picture.
    static Vector2 defaultSpriteSize;
};

// The scenes' registry (shared by all engines of a run, as the templates' is).
std::map<std::string, SceneManager::Builder>& SceneRegistry();

} // namespace pv
