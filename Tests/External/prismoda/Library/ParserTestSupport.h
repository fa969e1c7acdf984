#pragma once
// Parses a text for the tests and reads back what the parse reported.

#include <string>
#include <vector>

#include "External/prismoda/Library/ParseTree.h"
#include "External/prismoda/Library/RunParser.h"
#include "External/prismoda/Library/ShaderErrors.h"

namespace parser_test
{
// The source the engine parses for its stand-in shader: 150 bytes.
extern const char kDefaultShaderSource[];

struct Parsed
{
    std::unique_ptr<Prismoda::ParserShader> shader;
    Prismoda::ShaderErrors errors;

    bool Ok() const { return shader != nullptr; }
    // "line: message" for each record, in the list's order.
    std::vector<std::string> Messages() const;
    std::string FirstMessage() const;
};

Parsed Parse(const std::string& text, int apiCode = 8);
// A shader around one pass whose body is `passBody`.
std::string InPass(const std::string& passBody);
// The first pass of the first sub-shader, which must be a normal pass.
const Prismoda::ParserPass& FirstPass(const Parsed& parsed);
} // namespace parser_test
