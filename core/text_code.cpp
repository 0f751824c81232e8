/*
 * Both directions pass through a string of '0' and '1', highest bit first, and regroup it by five
 * or by eight, filling with zeros at the front.
 */
#include "core/text_code.h"

namespace zx {

// A letter's index is its value, 0 to 31.
const char kCodeAlphabet[33] = "KX4MQ7TZ2HWB9RFJ5NC3VYD8PGE6SUA1";

std::string EncodeText(const std::string& text) {
  std::string bits;
  bits.reserve(text.size() * 8 + 4);
  for (unsigned char c : text)
    for (int b = 7; b >= 0; --b) bits += ((c >> b) & 1) ? '1' : '0';
  while (bits.size() % 5 != 0) bits.insert(bits.begin(), '0');
  // 'A' is 01000001, filled to 00010 00001: values 2 and 1, so "4X".
  std::string out;
  out.reserve(bits.size() / 5);
  for (size_t i = 0; i < bits.size(); i += 5) {
    int v = 0;
    for (size_t k = 0; k < 5; ++k) v = v * 2 + (bits[i + k] - '0');
    out += kCodeAlphabet[v];
  }
  return out;
}

std::string DecodeText(const std::string& code) {
  std::string bits;
  bits.reserve(code.size() * 5 + 8);
  for (char c : code) {
    int pos = -1;
    for (int i = 0; i < 32; ++i)
      if (kCodeAlphabet[i] == c) {
        pos = i;
        break;
      }
    if (pos < 0) continue;  // not a code letter: contributes nothing
    for (int b = 4; b >= 0; --b) bits += ((pos >> b) & 1) ? '1' : '0';
  }
  while (bits.size() % 8 != 0) bits.insert(bits.begin(), '0');
  // Eight letters give exactly five bytes. "4X" has ten bits, filled to sixteen, so a zero byte
  // precedes the 'A'.
  std::string out;
  out.reserve(bits.size() / 8);
  for (size_t i = 0; i < bits.size(); i += 8) {
    int v = 0;
    for (size_t k = 0; k < 8; ++k) v = v * 2 + (bits[i + k] - '0');
    out += static_cast<char>(v);
  }
  return out;
}

}  // namespace zx
