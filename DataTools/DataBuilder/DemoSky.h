#pragma once
// The demo's sky: the "Demo/Skybox" shader, its face textures (a gradient
// from the haze at the horizon to the deep blue overhead on the four sides,
// the deep blue on top, the ground's dusk below) and the material on them,
// which a level's render settings name as their skybox.

#include <cstdint>
#include <string>

class DemoDataBuild;
class Material;

// The colours of the sky's textures (RGB), as the frames show them through
// the material's white tint.
extern const std::uint8_t kDemoSkyHorizon[3];
extern const std::uint8_t kDemoSkyZenith[3];
extern const std::uint8_t kDemoSkyGround[3];

// Makes the sky in fileName; its material, or null (with a message) when it
// cannot be made.
Material* AddDemoSky(DemoDataBuild& build, const std::string& fileName);
