#pragma once
// The engine's high-level operations on game objects: adding components with
// every rule that keeps a game object consistent (requirements first, no
// duplicates, valid scripts), refusing to remove components others depend on,
// checked immediate destruction of components, game objects and other objects,
// creating game objects with components, and a few whole-scene operations.
// Main thread only.
//
// Sections: adding components; creating game objects; removing and destroying;
// whole-scene operations; text forms.
// Implementations: GameObjectUtility.cpp (adding, removing, text forms),
// GameObjectDestruction.cpp, GameObjectQueries.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/ScriptComponentHooks.h"

class Behaviour;

// ---- Adding components -------------------------------------------------------------------
// script: the MonoScript for class 114, else null. On failure null is returned
// and error holds the reason, or stays empty when the reason was already logged.
// Components added for requirements stay when a later check fails.
Component* AddComponentChecked(GameObject& gameObject, int classID, Object* script, std::string& error);
// A native class name or a script class name, with or without "OvanaEngine.".
Component* AddComponentByName(GameObject& gameObject, const char* name, std::string& error);
// Each name in order until the null that ends the list; each failure is logged.
void AddComponentsByName(GameObject& gameObject, const char* firstName, ...);
// False (with error) when the class is abstract: the message lists the classes to add instead.
bool CheckRequiredComponentClass(GameObject& gameObject, int classID, std::string& error);
// A component reset and awoken (mode 4) on gameObject; for scripts with their script.
Component* ProduceComponent(GameObject& gameObject, int classID, Object* script, std::string& error);

// ---- Creating game objects ------------------------------------------------------------------
// An active game object with the components named, ending with null.
GameObject& CreateGameObject(const char* name, const char* firstComponentName, ...);
// Reset, ResetWithContext, then awake with mode 0.
void ResetAndAwake(Object& object);

// ---- Removing and destroying ------------------------------------------------------------------
bool CanRemoveComponent(Component& component, std::string& error);
// Destroys now a component, a game object with its hierarchy (children first)
// or any other object; refusals are logged and leave the objects alive.
void DestroyObjectChecked(Object* object, bool forceComponentRemoval = false);
void DestroyGameObjectHierarchy(GameObject& gameObject);
// Deletes a game object and its loaded components without any callback.
void UnloadGameObjectAndComponents(GameObject& gameObject);
// Makes delayed destruction (DestroyObjectDelayed) use DestroyObjectChecked;
// called once at start-up.
void InstallDelayedObjectDestruction();

// ---- Whole-scene operations ---------------------------------------------------------------------
// In ascending instance ID; receivers may destroy or deactivate others.
void SendMessageToEveryone(const MessageIdentifier& message, MessageData& data);
GameObject* FindGameObjectWithTag(uint32_t tag);
void FindGameObjectsWithTag(uint32_t tag, std::vector<GameObject*>& out);
// The first enabled component of exactly class Camera on a "MainCamera"
// tagged game object; the camera class lives above this layer.
Behaviour* FindMainCamera();
// For class 114 the first script component whose class is the script's class
// or derives from it; else FindComponentOfClass.
Component* FindComponentOfClassOrScript(GameObject& gameObject, int classID, Object* script);
bool IsComponentOfScriptingClass(Component& component, ScriptingClassPtr scriptingClass);

// ---- Text forms ---------------------------------------------------------------------------------
std::string ObjectToString(Object* object);
std::string GetComponentDisplayName(Component& component);
