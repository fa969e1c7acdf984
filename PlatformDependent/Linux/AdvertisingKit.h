#pragma once
// AdvertisingKit: the platform's advertising framework as the banner and
// interstitial delegates (Classes/FrontEnds/Advertising.h) ask it: whether
// its banner view class exists, its content size identifiers (the newer
// portrait and landscape ones, the older 320 x 50 and 480 x 32 ones, each
// possibly missing), and the size a banner shows for an identifier.
//
// Linux has no advertising classes: the NullAdvertisingKit has no banner
// view class and no identifiers, so every banner size is zero.
//
// Sections: identifiers and sizes; the interface; the absent kit; the installer.

#include <string>

// ---- Identifiers and sizes ---------------------------------------------------------------------------
enum class BannerIdentifierConstant
{
    kPortrait,
    kLandscape,
    k320x50,
    k480x32,
};

struct BannerSize
{
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const BannerSize& other) const { return width == other.width && height == other.height; }
};

// ---- The interface --------------------------------------------------------------------------------------
class AdvertisingKit
{
public:
    virtual ~AdvertisingKit() = default;
    virtual bool HasBannerViewClass() = 0;
    // The framework's identifier of that constant; empty when it lacks the constant.
    virtual std::string GetContentSizeIdentifier(BannerIdentifierConstant constant) = 0;
    virtual BannerSize GetSizeFromContentSizeIdentifier(const std::string& identifier) = 0;
};

// ---- The absent kit ---------------------------------------------------------------------------------------
class NullAdvertisingKit : public AdvertisingKit
{
public:
    bool HasBannerViewClass() override { return false; }
    std::string GetContentSizeIdentifier(BannerIdentifierConstant) override { return std::string(); }
    BannerSize GetSizeFromContentSizeIdentifier(const std::string&) override { return BannerSize(); }
};

// ---- The installer ------------------------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullAdvertisingKit back.
void SetAdvertisingKit(AdvertisingKit* kit);
AdvertisingKit& GetAdvertisingKit();
bool IsAdvertisingKitInstalled();
