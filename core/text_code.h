// The text code: bytes written as letters of a 32-letter alphabet, five bits
// a letter. The configuration file, the encoded score and the score server's
// submission record all use it, so it depends on the standard library only
// (the score server compiles this file too).
#pragma once

#include <string>

namespace zx {

// The 32 letters of the text code, positions 1..32. Everything that encodes
// or decodes (configuration file, score, score server) shares this order.
extern const char kCodeAlphabet[33];

std::string EncodeText(const std::string& text);
std::string DecodeText(const std::string& code);

}  // namespace zx
