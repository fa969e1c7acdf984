#pragma once
// The scripting bridge of the Game Center service: GameCenterScripts over
// the managed runtime. Static methods go to the class GameCenterPlatform by
// name (CallStaticMethod), a leaderboard owner's through a ScriptingInvocation
// on its object; a kit thread is attached to the runtime for each call, in
// the domain that was current when the service was made. Records are written
// into managed memory field by field, by field name, through the runtime's
// write barriers, so a collection between two writes keeps every reference.
//
// Sections: the bridge; owners.

#include "PlatformDependent/Linux/GameCenterScripts.h"
#include "Runtime/Mono/MonoIncludes.h"

class GameCenterScriptBridge : public GameCenterScripts
{
public:
    GameCenterScriptBridge();

    void RememberCurrentDomain() override;
    void CallStatic(const char* method, int value) override;
    void SetPlayer(const char* method, const GameServicesPlayer& player, int image, int index) override;
    void SetImage(const char* method, int image, int index) override;
    void SetAchievementDescription(const GameServicesAchievementDescription& description, int index) override;
    void DeliverAchievements(const std::vector<GameServicesAchievement>& achievements) override;
    void DeliverScores(const std::vector<GameServicesScore>& scores) override;
    void SetOwnerScores(std::uintptr_t owner, const std::vector<GameServicesScore>& scores) override;
    void SetOwnerLocalScore(std::uintptr_t owner, const GameServicesScore& score) override;
    void SetOwnerMaxRange(std::uintptr_t owner, std::uint32_t maxRange) override;
    void SetOwnerTitle(std::uintptr_t owner, const std::string& title) override;
    void ReleaseOwner(std::uintptr_t owner) override;
    int MakePlaceholderImage() override;
    int MakeImage(const GameServicesImage& image) override;

    // ---- Owners ----------------------------------------------------------------------------
    // A weak handle: the platform's list keeps the object alive, and the
    // record must not keep alive the object whose finaliser frees it.
    static std::uintptr_t MakeOwner(MonoObject* object);

    // ---- Records (the benchmarks and tests reach them) ----------------------------------------
    static MonoArray* MakeScoreArray(const std::vector<GameServicesScore>& scores);
    static MonoArray* MakeAchievementArray(const std::vector<GameServicesAchievement>& achievements);
    static MonoObject* MakeUserProfile(const GameServicesPlayer& player, int image);
    static MonoObject* MakeDescription(const GameServicesAchievementDescription& description);

private:
    MonoDomain* m_Domain;
};
