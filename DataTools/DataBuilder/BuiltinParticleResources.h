#pragma once
// The built-in resources particle renderers draw with by default, in
// "ovana default resources" at the path IDs the built-in resource table
// names them by: "Default-Particle.psd", a soft white dot, and
// "Default-Particle.mat", that texture on "Particle Alpha Blend".

#include <string>

class DemoDataBuild;
class Material;
class Shader;

extern const char* const kDefaultParticleMaterialName;

// Null, with a message, when either cannot be made.
Material* AddBuiltinParticleResources(DemoDataBuild& build, const std::string& fileName, Shader* alphaBlend);
