// The parts catalog's view of the document: its parts found by the catalog's identifier (solids,
// groups and calculation records), their protocol texts read and replaced, and the selected
// catalog parts enumerated one by one. Texts handed in may be null (absent); texts handed out
// are copied, terminator included, only where the buffer's size allows.
#pragma once

#include <cstdint>

class EntData;
class GroupClass;
class SolidClass;
class CalculationClass;

// The first undeleted solid, group or calculation record of the document's entity list (in
// list order) whose catalog id is set and equal to id (letter case counts); null without a
// document or id.
SolidClass* Catalog_FindSolidPart(const char* id);
GroupClass* Catalog_FindGroupPart(const char* id);
CalculationClass* Catalog_FindCalculation(const char* id);
// A solid first, then a group, then a calculation record.
EntData* Catalog_FindPart(const char* id);

// The catalog texts of an entity: a solid's Text1 and Text2, a group's extra texts 1 and 2, a
// calculation's key and data; null for other entities and texts not set.
const char* Catalog_IdOf(EntData* entity);
const char* Catalog_ProtocolOf(EntData* entity);
// Replaces the protocol of a solid, group or calculation record (null or "" clears it).
void Catalog_SetProtocolOf(EntData* entity, const char* protocol);

// Replaces the protocol of the part with that id and marks the document modified (the text is
// saved with it); nothing goes into the undo history. 1, or 0 for a null text or no such part.
int16_t Catalog_ConnectProtocol(const char* id, const char* protocol);
// Copies the protocol of the part with that id (an absent protocol reads as empty) with its
// terminator into the buffer when it is shorter than *size: 1. Otherwise 0 with *size = the
// size it needs (length + 1); 0 with *size = 0 when the part is not found or an argument is
// missing.
int16_t Catalog_GetProtocol(const char* id, char* buffer, int32_t* size);
// The next selected catalog part (a solid, group or calculation record with a protocol; a solid
// without one answers for the first solid of its feature chain): its id into idBuffer (empty
// when it has none) and its protocol into protocolBuffer, 1. When either buffer is too small
// (a missing size counts as 0): 0 with both sizes set to what the part needs, and the next call
// answers the same part. After the last part: the selection emptied, *protocolSize = 0, the
// enumeration started over, 0.
int16_t Catalog_GetPart(char* idBuffer, int32_t* idSize, char* protocolBuffer,
                        int32_t* protocolSize);
// The enumeration's place in the selection (kept between calls); back to the start.
int32_t Catalog_GetPartCursor();
void Catalog_ResetPartCursor();
