// What a drawing import leaves out, counted by the drawing's kind and the reason: the walker
// and the converters note each entity that made nothing (a kind the program does not have, data
// it cannot make anything of, a block that inserts itself), the driver writes the counts to the
// import log and names their sum in its question. One import at a time: the driver resets the
// tally when it starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drawing {
class Entity;
}

// The reasons the import log gives.
inline constexpr char kLossNoSuchKind[] = "the program has no such kind";
inline constexpr char kLossNotMade[] = "nothing could be made of its data";
inline constexpr char kLossDamaged[] = "its data is damaged";
inline constexpr char kLossModelerData[] = "its ACIS data cannot be read";

struct DwgImportLoss {
    std::string kind;    // the drawing's name of the kind ("MINSERT", "3DSOLID")
    std::string reason;  // one of the texts above, or a note of the reader
    int32_t count = 0;
};

void DwgImport_ResetLosses();
// Counts one entity (or count entities) of the kind left out for the reason.
void DwgImport_NoteLeftOut(const std::string& kind, const std::string& reason, int32_t count = 1);
// Counts one entity of the kind that came in changed for the reason (characters it could not
// keep, a part of damaged values left out): it is told in the log but not left out.
void DwgImport_NoteChanged(const std::string& kind, const std::string& reason);
// A converter that put what the entity holds into its block (a hatch, a table, a dimension it
// exploded) says so: the walker does not count it as left out.
void DwgImport_NoteExploded();
// Whether the entity being converted was exploded; cleared by the walker before each one.
bool DwgImport_TakeExploded();
// The tally, in the order the kinds were first met, and the number of entities it counts.
const std::vector<DwgImportLoss>& DwgImport_Losses();
int32_t DwgImport_LeftOutCount();
// The drawing's name of an entity's kind as the log gives it: its record name, MINSERT for a
// block reference of several rows or columns.
std::string DwgImport_KindName(const drawing::Entity& entity);
// The tally as the import log's lines: "3 MINSERT left out: the program has no such kind", then
// "2 MTEXT changed: ...".
std::string DwgImport_LossReport();
