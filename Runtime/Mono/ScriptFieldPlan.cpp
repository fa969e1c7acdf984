// Sections: value forms; selection; classifying a value; arrays and lists;
// building a plan; the cache.
#include "Runtime/Mono/ScriptFieldPlan.h"

#include <map>
#include <memory>
#include <mutex>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingUtility.h"

// ---- Value forms -------------------------------------------------------------------------------
namespace
{
// These arrays carry no length of their own, so the count beside each one in
// kScriptValueStructForms must match it: 3 for kXYZ, 16 for kMatrixWords.
const char* const kXY[] = {"x", "y"};
const char* const kXYZ[] = {"x", "y", "z"};
const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRectWords[] = {"x", "y", "width", "height"};
// The second digit moves fastest: index 4 is e10 and index 6 is e12.
const char* const kMatrixWords[] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                    "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
// Centre and extent, three words each (named by the groups, see the walker).
const char* const kBoundsWords[] = {"x", "y", "z", "x", "y", "z"};
const char* const kColorWords[] = {"r", "g", "b", "a"};
const char* const kColor32Words[] = {"rgba"};
const char* const kLayerMaskWords[] = {"m_Bits"};

// Positions of the common class table.
enum : int
{
    // Each number is cast to CommonScriptingPosition in CommonClass, so it has to agree with the
    // common class table; a shifted position would silently compare against another class.
    kVector2Position = 3,
    kVector3Position = 4,
    kVector4Position = 5,
    kRectPosition = 6,
    kRectOffsetPosition = 7,
    kQuaternionPosition = 8,
    kMatrix4x4Position = 9,
    kBoundsPosition = 10,
    kColorPosition = 13,
    kColor32Position = 14,
    kLayerMaskPosition = 20,
    kMulticastDelegatePosition = 28,
    kGUIStylePosition = 57,
    kAnimationCurvePosition = 58,
    kGradientPosition = 94,
};
}

// ClassifyValueStruct casts the row index to ScriptValueStructKind, so the rows must keep the
// order of that enum. kRectOffsetPosition has no row because ClassifyWrappedNative takes it.
const ScriptValueStructForm kScriptValueStructForms[kScriptValueStructCount] = {
    {kVector2Position, "Vector2f", 0x200000, kXY, 2, false, true},
    {kVector3Position, "Vector3f", 0x200000, kXYZ, 3, false, true},
    {kVector4Position, "Vector4f", 0, kXYZW, 4, false, true},
    {kRectPosition, "Rectf", 0, kRectWords, 4, false, true},
    {kQuaternionPosition, "Quaternionf", 0, kXYZW, 4, false, true},
    {kMatrix4x4Position, "Matrix4x4f", 0, kMatrixWords, 16, false, true},
    {kBoundsPosition, "AABB", 0, kBoundsWords, 6, false, false},
    {kColorPosition, "ColorRGBA", 0, kColorWords, 4, false, true},
    {kColor32Position, "ColorRGBA", 0, kColor32Words, 1, true, true},
    {kLayerMaskPosition, "BitField", 0, kLayerMaskWords, 1, true, true},
};

// ---- Selection ---------------------------------------------------------------------------------
namespace
{
// ECMA-335 field attributes.
const uint32_t kFieldAccessMask = 0x7;
const uint32_t kFieldPrivate = 1;
const uint32_t kFieldAssembly = 3;
const uint32_t kFieldFamily = 4;
const uint32_t kFieldFamilyOrAssembly = 5;
const uint32_t kFieldNeverSerialized = 0x10 | 0x20 | 0x80;  // static, init-only, not-serialized
// The ECMA-335 serializable flag of a type. The compiler turns the Serializable attribute into
// this flag, so it is read from the class flags and not searched for among the custom attributes.
const uint32_t kTypeSerializable = 0x2000;

const CommonScriptingClasses* Common()
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

MonoClass* CommonClass(int position)
{
    const CommonScriptingClasses* common = Common();
    return common != nullptr ? common->Class(static_cast<CommonScriptingPosition>(position)) : nullptr;
}

// Takes over the attribute info and frees it, so the caller must not use it afterwards. Null info
// means there are no attributes; a null attribute class gives false but still reaches the free.
bool HasAttribute(MonoCustomAttrInfo* attributes, MonoClass* attribute)
{
    if (attributes == nullptr)
        return false;
    const bool has = attribute != nullptr && mono_custom_attrs_has_attr(attributes, attribute) != 0;
    mono_custom_attrs_free(attributes);
    return has;
}

// The attribute on this class alone, not on its bases.
bool SerializesPrivateFields(MonoClass* klass)
{
    return HasAttribute(mono_custom_attrs_from_class(klass), CommonClass(kCommonSerializePrivateVariables));
}

bool IsSelected(MonoClass* klass, MonoClassField* field, bool privateFieldsTakePart)
{
    const uint32_t flags = mono_field_get_flags(field);
    // Ruled out before any attribute is considered, so no attribute can bring such a field back. A
    // public static field has flags 0x16, and 0x16 & 0xB0 leaves 0x10, so it is skipped.
    if ((flags & kFieldNeverSerialized) != 0)
        return false;
    const uint32_t access = flags & kFieldAccessMask;
    const bool nonPublic = access == kFieldPrivate || access == kFieldAssembly || access == kFieldFamily ||
                           access == kFieldFamilyOrAssembly;
    // The field's own attributes are read just for non-public fields of a class that does not let
    // all its private fields take part.
    if (!nonPublic || privateFieldsTakePart)
        return true;
    return HasAttribute(mono_custom_attrs_from_field(klass, field), CommonClass(kCommonSerializeField));
}

bool IsLoadedScriptImage(MonoImage* image)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && manager->GetAssemblyIndexOfImage(image) >= 0;
}

bool IsSerializableScriptClass(MonoClass* klass)
{
    MonoImage* image = mono_class_get_image(klass);
    // The flag alone is not enough: class library types such as System.Exception carry it too, so
    // the class must also come from a loaded script assembly.
    return (mono_class_get_flags(klass) & kTypeSerializable) != 0 && image != mono_get_corlib() &&
           IsLoadedScriptImage(image);
}

bool IsClass(MonoClass* klass, int position)
{
    MonoClass* common = CommonClass(position);
    // The null test keeps an unfilled position from matching a null class.
    return common != nullptr && klass == common;
}

// ---- Classifying a value ---------------------------------------------------------------------------
bool ClassifyValueStruct(MonoClass* klass, bool forArrayElement, ScriptValueForm& form)
{
    for (int i = 0; i < kScriptValueStructCount; ++i)
    {
        const ScriptValueStructForm& row = kScriptValueStructForms[i];
        if (IsClass(klass, row.commonPosition))
        {
            // Bounds is refused here as an array element; being a value type that no later test of
            // ClassifyElement takes, an array of it leaves no trace, while a single Bounds field
            // is stored.
            if (forArrayElement && !row.allowedInArrays)
                return false;
            form.kind = ScriptFieldKind::kValueStruct;
            form.valueStruct = static_cast<ScriptValueStructKind>(i);
            return true;
        }
    }
    return false;
}

bool ClassifyEnum(MonoClass* klass, ScriptValueForm& form)
{
    if (!mono_class_is_enum(klass))
        return false;
    const int base = mono_type_get_type(mono_class_enum_basetype(klass));
    // An enum is stored as its base type, byte or int. Over another base, such as short, it is
    // still classified and gets a plan entry, marked kUnsupportedEnum rather than dropped.
    form.kind = base == MONO_TYPE_U1   ? ScriptFieldKind::kByte
                : base == MONO_TYPE_I4 ? ScriptFieldKind::kInt
                                       : ScriptFieldKind::kUnsupportedEnum;
    return true;
}

bool ClassifyEngineObject(MonoClass* klass, ScriptValueForm& form)
{
    // A negative ID means the class stands for no engine class, and the caller goes on to its
    // other tests.
    if (GetClassIDForScriptClass(klass) < 0)
        return false;
    form.kind = ScriptFieldKind::kEngineObject;
    form.klass = klass;
    // A class named Texture2D gives "PPtr<$Texture2D>".
    form.typeName = std::string("PPtr<$") + mono_class_get_name(klass) + ">";
    return true;
}

// Curves, gradients and GUI values: through their row when their classes
// have filled one, skipped until then. True when the class is one of them.
bool ClassifyWrappedNative(MonoClass* klass, bool forArrayElement, ScriptValueForm& form)
{
    static const int kFieldPositions[] = {kAnimationCurvePosition, kGradientPosition, kRectOffsetPosition,
                                          kGUIStylePosition};
    // Curves and gradients are missing from this list, so they are recognised as single fields and
    // not as elements. The counts 2 and 4 below must follow the lengths of the two lists.
    static const int kElementPositions[] = {kRectOffsetPosition, kGUIStylePosition};
    const int* positions = forArrayElement ? kElementPositions : kFieldPositions;
    const int count = forArrayElement ? 2 : 4;
    for (int i = 0; i < count; ++i)
    {
        if (!IsClass(klass, positions[i]))
            continue;
        form.wrapped = FindScriptWrappedNativeTransfer(positions[i]);
        form.klass = klass;
        if (form.wrapped != nullptr)
            form.kind = ScriptFieldKind::kWrappedNative;
        // True even without a row, with the kind left untouched. The callers then compare the kind
        // with kWrappedNative, so the field is dropped and does not fall through to the class
        // tests that follow.
        return true;
    }
    return false;
}

// The primitive forms: one row per runtime type code, with whether arrays and
// lists of it are stored (a double field is, a double array is not).
struct PrimitiveForm
{
    int typeCode;
    ScriptFieldKind kind;
    bool asElement;
};
// A type code without a row, such as MONO_TYPE_I8, is not taken up elsewhere either, so a long
// field gets no entry.
const PrimitiveForm kPrimitiveForms[] = {
    {MONO_TYPE_BOOLEAN, ScriptFieldKind::kBool, true}, {MONO_TYPE_U1, ScriptFieldKind::kByte, true},
    {MONO_TYPE_I4, ScriptFieldKind::kInt, true},       {MONO_TYPE_R4, ScriptFieldKind::kFloat, true},
    {MONO_TYPE_R8, ScriptFieldKind::kDouble, false},   {MONO_TYPE_STRING, ScriptFieldKind::kString, true},
};

bool ClassifyPrimitive(int typeCode, bool forArrayElement, ScriptValueForm& form)
{
    for (const PrimitiveForm& row : kPrimitiveForms)
    {
        if (row.typeCode != typeCode)
            continue;
        if (forArrayElement && !row.asElement)
            return false;
        form.kind = row.kind;
        return true;
    }
    return false;
}

// A field's own value. False when the field leaves no trace.
bool ClassifyFieldValue(MonoClass* declaring, MonoType* type, ScriptValueForm& form)
{
    // Strings are settled here: their code is MONO_TYPE_STRING, not MONO_TYPE_CLASS, so they never
    // reach the class case.
    if (ClassifyPrimitive(mono_type_get_type(type), false, form))
        return true;
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_VALUETYPE:
    {
        MonoClass* klass = mono_class_from_mono_type(type);
        return klass != nullptr && (ClassifyValueStruct(klass, false, form) || ClassifyEnum(klass, form));
    }
    case MONO_TYPE_CLASS:
    {
        MonoClass* klass = mono_class_from_mono_type(type);
        if (klass == nullptr)
            return false;
        MonoClass* delegate = CommonClass(kMulticastDelegatePosition);
        // Delegates must be dropped here, or they would end up as plain classes below.
        if (delegate != nullptr && (klass == delegate || mono_class_is_subclass_of(klass, delegate, false)))
            return false;
        if (ClassifyEngineObject(klass, form))
            return true;
        if (ClassifyWrappedNative(klass, false, form))
            return form.kind == ScriptFieldKind::kWrappedNative;
        // Comes after the engine object test, so a component may refer to another of its own
        // class, while a plain class Node with a Node field does not get that field planned.
        if (klass == declaring)
            return false;
        form.klass = klass;
        form.typeName = mono_class_get_name(klass);
        // A class that is not serializable still gets an entry, as kPlainClass. As an array
        // element the same class is dropped by ClassifyElement.
        form.kind = IsSerializableScriptClass(klass) ? ScriptFieldKind::kNestedClass : ScriptFieldKind::kPlainClass;
        return true;
    }
    // Reached, for example, by fields of type System.Object and by multidimensional arrays, whose
    // codes have no case above.
    default:
        return false;
    }
}

// An array's or list's element, in the element order of arrays. False when
// the array leaves no trace.
bool ClassifyElement(MonoClass* klass, ScriptValueForm& form)
{
    if (ClassifyPrimitive(mono_type_get_type(mono_class_get_type(klass)), true, form))
        return true;
    if (ClassifyValueStruct(klass, true, form))
        return true;
    if (ClassifyWrappedNative(klass, true, form))
        return form.kind == ScriptFieldKind::kWrappedNative;
    if (ClassifyEnum(klass, form) || ClassifyEngineObject(klass, form))
        return true;
    // The type code test keeps out structs, nested arrays and generic instances: the element of
    // int[][] is int[], with code MONO_TYPE_SZARRAY, so such a field leaves no trace.
    if (mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_CLASS && IsSerializableScriptClass(klass))
    {
        form.kind = ScriptFieldKind::kNestedClass;
        form.klass = klass;
        form.typeName = mono_class_get_name(klass);
        return true;
    }
    return false;
}

// ---- Arrays and lists --------------------------------------------------------------------------------
bool PlanArray(MonoType* type, ScriptFieldPlanEntry& entry)
{
    MonoClass* elementClass = nullptr;
    const int code = mono_type_get_type(type);
    // For a one-dimensional array type, mono_type_get_class gives the class of the element, not of
    // the array.
    if (code == MONO_TYPE_SZARRAY)
        elementClass = mono_type_get_class(type);
    else
    {
        // Only the class library's List`1; the item array and the count by
        // name: their positions and offsets belong to the class library.
        entry.listItems = GetListItemsField(code, type);
        // Any other generic type, a dictionary for example, stops here and gets no entry.
        if (entry.listItems == nullptr)
            return false;
        MonoClass* list = mono_class_from_mono_type(type);
        entry.isList = true;
        entry.listClass = list;
        entry.listSize = mono_class_get_field_from_name(list, "_size");
        if (entry.listItems == nullptr || entry.listSize == nullptr)
            return false;
        // The element class of a list is taken from the type of its item array, so from here on
        // lists and arrays go through the same steps.
        MonoType* items = mono_field_get_type(entry.listItems);
        if (mono_type_get_type(items) != MONO_TYPE_SZARRAY)
            return false;
        elementClass = mono_type_get_class(items);
    }
    if (elementClass == nullptr || !ClassifyElement(elementClass, entry.element))
        return false;
    // ClassifyElement sets the class for engine objects, wrapped values and nested classes;
    // primitives, value structs and enums get theirs here.
    if (entry.element.klass == nullptr)
        entry.element.klass = elementClass;
    // The stride inside the array: the full size for a value type, the size of a pointer for a
    // reference type.
    entry.elementSize = mono_class_array_element_size(elementClass);
    entry.value.kind = ScriptFieldKind::kArray;
    return true;
}

// ---- Building a plan -----------------------------------------------------------------------------------
bool StopsBaseWalk(MonoClass* klass)
{
    return klass == nullptr || IsClass(klass, kCommonMonoBehaviour) || IsClass(klass, kCommonScriptableObject);
}

void AppendClassFields(MonoClass* klass, ScriptFieldPlan& plan)
{
    // Base classes go first: with C derived from B and B from MonoBehaviour, the fields of B
    // precede those of C, and the walk ends before MonoBehaviour. The stop is asked of the parent,
    // so the class first passed in is listed whatever it is.
    MonoClass* parent = mono_class_get_parent(klass);
    if (!StopsBaseWalk(parent))
        AppendClassFields(parent, plan);
    // Asked anew for each class in the chain, so the attribute on a derived class does not open
    // the private fields of its base.
    const bool privateFieldsTakePart = SerializesPrivateFields(klass);
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if (!IsSelected(klass, field, privateFieldsTakePart))
            continue;
        ScriptFieldPlanEntry entry;
        entry.field = field;
        entry.name = mono_field_get_name(field);
        // Mono counts this offset from the start of the object, so the object header is included.
        entry.offset = mono_field_get_offset(field);
        MonoType* type = mono_field_get_type(field);
        const int code = mono_type_get_type(type);
        // Generic instances go to PlanArray alone, so a field of a generic class other than List
        // gets no entry even if that class is serializable.
        const bool planned = code == MONO_TYPE_SZARRAY || code == MONO_TYPE_GENERICINST
                                 ? PlanArray(type, entry)
                                 : ClassifyFieldValue(klass, type, entry.value);
        if (planned)
            plan.fields.push_back(std::move(entry));
    }
}
}

// ---- The cache -------------------------------------------------------------------------------------------
namespace
{
std::mutex gPlansMutex;
// The keys are bare class pointers and the plans hold Mono field pointers, so an entry is good
// just as long as its class stays loaded.
std::map<MonoClass*, std::shared_ptr<const ScriptFieldPlan>> gPlans;
}

std::shared_ptr<const ScriptFieldPlan> GetScriptFieldPlan(MonoClass* klass)
{
    // Held while the plan is built, so two threads cannot build the same one twice. The mutex is
    // not recursive: nothing called during the build may come back to this function.
    std::lock_guard<std::mutex> lock(gPlansMutex);
    std::shared_ptr<const ScriptFieldPlan>& plan = gPlans[klass];
    if (plan == nullptr)
    {
        auto made = std::make_shared<ScriptFieldPlan>();
        // A null class gets an empty plan, cached like any other, so the caller receives a plan
        // object in that case too.
        if (klass != nullptr)
            AppendClassFields(klass, *made);
        plan = std::move(made);
    }
    return plan;
}

void ClearScriptFieldPlans()
{
    std::lock_guard<std::mutex> lock(gPlansMutex);
    // Drops the cache's references alone; a caller still holding a plan keeps it alive through its
    // shared pointer.
    gPlans.clear();
}
