// The game's texts are 8-bit Windows code page text; files keep the bytes
// and only drawing converts them.
#pragma once

#include <string>

namespace zx {

// Windows-1251 bytes to UTF-8. Windows-1251 also carries the typographic
// apostrophe at 146, so one table serves names and help texts alike.
std::string Cp1251ToUtf8(const std::string& bytes);
// UTF-8 to Windows-1251; characters the code page lacks are dropped.
std::string Utf8ToCp1251(const std::string& utf8);

}  // namespace zx
