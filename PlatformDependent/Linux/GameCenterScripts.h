#pragma once
// GameCenterScripts: what the Game Center service hands to the script side:
// static methods of GameCenterPlatform called by name, the records it fills
// from the kit's players, achievements and scores, the instance methods of
// a leaderboard's owner, and the script textures of photos and placeholders.
// Provided by the scripting bridge (GameCenterScriptBridge.h), which attaches
// a kit thread to the runtime for each call; tests record the calls instead.
//
// Images are named by the instance ID of their Texture2D (0: none); a
// leaderboard's owner by the bridge's handle of the script object.

#include <cstdint>
#include <string>
#include <vector>

#include "PlatformDependent/Linux/GameServicesKit.h"

class GameCenterScripts
{
public:
    // The value of a call without an argument.
    enum : int { kNoArgument = -1000 };

    virtual ~GameCenterScripts() = default;

    // The service is being made: kit threads attach to the domain current now.
    virtual void RememberCurrentDomain() {}

    // A static method of GameCenterPlatform, with one int argument unless value is kNoArgument.
    virtual void CallStatic(const char* method, int value) = 0;
    // "SetFriends" / "SetUser" with a GcUserProfileData.
    virtual void SetPlayer(const char* method, const GameServicesPlayer& player, int image, int index) = 0;
    // "SetFriendImage", "SetUserImage", "SetAchievementDescriptionImage".
    virtual void SetImage(const char* method, int image, int index) = 0;
    // "SetAchievementDescription" with a GcAchievementDescriptionData.
    virtual void SetAchievementDescription(const GameServicesAchievementDescription& description, int index) = 0;
    // "AchievementCallbackWrapper" with a GcAchievementData array.
    virtual void DeliverAchievements(const std::vector<GameServicesAchievement>& achievements) = 0;
    // "ScoreLoaderCallbackWrapper" with a GcScoreData array.
    virtual void DeliverScores(const std::vector<GameServicesScore>& scores) = 0;

    // -- A leaderboard's owner ("SetScores", "SetLocalScore", "SetMaxRange", "SetTitle").
    virtual void SetOwnerScores(std::uintptr_t owner, const std::vector<GameServicesScore>& scores) = 0;
    virtual void SetOwnerLocalScore(std::uintptr_t owner, const GameServicesScore& score) = 0;
    virtual void SetOwnerMaxRange(std::uintptr_t owner, std::uint32_t maxRange) = 0;
    virtual void SetOwnerTitle(std::uintptr_t owner, const std::string& title) = 0;
    // The owner's handle is no longer used.
    virtual void ReleaseOwner(std::uintptr_t owner) = 0;

    // -- Textures.
    // A new blank 76 x 76 ARGB32 texture without mipmaps.
    virtual int MakePlaceholderImage() = 0;
    // A new texture of the image's size, ARGB32, without mipmaps, holding the image when it decodes.
    virtual int MakeImage(const GameServicesImage& image) = 0;
};
