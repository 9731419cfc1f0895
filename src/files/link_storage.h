// The link section of native documents: each written entity's link records behind the entity
// records, their read with the other entities found again by id (renumbered on a merge), the
// repair pass after a read, and the marking of a selection's inputs for a partial write.
#pragma once

#include <cstdint>

class DocumentStream;
class EntData;
class Matrix3D;

namespace LinkMgr {

// Number of records in the entity's chain (0 for none or a null entity).
int16_t CountRecords(EntData* entity);
// Writes the records of every entity the document writer writes (all of them, or the marked
// ones when writeAll is 0), in list order and chain order. 1 on success, 0 on a write error.
int16_t WriteAll(int16_t writeAll, DocumentStream* s, uint8_t type, int16_t formatVersion);
// Reads the records of the entities behind lastOld (all when null), each entity's link count
// telling how many; resolves the other ids among the entities read, renumbers ids on a merge,
// moves the id counter past the ids read and runs the repair pass. False when the section is
// damaged: what was read is kept, the ids are settled and repaired all the same.
bool ReadAll(DocumentStream* s, uint8_t type, EntData* lastOld, int16_t sectionLevel,
             double version);
// Cuts the records of links held on one side only (a record with no partner pointing back the
// other way, each partner counted once), drops empty groups, demotes parentless feature solids and surfaces,
// and marks drawing-view entities that lost their links deleted; answers their number.
int32_t RepairAfterRead(EntData* lastOld, double version);
// Marks the entity and, recursively, every parent of any kind.
void MarkWithParents(EntData* entity);

// How many times the "link not found" message was shown since the last reset (tests).
int32_t UnresolvedReports();
void ResetUnresolvedReports();
// How many records the repair cut for want of a partner since the last call; zeroes it.
int32_t TakeCutOneSidedRecords();

}  // namespace LinkMgr

// Link data blocks that hold a transform: the memory image of a Matrix3D, 224 bytes (the type
// word padded to 8 bytes) or 220 bytes (padded to 4), in this machine's byte order.
constexpr int16_t LINK_MATRIX_BLOCK = 224;
constexpr int16_t LINK_MATRIX_BLOCK_PACKED = 220;
// Fills a block of one of the two lengths; false for another length.
bool LINK_MatrixToBlock(const Matrix3D& matrix, uint8_t* block, int16_t length);
bool LINK_BlockToMatrix(const uint8_t* block, int16_t length, Matrix3D* matrix);
// A 224-byte block written on a machine of the other byte order is converted in place.
void LINK_SwapMatrixBlock(uint8_t* block);
