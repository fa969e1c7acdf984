#pragma once
// UTF16String: the text of the immediate-mode GUI and of text layout, a
// counted run of UTF-16 code units that either owns its buffer or borrows the
// characters of a script string. A borrowed text lives only as long as the
// internal call that lent it (the script runtime moves strings), so anything
// kept past that call is an owned copy.

#include <cstdint>

class UTF16String
{
public:
    UTF16String() = default;
    // Strict UTF-8; invalid input gives length 0 with the buffer still owned.
    explicit UTF16String(const char* utf8);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    // Borrows characters (a script string's, for one internal call); null or
    // empty gives the empty string.
    void AssignNoCopy(const uint16_t* characters, int32_t length);
    // An owned copy of the code units.
    void Assign(const uint16_t* characters, int32_t length);

    // False when the lengths differ; true when other's text is null.
    bool operator==(const UTF16String& other) const;

    const uint16_t* text = nullptr;
    int32_t length = 0;
    bool owns = false;

private:
    void Release();
};

void ConstructUTF16StringFromUTF8(UTF16String& destination, const char* utf8);
