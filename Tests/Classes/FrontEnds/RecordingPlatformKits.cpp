/*
 * Turns platform calls into lines of text and into answers a test has prepared. A kit owns the
 * log, and the players and pages it makes hold a reference to that log's owner or to the log
 * itself, so calls on the kit and on its objects land in one sequence. The kit must therefore
 * outlive what it creates. The advertising kit keeps no log: it counts identifier queries and
 * answers from two maps.
 */
#include "Tests/Classes/FrontEnds/RecordingPlatformKits.h"

#include <algorithm>
#include <cstdio>

namespace
{
// %g drops trailing zeros, so the colour (1, 0.5, 0, 1) becomes "1 0.5 0 1".
std::string ColorText(const ColorRGBAf& color)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%g %g %g %g", color.r, color.g, color.b, color.a);
    return text;
}

class RecordingMoviePlayer : public MoviePlayer
{
public:
    // The kit gets a plain pointer that owns nothing; the destructor takes it out again, so
    // players lists just the living ones.
    RecordingMoviePlayer(RecordingMediaPlayerKit& kit) : m_Kit(kit) { m_Kit.players.push_back(this); }
    ~RecordingMoviePlayer() override
    {
        m_Kit.log.push_back("player released");
        // Erases by address, so other players keep their order and the newest stays last.
        m_Kit.players.erase(std::remove(m_Kit.players.begin(), m_Kit.players.end(), this), m_Kit.players.end());
    }
    void SetBackgroundColor(const ColorRGBAf& color) override { m_Kit.log.push_back("SetBackgroundColor " + ColorText(color)); }
    void SetControlStyle(int style) override { m_Kit.log.push_back("SetControlStyle " + std::to_string(style)); }
    void SetScalingMode(int mode) override { m_Kit.log.push_back("SetScalingMode " + std::to_string(mode)); }
    void Pause() override { m_Kit.log.push_back("Pause"); }
    void Stop() override { m_Kit.log.push_back("Stop"); }

private:
    RecordingMediaPlayerKit& m_Kit;
};
} // namespace

// ---- Media player --------------------------------------------------------------------------------
std::unique_ptr<MoviePlayer> RecordingMediaPlayerKit::CreateMoviePlayer(const std::string& contentURL)
{
    log.push_back("CreateMoviePlayer " + contentURL);
    // The request is logged before the refusal, so a test can see that a player was asked for even
    // when none was made.
    if (!makesPlayers)
        return nullptr;
    return std::unique_ptr<MoviePlayer>(new RecordingMoviePlayer(*this));
}

// ---- Web view ---------------------------------------------------------------------------------------
void RecordingWebPage::SetScalesPageToFit(bool scales)
{
    scalesPageToFit = scales;
    m_Log.push_back(std::string("SetScalesPageToFit ") + (scales ? "true" : "false"));
}

void RecordingWebPage::LoadRequest(const std::string& urlText) { m_Log.push_back("LoadRequest " + urlText); }

void RecordingWebPage::LoadHTMLString(const std::string& text, const std::string& baseURL)
{
    // The page text goes into html and just the base URL into the log, which keeps log lines
    // short.
    html = text;
    m_Log.push_back("LoadHTMLString base '" + baseURL + "'");
}

std::unique_ptr<WebPage> RecordingWebViewKit::CreateWebPage(WebViewKitDelegate& delegate)
{
    // The caller owns the page. lastPage is a borrowed pointer, usable while the caller keeps that
    // page, and replaced by the next creation.
    lastPage = new RecordingWebPage(delegate, log);
    return std::unique_ptr<WebPage>(lastPage);
}

// ---- Advertising --------------------------------------------------------------------------------------
RecordingAdvertisingKit::RecordingAdvertisingKit()
{
    // The strings here are the keys of sizes below: a constant leads to an identifier, and that to
    // a size, as kPortrait to "Portrait" to 320 x 50.
    identifiers = {{BannerIdentifierConstant::kPortrait, "Portrait"},
                   {BannerIdentifierConstant::kLandscape, "Landscape"},
                   {BannerIdentifierConstant::k320x50, "320x50"},
                   {BannerIdentifierConstant::k480x32, "480x32"}};
    sizes = {{"Portrait", {320.0f, 50.0f}}, {"Landscape", {480.0f, 32.0f}}, {"320x50", {320.0f, 50.0f}},
             {"480x32", {480.0f, 32.0f}}};
}

std::string RecordingAdvertisingKit::GetContentSizeIdentifier(BannerIdentifierConstant constant)
{
    // Counted before the lookup, so a query for an erased identifier counts too.
    ++identifierQueries;
    const auto found = identifiers.find(constant);
    return found != identifiers.end() ? found->second : std::string();
}

BannerSize RecordingAdvertisingKit::GetSizeFromContentSizeIdentifier(const std::string& identifier)
{
    const auto found = sizes.find(identifier);
    return found != sizes.end() ? found->second : BannerSize();
}
