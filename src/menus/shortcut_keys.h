// Key names of the keyboard shortcuts: a key is one byte, 0 none, 240 to 254 the function keys
// F1 to F15, the printable characters 32 to 126 themselves.
#pragma once

#include <cstdint>
#include <string>

constexpr uint8_t kShortcutKeyF1 = 240;
constexpr uint8_t kShortcutKeyF15 = 254;

// Writes the key's name into the buffer (at least 4 bytes) and returns it: "F1" to "F15" for
// 240 to 254, else the one character of the code (0 gives an empty text).
char* Shortcut_KeyName(uint8_t key, char* buffer);
std::string Shortcut_KeyName(uint8_t key);
// The code of a key name, 0 when the text is none: "F1" to "F15" in any case, or one
// printable character (32 to 126), or one byte 240 to 254 (that function key). One character
// of 127 to 239 or 255 is no key name.
uint8_t Shortcut_ParseKeyName(const char* text);
