// The bill of materials of one template: its rows, quantities, sums and numbers, the table of
// texts and lines placed on the sheet and rebuilt from its attribute, the tab-separated text
// file and the numbered balloons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/pt3d.h"

class AttributeClass;
class EntData;

// How a table is laid out; the one copy the program keeps is BOM_TableSettings().
struct BomTableSettings {
    double textHeight = 0.25;  // inches
    int16_t anchorCorner = 1;  // 1 top left, 2 top right, 3 bottom right, 4 bottom left
    int16_t topDown = 1;       // on: row 1 directly under the heading; off: row 1 at the bottom
    int16_t secondSwitch = 0;  // kept for the settings dialog; the table does not use it
};
BomTableSettings& BOM_TableSettings();

// Every live, displayable entity of the document carrying an attribute of the name, in list
// order, each once; drawing views give their sources that carry one (only with
// currentViewOnly off, as no drawing view is edited then).
std::vector<EntData*> BOM_CollectAttributedEntities(const char* name, bool currentViewOnly);
// The live attributes of the name of each entity, in order.
std::vector<AttributeClass*> BOM_GatherRows(const std::vector<EntData*>& entities,
                                            const char* name);
// Marks repeated rows, fills the quantity fields with the number of equal rows and the sum
// fields with quantity times the field before.
void BOM_ComputeSums(const std::vector<AttributeClass*>& rows);
// Numbers the shown rows from 1 into their index fields; a repeated row takes its first
// equal's number.
void BOM_AssignIndexes(const std::vector<AttributeClass*>& rows);
// The width of each column: its longest entry (name or cell) of n characters gives
// ((n + 5) / 5) × 5 × text height × 0.7.
std::vector<double> BOM_ComputeColumnWidths(const std::vector<AttributeClass*>& rows,
                                            double textHeight);
// The lower-left corner of a table of width W and height H whose anchor corner lies on the
// anchor.
Pt3D BOM_TableOrigin(const Pt3D& anchor, int16_t corner, double width, double height);

// Makes the table of the template's rows at the anchor (in the work plane) into made (not in
// the document) and answers its attribute (in the document, linked to the entities and the
// made entities); null, with nothing made, when no entity carries the template.
AttributeClass* BOM_BuildTable(const AttributeClass& tmpl, const Pt3D& anchor,
                               const BomTableSettings& settings, std::vector<EntData*>* made);
// BOM_BuildTable, then the made entities added to the document in one undo group; answers
// how many entities the table has (0 when there was no row).
int32_t BOM_PlaceTable(const AttributeClass& tmpl, const Pt3D& anchor,
                       const BomTableSettings& settings, std::vector<EntData*>* made);
// Rebuilds the table of a table attribute from its entities' attributes at the table's top
// left corner; the old texts and lines are marked deleted. Nothing without rows.
void BOM_RebuildTable(AttributeClass* table);
// Rebuilds every table of the template's name in the document; answers how many.
int32_t BOM_UpdateTables(const char* name);

enum class BomExportResult { Written, NoEntities, CannotOpen };
// Writes the template's bill of materials as tab-separated lines (heading, then one line per
// shown row) with CR LF line ends and numbers in the C locale.
BomExportResult BOM_ExportTable(const AttributeClass& tmpl, const std::string& path);

// The number text of an entity's row: its first attribute of the name's first index field,
// empty when there is none.
std::string BOM_GetIndexText(EntData* entity, const char* name);
// One balloon per attributed entity with its row number, added to the document in one undo
// group; answers how many were placed.
int32_t BOM_PlaceBalloons(const AttributeClass& tmpl);
