#pragma once
// The project's shaders in the demo folder: the built-in "Diffuse" and
// "VertexLit" in "ovana default resources" at the path IDs the built-in
// resource table names them by, the demo's own in the first level's shared
// assets; each is listed by the shader name registry in "mainData" under
// the name its source declares.

#include <string>
#include <vector>

class DemoDataBuild;
class ScriptMapper;
class Shader;

// The registry the shaders added next are listed in (null: none).
void SetDemoShaderRegistry(ScriptMapper* registry);

// The path ID the built-in resource table gives a resource of the class, or 0.
int BuiltinResourcePathID(int classID, const char* resourceName);

// The shaders made, in table order (null where one could not be made).
std::vector<Shader*> AddBuiltinShaders(DemoDataBuild& build, const std::string& fileName);
std::vector<Shader*> AddDemoShaders(DemoDataBuild& build, const std::string& fileName);
// The shader AddBuiltinShaders made for the built-in resource name, or null.
Shader* FindBuiltinShader(const std::vector<Shader*>& shaders, const char* resourceName);
// The shader the registry lists under the name its source declares, or null
// (no registry, or no such shader): a shader's own name is known only once
// the player has parsed it.
Shader* FindRegisteredShader(const std::string& name);

// The shader of a source file of DataTools/DataBuilder/Shaders, named as its
// source declares, stored in the file (pathID 0: the next free one) and
// listed by the registry. Null, with a message, when there is no such
// source or it does not parse.
Shader* AddShaderFromSource(DemoDataBuild& build, const std::string& fileName, const char* sourceFileName,
                            int pathID);
