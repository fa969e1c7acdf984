/*
 * Gives each engine class its ID, factory and registration through macros that stay thin and two
 * templates that do the work. A class's Produce and RegisterNativeClassStatic forward to
 * ProduceObjectOfClass and RegisterNativeClassOf, where the concrete or abstract case is chosen at
 * compile time. RegisterClass_<Name> only hands callbacks to RegisterInitializeClass; the class's
 * size, base ID and factory reach RegisterNativeClass when the first of those callbacks runs.
 */
#pragma once
// Declaring an engine class. In the class body:
//
//     class Transform : public Component
//     {
//         DECLARE_OBJECT_CLASS(Transform, kTransformClassID, Component)
//     public:
//         Transform(MemoryLabel label, ObjectCreationMode mode);
//         DECLARE_OBJECT_SERIALIZE()
//     };
//
// and in one source file:
//
//     IMPLEMENT_OBJECT_CLASS(Transform, kConcreteClass)
//     IMPLEMENT_OBJECT_SERIALIZE(Transform)   // needs the transfer headers
//
// IMPLEMENT_OBJECT_CLASS defines the factory, RegisterNativeClass_<Name> (which
// registers the base class first when it is not yet known) and the entry
// function RegisterClass_<Name> that RegisterAllClasses calls.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ClassRegistry.h"

enum ObjectClassKind
{
    kConcreteClass = 0,
    kAbstractClass = 1,
};

// The base must itself offer kClassID and RegisterNativeClassStatic, because RegisterNativeClassOf
// reaches both through Super. The macro ends in a private section, so a class has to write public:
// again before its constructor.
#define DECLARE_OBJECT_CLASS(Name, ClassIDValue, BaseName)                    \
public:                                                                       \
    using Super = BaseName;                                                   \
    enum : int { kClassID = ClassIDValue };                                   \
    static const char* GetClassStringStatic() { return #Name; }               \
    int GetClassIDVirtual() const override { return ClassIDValue; }           \
    static Object* Produce(MemoryLabel label, ObjectCreationMode mode);       \
    static void RegisterNativeClassStatic();                                  \
                                                                              \
private:

// A member template cannot be virtual, so these overloads pick the transfer type at run time and
// each passes on to the one Transfer template. A further transfer type needs an overload here and
// a matching body in IMPLEMENT_OBJECT_SERIALIZE.
#define DECLARE_OBJECT_SERIALIZE()                                            \
    template <class TransferFunction>                                         \
    void Transfer(TransferFunction& transfer);                                \
    void VirtualRedirectTransfer(StreamWriteTransfer& transfer) override;     \
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override;      \
    void VirtualRedirectTransfer(ReferenceRemapTransfer& transfer) override;  \
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override;

// Each body instantiates Transfer for one transfer type, so the template's definition must be
// visible where this macro is used.
#define IMPLEMENT_OBJECT_SERIALIZE(Name)                                                  \
    void Name::VirtualRedirectTransfer(StreamWriteTransfer& transfer) { Transfer(transfer); }    \
    void Name::VirtualRedirectTransfer(StreamReadTransfer& transfer) { Transfer(transfer); }     \
    void Name::VirtualRedirectTransfer(ReferenceRemapTransfer& transfer) { Transfer(transfer); } \
    void Name::VirtualRedirectTransfer(TypeTreeTransfer& transfer) { Transfer(transfer); }

template <class T, ObjectClassKind Kind>
Object* ProduceObjectOfClass(MemoryLabel label, ObjectCreationMode mode)
{
    // The branch not taken is discarded at compile time. With a plain if, a class with pure
    // virtual methods would fail to compile on the construction below.
    if constexpr (Kind == kAbstractClass)
    {
        (void)label;
        (void)mode;
        return nullptr;
    }
    else
    {
        // The label is passed twice: first for the allocation, then with mode as the constructor's
        // own arguments.
        return NewObjectWithLabel<T>(label, OVANA_SOURCE_FILE, __LINE__, label, mode);
    }
}

template <class T, ObjectClassKind Kind>
void RegisterNativeClassOf()
{
    // The call recurses up the chain of Super classes until it meets one that is already
    // registered, so the order in which classes are registered does not matter.
    if (ClassIDToRTTI(T::Super::kClassID) == nullptr)
        T::Super::RegisterNativeClassStatic();
    RegisterNativeClass(T::kClassID, T::Super::kClassID, T::GetClassStringStatic(), sizeof(T),
                        &T::Produce, Kind == kAbstractClass);
}

// Initialize, InitializeGraphics and Cleanup are function pointers or nullptr. Use it at global
// scope, since the RegisterClass_ function has to match the one DECLARE_CLASS_ENTRY declares.
#define IMPLEMENT_OBJECT_CLASS_FULL(Name, Kind, Initialize, InitializeGraphics, Cleanup)      \
    Object* Name::Produce(MemoryLabel label, ObjectCreationMode mode)                          \
    {                                                                                          \
        return ProduceObjectOfClass<Name, Kind>(label, mode);                                  \
    }                                                                                          \
    void Name::RegisterNativeClassStatic() { RegisterNativeClassOf<Name, Kind>(); }            \
    void RegisterNativeClass_##Name() { Name::RegisterNativeClassStatic(); }                   \
    int RegisterClass_##Name()                                                                 \
    {                                                                                          \
        RegisterInitializeClass(Name::kClassID, &RegisterNativeClass_##Name, Initialize,       \
                                InitializeGraphics, Cleanup);                                  \
        return Name::kClassID;                                                                 \
    }

#define IMPLEMENT_OBJECT_CLASS(Name, Kind) IMPLEMENT_OBJECT_CLASS_FULL(Name, Kind, nullptr, nullptr, nullptr)

// Declares the entry function of a class for the table handed to RegisterAllClasses.
#define DECLARE_CLASS_ENTRY(Name) int RegisterClass_##Name();
