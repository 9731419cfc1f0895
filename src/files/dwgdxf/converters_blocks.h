// The block-reference, hatch and table conversions that the walker reaches through the
// converter registry, for the converters and the suites.
#pragma once

#include <cstdint>

#include "files/drawing/drawing_types.h"

class EntData;
class qenList;

namespace drawing {
class BlockReference;
class Database;
class Entity;
class Hatch;
class Table;
}  // namespace drawing

// The most pattern lines one hatch gives; the rest are left out with a report.
inline constexpr int32_t kHatchMaxLines = 100000;
// The most crossings of rows with boundary curves one definition line of a hatch may ask for
// (its rows over the boundary's box times the boundary's curves); a line that asks for more is
// left out with a report.
inline constexpr double kHatchMaxCrossings = 2e7;

// The pattern lines of a hatch appended to the block as drawing lines with the hatch's layer,
// line type, colour, line weight and line-type scale: for each definition line its parallel
// rows clipped by the boundary paths (even-odd), cut into its dashes, each row's dashes
// starting at the base point moved by the row's whole offsets. Rows that run along a straight
// boundary edge are that edge and are left out. A solid fill gives no lines (it is filled
// polygons, DwgImport_SolidHatchFill). Answers the number of lines appended.
int32_t DwgImport_ExplodeHatch(drawing::Database& db, const drawing::Hatch& hatch, drawing::Handle block);

// The solid fill of a hatch: one filled polygon without an outline for each filled area (an
// outer boundary path with the paths inside it as holes, as the hatch's style nests them), with
// the hatch's attributes and its pen colour as the fill; several areas make a group of their
// polygons, which are appended to the list. Null when the paths bound no area.
EntData* DwgImport_SolidHatchFill(const drawing::Hatch& hatch, qenList* created);

// Gives an entity that came out of a table (and the entities it owns) the table's colour,
// line weight and line type.
void DwgImport_CopyTableAttributes(const drawing::Table& table, drawing::Entity& entity);

// The instance's angle (the reference's rotation in degrees), its pen and line type, and one
// text per attribute of the reference appended to the list.
void DwgImport_FinishBlockReference(const drawing::BlockReference& reference, qenList* created,
                                    EntData* instance);
