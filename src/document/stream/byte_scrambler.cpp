// The keyed byte scrambler (reflected CRC-16 running state) and its glue in the document stream.
#include "document/stream/byte_scrambler.h"

#include <array>

namespace {

// Each entry is its index after eight bit steps, so PcsUpdate needs one lookup per byte. Index 1
// becomes 0x8408, 0x4204, 0x2102, 0x1081, 0x8C48, 0x4624, 0x2312 and finally 0x1189.
constexpr std::array<uint16_t, 256> MakeTable() {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0x8408) : static_cast<uint16_t>(c >> 1);
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint16_t, 256> kTable = MakeTable();

ScramblerSettings gSettings;
bool gActive = false;
uint16_t gState = 0;

}  // namespace

ScramblerSettings& PcsSettings() { return gSettings; }

void PcsResetSettings() {
    gSettings = ScramblerSettings{};
    gActive = false;
    gState = 0;
}

uint16_t PcsUpdate(uint16_t state, uint8_t byte) {
    return static_cast<uint16_t>((state >> 8) ^ kTable[(state ^ byte) & 0xFF]);
}

// Mixes into the state as it stands, without reseeding, so the order of keys matters. An empty
// text leaves the state unchanged.
void PcsSetKey(uint16_t* state, const char* key, int repeat) {
    if (!state)
        return;
    const char* text = key ? key : gSettings.defaultKey.c_str();
    if (repeat < 1)
        repeat = 1;
    for (int r = 0; r < repeat; ++r)
        for (const char* p = text; *p; ++p)
            *state = PcsUpdate(*state, static_cast<uint8_t>(*p));
}

void PcsInit(uint16_t* state, const char* key) {
    if (!state)
        return;
    *state = gSettings.seed;
    PcsSetKey(state, key, 1);
}

void PcsSetKeys(uint16_t* state, const char* const* keys) {
    if (!state || !keys)
        return;
    for (; *keys; ++keys)
        PcsSetKey(state, *keys, 1);
}

// The byte is unmasked with the state from before the advance: with state 0x1189, stored 0xC8
// gives plain 0xC8 ^ 0x89 = 0x41. Advancing by the plain byte keeps reader and writer in step.
bool PcsReadByte(uint16_t* state, std::FILE* file, uint8_t* plain) {
    if (!state || !file || !plain)
        return false;
    const int c = std::getc(file);
    if (c == EOF)
        return false;
    *plain = static_cast<uint8_t>(c ^ (*state & 0xFF));
    *state = PcsUpdate(*state, *plain);
    return true;
}

bool PcsWriteByte(uint16_t* state, std::FILE* file, uint8_t plain) {
    if (!state || !file)
        return false;
    // The state advances only after the byte was accepted; a failed write leaves it as it was.
    if (std::putc(plain ^ (*state & 0xFF), file) == EOF)
        return false;
    *state = PcsUpdate(*state, plain);
    return true;
}

void STRM_ScrambleStart(const char* const* keys) {
    gActive = true;
    // Null selects the default key, which is therefore mixed in before the keys of the list.
    PcsInit(&gState, nullptr);
    PcsSetKeys(&gState, keys);
}

void STRM_ScrambleKey(const char* key) {
    if (gActive)
        PcsSetKey(&gState, key, 1);
}

// Clears only the flag: the state stays until the next start reseeds it or the settings are reset.
void STRM_ScrambleStop() { gActive = false; }
bool STRM_ScrambleActive() { return gActive; }
bool STRM_ScrambledGet(std::FILE* file, uint8_t* plain) { return PcsReadByte(&gState, file, plain); }
bool STRM_ScrambledPut(std::FILE* file, uint8_t plain) { return PcsWriteByte(&gState, file, plain); }
