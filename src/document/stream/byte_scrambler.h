// The keyed byte scrambler of binary documents: a 16-bit running state (the reflected CRC-16
// step) seeded and mixed with key texts; each stored byte is the plain byte XOR the state's low
// byte, and the state then advances by the plain byte. Readers use it to unscramble entity
// headers of documents written by other editions; this program never scrambles what it writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class DocumentStream;

// The fixed values of the scrambler. They are settings: empty by default (seed 0, no default
// key, no row keys); with them empty, documents of scrambling editions cannot be unscrambled
// and their headers are refused as implausible.
struct ScramblerSettings {
    uint16_t seed = 0;
    std::string defaultKey;  // used when no key is given
};
ScramblerSettings& PcsSettings();
// Back to the empty defaults (tests).
void PcsResetSettings();

uint16_t PcsUpdate(uint16_t state, uint8_t byte);
// Seed, then the key mixed once.
void PcsInit(uint16_t* state, const char* key);
// Feeds the key's characters repeat times (below 1 counts as 1); null means the default key.
void PcsSetKey(uint16_t* state, const char* key, int repeat);
// Each key of a null-terminated list, once, in order; a null list does nothing.
void PcsSetKeys(uint16_t* state, const char* const* keys);
// One stored byte in, one plain byte out; false (nothing read, state unchanged) at end of file
// or without a file.
bool PcsReadByte(uint16_t* state, std::FILE* file, uint8_t* plain);
bool PcsWriteByte(uint16_t* state, std::FILE* file, uint8_t plain);

// Glue of the document stream: while active, the stream's single-byte binary path goes
// through the shared state.
void STRM_ScrambleStart(const char* const* keys);
void STRM_ScrambleKey(const char* key);
void STRM_ScrambleStop();
bool STRM_ScrambleActive();
// Used by the stream's byte path: answers false at end of file.
bool STRM_ScrambledGet(std::FILE* file, uint8_t* plain);
bool STRM_ScrambledPut(std::FILE* file, uint8_t plain);
