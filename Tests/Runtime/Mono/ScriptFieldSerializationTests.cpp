// A script's fields in the script component's serialized form: which fields
// take part, their bytes, reading them back, nested classes, arrays, lists,
// references and the type tree, on classes of the test assembly
// (SerializedFields.cs).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScriptComponentFixture.h"
#include "StoredFieldBytes.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
// Searches from the object's own class towards its bases, so the nearest declaration of a name
// wins. ADD_FAILURE records a missing name without ending the test, and the null then goes back to
// the caller.
MonoClassField* FindField(MonoObject* object, const char* name)
{
    for (MonoClass* klass = mono_object_get_class(object); klass != nullptr; klass = mono_class_get_parent(klass))
        if (MonoClassField* field = mono_class_get_field_from_name(klass, name))
            return field;
    ADD_FAILURE() << "no field " << name;
    return nullptr;
}

// T has to be the field's storage type, because Mono copies the field's raw bytes into value:
// MonoBoolean for a bool, uint8_t for a byte enum, an object pointer for a reference field.
template <class T>
T Get(MonoObject* object, const char* name)
{
    T value{};
    mono_field_get_value(object, FindField(object, name), &value);
    return value;
}

// For value-type fields: Mono takes the address of the data to copy in, so T must again match the
// field's size. Reference fields go through SetObject.
template <class T>
void Set(MonoObject* object, const char* name, T value)
{
    mono_field_set_value(object, FindField(object, name), &value);
}

// For reference fields: here Mono takes the object pointer itself, not the address of a variable
// holding it. Passing nullptr clears the field, which is how the tests make a read or write fill
// it again.
void SetObject(MonoObject* object, const char* name, void* value)
{
    mono_field_set_value(object, FindField(object, name), value);
}

std::string GetString(MonoObject* object, const char* name)
{
    return ScriptingStringToUTF8(Get<MonoString*>(object, name));
}

// Copies the bytes into the container the reader takes and expects the read to report success,
// even in the tests that damage a count or a string first. The flags go on as the read's options.
void Read(MonoBehaviour& behaviour, const Bytes& bytes, uint32_t flags = 0)
{
    ByteVector data;
    data.assign(bytes.data(), bytes.data() + bytes.size());
    EXPECT_TRUE(ReadObjectFromVector(behaviour, data, flags));
}

// Overwrites four bytes in place in the machine's byte order and leaves the length alone. The
// caller must keep at + 4 within the bytes.
void PutWord(Bytes& bytes, size_t at, int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// The array field's managed length (-1 for null).
int ArrayLength(MonoObject* object, const char* name)
{
    MonoArray* array = Get<MonoArray*>(object, name);
    return array != nullptr ? static_cast<int>(mono_array_length(array)) : -1;
}

// Isolates the script's part of the stream by length: a behaviour whose script has no fields is
// written once, and that many bytes are dropped from the front of another behaviour's stream. This
// holds as long as the component's own fields take the same space in both.
class ScriptFieldTest : public ScriptComponentTest
{
protected:
    // The bytes of the script's fields: the stream after the component's own fields.
    Bytes ScriptBytes(MonoBehaviour& behaviour)
    {
        const Bytes all = Write(behaviour);
        const size_t own = OwnFieldBytes();
        EXPECT_GE(all.size(), own);
        // EXPECT_GE does not end the function, so the min keeps the start iterator inside the
        // buffer when the stream turns out shorter than expected.
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(std::min(own, all.size())), all.end());
    }
    size_t OwnFieldBytes()
    {
        // Zero stands for not measured yet. The first call adds a NoFields behaviour to the scene
        // as a side effect; later calls in the same test reuse the size, as gtest makes a new
        // fixture for each test.
        if (m_OwnFieldBytes == 0)
            m_OwnFieldBytes = Write(AddBehaviour("NoFields", false)).size();
        return m_OwnFieldBytes;
    }

private:
    size_t m_OwnFieldBytes = 0;
};
}

// ---- Bytes of single fields ----------------------------------------------------------------------------
TEST_F(ScriptFieldTest, AnIntABoolAndAStringWriteSixteenBytesAfterTheComponentsFields)
{
    MonoBehaviour& behaviour = AddBehaviour("ThreeFields", false);
    // The int 5, the bool as one byte and three pad bytes, the string's count 2, then its two
    // letters padded to a word: 4 + 4 + 4 + 4 = 16.
    const Bytes expected = {0x05, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 'h', 'i', 0, 0};
    EXPECT_EQ(ScriptBytes(behaviour), expected);
}

TEST_F(ScriptFieldTest, TwoBoolsTakeEightBytesAndOnlyTheDoubleAndIntOfTheOtherNumbersLeaveBytes)
{
    // Bools that are fields of their own are padded one by one, so two of them take 2 * 4 bytes.
    // Inside an array they are packed, as the Arrays test shows.
    EXPECT_EQ(ScriptBytes(AddBehaviour("TwoBools", false)), (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
    const Bytes numbers = ScriptBytes(AddBehaviour("NumberKinds", false));
    ASSERT_EQ(numbers.size(), 12u) << "a double unpadded, then the int";
    double precise = 0;
    std::memcpy(&precise, numbers.data(), 8);
    EXPECT_EQ(precise, 0.5);
    EXPECT_EQ(Word(numbers, 8), 6);
}

TEST_F(ScriptFieldTest, ANullStringWritesCountZeroAndReadsEmptyAndInvalidTextReadsEmpty)
{
    MonoBehaviour& behaviour = AddBehaviour("ThreeFields", false);
    MonoObject* instance = behaviour.GetInstance();
    // With no text the string shrinks to its count, so the stream is 4 + 4 + 4 = 12 bytes. The
    // read then makes an empty string, so null does not survive the round trip.
    SetObject(instance, "s", nullptr);
    Bytes bytes = ScriptBytes(behaviour);
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(Word(bytes, 8), 0);
    Read(behaviour, Write(behaviour));
    ASSERT_NE(Get<MonoString*>(instance, "s"), nullptr);
    EXPECT_EQ(GetString(instance, "s"), "");

    SetObject(instance, "s", CreateScriptingString("hi"));
    Bytes damaged = Write(behaviour);
    // The stream ends with 'h', 'i' and two pad bytes, so the fourth and third bytes from the end
    // are the letters. 0xFF and 0xFE never occur in UTF-8; the whole text is dropped while the
    // count and the padding stay valid.
    damaged[damaged.size() - 4] = 0xFF;
    damaged[damaged.size() - 3] = 0xFE;
    Read(behaviour, damaged);
    EXPECT_EQ(GetString(instance, "s"), "");
}

TEST_F(ScriptFieldTest, FieldsReadBackIntoTheInstance)
{
    MonoBehaviour& behaviour = AddBehaviour("ThreeFields", false);
    MonoObject* instance = behaviour.GetInstance();
    // Written before the fields are changed, so these bytes hold the initial 5, true and "hi", and
    // the values checked below can come only from the read.
    const Bytes bytes = Write(behaviour);
    Set<int32_t>(instance, "a", 99);
    Set<MonoBoolean>(instance, "b", 0);
    SetObject(instance, "s", CreateScriptingString("changed"));
    Read(behaviour, bytes);
    EXPECT_EQ(Get<int32_t>(instance, "a"), 5);
    EXPECT_EQ(Get<MonoBoolean>(instance, "b"), 1);
    EXPECT_EQ(GetString(instance, "s"), "hi");
}

TEST_F(ScriptFieldTest, ValueTypesWriteTheirWordsAndADelegateNothing)
{
    MonoBehaviour& behaviour = AddBehaviour("Values", false);
    MonoObject* instance = behaviour.GetInstance();
    // The matrix's column-major value e10 (second word in memory) is written second row first.
    float* matrix = reinterpret_cast<float*>(reinterpret_cast<char*>(instance) +
                                             mono_field_get_offset(FindField(instance, "matrix")));
    // Column-major memory puts e10 at index 1, straight after e00. The stream goes row by row
    // (e00, e01, e02, e03, e10), so the same value is at index 4 there.
    matrix[1] = 7.0f;
    const Bytes bytes = ScriptBytes(behaviour);
    // Vector3 3, Color 4, Color32 1, LayerMask 1, Bounds 6, Matrix 16 words.
    ASSERT_EQ(bytes.size(), 4u * (3 + 4 + 1 + 1 + 6 + 16));
    // 31 is the sum of the words asserted above. The fields start at words 0 (Vector3), 3 (Color),
    // 7 (Color32), 8 (LayerMask), 9 (Bounds) and 15 (Matrix), which is where the indices below
    // come from.
    float words[31];
    std::memcpy(words, bytes.data(), sizeof(words));
    EXPECT_EQ(words[0], 1.0f);
    EXPECT_EQ(words[2], 3.0f);
    EXPECT_EQ(words[3], 0.25f);
    // Byte 28 is word 7. The four colour bytes 1, 2, 3, 4 lie in that order and read as 0x04030201
    // on a little-endian machine.
    EXPECT_EQ(Word(bytes, 28), 0x04030201);
    EXPECT_EQ(words[9], 1.0f);   // centre x
    EXPECT_EQ(words[14], 6.0f);  // extent z
    EXPECT_EQ(words[15 + 4], 7.0f) << "e10 is the fifth word";
    const Bytes written = Write(behaviour);
    matrix[1] = 0.0f;
    Read(behaviour, written);
    // The pointer taken before the read is still the right one, because the read fills the
    // existing instance instead of making another.
    EXPECT_EQ(matrix[1], 7.0f);
}

// ---- Selection --------------------------------------------------------------------------------------------
TEST_F(ScriptFieldTest, PrivateFieldsTakePartOnlyWhenMarkedAndFamilyAndAssemblyCountsAsPublic)
{
    // open 1, marked 3, familyOrAssemblyMarked 5, familyAndAssembly 6; never
    // the hidden, family-or-assembly, assembly, static, read-only, not-serialized or constant ones.
    const Bytes bytes = ScriptBytes(AddBehaviour("Visibility", false));
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(Word(bytes, 0), 1);
    EXPECT_EQ(Word(bytes, 4), 3);
    EXPECT_EQ(Word(bytes, 8), 5);
    EXPECT_EQ(Word(bytes, 12), 6);
    const Bytes all = ScriptBytes(AddBehaviour("AllPrivate", false));
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(Word(all, 0), 12);
}

TEST_F(ScriptFieldTest, BaseScriptFieldsComeFirstAndTheDerivedClassesAttributeIsNotInherited)
{
    // baseField 1, then derivedField 3 and derivedPrivate 4; basePrivate stays out.
    const Bytes bytes = ScriptBytes(AddBehaviour("DerivedScript", false));
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(Word(bytes, 0), 1);
    EXPECT_EQ(Word(bytes, 4), 3);
    EXPECT_EQ(Word(bytes, 8), 4);
}

// ---- Enums ------------------------------------------------------------------------------------------------
TEST_F(ScriptFieldTest, ASixteenBitEnumIsLoggedAndSkippedWhileByteAndIntEnumsRoundTrip)
{
    MonoBehaviour& behaviour = AddBehaviour("Enums", false);
    MonoObject* instance = behaviour.GetInstance();
    // The capture has to exist before the write, since the message about the unsupported enum is
    // logged while the fields are walked.
    LogCapture log;
    const Bytes bytes = ScriptBytes(behaviour);
    EXPECT_TRUE(log.Contains("Unsupported enum type: shortKind"));
    // The byte enum 200 is padded to a word like a bool. The int enum 100000 is 0x000186A0, stored
    // low byte first as A0 86 01 00. The 16-bit enum leaves no bytes between or after them.
    EXPECT_EQ(bytes, (Bytes{200, 0, 0, 0, 0xA0, 0x86, 0x01, 0}));
    const Bytes written = Write(behaviour);
    Set<uint8_t>(instance, "byteKind", 0);
    Set<int32_t>(instance, "intKind", 0);
    // A marker value: the stream holds nothing for this field, so the 1 must still be there after
    // the read, while the other two enums get their old values back.
    Set<int16_t>(instance, "shortKind", 1);
    Read(behaviour, written);
    EXPECT_EQ(Get<uint8_t>(instance, "byteKind"), 200);
    EXPECT_EQ(Get<int32_t>(instance, "intKind"), 100000);
    EXPECT_EQ(Get<int16_t>(instance, "shortKind"), 1) << "skipped, not reset";
}

// ---- Nested classes -----------------------------------------------------------------------------------------
TEST_F(ScriptFieldTest, NullNestedFieldsAreFilledAndTheWalkEndsAtDepthEightAtItsFirstClassField)
{
    MonoBehaviour& behaviour = AddBehaviour("Nesting", false);
    MonoObject* instance = behaviour.GetInstance();
    // The write itself creates the null nested objects, so the checks on the chain below depend on
    // this call having run first.
    const Bytes bytes = ScriptBytes(behaviour);
    // Depths 1 to 7 write value, child and after (8 bytes each); depth 8
    // writes its value and ends at its child; the plain class writes
    // nothing; the item writes its id.
    ASSERT_EQ(bytes.size(), 7u * 8 + 4 + 4);
    EXPECT_EQ(Word(bytes, bytes.size() - 4), 7);
    MonoObject* level = Get<MonoObject*>(instance, "chain");
    ASSERT_NE(level, nullptr) << "filled by the write";
    EXPECT_EQ(Get<int32_t>(level, "value"), 1) << "constructed";
    EXPECT_EQ(Get<MonoObject*>(level, "self"), nullptr) << "a field of its own class is skipped";
    EXPECT_EQ(Get<MonoObject*>(instance, "plain"), nullptr);
    // Follows child until it is null and leaves level at the deepest object, which the second half
    // of the test changes and checks.
    int depth = 1;
    while (MonoObject* child = Get<MonoObject*>(level, "child"))
    {
        level = child;
        ++depth;
    }
    EXPECT_EQ(depth, 8);

    // Read alike: the deepest object's value is read, its after field is not.
    Bytes changed = Write(behaviour);
    // The script's fields end the stream, so the difference of the two lengths is where they
    // begin. This needs both writes to give the same script bytes, which holds because the first
    // one already filled the null objects.
    const size_t own = changed.size() - bytes.size();
    PutWord(changed, own + 7 * 4, 42);  // the depth-8 value sits after seven values and children
    // The deepest object's after field has no bytes in the stream. Had the read gone on past the
    // child there, it would have replaced the 77 and moved everything behind it by a word.
    Set<int32_t>(level, "after", 77);
    Read(behaviour, changed);
    EXPECT_EQ(Get<int32_t>(level, "value"), 42);
    EXPECT_EQ(Get<int32_t>(level, "after"), 77);
}

// The write fills the item, so the field is cleared again afterwards. The object found at the end
// must therefore have been made by the read, with its id taken from the changed last word.
TEST_F(ScriptFieldTest, ReadFillsANullNestedField)
{
    MonoBehaviour& behaviour = AddBehaviour("Nesting", false);
    MonoObject* instance = behaviour.GetInstance();
    Bytes bytes = Write(behaviour);
    PutWord(bytes, bytes.size() - 4, 31);
    SetObject(instance, "item", nullptr);
    Read(behaviour, bytes);
    MonoObject* item = Get<MonoObject*>(instance, "item");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Get<int32_t>(item, "id"), 31);
}

// ---- Arrays and lists ----------------------------------------------------------------------------------------
namespace
{
// Arrays' stream: nullInts, numbers, flags, doubles, boxes, words, names,
// points, items, shortKinds, last.
struct ArrayStream
{
    // Offsets of the count words, and for last of the value itself, from the start of the script's
    // bytes. The doubles, boxes and shortKinds arrays write nothing and so have no offset.
    size_t nullInts, numbers, flags, words, names, points, items, last;
};

// Walks the stream by its own counts: each step reads the count at the current position and moves
// past the elements. It expects the result of ScriptBytes with undamaged counts, since a wrong
// count would send the next read to a wrong place.
ArrayStream Layout(const Bytes& bytes)
{
    ArrayStream at{};
    size_t position = 0;
    at.nullInts = position;
    position += 4 + 4 * static_cast<size_t>(Word(bytes, position));
    at.numbers = position;
    position += 4 + 4 * static_cast<size_t>(Word(bytes, position));
    at.flags = position;
    // Bools are packed one byte each, and only the end of the array is padded. Five flags take 4 +
    // 5 = 9 bytes, rounded up to 12.
    position += (4 + static_cast<size_t>(Word(bytes, position)) + 3) & ~size_t(3);
    at.words = position;
    int32_t count = Word(bytes, position);
    position += 4;
    // String elements have a count and padding of their own, so they must be stepped over one at a
    // time: "three" takes 4 + 5 rounded up to 12 bytes, an empty string just its 4-byte count.
    for (int32_t i = 0; i < count; ++i)
        position += (4 + static_cast<size_t>(Word(bytes, position)) + 3) & ~size_t(3);
    at.names = position;
    count = Word(bytes, position);
    position += 4;
    for (int32_t i = 0; i < count; ++i)
        position += (4 + static_cast<size_t>(Word(bytes, position)) + 3) & ~size_t(3);
    at.points = position;
    // A point is three floats, hence 12 bytes per element.
    position += 4 + 12 * static_cast<size_t>(Word(bytes, position));
    at.items = position;
    // An item is its int id alone, with no count or marker before the element, hence 4 bytes.
    position += 4 + 4 * static_cast<size_t>(Word(bytes, position));
    at.last = position;
    return at;
}

// Sets the managed list's private fields directly, so that its backing array can be longer than
// its count. The capacity must be at least values.size(); slots past the values stay zero, as a
// new Mono array is zeroed.
void FillList(MonoObject* list, const std::vector<int32_t>& values, int capacity)
{
    MonoArray* items = mono_array_new(mono_domain_get(), mono_get_int32_class(), static_cast<uintptr_t>(capacity));
    for (size_t i = 0; i < values.size(); ++i)
        mono_array_set(items, int32_t, i, values[i]);
    SetObject(list, "_items", items);
    Set<int32_t>(list, "_size", static_cast<int32_t>(values.size()));
}
}

TEST_F(ScriptFieldTest, ArraysAndListsWriteTheirCountsAndElementsAndUnsupportedElementsNothing)
{
    MonoBehaviour& behaviour = AddBehaviour("Arrays", false);
    MonoObject* instance = behaviour.GetInstance();
    LogCapture log;
    // This first write is there for its effects: it logs the unsupported enum array and creates
    // the null list that FillList needs. The layout is taken from the second write, after the list
    // has been filled.
    Bytes bytes = ScriptBytes(behaviour);
    EXPECT_TRUE(log.Contains("Unsupported enum type: shortKinds"));
    MonoObject* list = Get<MonoObject*>(instance, "numbers");
    ASSERT_NE(list, nullptr) << "a null list is made by the write";
    FillList(list, {10, 20, 30}, 8);
    bytes = ScriptBytes(behaviour);
    const ArrayStream at = Layout(bytes);
    EXPECT_EQ(Word(bytes, at.nullInts), 0);
    EXPECT_EQ(Word(bytes, at.numbers), 3) << "the list's count, not its capacity";
    // The count word is followed by 10, 20 and 30, so the third element is 4 + 2 * 4 = 12 bytes
    // in.
    EXPECT_EQ(Word(bytes, at.numbers + 12), 30);
    EXPECT_EQ(at.words - at.flags, 4u + 5 + 3) << "doubles and boxes leave nothing";
    // The five bytes after the count, without the three pad bytes that complete the 12 checked
    // above.
    EXPECT_EQ(Bytes(bytes.begin() + at.flags + 4, bytes.begin() + at.flags + 9), (Bytes{1, 0, 1, 1, 0}));
    EXPECT_EQ(Word(bytes, at.words), 3);
    // The array's count, the first string's count and its text padded to one word come to 12
    // bytes, so this is the count of the second string.
    EXPECT_EQ(Word(bytes, at.words + 12), 0) << "a null string element is empty";
    EXPECT_EQ(Word(bytes, at.names), 0);
    EXPECT_EQ(Word(bytes, at.points), 1);
    EXPECT_EQ(Word(bytes, at.items), 0);
    // shortKinds is declared between items and last, so last starting right behind items and
    // ending the stream shows that the enum array left no bytes.
    ASSERT_EQ(at.last + 4, bytes.size());
    EXPECT_EQ(Word(bytes, at.last), 9);
}

TEST_F(ScriptFieldTest, ReadingGivesArraysOfTheReadCountAndListsOfExactlyTheirItems)
{
    MonoBehaviour& behaviour = AddBehaviour("Arrays", false);
    MonoObject* instance = behaviour.GetInstance();
    // Makes the null list, which has to exist before FillList can set its fields.
    Write(behaviour);
    FillList(Get<MonoObject*>(instance, "numbers"), {10, 20, 30}, 8);
    const Bytes bytes = Write(behaviour);
    // With both fields null, the read has to create the list and the array itself. The list had a
    // capacity of 8 when written; the one that comes back has a backing array of exactly 3.
    SetObject(instance, "numbers", nullptr);
    SetObject(instance, "flags", nullptr);
    Read(behaviour, bytes);
    EXPECT_EQ(ArrayLength(instance, "nullInts"), 0) << "empty, not null";
    MonoObject* list = Get<MonoObject*>(instance, "numbers");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Get<int32_t>(list, "_size"), 3);
    EXPECT_EQ(ArrayLength(list, "_items"), 3);
    EXPECT_EQ(mono_array_get(Get<MonoArray*>(list, "_items"), int32_t, 2), 30);
    ASSERT_EQ(ArrayLength(instance, "flags"), 5);
    EXPECT_EQ(mono_array_get(Get<MonoArray*>(instance, "flags"), MonoBoolean, 3), 1);
    ASSERT_EQ(ArrayLength(instance, "words"), 3);
    EXPECT_EQ(ScriptingStringToUTF8(mono_array_get(Get<MonoArray*>(instance, "words"), MonoString*, 1)), "");
    EXPECT_EQ(ScriptingStringToUTF8(mono_array_get(Get<MonoArray*>(instance, "words"), MonoString*, 2)), "three");
    // The stream has no bytes for the doubles, so the array of one element that the instance
    // already had stays as it was.
    EXPECT_EQ(ArrayLength(instance, "doubles"), 1) << "untouched";
}

TEST_F(ScriptFieldTest, ClassElementArraysOfUnchangedLengthAreKeptAndNullElementsFilled)
{
    MonoBehaviour& behaviour = AddBehaviour("Arrays", false);
    MonoObject* instance = behaviour.GetInstance();
    MonoClass* item = GetTestClass("Item");
    // Slot 0 stays null to be filled by the write. Slot 1 gets an object of a derived class, which
    // a rebuilt element of the declared class could not be mistaken for.
    MonoArray* items = mono_array_new(mono_domain_get(), item, 2);
    MonoObject* special = mono_object_new(mono_domain_get(), GetTestClass("SpecialItem"));
    // mono_object_new only allocates the object; its constructor runs here.
    mono_runtime_object_init(special);
    mono_array_setref(items, 1, special);
    SetObject(instance, "items", items);
    const Bytes bytes = ScriptBytes(behaviour);
    const ArrayStream at = Layout(bytes);
    EXPECT_EQ(Word(bytes, at.items), 2);
    EXPECT_EQ(at.last - at.items, 4u + 2 * 4) << "the derived element writes the base class's fields only";
    MonoObject* first = mono_array_get(items, MonoObject*, 0);
    ASSERT_NE(first, nullptr) << "a null element is filled by the write";
    Set<int32_t>(first, "id", 55);
    // The count in the stream equals the array's length, so the read goes into the existing array
    // and objects. That is why both checks below compare pointers: a replaced element would lose
    // its derived class.
    Read(behaviour, Write(behaviour));
    EXPECT_EQ(Get<MonoArray*>(instance, "items"), items) << "kept";
    EXPECT_EQ(mono_array_get(items, MonoObject*, 1), special) << "elements kept";
}

TEST_F(ScriptFieldTest, AHugeReadCountAllocatesNothing)
{
    MonoBehaviour& behaviour = AddBehaviour("Arrays", false);
    MonoObject* instance = behaviour.GetInstance();
    Bytes bytes = Write(behaviour);
    const size_t own = bytes.size() - ScriptBytes(behaviour).size();
    // nullInts is the first script field, so its count is the first word after the component's own
    // fields. 0x7FFFFFFF ints would need almost 8 GiB, far beyond the bytes left; the field may
    // end up null (-1) or empty (0).
    PutWord(bytes, own, 0x7FFFFFFF);
    LogCapture log;
    Read(behaviour, bytes);
    EXPECT_LE(ArrayLength(instance, "nullInts"), 0);
}

// ---- References --------------------------------------------------------------------------------------------------
TEST_F(ScriptFieldTest, EngineObjectReferencesWriteInstanceIDsAndReadBackTheirWrappersOfTheRightClass)
{
    MonoBehaviour& behaviour = AddBehaviour("References", false);
    MonoObject* instance = behaviour.GetInstance();
    MonoBehaviour& other = AddBehaviour("NoFields", false);
    // Created and registered so that the read can get from the instance ID in the stream back to
    // this object, then attached to the other behaviour's game object.
    Transform* transform = static_cast<Transform*>(
        CreateObjectFromClassID(kTransformClassID, 0, kMemBaseObject, kCreateAndRegister));
    transform->Reset();
    other.GetGameObject().AddComponentInternal(transform);
    MonoObject* wrapper = GetManagedWrapper(transform);
    ASSERT_NE(wrapper, nullptr);
    SetObject(instance, "target", wrapper);
    MonoObject* gameObject = GetManagedWrapper(&other.GetGameObject());
    SetObject(instance, "other", gameObject);
    const Bytes bytes = ScriptBytes(behaviour);
    // target, targets (count 0), other.
    ASSERT_EQ(bytes.size(), 8u + 4 + 8);
    // A reference takes two words, the instance ID and a zero. target fills bytes 0 to 7, the
    // count of targets bytes 8 to 11, and other starts at byte 12.
    EXPECT_EQ(Word(bytes, 0), transform->GetInstanceID());
    EXPECT_EQ(Word(bytes, 4), 0);
    EXPECT_EQ(Word(bytes, 12), other.GetGameObject().GetInstanceID());

    Bytes swapped = Write(behaviour);
    const size_t own = swapped.size() - bytes.size();
    // The game object's ID into the transform field: not a Transform, so null.
    PutWord(swapped, own, other.GetGameObject().GetInstanceID());
    // Cleared so that the check below shows the read bringing it back. The same wrapper object is
    // expected, not a second one for the same game object.
    SetObject(instance, "other", nullptr);
    Read(behaviour, swapped);
    EXPECT_EQ(Get<MonoObject*>(instance, "target"), nullptr);
    EXPECT_EQ(Get<MonoObject*>(instance, "other"), gameObject);
    // A read on the loading thread's terms (its option bit) finds the object alike.
    SetObject(instance, "target", wrapper);
    const Bytes withTarget = Write(behaviour);
    SetObject(instance, "target", nullptr);
    Read(behaviour, withTarget, kThreadedObjectLoad);
    EXPECT_EQ(Get<MonoObject*>(instance, "target"), wrapper);
    MonoArray* targets = mono_array_new(mono_domain_get(), mono_object_get_class(wrapper), 1);
    mono_array_setref(targets, 0, wrapper);
    SetObject(instance, "targets", targets);
    Read(behaviour, Write(behaviour));
    EXPECT_EQ(Get<MonoObject*>(instance, "target"), wrapper);
    MonoArray* read = Get<MonoArray*>(instance, "targets");
    ASSERT_NE(read, nullptr);
    // The old array has the same length of 1 and is still not reused, unlike the arrays of plain
    // class elements, which are kept when the length matches.
    EXPECT_NE(read, targets) << "an array of engine objects is always replaced";
    ASSERT_EQ(mono_array_length(read), 1u);
    EXPECT_EQ(mono_array_get(read, MonoObject*, 0), wrapper);
}

namespace
{
// Replaces one instance ID by another and hands any other ID back unchanged. It notes the meta
// flags of every call, so that a test can see afterwards how the references were announced.
class SwapFunctor : public GenerateIDFunctor
{
public:
    SwapFunctor(int32_t from, int32_t to) : m_From(from), m_To(to) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        flags.push_back(metaFlags);
        return instanceID == m_From ? m_To : instanceID;
    }
    std::vector<uint32_t> flags;

private:
    int32_t m_From, m_To;
};
}

TEST_F(ScriptFieldTest, RemappingRewritesReferenceFieldsAndArraysWithTheScriptFieldFlag)
{
    MonoBehaviour& behaviour = AddBehaviour("References", false);
    MonoObject* instance = behaviour.GetInstance();
    MonoBehaviour& first = AddBehaviour("NoFields", false);
    MonoBehaviour& second = AddBehaviour("NoFields", false);
    Transform* transform = static_cast<Transform*>(
        CreateObjectFromClassID(kTransformClassID, 0, kMemBaseObject, kCreateAndRegister));
    transform->Reset();
    Transform* replacement = static_cast<Transform*>(
        CreateObjectFromClassID(kTransformClassID, 0, kMemBaseObject, kCreateAndRegister));
    replacement->Reset();
    first.GetGameObject().AddComponentInternal(transform);
    second.GetGameObject().AddComponentInternal(replacement);
    MonoObject* transformWrapper = GetManagedWrapper(transform);
    // The second slot stays null, to show that remapping leaves an empty reference empty.
    MonoArray* targets = mono_array_new(mono_domain_get(), mono_object_get_class(transformWrapper), 2);
    mono_array_setref(targets, 0, transformWrapper);
    SetObject(instance, "targets", targets);
    SetObject(instance, "other", GetManagedWrapper(&first.GetGameObject()));
    {
        SwapFunctor functor(transform->GetInstanceID(), replacement->GetInstanceID());
        ReferenceRemapTransfer transfer(functor, 0, true);
        // Runs the behaviour's own field walk with the remapper in place of a stream: references
        // are changed directly in the live instance, and no bytes are written or read.
        behaviour.VirtualRedirectTransfer(transfer);
        MonoArray* remapped = Get<MonoArray*>(instance, "targets");
        EXPECT_EQ(remapped, targets) << "same length, kept";
        EXPECT_EQ(mono_array_get(remapped, MonoObject*, 0), GetManagedWrapper(replacement));
        EXPECT_EQ(mono_array_get(remapped, MonoObject*, 1), nullptr);
    }
    // A second pass with another pair of IDs, for the single field. The first pass mapped only the
    // transform's ID, so other still pointed to the first game object until now.
    SwapFunctor functor(first.GetGameObject().GetInstanceID(), second.GetGameObject().GetInstanceID());
    ReferenceRemapTransfer transfer(functor, 0, true);
    behaviour.VirtualRedirectTransfer(transfer);
    EXPECT_EQ(Get<MonoObject*>(instance, "other"), GetManagedWrapper(&second.GetGameObject()));
    // One flagged call is enough, as the walk may also report references that are not script
    // fields. 0x800 is the same bit that the type tree test finds on the nodes of script fields.
    bool sawScriptFlag = false;
    for (uint32_t flag : functor.flags)
        sawScriptFlag |= (flag & 0x800) != 0;
    EXPECT_TRUE(sawScriptFlag);
}

// ---- Type tree ---------------------------------------------------------------------------------------------------
TEST_F(ScriptFieldTest, TheTypeTreeDescribesTheFieldsWithSizesThatAgreeWithTheStream)
{
    MonoBehaviour& behaviour = AddBehaviour("ThreeFields", false);
    TypeTree tree;
    BuildTypeTreeForObject(behaviour, tree);
    EXPECT_EQ(tree.m_Type, "MonoBehaviour");
    const TypeTree* a = Child(tree, "a");
    const TypeTree* b = Child(tree, "b");
    const TypeTree* s = Child(tree, "s");
    ASSERT_TRUE(a != nullptr && b != nullptr && s != nullptr);
    EXPECT_EQ(a->m_Type, "int");
    EXPECT_EQ(a->m_ByteSize, 4);
    EXPECT_EQ(a->m_MetaFlag & 0x800u, 0x800u);
    EXPECT_EQ(b->m_Type, "UInt8");
    // A bool's node has the 0x100 bit as well as the script field bit 0x800. The align flag
    // checked next corresponds to the three pad bytes after a bool in the stream.
    EXPECT_EQ(b->m_MetaFlag & 0x900u, 0x900u);
    EXPECT_NE(b->m_MetaFlag & kAlignBytesMetaFlag, 0u);
    EXPECT_EQ(s->m_Type, "string");
    ASSERT_NE(Child(*s, "Array"), nullptr);
    EXPECT_EQ(Child(*Child(*s, "Array"), "data")->m_Type, "char");

    // Fixed-size script nodes add up to the bytes the stream holds for them.
    MonoBehaviour& values = AddBehaviour("Values", false);
    TypeTree valueTree;
    BuildTypeTreeForObject(values, valueTree);
    int32_t scriptBytes = 0;
    // The 0x800 bit separates the script's nodes from the component's own. Summing the sizes works
    // for this class because its fields have a fixed size of whole words: 31 * 4 = 124 bytes, with
    // no counts or padding to add.
    for (const TypeTree& child : valueTree.m_Children)
        if (child.m_MetaFlag & 0x800u)
            scriptBytes += child.m_ByteSize;
    EXPECT_EQ(static_cast<size_t>(scriptBytes), ScriptBytes(values).size());
    // The delegate writes no bytes and so must have no node either; a node without bytes would put
    // the tree out of step with the stream.
    EXPECT_EQ(Child(valueTree, "callback"), nullptr);
    EXPECT_EQ(Child(valueTree, "position")->m_Type, "Vector3f");
    EXPECT_EQ(Child(valueTree, "box")->m_Type, "AABB");
    EXPECT_EQ(Child(*Child(valueTree, "matrix"), "e10")->m_Type, "float");
    EXPECT_EQ(Child(*Child(valueTree, "packed"), "rgba")->m_Type, "UInt32");

    MonoBehaviour& references = AddBehaviour("References", false);
    TypeTree referenceTree;
    BuildTypeTreeForObject(references, referenceTree);
    const TypeTree* target = Child(referenceTree, "target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->m_Type, "PPtr<$Transform>");
    // Eight bytes for the two words of a reference in the stream, the first of which the tree
    // names m_FileID.
    EXPECT_EQ(target->m_ByteSize, 8);
    EXPECT_EQ(Child(*target, "m_FileID")->m_Type, "SInt32");

    MonoBehaviour& arrays = AddBehaviour("Arrays", false);
    TypeTree arrayTree;
    BuildTypeTreeForObject(arrays, arrayTree);
    // The arrays that leave nothing in the stream are missing from the tree as well.
    EXPECT_EQ(Child(arrayTree, "doubles"), nullptr);
    EXPECT_EQ(Child(arrayTree, "boxes"), nullptr);
    const TypeTree* flags = Child(arrayTree, "flags");
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->m_Type, "vector");
    EXPECT_EQ(flags->m_MetaFlag & 0x900u, 0x900u);
    EXPECT_EQ(Child(*Child(*flags, "Array"), "data")->m_Type, "UInt8");
    const TypeTree* items = Child(arrayTree, "items");
    ASSERT_NE(items, nullptr);
    // The array's node carries the element class's name, while the element node has the general
    // type "Generic Mono". The element's fields are described although this behaviour's items
    // array holds no element.
    EXPECT_EQ(items->m_Type, "Item");
    EXPECT_EQ(Child(*Child(*items, "Array"), "data")->m_Type, "Generic Mono");
    EXPECT_NE(Child(*Child(*Child(*items, "Array"), "data"), "id"), nullptr);
    // This behaviour has not been written before, so building the tree is what created the list.
    // Describing an object can thus change its instance, just as writing it does.
    EXPECT_NE(Get<MonoObject*>(arrays.GetInstance(), "numbers"), nullptr) << "a null list is made by the type tree";

    MonoBehaviour& nesting = AddBehaviour("Nesting", false);
    TypeTree nestingTree;
    BuildTypeTreeForObject(nesting, nestingTree);
    const TypeTree* chain = Child(nestingTree, "chain");
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->m_Type, "ChainA");
    EXPECT_NE(Get<MonoObject*>(nesting.GetInstance(), "chain"), nullptr) << "filled by the type tree";
}

// ---- The script asset's end ---------------------------------------------------------------------------------------
TEST_F(ScriptFieldTest, DestroyingTheScriptReleasesItsComponentsInstancesAndTheirFieldsAreNoLongerWritten)
{
    MonoBehaviour& behaviour = AddBehaviour("ScriptAssetGoes", false);
    MonoBehaviour& other = AddBehaviour("ThreeFields", false);
    // Checked before the script goes, so that the zero at the end is known to be a change. It also
    // measures the component's own bytes while everything is still in place.
    ASSERT_EQ(ScriptBytes(behaviour).size(), 4u);
    MonoScript* script = behaviour.GetScript().Resolve();
    ASSERT_NE(script, nullptr);
    DestroyEngineObject(script);
    EXPECT_FALSE(behaviour.IsInstanceBound());
    EXPECT_TRUE(other.IsInstanceBound()) << "another script's component keeps its instance";
    // The component can still be written without its script; the stream then has just the length
    // of one whose script has no fields.
    EXPECT_EQ(ScriptBytes(behaviour).size(), 0u);
}
