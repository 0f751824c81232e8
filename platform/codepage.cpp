/*
 * Converts between Windows-1251 and UTF-8, with ByteToCode as the single mapping for both
 * directions. Going out, each byte is mapped to a code point and encoded; coming back, each
 * sequence is decoded and the upper 128 bytes are searched for its code point. What cannot be
 * mapped is dropped without an error, so a result may be shorter than expected.
 */
#include "platform/codepage.h"

#include <cstdint>

namespace zx {

namespace {
// Code points of bytes 0x80..0xBF in Windows-1251 (0xC0..0xFF are U+0410..U+044F).
const uint16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Byte 0x92 reads kHigh[18], U+2019. Byte 0x98 has no character and yields 0.
uint32_t ByteToCode(unsigned char b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  return kHigh[b - 0x80];
}

// Three bytes are enough because the table's largest value is U+2122. U+0410 becomes 0xD0 0x90.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

std::string Cp1251ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    uint32_t cp = ByteToCode(b);
    // Zero marks the unassigned byte, so a NUL byte in the input is dropped too.
    if (cp != 0) AppendUtf8(out, cp);
  }
  return out;
}

std::string Utf8ToCp1251(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp;
    int len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      // A stray continuation byte or invalid lead is skipped alone, and decoding resumes at the
      // next byte.
      ++i;
      continue;
    }
    // A sequence cut off by the end of the string stops the conversion; the text converted so far
    // is returned.
    if (i + static_cast<size_t>(len) > utf8.size()) break;
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<size_t>(len);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    // Code points here are at least 0x80, so the table's zero entry cannot match. Without a match
    // nothing is appended.
    for (int b = 0x80; b <= 0xFF; ++b) {
      if (ByteToCode(static_cast<unsigned char>(b)) == cp) {
        out += static_cast<char>(b);
        break;
      }
    }
  }
  return out;
}

}  // namespace zx
