// Sections: shared constants; script components; adding components; creating
// game objects; removing components; text forms.
#include "Runtime/Misc/GameObjectUtility.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Shared constants ---------------------------------------------------------------------
namespace
{
// Adds components by class ID, name or script, creates game objects, and decides whether a
// component may be removed. The ways of adding meet in AddComponentChecked, which validates, adds
// missing required components through AddRequiredComponent (which calls it in turn), and lets
// ProduceComponent make and attach the new one. A null result with an empty error means that the
// failure was already logged or that script code destroyed the component. The removal check reads
// the same requirement lists the other way round, looking for components that need the one to be
// removed.
enum : int
{
    // Hide flag of a game object generated from a prefab by the importer.
    kGeneratedPrefabHideFlag = 8,
    // Awake mode of a component made at run time.
    kAwakeAfterAdd = 4,
};

const char kEngineNamespace[] = "OvanaEngine";
const char kEngineClassPrefix[] = "OvanaEngine.";
// sizeof also counts the closing zero: 13 for the twelve characters of the prefix, hence the minus
// one.
const size_t kEngineClassPrefixLength = sizeof(kEngineClassPrefix) - 1;

bool IsComponentClass(int classID)
{
    return Object::IsDerivedFromClassID(classID, Component::kClassID);
}

// An empty text logs nothing, which is how a failure that was already reported stays silent.
void LogErrorIfAny(const std::string& error, int32_t instanceID)
{
    if (!error.empty())
        ErrorStringObject(error, instanceID);
}

// A required component: the class must be one that can be added, then the add.
bool AddRequiredComponent(GameObject& gameObject, int classID, Object* script)
{
    // A text of its own: the failure is logged here, so AddComponentChecked returns null with its
    // caller's error still empty and nothing is reported twice.
    std::string error;
    if (CheckRequiredComponentClass(gameObject, classID, error) &&
        AddComponentChecked(gameObject, classID, script, error) != nullptr)
        return true;
    LogErrorIfAny(error, gameObject.GetInstanceID());
    return false;
}
}

// ---- Script components ----------------------------------------------------------------------
namespace
{
// Out: the script's class when the script can be added.
bool CheckScript(Object* script, ScriptingClassPtr& scriptClass, std::string& error)
{
    ScriptDescription description;
    if (!DescribeScript(script, description))
    {
        error = "Can't add script behaviour because the script couldn't be found.";
        return false;
    }
    // AddComponentByName can pass a null script along with a native class name, so script is not
    // dereferenced until DescribeScript has accepted it.
    const char* name = script->GetName();
    const int state = description.classState;
    if (state == kScriptClassNameMismatch)
    {
        error = Format("Can't add script behaviour %s. The scripts file name does not match the name of the class "
                       "defined in the script!",
                       name);
        return false;
    }
    // The editor folder is blamed only when the class is not valid; an editor script in the valid
    // state goes on to the later tests.
    if (state != kScriptClassValid && description.isEditorScript)
    {
        error = Format("Can't add script behaviour %s because it is an editor script. To attach a script it needs to "
                       "be outside the 'Editor' folder.",
                       name);
        return false;
    }
    if (state == kScriptClassAbstractOrInterface)
    {
        ScriptingClassDescription managedClass;
        DescribeScriptingClass(description.scriptClass, managedClass);
        error = managedClass.isInterface
                    ? Format("Can't add script behaviour %s. The script can't be an interface!", name)
                    : Format("Can't add script behaviour %s. The script class can't be abstract!", name);
        return false;
    }
    if (state == kScriptClassNotCompiled)
    {
        error = Format("Script %s has not finished compilation yet. Please wait until compilation of the script has "
                       "finished and try again.",
                       name);
        return false;
    }
    // Takes every state that has no message of its own above, so this test has to come after them.
    if (state != kScriptClassValid)
    {
        error = Format("Can't add script behaviour %s. The script needs to derive from MonoBehaviour!", name);
        return false;
    }
    // A valid state does not by itself prove that there is a class, and the description below
    // needs one.
    if (description.scriptClass == nullptr)
    {
        error = Format("Can't add script behaviour '%s'. The script needs to derive from MonoBehaviour!", name);
        return false;
    }
    ScriptingClassDescription managedClass;
    DescribeScriptingClass(description.scriptClass, managedClass);
    if (managedClass.isGeneric)
    {
        error = Format("Can't add script behaviour '%s'. Generic MonoBehaviours are not supported.", name);
        return false;
    }
    scriptClass = description.scriptClass;
    return true;
}

// A component whose scripting class derives from the asked one counts too, so a requirement for a
// base class is met by a subclass.
bool HasComponentOfScriptingClass(GameObject& gameObject, ScriptingClassPtr scriptingClass)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && IsComponentOfScriptingClass(*component, scriptingClass))
            return true;
    }
    return false;
}

// Unlike the native requirements, a failure here is logged and the script is still added.
void AddScriptRequiredComponents(GameObject& gameObject, ScriptingClassPtr scriptClass)
{
    std::vector<ScriptingClassPtr> required;
    GetScriptRequiredComponentClasses(scriptClass, required);
    for (ScriptingClassPtr requiredClass : required)
    {
        // Looked up anew for each requirement, as adding one may bring in another: if A and B are
        // required and A itself pulls in B, B is skipped when its turn comes.
        if (requiredClass == nullptr || HasComponentOfScriptingClass(gameObject, requiredClass))
            continue;
        ScriptingClassDescription description;
        DescribeScriptingClass(requiredClass, description);
        const int nativeClassID = Object::StringToClassID(description.name);
        // The name alone does not decide: a script class may share its name with a native
        // component but sit in another namespace, and then it must take the script branch. The
        // namespace is compared without regard to case.
        if (StrICmp(description.nameSpace.c_str(), kEngineNamespace) == 0 && nativeClassID != -1 &&
            IsComponentClass(nativeClassID))
        {
            AddRequiredComponent(gameObject, nativeClassID, nullptr);
        }
        else if (Object* script = GetScriptForScriptingClass(requiredClass))
        {
            // A required class that is neither a native component nor backed by a script is passed
            // over without a message.
            AddRequiredComponent(gameObject, kMonoBehaviourClassID, script);
        }
    }
}
}

// ---- Adding components ----------------------------------------------------------------------
Component* AddComponentChecked(GameObject& gameObject, int classID, Object* script, std::string& error)
{
    // Cleared first, so text left from an earlier call is not taken for a failure of this one.
    error.clear();
    const RTTI* rtti = ClassIDToRTTI(classID);
    if (rtti == nullptr)
    {
        // Nothing to name: the ID is all there is.
        error = Format("Can't add component because class '%d' doesn't exist!", classID);
        return nullptr;
    }
    const char* className = rtti->className.c_str();
    if (!IsComponentClass(classID))
    {
        error = Format("Can't add component because '%s' is not derived from Component.", className);
        return nullptr;
    }
    // Derived components count as well: a class that does not allow several is refused when a
    // component derived from it is already there.
    if (gameObject.CountDerivedComponents(classID) > 0 && !AllowsMultipleComponents(classID))
    {
        error = Format("Can't add component '%s' to %s because such a component is already added to the game object!",
                       className, gameObject.GetName());
        return nullptr;
    }
    // Both conditions are needed: a game object with the flag that is not persistent can still be
    // given components.
    if ((gameObject.GetHideFlags() & kGeneratedPrefabHideFlag) != 0 && gameObject.IsPersistent())
    {
        error = Format("Can't add component '%s' to %s because the game object is a generated prefab and can only be "
                       "modified through an AssetPostprocessor.",
                       className, gameObject.GetName());
        return nullptr;
    }

    // Requirements go in before the component itself, so they are present when it awakes. Each is
    // counted when its turn comes, so one brought in by an earlier requirement is not added again.
    // The first failure ends the add; requirements added until then stay on the game object.
    for (int requiredClassID : GetRequiredComponentClasses(classID))
    {
        // Derived classes satisfy a requirement, which is how an abstract one can be met by a
        // concrete component already present.
        if (gameObject.CountDerivedComponents(requiredClassID) == 0 &&
            !AddRequiredComponent(gameObject, requiredClassID, nullptr))
            return nullptr;
    }

    if (classID == kMonoBehaviourClassID)
    {
        ScriptingClassPtr scriptClass = nullptr;
        // Checked before the script's own requirements are added, so a refused script brings none
        // of them in.
        if (!CheckScript(script, scriptClass, error))
            return nullptr;
        AddScriptRequiredComponents(gameObject, scriptClass);
    }

    if (rtti->isAbstract)
    {
        error = Format("Cannot add component of type '%s' because it is abstract. Add component of type that is "
                       "derived from '%s' instead.",
                       className, className);
        return nullptr;
    }
    return ProduceComponent(gameObject, classID, script, error);
}

bool CheckRequiredComponentClass(GameObject& gameObject, int classID, std::string& error)
{
    const RTTI* rtti = ClassIDToRTTI(classID);
    // An unknown class passes here on purpose of order: AddRequiredComponent calls
    // AddComponentChecked next, and that reports the missing class by its ID.
    if (rtti == nullptr || !rtti->isAbstract)
        return true;
    std::vector<int> concrete;
    Object::FindAllDerivedClasses(classID, concrete, true);
    std::string list;
    // Two concrete classes A and B give the text 'A' or 'B', the choices the user can add by hand.
    for (size_t i = 0; i < concrete.size(); ++i)
    {
        if (i > 0)
            list += " or ";
        list += "'" + ClassIDToString(concrete[i]) + "'";
    }
    error = Format("Adding component failed. Add required component of type %s to the game object '%s' first.",
                   list.c_str(), gameObject.GetName());
    return false;
}

// Makes and attaches the component without the duplicate, requirement and abstract tests; a caller
// that needs them runs them first, as AddComponentChecked does.
Component* ProduceComponent(GameObject& gameObject, int classID, Object* script, std::string& error)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister);
    Component* component = DynamicCast<Component>(object);
    if (component == nullptr)
    {
        DestroyEngineObject(object);
        error = Format("Can't add component because the component '%s' can't be produced.",
                       ClassIDToString(classID).c_str());
        return nullptr;
    }
    // Default values go in before the component is attached, so neither the game object nor script
    // code meets it with unset fields.
    component->Reset();
    gameObject.AddComponentInternal(component);
    if (classID == kMonoBehaviourClassID)
    {
        // The ID is taken while the component surely exists. After the script is set, the pointer
        // may dangle, so it is only compared with what the ID resolves to, not followed. The null
        // result then carries an empty error.
        const int32_t instanceID = component->GetInstanceID();
        SetScriptOfComponent(*component, script);
        // The script's own code may have destroyed it.
        if (Object::IDToPointer(instanceID) != component)
            return nullptr;
    }
    // Reset again now that the component is attached and any script is set, then ResetWithContext,
    // and FinishLoad last, so that the awake works on the final default values.
    component->Reset();
    component->ResetWithContext();
    component->FinishLoad(kAwakeAfterAdd);
    return component;
}

Component* AddComponentByName(GameObject& gameObject, const char* name, std::string& error)
{
    error.clear();
    // strncmp must not get a null pointer; an absent name is treated as an empty one.
    if (name == nullptr)
        name = "";
    // The prefix is optional: with it in front, "Camera" is looked up just as it is without it.
    // Both the native and the script lookup below use the shortened name.
    if (std::strncmp(name, kEngineClassPrefix, kEngineClassPrefixLength) == 0)
        name += kEngineClassPrefixLength;
    const int classID = Object::StringToClassID(name);
    // A native component wins over a script of the same name. A native class that is not a
    // component does not end the search: a script is still tried before the error is written.
    if (classID != -1 && IsComponentClass(classID))
        return AddComponentChecked(gameObject, classID, nullptr, error);
    if (Object* script = GetScriptForClassName(name))
        return AddComponentChecked(gameObject, kMonoBehaviourClassID, script, error);
    // Reached when no script matched either; an ID other than -1 means the class exists but is no
    // component.
    error = classID != -1 ? Format("Can't add component because '%s' is not derived from Component.", name)
                          : Format("Can't add component because class '%s' doesn't exist!", name);
    return nullptr;
}

namespace
{
// The list ends at the first null, which has to be passed as a const char pointer; without it
// va_arg would read past the arguments. A null first name adds nothing. A name that fails is
// logged and the rest are still added. The calling function keeps the va_start and va_end pair.
void AddComponentsByNameList(GameObject& gameObject, const char* firstName, va_list names)
{
    for (const char* name = firstName; name != nullptr; name = va_arg(names, const char*))
    {
        std::string error;
        if (AddComponentByName(gameObject, name, error) == nullptr)
            LogErrorIfAny(error, gameObject.GetInstanceID());
    }
}
}

void AddComponentsByName(GameObject& gameObject, const char* firstName, ...)
{
    va_list names;
    va_start(names, firstName);
    AddComponentsByNameList(gameObject, firstName, names);
    va_end(names);
}

// ---- Creating game objects ---------------------------------------------------------------------
GameObject& CreateGameObject(const char* name, const char* firstComponentName, ...)
{
    GameObject& gameObject = *OVANA_NEW(GameObject, kMemBaseObject, kMemBaseObject, kCreateAndRegister);
    // The instance ID is assigned before the set-up steps and the adding of components, which use
    // it to log their errors.
    AllocateAndAssignInstanceID(&gameObject);
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.FinishLoad(kAwakeAfterAdd);
    // Activated before the components go in, so each of them is added to an already active game
    // object.
    gameObject.Activate();

    va_list names;
    va_start(names, firstComponentName);
    AddComponentsByNameList(gameObject, firstComponentName, names);
    va_end(names);
    return gameObject;
}

// The closing steps of ProduceComponent in the same order, for an object that already exists, but
// with FinishLoad mode 0 instead of the one for run-time adds.
void ResetAndAwake(Object& object)
{
    object.Reset();
    object.ResetWithContext();
    object.FinishLoad(0);
}

// ---- Removing components -----------------------------------------------------------------------
namespace
{
bool IsScriptComponent(const Component& component)
{
    return Object::IsDerivedFromClassID(component.GetClassIDVirtual(), kMonoBehaviourClassID);
}

// The description belongs to the caller, which can read the class name from it afterwards. Null
// means that the script could not be described or has no class.
ScriptingClassPtr ScriptClassOf(Component& component, ScriptDescription& description)
{
    return DescribeScript(GetScriptOfComponent(component), description) ? description.scriptClass : nullptr;
}

void AppendDependant(std::string& list, const std::string& name)
{
    if (!list.empty())
        list += ", ";
    list += name;
}

// Native components are alike when their exact class is the same. Script components can share one
// class ID whatever script they run, so for them the script's class must match as well.
bool IsSameKind(Component& candidate, Component& removed, ScriptingClassPtr removedScriptClass)
{
    if (candidate.GetClassIDVirtual() != removed.GetClassIDVirtual())
        return false;
    if (!IsScriptComponent(removed))
        return true;
    ScriptDescription description;
    return ScriptClassOf(candidate, description) == removedScriptClass;
}
}

bool CanRemoveComponent(Component& component, std::string& error)
{
    error.clear();
    GameObject* gameObject = component.GetGameObjectPtr();
    // A component that has no game object, or is not in that game object's list, is refused with
    // an empty error, so DestroyComponentChecked returns without logging.
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) == -1)
        return false;
    const int classID = component.GetClassIDVirtual();
    if (classID == kTransformClassID)
    {
        error = "Can't destroy Transform component. If you want to destroy the game object please call 'Destroy' on "
                "the game object instead. Destroying the transform component is not allowed.";
        return false;
    }

    std::string dependants;
    std::vector<ScriptingClassPtr> requiredClasses;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* other = gameObject->GetComponentPtrAtIndex(i);
        if (other == nullptr)
            continue;
        const std::vector<int>& required = GetRequiredComponentClasses(gameObject->GetComponentClassIDAtIndex(i));
        // binary_search relies on the required class IDs being in ascending order; in an unsorted
        // list a dependant could be missed and the removal let through.
        if (std::binary_search(required.begin(), required.end(), classID))
            AppendDependant(dependants, ClassIDToString(other->GetClassIDVirtual()));
        if (!IsScriptComponent(*other))
            continue;
        ScriptDescription description;
        ScriptingClassPtr scriptClass = ScriptClassOf(*other, description);
        if (scriptClass == nullptr)
            continue;
        GetScriptRequiredComponentClasses(scriptClass, requiredClasses);
        for (ScriptingClassPtr requiredClass : requiredClasses)
        {
            if (IsComponentOfScriptingClass(component, requiredClass))
            {
                AppendDependant(dependants, description.className + " (Script)");
                // One match is enough: a script with several requirements that this component
                // meets is named once.
                break;
            }
        }
    }

    ScriptDescription removedScript;
    ScriptingClassPtr removedScriptClass =
        IsScriptComponent(component) ? ScriptClassOf(component, removedScript) : nullptr;
    // The count includes the component itself, so it is at least 1 and a spare shows as 2 or more.
    int sameKind = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* other = gameObject->GetComponentPtrAtIndex(i);
        if (other != nullptr && IsSameKind(*other, component, removedScriptClass))
            ++sameKind;
    }

    // Dependants block the removal only of the last of its kind. With two alike, sameKind is 2 and
    // one may go, as the other still serves them; with one, the removal is refused and the
    // dependants are named, such as "A, B (Script)".
    if (!dependants.empty() && sameKind < 2)
    {
        error = Format("Can't remove %s because %s depends on it", GetComponentDisplayName(component).c_str(),
                       dependants.c_str());
        return false;
    }
    return true;
}

// The test runs from the component's class up to the asked one: a component of a class B derived
// from A matches A, but one of class A does not match B.
bool IsComponentOfScriptingClass(Component& component, ScriptingClassPtr scriptingClass)
{
    return IsScriptingSubclassOf(GetComponentScriptingClass(component), scriptingClass);
}

// ---- Text forms -----------------------------------------------------------------------------------
std::string ObjectToString(Object* object)
{
    if (object == nullptr)
        return "null";
    // The native form is the starting value and stays for a script component whose script cannot
    // be described. A described script replaces it with its full class name, without the engine
    // prefix.
    std::string type = kEngineClassPrefix + object->GetClassName();
    if (Component* component = DynamicCast<Component>(object); component != nullptr && IsScriptComponent(*component))
    {
        ScriptDescription description;
        if (DescribeScript(GetScriptOfComponent(*component), description))
            type = description.fullClassName;
    }
    return Format("%s (%s)", object->GetName(), type.c_str());
}

std::string GetComponentDisplayName(Component& component)
{
    if (IsScriptComponent(component))
    {
        // A script component that has lost its script falls through to the native class name.
        if (Object* script = GetScriptOfComponent(component))
            return std::string(script->GetName()) + " (Script)";
    }
    return component.GetClassName();
}
