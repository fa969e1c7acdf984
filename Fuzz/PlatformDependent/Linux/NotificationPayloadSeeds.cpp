// Seeds for the payload fuzzer, written by the byte reader's inverse: the
// payload shapes a push service sends, and the odd ones (an "alert" number,
// a "badge" text, nesting).
#include <cstdio>
#include <string>
#include <vector>

#include "Fuzz/FuzzSeedFile.h"
#include "Fuzz/PlatformDependent/Linux/NotificationPayloadBytes.h"

namespace
{
PlatformValue Text(const char* text) { return PlatformValue::Text(text); }
PlatformValue Number(double number) { return PlatformValue::Number(number); }

// Entries go in one at a time in list order, so the order written in a seed is the payload order
// the fuzzer compares the user info against.
PlatformDictionary Dictionary(std::vector<std::pair<std::string, PlatformValue>> entries)
{
    PlatformDictionary dictionary;
    for (auto& entry : entries)
        dictionary.Set(entry.first, entry.second);
    return dictionary;
}

// Wraps a dictionary as a value, so brace lists can nest: an entry of one dictionary can itself
// hold a dictionary.
PlatformValue Nested(std::vector<std::pair<std::string, PlatformValue>> entries)
{
    return PlatformValue::Dictionary(Dictionary(std::move(entries)));
}

std::vector<PlatformDictionary> Seeds()
{
    PlatformDictionary deep = Dictionary({{"id", Number(1)}});
    // Each round puts the previous dictionary under "aps" of a new one. After 30 rounds the
    // outermost has level 29, and the one holding "id" lies 30 "aps" steps down.
    for (int level = 0; level < 30; ++level)
        deep = Dictionary({{"aps", PlatformValue::Dictionary(deep)}, {"level", Number(level)}});
    // The position here becomes the number in the file name, seed0 to seed5, so an entry inserted
    // in the middle renumbers those after it.
    return {
        Dictionary({{"aps", Nested({{"alert", Text("Your turn")}, {"badge", Number(3)}, {"sound", Text("chime.caf")}})}}),
        Dictionary({{"aps", Nested({{"alert", Nested({{"body", Text("Hi")}, {"show-view", PlatformValue::Boolean(false)},
                                                      {"loc-key", Text("GAME_PLAY")}})}})},
                    {"game", Text("level 4")}}),
        Dictionary({{"id", Number(77)}, {"from", Text("server")}, {"data", Nested({{"x", Number(0.5)}})}}),
        Dictionary({{"aps", Nested({{"alert", Number(12.25)}, {"badge", Text(" 42 new")}, {"sound", Nested({})}})}}),
        Dictionary({{"aps", Text("not a dictionary")}, {"badge", Number(1)}}),
        deep,
    };
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const std::vector<PlatformDictionary> seeds = Seeds();
    for (size_t i = 0; i < seeds.size(); ++i)
    {
        // A new buffer for each seed, so no bytes of one carry over into the next.
        std::vector<std::uint8_t> bytes;
        payload_bytes::WritePayloadBytes(bytes, seeds[i]);
        // The first failed write ends the run with status 1; files already written stay.
        if (!WriteSeedFile(std::string(argv[1]) + "/seed" + std::to_string(i), bytes))
            return 1;
    }
    return 0;
}
