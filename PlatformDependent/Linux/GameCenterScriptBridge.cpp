/*
 * Carries results of the Game Center service into managed code. A delivery attaches the calling
 * thread to the remembered domain and is dropped if managed code cannot run there; otherwise it
 * builds its arguments and calls a static method by name, or an instance method through the
 * owner's weak handle. Structured results are copied into script records, whose field offsets are
 * looked up by name and cached in four file-level layouts, so a layout must be resolved before a
 * record is filled. The domain has to be remembered before the first delivery. Textures are made
 * here too and handed back as instance IDs.
 */
#include "PlatformDependent/Linux/GameCenterScriptBridge.h"

#include <cstring>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"

#include <mono/metadata/mono-gc.h>

// Sections: classes and fields; records; textures; the bridge.

namespace
{
const char kGameCenterNamespace[] = "OvanaEngine.SocialPlatforms.GameCenter";

// ---- Classes and fields ----------------------------------------------------------------------
// A script class of the Game Center namespace: from the common classes when
// they are filled, else from the engine image.
MonoClass* GameCenterClass(CommonScriptingPosition position, const char* name)
{
    // The scripting manager may not exist yet or may not have this class filled in; either case
    // leads to the lookup by name below.
    ScriptingManager* scripting = GetScriptingManagerPtr();
    MonoClass* klass = scripting != nullptr ? scripting->GetCommonClasses().Class(position) : nullptr;
    if (klass != nullptr)
        return klass;
    MonoManager* manager = GetMonoManagerPtr();
    MonoImage* image = manager != nullptr ? manager->GetEngineImage() : nullptr;
    // Null when there is no image or the name is not in it. Resolve turns that null into a
    // failure, so no record is built from it.
    return image != nullptr ? mono_class_from_name(image, kGameCenterNamespace, name) : nullptr;
}

// A record's field offsets inside its value, found by name once per class:
// the records keep the runtime's own layout, whatever its word size.
template <int N>
struct RecordLayout
{
    // A reference to an array of exactly N names: a list that grows without its N being changed in
    // the layout's type does not compile.
    const char* const (&names)[N];
    // The class the offsets were computed for, null until a lookup has succeeded.
    MonoClass* klass = nullptr;
    // Size of the bare value without an object header, which is also the distance between two
    // elements of a managed array of these records.
    int valueSize = 0;
    int offsets[N] = {};

    explicit RecordLayout(const char* const (&fieldNames)[N]) : names(fieldNames) {}

    // Returns true when the offsets fit the given class. A repeated call with the same class costs
    // one comparison; a different class pointer, as after scripts are loaded anew, has its fields
    // looked up again.
    bool Resolve(MonoClass* current)
    {
        if (current == nullptr)
            return false;
        if (current == klass)
            return true;
        uint32_t alignment = 0;
        valueSize = mono_class_value_size(current, &alignment);
        for (int i = 0; i < N; ++i)
        {
            MonoClassField* field = mono_class_get_field_from_name(current, names[i]);
            if (field == nullptr)
                return false;
            // Offsets count the object header a boxed value has.
            offsets[i] = static_cast<int>(mono_field_get_offset(field)) - static_cast<int>(sizeof(MonoObject));
        }
        // Set last, so a first lookup that stops at a missing field is not taken for a finished
        // one, and the next call tries again.
        klass = current;
        return true;
    }
};

// The position of a name in its list is the index the filling code uses: offsets[2] of a user
// profile is m_IsFriend. Reordering a list means changing those indices too.
const char* const kUserProfileFields[] = {"m_UserName", "m_UserID", "m_IsFriend", "m_Image"};
const char* const kDescriptionFields[] = {"m_Identifier", "m_Title", "m_Image", "m_AchievedDescription",
                                          "m_UnachievedDescription", "m_Hidden", "m_Points"};
const char* const kAchievementFields[] = {"m_Identifier", "m_PercentCompleted", "m_Completed", "m_Hidden",
                                          "m_LastReportedDate"};
const char* const kScoreFields[] = {"m_Category", "m_ValueLow", "m_ValueHigh", "m_Date",
                                    "m_FormattedValue", "m_PlayerID", "m_Rank"};

// ---- Records ---------------------------------------------------------------------------------
// Each reference goes through the write barrier: the value lives in managed
// memory, and the collector must see the store.
void StoreReference(char* value, int offset, MonoObject* reference)
{
    mono_gc_wbarrier_generic_store(value + offset, reference);
}

void StoreString(char* value, int offset, const std::string& text)
{
    // Every managed string starts with an object header, so it can be stored as a plain object
    // reference.
    StoreReference(value, offset, reinterpret_cast<MonoObject*>(CreateScriptingString(text)));
}

void StoreInt(char* value, int offset, int32_t number)
{
    // A number is no reference, so a plain copy without the write barrier is enough. Flags are
    // also written this way and fill four bytes, so their script fields must be 32-bit integers; a
    // one-byte field would have its neighbours overwritten.
    std::memcpy(value + offset, &number, sizeof(number));
}

void StoreDouble(char* value, int offset, double number)
{
    std::memcpy(value + offset, &number, sizeof(number));
}

// Whole seconds since 1970, truncated to 32 bits as the record holds them.
int32_t RecordDate(double seconds)
{
    // The step through 64 bits keeps the conversion from double defined for values past the 32-bit
    // range. The fraction is dropped: 1700000000.9 becomes 1700000000.
    return static_cast<int32_t>(static_cast<int64_t>(seconds));
}

MonoObject* TextureWrapper(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // Off the main thread the lookup has to be the thread-safe one, since deliveries may come from
    // a kit thread. An ID whose object is gone gives null, like ID 0.
    Object* object = IsScriptingMainThread() ? Object::IDToPointer(instanceID) : Object::IDToPointerThreadSafe(instanceID);
    return object != nullptr ? GetManagedWrapper(object) : nullptr;
}

// One cache per script record, shared by all bridge calls. The Fill functions and the Make methods
// read offsets without checking, so Resolve must have returned true beforehand.
RecordLayout<4> gUserProfile(kUserProfileFields);
RecordLayout<7> gDescription(kDescriptionFields);
RecordLayout<5> gAchievement(kAchievementFields);
RecordLayout<7> gScore(kScoreFields);

// The address may be that of an unboxed value or of an array element, since the offsets leave the
// header out.
void FillScore(char* value, const GameServicesScore& score)
{
    // The record holds the 64-bit score as two 32-bit halves. Going unsigned makes the shift fill
    // with zeros: 4294967298 gives low 2 and high 1, and -1 gives -1 in both halves, from which
    // the script can rebuild the value.
    const uint64_t bits = static_cast<uint64_t>(score.value);
    StoreString(value, gScore.offsets[0], score.category);
    StoreInt(value, gScore.offsets[1], static_cast<int32_t>(bits & 0xFFFFFFFFu));
    StoreInt(value, gScore.offsets[2], static_cast<int32_t>(bits >> 32));
    StoreInt(value, gScore.offsets[3], RecordDate(score.date));
    StoreString(value, gScore.offsets[4], score.formattedValue);
    StoreString(value, gScore.offsets[5], score.playerID);
    StoreInt(value, gScore.offsets[6], score.rank);
}

void FillAchievement(char* value, const GameServicesAchievement& achievement)
{
    StoreString(value, gAchievement.offsets[0], achievement.identifier);
    // Written as eight bytes, so the script field must be a double.
    StoreDouble(value, gAchievement.offsets[1], achievement.percentComplete);
    StoreInt(value, gAchievement.offsets[2], achievement.completed ? 1 : 0);
    StoreInt(value, gAchievement.offsets[3], achievement.hidden ? 1 : 0);
    StoreInt(value, gAchievement.offsets[4], RecordDate(achievement.lastReportedDate));
}

MonoObject* BoxedScore(const GameServicesScore& score)
{
    if (!gScore.Resolve(GameCenterClass(kCommonGcScoreData, "GcScoreData")))
        return nullptr;
    // Creating an object of a value type gives a zeroed box, and unboxing yields the address just
    // past its header, which is where offset 0 lies.
    MonoObject* boxed = mono_object_new(mono_domain_get(), gScore.klass);
    FillScore(static_cast<char*>(mono_object_unbox(boxed)), score);
    return boxed;
}

// ---- Textures --------------------------------------------------------------------------------
Texture2D* NewTexture(int width, int height)
{
    Texture2D* texture = DynamicCast<Texture2D>(CreateObjectFromClassID(kTexture2DClassID, 0, kMemTexture, kCreateAndRegister));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    if (!texture->InitTexture(width, height, kTexFormatARGB32, 0, 1))
    {
        // The object is already created and registered here, so returning null alone would leave
        // it behind with nobody holding its ID.
        DestroyEngineObject(texture);
        return nullptr;
    }
    return texture;
}

// The device belongs to the main thread: a kit thread's texture is queued for upload there.
void FinishTexture(Texture2D& texture)
{
    if (IsScriptingMainThread())
        texture.FinishLoad(4);
    else
        texture.FinishLoadThreaded();
}

// Calls through the owner's weak handle; nothing once its object is gone.
template <class Fill>
void CallOwner(std::uintptr_t owner, const char* method, Fill fill)
{
    // Runtime handles are 32 bits wide and were only widened for storage, so the cast loses
    // nothing. When the object is gone, fill is not run either, so SetOwnerScores builds no array
    // for a dead owner.
    MonoObject* object = owner != 0 ? mono_gchandle_get_target(static_cast<uint32_t>(owner)) : nullptr;
    if (object == nullptr)
        return;
    ScriptingInvocation invocation(mono_object_get_class(object), method);
    invocation.object = object;
    fill(invocation.arguments);
    invocation.Invoke();
}
} // namespace

// ---- The bridge ------------------------------------------------------------------------------
GameCenterScriptBridge::GameCenterScriptBridge() : m_Domain(nullptr) {}

void GameCenterScriptBridge::RememberCurrentDomain()
{
    // This reads the domain of the calling thread, so it must run on a thread already attached to
    // the script domain; a bare kit thread has none.
    m_Domain = mono_domain_get();
}

void GameCenterScriptBridge::CallStatic(const char* method, int value)
{
    // The attachment lasts until the end of the scope, so it comes before any managed allocation
    // or call. The other deliveries open the same way.
    ScopedScriptingThreadAttachment attached(m_Domain);
    if (!attached.CanRunManagedCode())
        return;
    int32_t argument = value;
    void* arguments[] = {&argument};
    // kNoArgument selects a call with no argument list, so -1000 can never be passed as a real
    // argument. With value 1 the method receives the int 1.
    CallStaticMethod(GameCenterClass(kCommonGameCenterPlatform, "GameCenterPlatform"), method,
                     value == kNoArgument ? nullptr : arguments);
}

// Needs a thread attached to the runtime, as it allocates in the current domain. Null means that
// the script class or one of its fields was not found.
MonoObject* GameCenterScriptBridge::MakeUserProfile(const GameServicesPlayer& player, int image)
{
    if (!gUserProfile.Resolve(GameCenterClass(kCommonGcUserProfileData, "GcUserProfileData")))
        return nullptr;
    MonoObject* boxed = mono_object_new(mono_domain_get(), gUserProfile.klass);
    char* value = static_cast<char*>(mono_object_unbox(boxed));
    StoreString(value, gUserProfile.offsets[0], player.alias);
    StoreString(value, gUserProfile.offsets[1], player.playerID);
    StoreInt(value, gUserProfile.offsets[2], player.isFriend ? 1 : 0);
    StoreReference(value, gUserProfile.offsets[3], TextureWrapper(image));
    return boxed;
}

MonoObject* GameCenterScriptBridge::MakeDescription(const GameServicesAchievementDescription& description)
{
    if (!gDescription.Resolve(GameCenterClass(kCommonGcAchievementDescriptionData, "GcAchievementDescriptionData")))
        return nullptr;
    MonoObject* boxed = mono_object_new(mono_domain_get(), gDescription.klass);
    char* value = static_cast<char*>(mono_object_unbox(boxed));
    StoreString(value, gDescription.offsets[0], description.identifier);
    // Index 2, m_Image, is skipped on purpose: it stays null in the zeroed box, and the picture is
    // sent separately through SetImage.
    StoreString(value, gDescription.offsets[1], description.title);
    StoreString(value, gDescription.offsets[3], description.achievedDescription);
    StoreString(value, gDescription.offsets[4], description.unachievedDescription);
    StoreInt(value, gDescription.offsets[5], description.hidden ? 1 : 0);
    StoreInt(value, gDescription.offsets[6], description.maximumPoints);
    return boxed;
}

MonoArray* GameCenterScriptBridge::MakeScoreArray(const std::vector<GameServicesScore>& scores)
{
    if (!gScore.Resolve(GameCenterClass(kCommonGcScoreData, "GcScoreData")))
        return nullptr;
    // The records lie inline in the array, with no box around each. An empty input gives an array
    // of length 0, whereas null is returned only for an unresolved class.
    MonoArray* array = mono_array_new(mono_domain_get(), gScore.klass, scores.size());
    for (size_t i = 0; i < scores.size(); ++i)
        FillScore(mono_array_addr_with_size(array, gScore.valueSize, i), scores[i]);
    return array;
}

MonoArray* GameCenterScriptBridge::MakeAchievementArray(const std::vector<GameServicesAchievement>& achievements)
{
    if (!gAchievement.Resolve(GameCenterClass(kCommonGcAchievementData, "GcAchievementData")))
        return nullptr;
    MonoArray* array = mono_array_new(mono_domain_get(), gAchievement.klass, achievements.size());
    for (size_t i = 0; i < achievements.size(); ++i)
        FillAchievement(mono_array_addr_with_size(array, gAchievement.valueSize, i), achievements[i]);
    return array;
}

void GameCenterScriptBridge::SetPlayer(const char* method, const GameServicesPlayer& player, int image, int index)
{
    ScopedScriptingThreadAttachment attached(m_Domain);
    if (!attached.CanRunManagedCode())
        return;
    MonoObject* boxed = MakeUserProfile(player, image);
    if (boxed == nullptr)
        return;
    int32_t number = index;
    // The runtime wants the address of each value-type argument: the struct inside the box, and
    // the int itself.
    void* arguments[] = {mono_object_unbox(boxed), &number};
    CallStaticMethod(GameCenterClass(kCommonGameCenterPlatform, "GameCenterPlatform"), method, arguments);
}

void GameCenterScriptBridge::SetImage(const char* method, int image, int index)
{
    ScopedScriptingThreadAttachment attached(m_Domain);
    if (!attached.CanRunManagedCode())
        return;
    int32_t number = index;
    // A texture is a reference type, so the object itself is passed, and null is a valid argument
    // for no image. The index still goes by address.
    void* arguments[] = {TextureWrapper(image), &number};
    CallStaticMethod(GameCenterClass(kCommonGameCenterPlatform, "GameCenterPlatform"), method, arguments);
}

void GameCenterScriptBridge::SetAchievementDescription(const GameServicesAchievementDescription& description, int index)
{
    ScopedScriptingThreadAttachment attached(m_Domain);
    if (!attached.CanRunManagedCode())
        return;
    MonoObject* boxed = MakeDescription(description);
    if (boxed == nullptr)
        return;
    int32_t number = index;
    void* arguments[] = {mono_object_unbox(boxed), &number};
    CallStaticMethod(GameCenterClass(kCommonGameCenterPlatform, "GameCenterPlatform"),
                     "SetAchievementDescription", arguments);
}

void GameCenterScriptBridge::DeliverAchievements(const std::vector<GameServicesAchievement>& achievements)
{
    ScopedScriptingThreadAttachment attached(m_Domain);
    if (!attached.CanRunManagedCode())
        return;
    // An array is a reference and is passed as it is. When the record class cannot be resolved,
    // the method is still called, with null in place of the array.
    void* arguments[] = {MakeAchievementArray(achievements)};
    CallStaticMethod(GameCenterClass(kCommonGameCenterPlatform, "GameCenterPlatform"),
                     "AchievementCallbackWrapper", arguments);
}

void GameCenterScriptBridge::DeliverScores(const std::vector<GameServicesScore>& scores)
{
    ScopedScriptingThreadAttachment attached(m_Domain);
    if (!attached.CanRunManagedCode())
        return;
    void* arguments[] = {MakeScoreArray(scores)};
    CallStaticMethod(GameCenterClass(kCommonGameCenterPlatform, "GameCenterPlatform"),
                     "ScoreLoaderCallbackWrapper", arguments);
}

void GameCenterScriptBridge::SetOwnerScores(std::uintptr_t owner, const std::vector<GameServicesScore>& scores)
{
    ScopedScriptingThreadAttachment attached(m_Domain);
    if (!attached.CanRunManagedCode())
        return;
    // The lambda captures by reference, which holds because CallOwner runs it before returning.
    CallOwner(owner, "SetScores", [&](InvocationArguments& arguments) { arguments.AddArray(MakeScoreArray(scores)); });
}

void GameCenterScriptBridge::SetOwnerLocalScore(std::uintptr_t owner, const GameServicesScore& score)
{
    ScopedScriptingThreadAttachment attached(m_Domain);
    if (!attached.CanRunManagedCode())
        return;
    MonoObject* boxed = BoxedScore(score);
    if (boxed == nullptr)
        return;
    // A value-type parameter takes a pointer to the value itself, not the box.
    CallOwner(owner, "SetLocalScore",
              [&](InvocationArguments& arguments) { arguments.AddObject(static_cast<MonoObject*>(mono_object_unbox(boxed))); });
}

void GameCenterScriptBridge::SetOwnerMaxRange(std::uintptr_t owner, std::uint32_t maxRange)
{
    ScopedScriptingThreadAttachment attached(m_Domain);
    if (!attached.CanRunManagedCode())
        return;
    // The script side takes a signed int; ranges up to 2147483647 arrive unchanged.
    CallOwner(owner, "SetMaxRange", [&](InvocationArguments& arguments) { arguments.AddInt(static_cast<int32_t>(maxRange)); });
}

void GameCenterScriptBridge::SetOwnerTitle(std::uintptr_t owner, const std::string& title)
{
    ScopedScriptingThreadAttachment attached(m_Domain);
    if (!attached.CanRunManagedCode())
        return;
    CallOwner(owner, "SetTitle", [&](InvocationArguments& arguments) { arguments.AddString(title.c_str()); });
}

std::uintptr_t GameCenterScriptBridge::MakeOwner(MonoObject* object)
{
    // The 0 asks for a handle that does not follow resurrection: its target reads as null once the
    // object is up for finalisation, so no result is delivered to an owner being finalised. Handle
    // 0 stands for no owner.
    return object != nullptr ? mono_gchandle_new_weakref(object, 0) : 0;
}

void GameCenterScriptBridge::ReleaseOwner(std::uintptr_t owner)
{
    // A weak handle keeps its slot after its object has died, so it has to be freed explicitly,
    // and just once: the runtime may give the same number to a new handle.
    if (owner != 0)
        mono_gchandle_free(static_cast<uint32_t>(owner));
}

int GameCenterScriptBridge::MakePlaceholderImage()
{
    Texture2D* texture = NewTexture(76, 76);
    if (texture == nullptr)
        return 0;
    FinishTexture(*texture);
    // The caller gets an ID rather than a pointer, and 0 when the texture could not be made.
    return texture->GetInstanceID();
}

int GameCenterScriptBridge::MakeImage(const GameServicesImage& image)
{
    Texture2D* texture = NewTexture(static_cast<int>(image.width), static_cast<int>(image.height));
    if (texture == nullptr)
        return 0;
    // Only a failed decode is finished here. The ID is returned in that case too, so a bad picture
    // still yields a texture of the stated size; 0 means that no texture could be made.
    if (!LoadMemoryBufferIntoTexture(*texture, image.png.data(), image.png.size(), false, false))
        FinishTexture(*texture);
    return texture->GetInstanceID();
}
