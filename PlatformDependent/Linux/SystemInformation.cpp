/*
 * Answers queries about the device, such as machine, system version, scale, generation, DPI,
 * language and network, and offers a few platform services. Machine and version come from
 * gOverrides when set there, the scale is read from it directly, and generation, DPI and the
 * version tests build on those getters, so one override changes the results that depend on it.
 * Language comes from the environment and reachability from the network interfaces. The overrides
 * and the idle timer flag are plain globals without a lock.
 */
#include "PlatformDependent/Linux/SystemInformation.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <sys/xattr.h>

extern char** environ;

namespace
{
// ---- Overrides ---------------------------------------------------------------------------------
SystemInformationOverrides gOverrides;

const char kDefaultSystemVersion[] = "6.0";

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}
} // namespace

// Replaces the whole set, so a field left empty in a later call also drops the earlier override.
void SetSystemInformationOverrides(const SystemInformationOverrides& overrides)
{
    gOverrides = overrides;
}

bool IsValidMachineName(const std::string& name, std::string& reason)
{
    if (name.empty() || name.size() > 64)
    {
        reason = "a machine name has 1 to 64 characters";
        return false;
    }
    for (char c : name)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ',' && c != '_' && c != '-' && c != '.')
        {
            reason = "a machine name has only letters, digits and , _ - .";
            return false;
        }
    }
    return true;
}

bool IsValidSystemVersion(const std::string& version, std::string& reason)
{
    // Numbers with single dots between them.
    bool valid = !version.empty() && version.size() <= 32 && version.front() != '.' && version.back() != '.' &&
                 version.find_first_not_of("0123456789.") == std::string::npos &&
                 version.find("..") == std::string::npos;
    if (!valid)
    {
        reason = "a system version is numbers separated by dots, like 6.0";
        return false;
    }
    return true;
}

bool ParseContentScale(const std::string& text, float& scale, std::string& reason)
{
    char* end = nullptr;
    errno = 0;
    // -1 stands for empty text or a character other than digits and dots; end is then still null,
    // hence the null test below. "1.5.2" gets through to strtof, which stops at the second dot, so
    // *end refuses it.
    const float value = text.empty() || text.find_first_not_of("0123456789.") != std::string::npos
                            ? -1.0f
                            : std::strtof(text.c_str(), &end);
    if (value <= 0.0f || value > 8.0f || !std::isfinite(value) || (end != nullptr && *end != '\0'))
    {
        reason = "a content scale is a number above 0 and at most 8";
        return false;
    }
    scale = value;
    return true;
}

std::string GetMachineName()
{
    if (!gOverrides.machine.empty())
        return gOverrides.machine;
    // uname runs once and its result is kept; a failure keeps an empty name, which
    // DeviceGenerationForMachine maps to 0. The override is tested first on each call, so one set
    // later still wins.
    static const std::string machine = [] {
        utsname name;
        return uname(&name) == 0 ? std::string(name.machine) : std::string();
    }();
    return machine;
}

std::string GetSystemVersion()
{
    return gOverrides.systemVersion.empty() ? std::string(kDefaultSystemVersion) : gOverrides.systemVersion;
}

float GetContentScale()
{
    return gOverrides.contentScale;
}

// ---- Versions ------------------------------------------------------------------------------------
int CompareVersionStrings(const std::string& a, const std::string& b)
{
    size_t i = 0;
    size_t j = 0;
    // The string that ends first gives empty numbers from then on, and a zero also becomes empty,
    // so "6" equals "6.0" while "6.0.1" is above both.
    while (i < a.size() || j < b.size())
    {
        // Numbers compare by value: leading zeros dropped, then length, then digits.
        auto number = [](const std::string& s, size_t& pos) {
            while (pos < s.size() && s[pos] == '0')
                ++pos;
            const size_t start = pos;
            while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])))
                ++pos;
            std::string digits = s.substr(start, pos - start);
            while (pos < s.size() && !std::isdigit(static_cast<unsigned char>(s[pos])))
                ++pos;
            return digits;
        };
        const std::string x = number(a, i);
        const std::string y = number(b, j);
        // Without leading zeros the longer number is the larger: "10" beats "9" by length, "12"
        // beats "10" by digits. Nothing is converted to an integer, so long numbers can't
        // overflow.
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        const int order = x.compare(y);
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}

bool IsOSVersionAtLeast(const std::string& version)
{
    return CompareVersionStrings(GetSystemVersion(), version) >= 0;
}

bool IsOSVersionInRange(const std::string& minimum, const std::string& maximum)
{
    const std::string system = GetSystemVersion();
    return CompareVersionStrings(minimum, system) <= 0 && CompareVersionStrings(system, maximum) < 0;
}

// ---- Device generation and DPI -------------------------------------------------------------------
namespace
{
enum class Match { Exact, Prefix, PrefixSplit };

struct GenerationRow
{
    const char* name;
    Match match;
    int code;
    int below;     // PrefixSplit: code when the number after the comma is below this
    int codeAbove; // PrefixSplit: else this
};

// Tried top to bottom.
const GenerationRow kGenerations[] = {
    {"iPhone1,1", Match::Exact, 1, 0, 0},    {"iPhone1,2", Match::Exact, 2, 0, 0},
    {"iPhone2,1", Match::Exact, 3, 0, 0},    {"iPhone3,", Match::Prefix, 8, 0, 0},
    {"iPhone4,", Match::Prefix, 11, 0, 0},   {"iPhone5,", Match::Prefix, 13, 0, 0},
    {"iPod1,1", Match::Exact, 4, 0, 0},      {"iPod2,1", Match::Exact, 5, 0, 0},
    {"iPod3,1", Match::Exact, 6, 0, 0},      {"iPod4,1", Match::Exact, 9, 0, 0},
    {"iPod5,", Match::Prefix, 14, 0, 0},     {"iPad1,1", Match::Exact, 7, 0, 0},
    {"iPad2,", Match::PrefixSplit, 10, 5, 15}, {"iPad3,", Match::PrefixSplit, 12, 4, 16},
    {"iPhone", Match::Prefix, 10001, 0, 0},  {"iPad", Match::Prefix, 10002, 0, 0},
    {"iPod", Match::Prefix, 10003, 0, 0},
};

// The code kGenerations gives for "iPad2," followed by 5 or more; the two must change together.
const int kIPadMiniGeneration = 15;
} // namespace

int DeviceGenerationForMachine(const std::string& machine)
{
    // The first match wins, so the bare "iPhone", "iPad" and "iPod" rows must stay last:
    // "iPhone4,1" gives 11, while "iPhone6,1" falls through to 10001. A name that matches no row,
    // such as "x86_64", gives 0.
    for (const GenerationRow& row : kGenerations)
    {
        const bool matches = row.match == Match::Exact ? machine == row.name : StartsWith(machine, row.name);
        if (!matches)
            continue;
        if (row.match != Match::PrefixSplit)
            return row.code;
        // "iPad2,4" has 4 below 5 and gives 10, "iPad2,5" gives 15; in the "iPad3," row the split
        // is at 4. With no digits strtol yields 0, the lower side.
        const long minor = std::strtol(machine.c_str() + std::strlen(row.name), nullptr, 10);
        return minor < row.below ? row.code : row.codeAbove;
    }
    return 0;
}

// The base holds for scale 1 and grows with it: "iPad2,5" at 1 gives 167, "iPad3,1" at 2 gives 130
// * 2 = 260, and a name without the iPad prefix at 2 gives 320.
float ScreenDPIForMachine(const std::string& machine, float scale)
{
    float base = 160.0f;
    if (StartsWith(machine, "iPad"))
        base = DeviceGenerationForMachine(machine) == kIPadMiniGeneration ? 167.0f : 130.0f;
    return base * scale;
}

int GetDeviceGeneration()
{
    return DeviceGenerationForMachine(GetMachineName());
}

float GetScreenDPI()
{
    return ScreenDPIForMachine(GetMachineName(), GetContentScale());
}

// ---- Language ------------------------------------------------------------------------------------
namespace
{
struct LanguageRow
{
    const char* letters;
    int code;
};

// First match wins; Croatian and Serbian share 31.
const LanguageRow kLanguages[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31}, {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
    {"lv", 24}, {"lt", 25}, {"no", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31}, {"sk", 32},
    {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};

const char* const kLanguageVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
} // namespace

// Only the first two letters decide, whatever their case: "pt-BR" and "PT" both give 28.
int SystemLanguageCodeForTag(const std::string& tag)
{
    if (tag.size() < 2)
        return kUnknownSystemLanguageCode;
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(tag[0])));
    const char second = static_cast<char>(std::tolower(static_cast<unsigned char>(tag[1])));
    for (const LanguageRow& row : kLanguages)
        if (row.letters[0] == first && row.letters[1] == second)
            return row.code;
    return kUnknownSystemLanguageCode;
}

std::string LanguageTagFromLocale(const std::string& locale)
{
    // language[_territory][.codeset][@modifier]
    std::string tag = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the codeset is cut off, so "C.UTF-8" also counts as no language; "de_DE.UTF-8"
    // goes on to become "de-DE".
    if (tag == "C" || tag == "POSIX")
        return std::string();
    for (char& c : tag)
        if (c == '_')
            c = '-';
    return tag;
}

std::string GetPreferredLanguageTag()
{
    for (const char* variable : kLanguageVariables)
    {
        const char* value = std::getenv(variable);
        if (value == nullptr)
            continue;
        std::string text(value);
        // LANGUAGE is a list in order of preference.
        text = text.substr(0, text.find(':'));
        const std::string tag = LanguageTagFromLocale(text);
        // An empty tag moves on to the next variable, so LANGUAGE set to nothing or to C does not
        // hide LANG. "fr_CA:en" gives "fr-CA".
        if (!tag.empty())
            return tag;
    }
    return std::string();
}

int GetSystemLanguageCode()
{
    return SystemLanguageCodeForTag(GetPreferredLanguageTag());
}

// ---- Reachability --------------------------------------------------------------------------------
int InternetReachabilityFromFlags(uint32_t flags)
{
    if ((flags & kReachabilityReachable) == 0)
        return 0;
    const bool carrier = (flags & kReachabilityCarrierNetwork) != 0;
    // A connection still to be made counts as unreachable, except on a carrier network, where the
    // result stays 1.
    if ((flags & kReachabilityConnectionRequired) != 0 && !carrier)
        return 0;
    return carrier ? 1 : 2;
}

// Sets no flag but the reachable one, so GetInternetReachability answers 0 or 2. flags is left
// alone when the interface list can't be read.
bool ReadReachabilityFlags(uint32_t& flags)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    flags = 0;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        const unsigned up = IFF_UP | IFF_RUNNING;
        // Needs an entry with an address, which can be null, on an interface that is both up and
        // running; loopback is left out, since it is there without any network.
        if (entry->ifa_addr != nullptr && (entry->ifa_flags & up) == up && (entry->ifa_flags & IFF_LOOPBACK) == 0)
            flags |= kReachabilityReachable;
    }
    freeifaddrs(list);
    return true;
}

int GetInternetReachability()
{
    uint32_t flags = 0;
    return ReadReachabilityFlags(flags) ? InternetReachabilityFromFlags(flags) : 0;
}

// ---- The idle timer ------------------------------------------------------------------------------
namespace
{
bool gIdleTimerEnabled = true;
}

void SetIdleTimerEnabled(bool enabled) { gIdleTimerEnabled = enabled; }
bool IsIdleTimerEnabled() { return gIdleTimerEnabled; }

// ---- URLs and backups ----------------------------------------------------------------------------
bool IsOpenableURL(const std::string& text)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size() || text.size() > 8192)
        return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 1; i < colon; ++i)
    {
        const char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

bool OpenURL(const std::string& text)
{
    if (!IsOpenableURL(text))
        return false;
    // Without an X or Wayland display no program is started and the call fails.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        return false;
    // posix_spawnp takes mutable strings, hence the local copies. The URL goes as one argument, so
    // it needs no quoting, and it starts with a letter, so it does not look like an option.
    char program[] = "xdg-open";
    std::string url = text;
    char* const arguments[] = {program, &url[0], nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0)
        return false;
    // xdg-open hands the URL on and returns; waiting keeps no zombie behind.
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; the caller blocks until xdg-open
    // exits.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Returns what setxattr returns, 0 or -1 with errno set. Flags of 0 create the attribute or
// replace it, so a path may be marked twice; "user." is the namespace Linux leaves to ordinary
// programs.
int ExcludeFromBackup(const std::string& path)
{
    const unsigned char one = 1;
    return setxattr(path.c_str(), "user.ovana.exclude-from-backup", &one, 1, 0);
}
