// The solid's record in native documents: the record version by file format, whether a solid
// stores its exact body, the parameter and face-association records inside it. The entity's
// WriteData and ReadData (SolidClass members) are defined in solid_record.cpp.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class DocumentStream;
class EntData;
class SolidClass;
struct SolidParam;

// The newest record version this program reads and writes.
inline constexpr int16_t kSolidRecordVersion = 14;
// Counts above this in a record mean the record is damaged (the reader stops).
inline constexpr int32_t kSolidRecordMaxCount = 1000000;
// Isolines per face in either direction, as a record may ask for them: a count read outside
// 0..kSolidMaxIsolines is taken as the nearest end (every redraw builds them anew).
inline constexpr int16_t kSolidMaxIsolines = 100;

// The record version written for a file format version: 0 -> 3, 1 -> 4, 2 -> 6, 3 -> 9,
// 4 and 5 -> 10, 6 to 8 -> 11, 9 and above -> 14.
int16_t SolidRecord_VersionForFormat(int16_t formatVersion);

// Whether the solid's exact body goes into the record: always with "CompactFile" off, for a
// failed or changed solid, when writing format 0, and for plain bodies (kinds 16, 204, 205,
// 229); never for primitives (rebuilt from their definition); otherwise for a solid without
// parents or at the end of its feature chain.
bool Solid_ShouldSaveBody(SolidClass* solid);
// Before writing format 0, whose records carry no body: rebuilds the solid (and its solid
// parents first) when it is changed or has no body. False when a rebuild failed.
bool Solid_RefreshForOldFile(SolidClass* solid);

// Records older than version 11 carry no body; their non-zero body key said that the body
// followed in the document's SAT block. The reader notes such solids here (never the key in the
// body field), so that the SAT block can be handed to them: whether the solid waits for its
// body, forgetting one (once it got its body, or when it is deleted), and forgetting all.
bool SolidRecord_AwaitsBody(const EntData* solid);
void SolidRecord_ForgetAwaitedBody(const EntData* solid);
void SolidRecord_ResetAwaitedBodies();
// Solids whose record stored a body that could not be read (damaged or not understood kernel
// data): the reader notes them, and the document reader rebuilds them from their definition
// where it can or keeps the stored bytes (GEI_GetRawAcisData) to be written back unchanged.
void SolidRecord_NoteUnreadBody(const EntData* solid);
bool SolidRecord_BodyUnread(const EntData* solid);
void SolidRecord_ForgetUnreadBody(const EntData* solid);
void SolidRecord_ResetUnreadBodies();

// A parameter record in the stream: reals 0-2, param id, ints 0-3, flags 0 and 1 (the low
// byte written, sign-extended when read) and, from record version 9, reals 3 and 4.
int16_t SolidParam_Write(const SolidParam& param, DocumentStream* s, uint8_t type,
                         int16_t recordVersion);
// 1 when the record was read whole; 0 when the stream ran out.
int16_t SolidParam_Read(SolidParam* param, DocumentStream* s, uint8_t type,
                        int16_t recordVersion);

