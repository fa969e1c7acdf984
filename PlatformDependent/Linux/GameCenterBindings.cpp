// The internal calls of the script classes GameCenterPlatform (the local
// player, friends and users, achievements, scores, screens) and GcLeaderboard
// (one leaderboard query, its record held in the object's first field).
#include <string>
#include <vector>

#include "PlatformDependent/Linux/GameCenter.h"
#include "PlatformDependent/Linux/GameCenterScriptBridge.h"
#include "Runtime/BaseClasses/Object.h"
#include "PlatformDependent/Linux/SocialBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

// Sections: conversions; GameCenterPlatform; GcLeaderboard; the tables.

namespace
{
// ---- Conversions -----------------------------------------------------------------------------
std::string UTF8(MonoString* text)
{
    // A null script string becomes an empty std::string, so the service calls fed through here
    // take a plain value and cannot tell null from "".
    return text != nullptr ? ScriptingStringToUTF8(text) : std::string();
}

// Element by element; a null element becomes the empty identifier.
std::vector<std::string> StringArray(MonoArray* array)
{
    std::vector<std::string> out;
    // A null array counts as length zero and gives an empty list. A caller that must tell null
    // from empty has to test the array before calling, as the LoadUsers call does.
    const int count = array != nullptr ? GetScriptingArraySize(array) : 0;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.push_back(UTF8(mono_array_get(array, MonoString*, i)));
    return out;
}

// The GcLeaderboard's first field: the address of its record.
GcLeaderboardRecord** RecordField(MonoObject* self)
{
    // Both raises have to leave the function, since the lines after them use self and field
    // without another check.
    if (self == nullptr)
        RaiseNullExceptionObject(self);
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(self), "m_InternalLeaderboard");
    if (field == nullptr)
        RaiseNullExceptionObject(self);
    // For an object of a class, the runtime's field offset already counts the object header, so it
    // is added to the object's own address. The result points into managed memory: callers read or
    // write the record pointer through it at once and do not store it.
    return reinterpret_cast<GcLeaderboardRecord**>(reinterpret_cast<char*>(self) + mono_field_get_offset(field));
}

// ---- GameCenterPlatform ----------------------------------------------------------------------
void GameCenterPlatform_Internal_Authenticate()
{
    GetGameCenter().AuthenticateLocalPlayer();
}

MonoBoolean GameCenterPlatform_Internal_Authenticated()
{
    // MonoBoolean is an integer type in the runtime's C interface, so the answer is spelled out as
    // 1 or 0.
    return GetGameCenter().IsLocalPlayerAuthenticated() ? 1 : 0;
}

MonoString* GameCenterPlatform_Internal_UserName()
{
    return CreateScriptingString(GetGameCenter().GetLocalPlayerAlias());
}

MonoString* GameCenterPlatform_Internal_UserID()
{
    return CreateScriptingString(GetGameCenter().GetLocalPlayerID());
}

MonoBoolean GameCenterPlatform_Internal_Underage()
{
    return GetGameCenter().IsLocalPlayerUnderage() ? 1 : 0;
}

MonoObject* GameCenterPlatform_Internal_UserImage()
{
    const int image = GetGameCenter().GetLocalPlayerImage();
    // Instance ID 0 means that there is no picture, and the script then gets null without a
    // lookup.
    return image != 0 ? GetManagedWrapper(Object::IDToPointer(image)) : nullptr;
}

void GameCenterPlatform_Internal_LoadFriends()
{
    GetGameCenter().LoadFriends();
}

void GameCenterPlatform_Internal_LoadUsers(MonoArray* userIDs)
{
    // Null and an empty array stay distinct here: null reaches the service as a null pointer, an
    // empty array as a pointer to a list with no entries.
    if (userIDs == nullptr)
    {
        GetGameCenter().LoadUsers(nullptr);
        return;
    }
    const std::vector<std::string> ids = StringArray(userIDs);
    // The list belongs to this stack frame, so the pointer is good only until this function
    // returns.
    GetGameCenter().LoadUsers(&ids);
}

void GameCenterPlatform_Internal_LoadAchievementDescriptions()
{
    GetGameCenter().LoadAchievementDescriptions();
}

void GameCenterPlatform_Internal_LoadAchievements()
{
    GetGameCenter().LoadAchievements();
}

void GameCenterPlatform_Internal_ReportProgress(MonoString* achievementID, double progress)
{
    GetGameCenter().ReportAchievementProgress(UTF8(achievementID), progress);
}

void GameCenterPlatform_Internal_ReportScore(std::int64_t score, MonoString* category)
{
    // The score stays 64 bits wide on its way to the service; the script declaration must use a
    // 64-bit integer too, or the arguments no longer line up.
    GetGameCenter().ReportScore(score, UTF8(category));
}

void GameCenterPlatform_Internal_LoadScores(MonoString* category)
{
    GetGameCenter().LoadLeaderboardScores(UTF8(category));
}

void GameCenterPlatform_Internal_ResetAllAchievements()
{
    GetGameCenter().ResetAllAchievements();
}

void GameCenterPlatform_Internal_ShowAchievementsUI()
{
    GetGameCenter().ShowAchievementsUI();
}

void GameCenterPlatform_Internal_ShowLeaderboardUI()
{
    GetGameCenter().ShowLeaderboardUI();
}

void GameCenterPlatform_Internal_ShowSpecificLeaderboardUI(MonoString* leaderboardID, int timeScope)
{
    GetGameCenter().ShowSpecificLeaderboardUI(UTF8(leaderboardID), timeScope);
}

void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(MonoBoolean value)
{
    // Any nonzero value counts as true, not just 1.
    GetGameCenter().SetShowDefaultAchievementBanner(value != 0);
}

// ---- GcLeaderboard ---------------------------------------------------------------------------
// A second load on one object would leak the first record: it is released
// first, as Dispose releases it.
GcLeaderboardRecord* NewRecord(MonoObject* self, const std::vector<std::string>* playerIDs)
{
    // Fetched first, because it raises when the object is null or lacks the field; nothing has
    // been released or created by then.
    GcLeaderboardRecord** field = RecordField(self);
    GameCenter& service = GetGameCenter();
    // The order matters. The old record is given up and the field cleared before the new one is
    // made, so the field never names a released record while CreateLeaderboardRecord runs. An
    // object that has not loaded yet passes null here, so ReleaseLeaderboard must accept null.
    service.ReleaseLeaderboard(*field);
    *field = nullptr;
    *field = service.CreateLeaderboardRecord(GameCenterScriptBridge::MakeOwner(self), playerIDs);
    // The record is already in the field at this point, so Loading and Dispose can find it before
    // its query is set.
    return *field;
}

void GcLeaderboard_Internal_LoadScores(MonoObject* self, MonoString* category, int from, int count, int userScope,
                                       int timeScope)
{
    // A null player list marks a query by range and scope, in contrast to the call with users
    // below, which always passes a list.
    GcLeaderboardRecord* record = NewRecord(self, nullptr);
    GetGameCenter().SetLeaderboardQuery(*record, UTF8(category), from, count, userScope, timeScope);
}

void GcLeaderboard_Internal_LoadScoresWithUsers(MonoObject* self, MonoString* category, int timeScope,
                                                MonoArray* userIDs)
{
    // A null userIDs becomes an empty list here, and the record still receives a non-null pointer
    // to it.
    const std::vector<std::string> ids = StringArray(userIDs);
    GcLeaderboardRecord* record = NewRecord(self, &ids);
    // The script call carries no range or user scope, so fixed values fill those places: from 1,
    // count 10, user scope 0. Only the category and time scope come from the caller.
    GetGameCenter().SetLeaderboardQuery(*record, UTF8(category), 1, 10, 0, timeScope);
}

MonoBoolean GcLeaderboard_Loading(MonoObject* self)
{
    GcLeaderboardRecord* record = *RecordField(self);
    // The && binds tighter than the ?:, so this reads as (record and loading) ? 1 : 0. With no
    // record, before the first load or after Dispose, the answer is 0.
    return record != nullptr && GetGameCenter().IsLeaderboardLoading(*record) ? 1 : 0;
}

// Runs on the finaliser thread too: only the record and the owner's handle are touched.
void GcLeaderboard_Dispose(MonoObject* self)
{
    GcLeaderboardRecord** field = RecordField(self);
    // The pointer is copied and the field cleared before the release, so a second Dispose, such as
    // the finaliser's after an explicit one, finds null and does nothing.
    GcLeaderboardRecord* record = *field;
    *field = nullptr;
    if (record != nullptr)
        GetGameCenter().ReleaseLeaderboard(record);
}

// ---- The tables ------------------------------------------------------------------------------
#define GC_PLATFORM "OvanaEngine.SocialPlatforms.GameCenter.GameCenterPlatform::"
// Adjacent string literals join at compile time, so an entry's name is the full class name, "::"
// and the method. The prefix also keeps apart the two Internal_LoadScores entries, one for each
// class.
#define GC_LEADERBOARD "OvanaEngine.SocialPlatforms.GameCenter.GcLeaderboard::"

// These are instance methods, so each function takes the script object as its first parameter,
// ahead of the declared ones. The runtime binds by name and does not compare signatures: a changed
// parameter must be changed on the script side as well.
const InternalCallEntry kGcLeaderboardCalls[] = {
    {GC_LEADERBOARD "Internal_LoadScores", InternalCall(&GcLeaderboard_Internal_LoadScores)},
    {GC_LEADERBOARD "Internal_LoadScoresWithUsers", InternalCall(&GcLeaderboard_Internal_LoadScoresWithUsers)},
    {GC_LEADERBOARD "Loading", InternalCall(&GcLeaderboard_Loading)},
    {GC_LEADERBOARD "Dispose", InternalCall(&GcLeaderboard_Dispose)},
};

// The functions here take no object parameter, so their script declarations must be static. A
// method added above can be called from script only once it has an entry here.
const InternalCallEntry kGameCenterPlatformCalls[] = {
    {GC_PLATFORM "Internal_Authenticate", InternalCall(&GameCenterPlatform_Internal_Authenticate)},
    {GC_PLATFORM "Internal_Authenticated", InternalCall(&GameCenterPlatform_Internal_Authenticated)},
    {GC_PLATFORM "Internal_UserName", InternalCall(&GameCenterPlatform_Internal_UserName)},
    {GC_PLATFORM "Internal_UserID", InternalCall(&GameCenterPlatform_Internal_UserID)},
    {GC_PLATFORM "Internal_Underage", InternalCall(&GameCenterPlatform_Internal_Underage)},
    {GC_PLATFORM "Internal_UserImage", InternalCall(&GameCenterPlatform_Internal_UserImage)},
    {GC_PLATFORM "Internal_LoadFriends", InternalCall(&GameCenterPlatform_Internal_LoadFriends)},
    {GC_PLATFORM "Internal_LoadUsers", InternalCall(&GameCenterPlatform_Internal_LoadUsers)},
    {GC_PLATFORM "Internal_LoadAchievementDescriptions",
     InternalCall(&GameCenterPlatform_Internal_LoadAchievementDescriptions)},
    {GC_PLATFORM "Internal_LoadAchievements", InternalCall(&GameCenterPlatform_Internal_LoadAchievements)},
    {GC_PLATFORM "Internal_ReportProgress", InternalCall(&GameCenterPlatform_Internal_ReportProgress)},
    {GC_PLATFORM "Internal_ReportScore", InternalCall(&GameCenterPlatform_Internal_ReportScore)},
    {GC_PLATFORM "Internal_LoadScores", InternalCall(&GameCenterPlatform_Internal_LoadScores)},
    {GC_PLATFORM "Internal_ResetAllAchievements", InternalCall(&GameCenterPlatform_Internal_ResetAllAchievements)},
    {GC_PLATFORM "Internal_ShowAchievementsUI", InternalCall(&GameCenterPlatform_Internal_ShowAchievementsUI)},
    {GC_PLATFORM "Internal_ShowLeaderboardUI", InternalCall(&GameCenterPlatform_Internal_ShowLeaderboardUI)},
    {GC_PLATFORM "Internal_ShowSpecificLeaderboardUI",
     InternalCall(&GameCenterPlatform_Internal_ShowSpecificLeaderboardUI)},
    {GC_PLATFORM "Internal_ShowDefaultAchievementBanner",
     InternalCall(&GameCenterPlatform_Internal_ShowDefaultAchievementBanner)},
};
} // namespace

// The families stand after the tables they refer to, which are thus initialised first. A const at
// namespace scope is local to its file unless declared extern beforehand, so the header's
// declaration has to stay visible here.
const InternalCallFamily kGcLeaderboardInternalCalls =
    MakeInternalCallFamily("OvanaEngine.SocialPlatforms.GameCenter.GcLeaderboard", kGcLeaderboardCalls);
const InternalCallFamily kGameCenterPlatformInternalCalls =
    MakeInternalCallFamily("OvanaEngine.SocialPlatforms.GameCenter.GameCenterPlatform", kGameCenterPlatformCalls);
