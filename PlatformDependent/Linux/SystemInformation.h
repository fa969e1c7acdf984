#pragma once
// The system information the shell answers for the engine and the scripts:
// the device's machine name and generation, the screen's DPI, the preferred
// language, network reachability, the system version, opening a URL and
// keeping a file out of backups. On Linux the machine is uname's and the
// system version "6.0", unless the command line names others (--machine,
// --system-version, --content-scale), so a run can stand in for any device.
//
// Sections: overrides; versions; device generation and DPI; language;
// reachability; the idle timer; URLs and backups.

#include <cstdint>
#include <string>

// ---- Overrides ---------------------------------------------------------------------------------
struct SystemInformationOverrides
{
    std::string machine;       // empty: uname's machine
    std::string systemVersion; // empty: "6.0"
    float contentScale = 1.0f;
};
void SetSystemInformationOverrides(const SystemInformationOverrides& overrides);

// A machine name, system version or content scale the command line may give;
// false with the reason otherwise.
bool IsValidMachineName(const std::string& name, std::string& reason);
bool IsValidSystemVersion(const std::string& version, std::string& reason);
bool ParseContentScale(const std::string& text, float& scale, std::string& reason);

std::string GetMachineName();
std::string GetSystemVersion();
float GetContentScale();

// ---- Versions ------------------------------------------------------------------------------------
// Dot-separated numbers compared number by number ("10.0" after "3.1.3"); a
// missing number counts as 0. Negative, zero or positive.
int CompareVersionStrings(const std::string& a, const std::string& b);
// The system version is not below version (numbers compared).
bool IsOSVersionAtLeast(const std::string& version);
// minimum <= the system version < maximum.
bool IsOSVersionInRange(const std::string& minimum, const std::string& maximum);

// ---- Device generation and DPI -------------------------------------------------------------------
int DeviceGenerationForMachine(const std::string& machine);
float ScreenDPIForMachine(const std::string& machine, float scale);
int GetDeviceGeneration();
float GetScreenDPI();

// ---- Language ------------------------------------------------------------------------------------
enum : int { kUnknownSystemLanguageCode = 40 };
// The code of a language tag's first two letters, 40 when none matches.
int SystemLanguageCodeForTag(const std::string& tag);
// "pt_PT.UTF-8" gives "pt-PT", "de_DE@euro" "de"-"DE"; "C", "POSIX" and "" give "".
std::string LanguageTagFromLocale(const std::string& locale);
// The first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG that names a language.
std::string GetPreferredLanguageTag();
int GetSystemLanguageCode();

// ---- Reachability --------------------------------------------------------------------------------
enum : uint32_t
{
    kReachabilityReachable = 2,
    kReachabilityConnectionRequired = 4,
    kReachabilityCarrierNetwork = 0x40000,
};
// 0 not reachable, 1 through the carrier network, 2 through a local network.
int InternetReachabilityFromFlags(uint32_t flags);
// Reachable when an interface other than loopback is up with an address; false when they cannot be read.
bool ReadReachabilityFlags(uint32_t& flags);
int GetInternetReachability();

// ---- The idle timer ------------------------------------------------------------------------------
// The platform's sleep after a while untouched, on by default. This machine
// never sleeps the screen, so only the setting is kept (the screen
// manager's sleep timeout reads it back).
void SetIdleTimerEnabled(bool enabled);
bool IsIdleTimerEnabled();

// ---- URLs and backups ----------------------------------------------------------------------------
// "scheme:rest" with an RFC 3986 scheme, no control characters, no leading '-'.
bool IsOpenableURL(const std::string& text);
// Hands the URL to xdg-open as its one argument (no shell) when a display
// exists; false when the text is refused or nothing could be started.
bool OpenURL(const std::string& text);
// Marks the file with the user attribute that backups skip; the attribute
// call's result (0 on success).
int ExcludeFromBackup(const std::string& path);
