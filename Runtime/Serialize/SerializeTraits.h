#pragma once
// How each kind of field is shown to a transfer: primitives, strings, object
// references, containers and structures (anything with a Transfer template).
//
// Sections: categories; type names; containers; structures; stream sizes;
// the shared dispatch; the declaration macros.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Utilities/dynamic_array.h"

// ---- Categories ---------------------------------------------------------------

// An object reference: anything that exposes its instance ID and can be given
// one (PPtr; DeferredObjectPtr, which takes it unresolved; test doubles).
template <class T, class = void>
struct HasSetInstanceID : std::false_type
{
};
template <class T>
struct HasSetInstanceID<T, std::void_t<decltype(std::declval<T&>().SetInstanceID(int32_t(0)))>> : std::true_type
{
};
template <class T, class = void>
struct HasSetInstanceIDUnresolved : std::false_type
{
};
template <class T>
struct HasSetInstanceIDUnresolved<T, std::void_t<decltype(std::declval<T&>().SetInstanceIDUnresolved(int32_t(0)))>>
    : std::true_type
{
};

template <class T, class = void>
struct IsObjectReference : std::false_type
{
};
template <class T>
struct IsObjectReference<T, std::void_t<decltype(std::declval<const T&>().GetInstanceID())>>
    : std::bool_constant<HasSetInstanceID<T>::value || HasSetInstanceIDUnresolved<T>::value>
{
};

// A pointer-or-ID field keeps a new ID unresolved until it is first used.
template <class Reference>
void SetReferenceInstanceID(Reference& reference, int32_t instanceID)
{
    if constexpr (HasSetInstanceID<Reference>::value)
        reference.SetInstanceID(instanceID);
    else
        reference.SetInstanceIDUnresolved(instanceID);
}

template <class T>
constexpr bool IsPrimitiveField = std::is_arithmetic_v<T>;

// ---- Type names -----------------------------------------------------------------

template <class T>
struct PrimitiveTypeName;
#define OVANA_PRIMITIVE_TYPE_NAME(type, name) \
    template <> \
    struct PrimitiveTypeName<type> \
    { \
        static const char* Get() { return name; } \
    };
OVANA_PRIMITIVE_TYPE_NAME(bool, "bool")
OVANA_PRIMITIVE_TYPE_NAME(char, "char")
OVANA_PRIMITIVE_TYPE_NAME(int8_t, "SInt8")
OVANA_PRIMITIVE_TYPE_NAME(uint8_t, "UInt8")
OVANA_PRIMITIVE_TYPE_NAME(int16_t, "SInt16")
OVANA_PRIMITIVE_TYPE_NAME(uint16_t, "UInt16")
OVANA_PRIMITIVE_TYPE_NAME(int32_t, "SInt32")
OVANA_PRIMITIVE_TYPE_NAME(uint32_t, "UInt32")
OVANA_PRIMITIVE_TYPE_NAME(int64_t, "SInt64")
OVANA_PRIMITIVE_TYPE_NAME(uint64_t, "UInt64")
OVANA_PRIMITIVE_TYPE_NAME(float, "float")
OVANA_PRIMITIVE_TYPE_NAME(double, "double")
#undef OVANA_PRIMITIVE_TYPE_NAME

// "PPtr<ClassName>" for the object model's reference types; a reference type
// of another kind gives a static GetTypeString().
template <class T>
class PPtr;
template <class T>
class DeferredObjectPtr;

template <class T, class = void>
struct ReferenceTypeName
{
    static std::string Get() { return T::GetTypeString(); }
};
template <class T>
struct ReferenceTypeName<PPtr<T>>
{
    static std::string Get() { return std::string("PPtr<") + T::GetClassStringStatic() + ">"; }
};
template <class T>
struct ReferenceTypeName<DeferredObjectPtr<T>>
{
    static std::string Get() { return std::string("PPtr<") + T::GetClassStringStatic() + ">"; }
};

// ---- Containers -------------------------------------------------------------------

template <class T>
struct ContainerTraits
{
    static constexpr bool kIsContainer = false;
};

// Sequences are resized to the count and filled in place.
template <class T, class A>
struct ContainerTraits<std::vector<T, A>>
{
    static_assert(!std::is_same_v<T, bool>, "vector<bool> has no element storage to transfer");
    static constexpr bool kIsContainer = true;
    static constexpr bool kIsSequence = true;
    typedef T ElementType;
    static const char* GetTypeString() { return "vector"; }
    static void Resize(std::vector<T, A>& data, size_t count) { data.resize(count); }
};

template <class T>
struct ContainerTraits<dynamic_array<T>>
{
    static constexpr bool kIsContainer = true;
    static constexpr bool kIsSequence = true;
    typedef T ElementType;
    static const char* GetTypeString() { return "dynamic_array"; }
    static void Resize(dynamic_array<T>& data, size_t count) { data.resize_initialized(count); }
};

// Associative containers are cleared and refilled element by element.
template <class K, class V, class C, class A>
struct ContainerTraits<std::map<K, V, C, A>>
{
    static constexpr bool kIsContainer = true;
    static constexpr bool kIsSequence = false;
    typedef std::pair<K, V> ElementType;
    static const char* GetTypeString() { return "map"; }
};

template <class T, class C, class A>
struct ContainerTraits<std::set<T, C, A>>
{
    static constexpr bool kIsContainer = true;
    static constexpr bool kIsSequence = false;
    typedef T ElementType;
    static const char* GetTypeString() { return "set"; }
};

// Containers whose storage can point into a resource image without copying
// (the engine array). Others consume the image words and stay as they were.
template <class T>
struct ResourceImageArrayTraits
{
    static constexpr bool kCanPointIntoImage = false;
};
// The engine array points at the image bytes, marked as storage it does not own.
template <class T>
struct ResourceImageArrayTraits<dynamic_array<T>>
{
    static constexpr bool kCanPointIntoImage = true;
    static void PointInto(dynamic_array<T>& data, T* elements, size_t count) { data.assign_external(elements, elements + count); }
};

// ---- Structures --------------------------------------------------------------------

// Any type with `static const char* GetTypeString()` and a Transfer template.
template <class T>
struct StructTransfer
{
    static std::string GetTypeString() { return T::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

template <class A, class B>
struct StructTransfer<std::pair<A, B>>
{
    static std::string GetTypeString() { return "pair"; }
    template <class TransferFunction>
    static void Transfer(std::pair<A, B>& data, TransferFunction& transfer)
    {
        transfer.Transfer("first", data.first);
        transfer.Transfer("second", data.second);
    }
};

// ---- Stream sizes -------------------------------------------------------------------

// The fewest stream bytes one value can take; bounds the element count a
// reader accepts before it sizes a container.
template <class T>
struct IsPair : std::false_type
{
};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type
{
};

template <class T>
constexpr size_t MinimumStreamSize()
{
    if constexpr (IsPair<T>::value)
        return MinimumStreamSize<typename T::first_type>() + MinimumStreamSize<typename T::second_type>();
    else if constexpr (IsPrimitiveField<T>)
        return sizeof(T);
    else if constexpr (std::is_same_v<T, std::string> || ContainerTraits<T>::kIsContainer)
        return 4;
    else if constexpr (IsObjectReference<T>::value)
        return 8;
    else
        return 1;
}

template <class T>
constexpr bool MayHoldReferences()
{
    return !IsPrimitiveField<T> && !std::is_same_v<T, std::string>;
}

// ---- The shared dispatch ---------------------------------------------------------------

// Every transfer kind derives from this and implements TransferField,
// TransferString, TransferPPtr, TransferArray and TransferStruct.
template <class Derived>
class TransferBase
{
public:
    template <class T>
    void Transfer(const char* name, T& data, uint32_t metaFlags = 0)
    {
        Derived& self = static_cast<Derived&>(*this);
        if constexpr (IsPrimitiveField<T>)
            self.TransferField(name, data, metaFlags);
        else if constexpr (std::is_same_v<T, std::string>)
            self.TransferString(name, data, metaFlags);
        else if constexpr (IsObjectReference<T>::value)
            self.TransferPPtr(name, data, metaFlags);
        else if constexpr (ContainerTraits<T>::kIsContainer)
            self.TransferArray(name, data, metaFlags);
        else
            self.TransferStruct(name, data, metaFlags);
    }

    // Whole-value entry: only the type tree wraps it in the root "Base" node.
    template <class T>
    void TransferRoot(T& value, const char*)
    {
        StructTransfer<T>::Transfer(value, static_cast<Derived&>(*this));
    }

    // Type tree only.
    void SetVersion(int) {}
    void AddMetaFlag(uint32_t) {}

    // One pointer the owner of a field sets around its transfer, for what
    // the field's members need while they are transferred (the allocator a
    // relocatable blob is built in).
    void SetUserData(void* userData) { m_UserData = userData; }
    void* GetUserData() const { return m_UserData; }

private:
    void* m_UserData = nullptr;
};

// ---- The declaration macros ---------------------------------------------------------

// Declares a serialisable value type's name and its one transfer routine.
#define DECLARE_SERIALIZE(TypeName) \
    static const char* GetTypeString() { return #TypeName; } \
    template <class TransferFunction> \
    void Transfer(TransferFunction& transfer);

// Transfers a member under its own name.
#define TRANSFER(member) transfer.Transfer(#member, member)
