#pragma once
// MovieTextureServices: what the player and the level loads ask of playing
// textures (movies): they pause with the player and stop before a level
// replaces the scene. No area of this engine plays movies yet, so the
// NullMovieTextureServices answers in the player: there is nothing to pause
// or stop.
//
// Sections: the interface; the installer.

// ---- The interface -------------------------------------------------------------------------
class MovieTextureServices
{
public:
    virtual ~MovieTextureServices() = default;
    virtual void SuspendTextures() = 0;
    virtual void StopPlayingTextures() = 0;
};

class NullMovieTextureServices : public MovieTextureServices
{
public:
    void SuspendTextures() override {}
    void StopPlayingTextures() override {}
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullMovieTextureServices back.
void SetMovieTextureServices(MovieTextureServices* services);
// The installed services, else the NullMovieTextureServices.
MovieTextureServices& GetMovieTextureServices();
bool IsMovieTextureServicesInstalled();
