// The cursor table: the program's cursor pictures and a few system cursors.
#include "shell/win_cursors.h"

#include "platform/w32/user.h"

namespace {

w32::HCURSOR gTable[kCursorCount] = {};
bool gOwnCursor[kCursorCount] = {};  // loaded from the program's pictures (destroyed at -2)
int16_t gCurrent = -1;
bool gCursorFlag = false;

constexpr int kDuplicateIndex = 19;  // the same cursor as index 8

// The resource id of a table index; system cursors are negative IDC_* values.
int ResourceOf(int16_t index) {
    if (index == 0) return 100;
    if (index == 1) return 256;
    if (index >= 2 && index <= 8) return 128 + (index - 2);
    if (index == 9) return 139;
    if (index == 10) return 257;
    if (index >= 11 && index <= 14) return 135 + (index - 11);
    if (index >= 15 && index <= 18) return 512 + (index - 15);
    if (index == kDuplicateIndex) return 134;
    if (index == 20 || index == 21) return 140 + (index - 20);
    if (index >= 22 && index <= 113) return index + 278;
    if (index == 114) return 142;
    if (index == 115 || index == 116) return -w32::IDC_SIZEALL;
    if (index == 117) return -w32::IDC_SIZENWSE;
    if (index == 118) return -w32::IDC_SIZENS;
    if (index == 119) return -w32::IDC_SIZEWE;
    if (index == 120) return -w32::IDC_SIZENESW;
    if (index >= 121 && index <= 123) return 392 + (index - 121);
    if (index >= 124 && index <= 129) return 143 + (index - 124);
    return 0;
}

void LoadTable() {
    for (int16_t i = 0; i < kCursorCount; ++i) {
        gTable[i] = nullptr;
        gOwnCursor[i] = false;
    }
    const w32::HINSTANCE instance = w32::GetModuleHandleA(nullptr);
    for (int16_t i = 0; i < kCursorCount; ++i) {
        if (i == kDuplicateIndex)
            continue;
        const int id = ResourceOf(i);
        if (id < 0) {
            gTable[i] = w32::LoadCursorA(nullptr, w32::MAKEINTRESOURCEA(-id));
        } else {
            gTable[i] = w32::LoadCursorA(instance, w32::MAKEINTRESOURCEA(id));
            gOwnCursor[i] = true;
        }
    }
    gTable[kDuplicateIndex] = gTable[8];
}

void DestroyTable() {
    gTable[kDuplicateIndex] = nullptr;
    for (int16_t i = 0; i < kCursorCount; ++i) {
        if (gTable[i] && gOwnCursor[i])
            w32::DestroyCursor(gTable[i]);
        gTable[i] = nullptr;
        gOwnCursor[i] = false;
    }
}

}  // namespace

int16_t Win_SetCursor(int16_t number) {
    if (number >= 0 && number < kCursorCount) {
        if (!gCursorFlag)
            return 1;
        if (!gTable[number] || w32::GetCursor() != gTable[number]) {
            if (gTable[number])
                w32::SetCursor(gTable[number]);
            gCurrent = number;
        }
        return 1;
    }
    switch (number) {
    case kCursorLoadTable: LoadTable(); return 1;
    case kCursorDestroyTable: DestroyTable(); return 1;
    case kCursorRestore:
        if (gCurrent >= 0 && gCurrent < kCursorCount && gTable[gCurrent])
            w32::SetCursor(gTable[gCurrent]);
        else
            w32::SetCursor(w32::LoadCursorA(nullptr, w32::MAKEINTRESOURCEA(w32::IDC_ARROW)));
        return 1;
    default: return 0;
    }
}

void Win_SetCursorFlag(bool set) { gCursorFlag = set; }
bool Win_CursorFlag() { return gCursorFlag; }
int16_t Win_CurrentCursor() { return gCurrent; }

int Win_CursorResourceOf(int16_t number) {
    if (number < 0 || number >= kCursorCount)
        return 0;
    const int id = ResourceOf(number);
    return id < 0 ? -id : id;
}

void Win_ResetCursors() {
    for (int16_t i = 0; i < kCursorCount; ++i) {
        gTable[i] = nullptr;
        gOwnCursor[i] = false;
    }
    gCurrent = -1;
    gCursorFlag = false;
}
