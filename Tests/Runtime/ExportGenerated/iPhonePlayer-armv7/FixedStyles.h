#pragma once
// Registers the call through which GUI tests' script code fixes a style's size.
void RegisterFixedStylesCall();
