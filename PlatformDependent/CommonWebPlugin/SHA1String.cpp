/*
 * Hashes a byte range with OpenSSL's one-shot SHA1 and spells the digest in hex.
 */
#include "PlatformDependent/CommonWebPlugin/SHA1String.h"

#include <openssl/sha.h>

#include <cstdio>

std::string ComputeSHA1String(const void* data, std::size_t length)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(static_cast<const unsigned char*>(data), length, digest);
    char text[SHA_DIGEST_LENGTH * 2 + 1];
    // Each call also writes a terminating zero, which the next pair overwrites; the last one needs
    // the extra byte in text.
    for (int i = 0; i < SHA_DIGEST_LENGTH; ++i)
        std::snprintf(text + i * 2, 3, "%02x", digest[i]);
    return std::string(text, SHA_DIGEST_LENGTH * 2);
}
