// Key names of the keyboard shortcuts.
#include "menus/shortcut_keys.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

// Converts between a shortcut's key byte and its name by counting from kShortcutKeyF1, so 243
// becomes F4 and F4 becomes 243 again.
char* Shortcut_KeyName(uint8_t key, char* buffer) {
    if (!buffer)
        return buffer;
    if (key >= kShortcutKeyF1 && key <= kShortcutKeyF15) {
        std::snprintf(buffer, 4, "F%d", key - kShortcutKeyF1 + 1);
    } else {
        buffer[0] = static_cast<char>(key);
        buffer[1] = '\0';
    }
    return buffer;
}

std::string Shortcut_KeyName(uint8_t key) {
    char buffer[4];
    return Shortcut_KeyName(key, buffer);
}

uint8_t Shortcut_ParseKeyName(const char* text) {
    if (!text)
        return 0;
    // Function names go first; a lone F matches none and is then taken as the letter.
    for (int n = 1; n <= 15; ++n) {
        char name[4];
        std::snprintf(name, sizeof name, "F%d", n);
        if (strcasecmp(text, name) == 0)
            return static_cast<uint8_t>(kShortcutKeyF1 + n - 1);
    }
    if (std::strlen(text) != 1)
        return 0;
    // Plain char may be signed, which would make bytes from 240 negative and fail the range test.
    const auto c = static_cast<uint8_t>(text[0]);
    // A function key's own byte (as written by older files) stands for that key.
    return (c >= 32 && c <= 126) || (c >= kShortcutKeyF1 && c <= kShortcutKeyF15) ? c : 0;
}
