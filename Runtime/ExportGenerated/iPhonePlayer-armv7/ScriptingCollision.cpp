// The managed Collision: relative velocity, rigidbody, collider and the
// array of contact points, in that field order, set field by field (the
// references through the runtime, so the collector sees them); the contact
// points are value types of point, normal, this collider, other collider.
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptingCollision.h"

#include <cstring>

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/CollisionReports.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
const int kContactPointClass = 45;
// The field attribute of a static field (ECMA-335 FieldAttributes).
const std::uint32_t kStaticFieldFlag = 0x0010;

MonoClass* Common(int position)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().Class(static_cast<CommonScriptingPosition>(position))
                              : nullptr;
}

MonoClassField* FieldAt(MonoClass* klass, int index)
{
    void* iterator = nullptr;
    int at = 0;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if ((mono_field_get_flags(field) & kStaticFieldFlag) != 0)
            continue;
        if (at++ == index)
            return field;
    }
    return nullptr;
}

// A contact point's value, written into its array slot: the two vectors as
// bytes, the two references through the collector's barrier.
void WriteContact(MonoArray* array, MonoClass* pointClass, int index, const Vector3f& point, const Vector3f& normal,
                  Collider* thisCollider, Collider* otherCollider)
{
    const int size = mono_array_element_size(mono_array_class_get(pointClass, 1));
    char* slot = mono_array_addr_with_size(array, size, index);
    MonoClassField* fields[4];
    for (int i = 0; i < 4; ++i)
        fields[i] = FieldAt(pointClass, i);
    // Field offsets of a value type count its object header.
    const int header = int(sizeof(MonoObject));
    if (fields[0] != nullptr)
        std::memcpy(slot + mono_field_get_offset(fields[0]) - header, &point, sizeof(Vector3f));
    if (fields[1] != nullptr)
        std::memcpy(slot + mono_field_get_offset(fields[1]) - header, &normal, sizeof(Vector3f));
    if (fields[2] != nullptr)
        mono_gc_wbarrier_generic_store(slot + mono_field_get_offset(fields[2]) - header,
                                       GetManagedWrapper(thisCollider));
    if (fields[3] != nullptr)
        mono_gc_wbarrier_generic_store(slot + mono_field_get_offset(fields[3]) - header,
                                       GetManagedWrapper(otherCollider));
}
} // namespace

MonoObject* ConvertCollisionToScripting(const ContactRecord& record)
{
    MonoClass* collisionClass = Common(kCommonCollision);
    MonoClass* pointClass = Common(kContactPointClass);
    if (collisionClass == nullptr || pointClass == nullptr)
        return nullptr;
    // Set: the first party is described, the receiver is side B.
    const bool describeFirst = record.swapped != 0;
    Rigidbody* body = describeFirst ? record.rigidbodyA : record.rigidbodyB;
    Collider* collider = describeFirst ? record.colliderA : record.colliderB;
    Vector3f velocity = describeFirst ? record.relativeVelocity : -record.relativeVelocity;

    MonoArray* contacts = mono_array_new(mono_domain_get(), pointClass, record.contacts.size());
    for (std::size_t i = 0; i < record.contacts.size(); ++i)
    {
        const ContactPointRecord& contact = record.contacts[i];
        if (describeFirst)
            WriteContact(contacts, pointClass, int(i), contact.point, -contact.normal, contact.otherCollider,
                         contact.thisCollider);
        else
            WriteContact(contacts, pointClass, int(i), contact.point, contact.normal, contact.thisCollider,
                         contact.otherCollider);
    }
    MonoObject* collision = mono_object_new(mono_domain_get(), collisionClass);
    if (collision == nullptr)
        return nullptr;
    MonoClassField* fields[4];
    for (int i = 0; i < 4; ++i)
        fields[i] = FieldAt(collisionClass, i);
    if (fields[0] != nullptr)
        mono_field_set_value(collision, fields[0], &velocity);
    if (fields[1] != nullptr)
        mono_field_set_value(collision, fields[1], GetManagedWrapper(body));
    if (fields[2] != nullptr)
        mono_field_set_value(collision, fields[2], GetManagedWrapper(collider));
    if (fields[3] != nullptr)
        mono_field_set_value(collision, fields[3], contacts);
    return collision;
}

MonoObject* PhysicsCollisionConverter::ConvertCollision(const void* report)
{
    return report != nullptr ? ConvertCollisionToScripting(*static_cast<const ContactRecord*>(report)) : nullptr;
}
