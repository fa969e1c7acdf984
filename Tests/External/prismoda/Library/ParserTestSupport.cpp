/*
 * Runs the parser on a text and keeps the tree and the error list together in one Parsed, so a
 * test can look at both after the call. InPass supplies the smallest shader around a pass body,
 * and FirstPass reads that pass back out of the result.
 */
#include "Tests/External/prismoda/Library/ParserTestSupport.h"

#include <gtest/gtest.h>

namespace parser_test
{
const char kDefaultShaderSource[] =
    "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off SetTexture[_Dummy] { "
    "constantColor (1,0,1,1) combine constant }}}\t \n}";

std::vector<std::string> Parsed::Messages() const
{
    std::vector<std::string> messages;
    for (const Prismoda::ShaderError& error : errors.GetErrors())
        messages.push_back(std::to_string(error.line) + ": " + error.message);
    return messages;
}

std::string Parsed::FirstMessage() const
{
    const std::vector<std::string> messages = Messages();
    return messages.empty() ? std::string() : messages.front();
}

Parsed Parse(const std::string& text, int apiCode)
{
    Parsed parsed;
    parsed.shader = Prismoda::RunParser(text.data(), text.size(), apiCode, parsed.errors);
    return parsed;
}

std::string InPass(const std::string& passBody)
{
    return "Shader \"T\" { SubShader { Pass { " + passBody + " } } }";
}

// The reference points into the tree owned by `parsed`, which must outlive it. If there is no
// normal pass, the test is marked failed and gets an empty static pass, so it can go on without a
// null access.
const Prismoda::ParserPass& FirstPass(const Parsed& parsed)
{
    static const Prismoda::ParserPass kEmpty;
    if (!parsed.shader || parsed.shader->subShaders.empty() || parsed.shader->subShaders[0]->passes.empty() ||
        parsed.shader->subShaders[0]->passes[0]->type != Prismoda::ParserBasePass::kNormalPass)
    {
        ADD_FAILURE() << "no first pass";
        return kEmpty;
    }
    return static_cast<const Prismoda::ParserPass&>(*parsed.shader->subShaders[0]->passes[0]);
}
} // namespace parser_test
