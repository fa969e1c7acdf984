#pragma once
// The script assets of a game script image: one for every behaviour class
// it declares (not abstract, not generic, not nested), whether a scene uses
// it or not, so that AddComponent finds the script of any of them at run
// time, and one for every data-asset class (derived from ScriptableObject),
// which the data assets stored with the game name and which a data asset
// made at run time is bound to. Stored in "mainData" and listed by the
// script manager.

#include <map>
#include <vector>
#include <string>

typedef struct _MonoImage MonoImage;
class DemoDataBuild;
class MonoManager;
class MonoScript;

// The class names of the image's behaviour and data-asset classes, in declaration order.
std::vector<std::string> ListBehaviourClasses(MonoImage* image);

// Makes and lists the script asset of every behaviour and data-asset class of the image
// (assembly: its file name in "Managed"); adds them to scripts by class name.
void AddGameScriptAssets(DemoDataBuild& build, const std::string& fileName, MonoManager& manager,
                         MonoImage* image, const std::string& assembly, std::map<std::string, MonoScript*>& scripts);
