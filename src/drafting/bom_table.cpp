// The bill of materials: rows gathered from the attributed entities, quantities, sums and
// numbers, the table of texts and lines with its rebuild, the text file and the balloons.
#include "drafting/bom_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/c_format.h"
#include "base/istring.h"
#include "base/log.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/bom_attribute.h"
#include "drafting/bom_model.h"

namespace {

// String table id of the undo label that BOM_PlaceBalloons opens its list with.
constexpr int32_t kTextNewBalloon = 450;
// The table values a table attribute keeps after the template's fields.
constexpr int32_t kTableValues = 8;
// Share of a length left free before a text. MakeTable applies it to a column width for the
// horizontal margin and to the row height for the lift of a text above its row's lower line.
constexpr double kMargin = 0.1333;
constexpr double kOuterWeight = 2.0;
constexpr double kHeadingRuleWeight = 3.0;

// One shared set, handed out by reference through BOM_TableSettings. A placed table does not read
// it again: BOM_RebuildTable takes the settings from the table's own attribute.
BomTableSettings gSettings;

// Compares at most the first 255 characters of each name, so longer names that differ only after
// that count as the same. A null b counts as an empty name. The casts to unsigned char are needed
// because tolower is undefined for negative char values.
bool SameNameNoCase(const std::string& a, const char* b) {
    const std::string other = b ? b : "";
    const std::string x = a.substr(0, kBomTextChars), y = other.substr(0, kBomTextChars);
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(x[i])) !=
            std::tolower(static_cast<unsigned char>(y[i])))
            return false;
    return true;
}

bool IsLive(const EntData* e) { return e && e->Header.deleted == 0; }

// Has to run before BOM_ComputeSums, which multiplies the measured numbers. The values land in the
// attributes themselves, so rows gathered before or after the call see them.
void Refresh(const std::vector<EntData*>& entities) {
    for (EntData* e : entities)
        BOM_RefreshValues(e);
}

// The count of shown rows.
int32_t ShownRows(const std::vector<AttributeClass*>& rows) {
    int32_t n = 0;
    for (const AttributeClass* r : rows)
        n += r->DuplicateMark == 0;
    return n;
}

// Length of the cell as it would be shown, so the widths follow the converted and formatted value
// and not the stored one. A field that cannot be formatted counts as 0 and leaves the width to the
// heading and the other rows.
int32_t FormattedLength(const AttributeClass& row, int32_t rowNumber, int32_t field) {
    char text[kBomTextChars + 64];
    if (!row.FormatValue(rowNumber, field, text, sizeof text))
        return 0;
    return static_cast<int32_t>(std::strlen(text));
}

// Lays the table out in the work plane: local (u, v) about the anchor maps to
// anchor + u X + v Y.
struct Frame {
    Pt3D anchor, x, y;
    Pt3D At(double u, double v) const { return anchor + x * u + y * v; }
};

// The axes are scaled to length 1 so that u and v in Frame::At are true distances; a longer axis
// would stretch the table. An axis of length zero is replaced by the default one instead of being
// divided by.
Frame WorkPlaneFrame(const Pt3D& anchor) {
    Frame f;
    f.anchor = anchor;
    BOM_Model().WorkPlaneAxes(&f.x, &f.y);
    const double lx = f.x.Length(), ly = f.y.Length();
    f.x = lx > 0 ? f.x * (1.0 / lx) : Pt3D(1, 0, 0);
    f.y = ly > 0 ? f.y * (1.0 / ly) : Pt3D(0, 1, 0);
    return f;
}

// The columns (fields of the template), widths and shown rows made into lines and texts:
// first the vertical grid lines (the first one's second point is the table's top left
// corner), then the horizontal ones, the heading and the rows.
void MakeTable(const AttributeClass& columns, int32_t fieldCount,
               const std::vector<AttributeClass*>& rows, const std::vector<double>& widths,
               const BomTableSettings& settings, const Frame& frame, int16_t corner,
               std::vector<EntData*>* made) {
    BomModel& model = BOM_Model();
    const int32_t r = ShownRows(rows);
    const int32_t f = fieldCount;
    const double th = settings.textHeight;
    // A row is twice the text height, and the heading takes one row more than those shown. With
    // text height 0.125 and three shown rows, h is 0.25 and the height 1.0.
    const double h = 2.0 * th;
    double w = 0.0;
    for (int32_t k = 0; k < f; ++k)
        w += widths[static_cast<size_t>(k)];
    const double height = (r + 1) * h;
    // Worked out about a zero anchor, so x0 and y0 are the lower left corner in local coordinates;
    // Frame::At adds the real anchor later. Passing the real anchor here would add it twice.
    const Pt3D origin = BOM_TableOrigin(Pt3D(0, 0, 0), corner, w, height);
    const double x0 = origin.x, y0 = origin.y;
    // The model may answer null for a line or text, and the default model does so for each of
    // them. Those are dropped here, so the list holds no nulls and may end up empty.
    auto add = [&](EntData* e) {
        if (e)
            made->push_back(e);
    };
    double x = x0;
    // f columns need f + 1 lines, each drawn from bottom to top. BOM_RebuildTable takes Pts[1] of
    // the first linked line as the corner to rebuild from, so neither this direction nor the place
    // of this loop ahead of the others may change.
    for (int32_t i = 0; i <= f; ++i) {
        if (i > 0)
            x += widths[static_cast<size_t>(i - 1)];
        add(model.MakeLine(frame.At(x, y0), frame.At(x, y0 + height),
                           i == 0 || i == f ? kOuterWeight : 0.0));
    }
    // Counted from the bottom edge upwards. With three shown rows, j runs from 0 to 4: 0 and 4 are
    // the outer edges and 3 is the heavy rule under the heading.
    for (int32_t j = 0; j <= r + 1; ++j) {
        const double y = y0 + j * h;
        add(model.MakeLine(frame.At(x0, y), frame.At(x0 + w, y),
                           j == 0 || j == r + 1 ? kOuterWeight
                           : j == r            ? kHeadingRuleWeight
                                               : 0.0));
    }
    // The left edge of each column and its text's margin.
    std::vector<double> left(static_cast<size_t>(f), x0);
    std::vector<double> margin(static_cast<size_t>(f), 0.0);
    for (int32_t k = 0; k < f; ++k) {
        if (k > 0)
            left[static_cast<size_t>(k)] =
                left[static_cast<size_t>(k - 1)] + widths[static_cast<size_t>(k - 1)];
        margin[static_cast<size_t>(k)] =
            kMargin * widths[static_cast<size_t>(k > 0 ? k - 1 : 0)];
    }
    const double headingY = y0 + r * h + kMargin * h;
    for (int32_t k = 0; k < f; ++k)
        add(model.MakeText(columns.Fields[static_cast<size_t>(k)].name.c_str(),
                           frame.At(left[static_cast<size_t>(k)] + margin[static_cast<size_t>(k)],
                                    headingY),
                           frame.x, frame.y, th, true));
    int32_t n = 0;
    for (const AttributeClass* row : rows) {
        if (row->DuplicateMark != 0)
            continue;
        // n numbers the shown rows from 1 and passes over duplicates. It sets the row's place and
        // is also what FormatValue prints for an index field.
        ++n;
        // Slots count upwards from the bottom edge. With r = 3, rows 1, 2 and 3 take slots 2, 1
        // and 0 when topDown is set, so row 1 sits under the heading; otherwise they take 0, 1 and
        // 2 and the table grows upwards.
        const int32_t slot = settings.topDown ? r - n : n - 1;
        const double y = y0 + slot * h + kMargin * h;
        // The row's own count is tested too, because an entity's attribute may hold fewer fields
        // than the table has columns.
        for (int32_t k = 0; k < f && k < row->Count; ++k) {
            char text[kBomTextChars + 64];
            // An empty cell stays empty: no text without characters.
            if (!row->FormatValue(n, k, text, sizeof text) || text[0] == '\0')
                continue;
            add(model.MakeText(
                text, frame.At(left[static_cast<size_t>(k)] + margin[static_cast<size_t>(k)], y),
                frame.x, frame.y, th, false));
        }
    }
}

// Links in the order of made. TableEntities gives the children back in that order, which is how
// the left edge line is found again as the first one.
void LinkUnder(AttributeClass* table, const std::vector<EntData*>& made, uint8_t flag) {
    for (EntData* e : made)
        LinkMgr::AddLink(table, e, LINK_ATT_BOM_TABLE, 0, flag);
}

// The entities that carry rows of the table: its parents through the table link.
std::vector<EntData*> TableSources(AttributeClass* table) {
    std::vector<EntData*> out;
    // An entity linked more than once is taken once. Otherwise BOM_GatherRows would list its
    // attributes twice and the quantities would come out too high.
    for (LinkRecord* r = table->Links; r; r = r->next)
        if (r->kind == LINK_ATT_BOM_TABLE && r->direction == LINK_DIR_TO_PARENT && IsLive(r->other) &&
            std::find(out.begin(), out.end(), r->other) == out.end())
            out.push_back(r->other);
    return out;
}

// The texts and lines of the table, in the order they were linked.
std::vector<EntData*> TableEntities(AttributeClass* table) {
    std::vector<EntData*> out;
    EntData* child = nullptr;
    // Child numbers start at 1, and the first number without a child ends the loop. Deleted
    // children are passed over but still counted, so texts and lines of an earlier rebuild do not
    // come back.
    for (int32_t n = 1; LinkMgr::GetChild(table->Links, LINK_ATT_BOM_TABLE, n, &child); ++n)
        if (IsLive(child))
            out.push_back(child);
    return out;
}

// The undo record follows the Add, entity by entity. Callers that want one undo step open the undo
// list beforehand, as BOM_PlaceTable does.
void AddToDocument(const std::vector<EntData*>& made) {
    if (!DocEntities())
        return;
    for (EntData* e : made) {
        DocEntities()->Add(e);
        e->UndoAction(UNDO_REMOVE, 0);
    }
}

}  // namespace

BomTableSettings& BOM_TableSettings() { return gSettings; }

// The entities come in document order, which later decides the order of the rows, their index
// numbers and which of several equal rows is shown. Null or no document gives an empty list.
std::vector<EntData*> BOM_CollectAttributedEntities(const char* name, bool currentViewOnly) {
    std::vector<EntData*> out;
    if (!DocEntities() || !name)
        return out;
    // An entity can be met in the document and again as the parent of one or more drawing views.
    // It may enter once, or its rows would be counted again in the quantities.
    auto append = [&](EntData* e) {
        if (std::find(out.begin(), out.end(), e) == out.end())
            out.push_back(e);
    };
    for (EntListElement* node = DocEntities()->GetFirst(); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!IsLive(e) || !e->IsDisplayable())
            continue;
        if (e->IsType(QEN_DRAWINGVIEW)) {
            // No drawing view is edited while a bill of materials is made, so a view counts
            // only when every view is searched.
            if (currentViewOnly)
                continue;
            EntData* source = nullptr;
            for (int32_t n = 1; LINK_GetPLink(e->Links, LINK_AUXVIEW_PARENT, n, &source); ++n)
                if (BOM_FindAttribute(source, name))
                    append(source);
            continue;
        }
        if (BOM_FindAttribute(e, name))
            append(e);
    }
    return out;
}

// The rows are pointers to the entities' own attributes, not copies. What BOM_ComputeSums and
// BOM_AssignIndexes write is therefore stored on the entities, and BOM_GetIndexText reads it back
// from there. An entity with two live attributes of the name gives two rows.
std::vector<AttributeClass*> BOM_GatherRows(const std::vector<EntData*>& entities,
                                            const char* name) {
    std::vector<AttributeClass*> rows;
    for (EntData* e : entities) {
        EntData* child = nullptr;
        for (int32_t n = 1; LinkMgr::GetChild(e->Links, LINK_ATT_BOM, n, &child); ++n) {
            auto* a = dynamic_cast<AttributeClass*>(child);
            if (a && IsLive(a) && SameNameNoCase(a->Name, name))
                rows.push_back(a);
        }
    }
    return rows;
}

// Works in passes that build on each other: clear the old marks, count quantities, mark repeats,
// then form the sums. Quantities can be written while rows are still being compared because Equals
// leaves the numbers of quantities, sums and indexes out.
void BOM_ComputeSums(const std::vector<AttributeClass*>& rows) {
    bool anyQty = false;
    for (AttributeClass* row : rows)
        row->DuplicateMark = 0;
    for (AttributeClass* row : rows) {
        for (int32_t i = 0; i < row->Count; ++i) {
            if (row->Fields[static_cast<size_t>(i)].kind != kBomQty)
                continue;
            anyQty = true;
            // The row is compared with itself as well, so a part without a twin gets 1. Three
            // equal bolts and one plate give 3, 3, 3 and 1.
            int32_t equal = 0;
            for (const AttributeClass* other : rows)
                equal += row->Equals(*other) ? 1 : 0;
            row->Fields[static_cast<size_t>(i)].value = equal;
        }
    }
    // Rows are folded together only when some row has a quantity field to show how many there are;
    // without one, each row stays in the table. The first of several equal rows stays unmarked,
    // and later ones are hidden.
    if (anyQty)
        for (size_t j = 0; j < rows.size(); ++j)
            for (size_t i = 0; i < j; ++i)
                if (rows[j]->Equals(*rows[i])) {
                    rows[j]->DuplicateMark = 1;
                    break;
                }
    for (AttributeClass* row : rows) {
        const double quantity = row->GetQuantity();
        // A sum multiplies the field directly before it, so field 0 cannot be one and the loop
        // starts at 1. Quantity 3 after a weight of 2.5 and followed by a sum would take the
        // quantity's own field, so the weight must stand right before the sum to give 7.5. Without
        // a quantity field the factor is 0.
        for (int32_t i = 1; i < row->Count; ++i)
            if (row->Fields[static_cast<size_t>(i)].kind == kBomSum)
                row->Fields[static_cast<size_t>(i)].value =
                    quantity * row->Fields[static_cast<size_t>(i - 1)].value;
    }
}

// Needs the duplicate marks, so BOM_ComputeSums must run first. Shown rows are numbered from 1,
// and a duplicate takes the number of the row it repeats: rows A, B, A, C get 1, 2, 1, 3. Balloons
// on equal parts thus carry the same number.
void BOM_AssignIndexes(const std::vector<AttributeClass*>& rows) {
    int32_t counter = 1;
    for (AttributeClass* row : rows) {
        double number = 0.0;
        if (row->DuplicateMark == 0) {
            number = counter++;
        } else {
            // The first equal row is the shown one. It stands earlier in the list and already has
            // its number, so the search stops there even if it has no index field.
            for (AttributeClass* other : rows) {
                if (other == row || !row->Equals(*other))
                    continue;
                for (int32_t i = 0; i < other->Count; ++i)
                    if (other->Fields[static_cast<size_t>(i)].kind == kBomIndex) {
                        number = other->Fields[static_cast<size_t>(i)].value;
                        break;
                    }
                break;
            }
            // Shown rows start at 1, so 0 means no number was found, and the duplicate's index
            // field is left as it was.
            if (number == 0.0)
                continue;
        }
        for (int32_t i = 0; i < row->Count; ++i)
            if (row->Fields[static_cast<size_t>(i)].kind == kBomIndex)
                row->Fields[static_cast<size_t>(i)].value = number;
    }
}

// One width for each field of the first row, which stands for the layout of the others. No rows
// give no widths.
std::vector<double> BOM_ComputeColumnWidths(const std::vector<AttributeClass*>& rows,
                                            double textHeight) {
    std::vector<double> widths;
    if (rows.empty())
        return widths;
    const int32_t fields = std::min(rows.front()->Count, kBomFieldStorage);
    for (int32_t k = 0; k < fields; ++k) {
        // The heading is the least a column has to hold; longer cells widen it.
        int32_t longest =
            static_cast<int32_t>(rows.front()->Fields[static_cast<size_t>(k)].name.size());
        for (size_t n = 0; n < rows.size(); ++n)
            longest = std::max(longest,
                               FormattedLength(*rows[n], static_cast<int32_t>(n), k));
        // Integer division rounds up to a step of five characters and leaves at least one spare: 4
        // gives 5, 5 gives 10 and 12 gives 15. At text height 0.2, 12 characters make a column of
        // 15 * 0.2 * 0.7 = 2.1.
        widths.push_back(((longest + 5) / 5) * 5 * textHeight * 0.7);
    }
    return widths;
}

// Answers the lower left corner of a table whose given corner lies on the anchor: 2 is the upper
// right, 3 the lower right, 4 the lower left, and 1 or another value the upper left. A table 6
// wide and 2 high at (10, 10) starts at (10, 8) for corner 1, (4, 8) for 2, (4, 10) for 3 and (10,
// 10) for 4.
Pt3D BOM_TableOrigin(const Pt3D& anchor, int16_t corner, double width, double height) {
    switch (corner) {
    case 2: return Pt3D(anchor.x - width, anchor.y - height, anchor.z);
    case 3: return Pt3D(anchor.x - width, anchor.y, anchor.z);
    case 4: return anchor;
    default: return Pt3D(anchor.x, anchor.y - height, anchor.z);
    }
}

// Collects, measures, gathers, sums, numbers and sizes, in that order, since each step reads what
// the one before wrote. The attribute joins the document here, but the lines and texts are only
// linked and handed back; BOM_PlaceTable adds them and records the undo. Null without made or
// without rows.
AttributeClass* BOM_BuildTable(const AttributeClass& tmpl, const Pt3D& anchor,
                               const BomTableSettings& settings, std::vector<EntData*>* made) {
    if (!made)
        return nullptr;
    const std::vector<EntData*> entities =
        BOM_CollectAttributedEntities(tmpl.Name.c_str(), false);
    Refresh(entities);
    const std::vector<AttributeClass*> rows = BOM_GatherRows(entities, tmpl.Name.c_str());
    if (rows.empty())
        return nullptr;
    BOM_ComputeSums(rows);
    BOM_AssignIndexes(rows);
    const std::vector<double> widths = BOM_ComputeColumnWidths(rows, settings.textHeight);
    // A column needs both a heading in the template and a width from the first row, so the shorter
    // of the two decides.
    const int32_t fields = std::min<int32_t>(tmpl.Count, static_cast<int32_t>(widths.size()));
    const size_t first = made->size();
    std::vector<EntData*> table;
    MakeTable(tmpl, fields, rows, widths, settings, WorkPlaneFrame(anchor),
              settings.anchorCorner, &table);

    auto* attribute = new AttributeClass();
    attribute->CopyFrom(tmpl);
    // Set before the values are appended, so that they follow the last column directly and
    // BOM_RebuildTable finds them at Count - kTableValues. A template of nine fields ends with 17
    // in use, within the storage of 20.
    attribute->Count = fields;
    attribute->SetSubType(kBomTableSubtype);
    // The places in this list are fixed: BOM_RebuildTable reads the corner at 4, the text height
    // at 5 and the direction at 7, and rewrites the shown rows at 3. Stored tables keep the same
    // layout.
    const double values[kTableValues] = {0.0,
                                         0.0,
                                         0.0,
                                         static_cast<double>(ShownRows(rows)),
                                         static_cast<double>(settings.anchorCorner),
                                         settings.textHeight,
                                         widths.empty() ? 0.0 : widths.front(),
                                         static_cast<double>(settings.topDown)};
    for (double v : values)
        attribute->AppendStoredField("", kBomString, v);
    if (DocEntities())
        DocEntities()->Add(attribute);
    // Makes each entity a parent of the table's attribute, which is what TableSources walks to
    // find the rows again.
    for (EntData* e : entities)
        LinkMgr::AddLink(e, attribute, LINK_ATT_BOM_TABLE, 0, 3);
    LinkUnder(attribute, table, 2);
    made->insert(made->begin() + static_cast<std::ptrdiff_t>(first), table.begin(), table.end());
    return attribute;
}

// The undo list is opened before the build so that the attribute, lines and texts are undone in
// one step, and it is closed only if it was opened here. The whole of made is added to the
// document and counted in the answer, so it should come in empty.
int32_t BOM_PlaceTable(const AttributeClass& tmpl, const Pt3D& anchor,
                       const BomTableSettings& settings, std::vector<EntData*>* made) {
    std::vector<EntData*> local;
    std::vector<EntData*>* out = made ? made : &local;
    UndoList* undo = DocUndo();
    const bool open = undo && undo->InitList(tmpl.Name.c_str(), 1);
    AttributeClass* attribute = BOM_BuildTable(tmpl, anchor, settings, out);
    if (attribute) {
        attribute->UndoAction(UNDO_REMOVE, 0);
        AddToDocument(*out);
    }
    if (open)
        undo->CloseList();
    return attribute ? static_cast<int32_t>(out->size()) : 0;
}

// Works from the entities linked when the table was placed; ones given the attribute since then
// are not picked up. The early returns all come before the old lines and texts are deleted, so a
// table that cannot be rebuilt keeps its present look.
void BOM_RebuildTable(AttributeClass* table) {
    if (!table || table->Header.subtype != kBomTableSubtype || table->Count < kTableValues)
        return;
    const std::vector<EntData*> sources = TableSources(table);
    Refresh(sources);
    const std::vector<AttributeClass*> rows = BOM_GatherRows(sources, table->Name.c_str());
    if (rows.empty())
        return;
    BOM_ComputeSums(rows);
    table->SetDirty(0);
    const int32_t at = table->Count - kTableValues;
    BomTableSettings settings;
    settings.anchorCorner = static_cast<int16_t>(table->Fields[static_cast<size_t>(at + 4)].value);
    settings.textHeight = table->Fields[static_cast<size_t>(at + 5)].value;
    settings.topDown = static_cast<int16_t>(table->Fields[static_cast<size_t>(at + 7)].value);
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // heights.
    if (!(settings.textHeight > 0.0))
        return;
    const std::vector<EntData*> old = TableEntities(table);
    if (old.empty() || old.front()->NumDefPts < 2)
        return;
    // The first line of the table runs up its left edge: its upper end is the top left
    // corner, where the rebuilt table goes whatever corner it was placed by.
    const Pt3D topLeft = old.front()->Pts[1];
    const std::vector<double> widths = BOM_ComputeColumnWidths(rows, settings.textHeight);
    // at is the number of real columns; the limit keeps the stored settings behind them from
    // becoming columns.
    const int32_t fields = std::min<int32_t>(at, static_cast<int32_t>(widths.size()));
    std::vector<EntData*> made;
    MakeTable(*table, fields, rows, widths, settings, WorkPlaneFrame(topLeft), 1, &made);
    if (made.empty())
        return;
    for (EntData* e : old) {
        // The flags are recorded before SetDeleted changes them, so that undo can bring the old
        // line or text back.
        e->UndoAction(UNDO_FLAGS, 0);
        e->SetDeleted(2);
    }
    table->Fields[static_cast<size_t>(at + 3)].value = ShownRows(rows);
    LinkUnder(table, made, 3);
    AddToDocument(made);
}

// Null updates the tables of every name. Answers how many tables matched, including those
// BOM_RebuildTable left as they were.
int32_t BOM_UpdateTables(const char* name) {
    if (!DocEntities())
        return 0;
    std::vector<AttributeClass*> tables;
    for (EntListElement* node = DocEntities()->GetFirst(); node; node = node->GetNext()) {
        auto* a = dynamic_cast<AttributeClass*>(node->GetEnt());
        if (a && IsLive(a) && a->Header.subtype == kBomTableSubtype &&
            (!name || SameNameNoCase(a->Name, name)))
            tables.push_back(a);
    }
    // A separate loop, because a rebuild adds entities to the document list that the search above
    // walks through.
    for (AttributeClass* a : tables)
        BOM_RebuildTable(a);
    return static_cast<int32_t>(tables.size());
}

// Gathers as BOM_BuildTable does but makes no entities. Each heading and cell is followed by a
// tab, the last one included, and duplicates are left out.
BomExportResult BOM_ExportTable(const AttributeClass& tmpl, const std::string& path) {
    const std::vector<EntData*> entities =
        BOM_CollectAttributedEntities(tmpl.Name.c_str(), false);
    if (entities.empty())
        return BomExportResult::NoEntities;
    Refresh(entities);
    const std::vector<AttributeClass*> rows = BOM_GatherRows(entities, tmpl.Name.c_str());
    BOM_ComputeSums(rows);
    // Binary mode: the line ends are written as CR LF here, on every system.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return BomExportResult::CannotOpen;
    std::string text;
    for (int32_t k = 0; k < tmpl.Count; ++k)
        text += tmpl.Fields[static_cast<size_t>(k)].name + '\t';
    text += "\r\n";
    int32_t count = 0;
    for (const AttributeClass* row : rows) {
        if (row->DuplicateMark != 0)
            continue;
        ++count;
        for (int32_t k = 0; k < row->Count; ++k) {
            const BomField& f = row->Fields[static_cast<size_t>(k)];
            switch (f.kind) {
            case kBomInteger:
                // Clamped before the cast, since converting a double outside the target's range is
                // undefined: 40000 is written as 32767.
                text += CFormat("%d\t", static_cast<int>(static_cast<int16_t>(std::clamp(
                                            f.value, -32768.0, 32767.0))));
                break;
            case kBomString:
            case kBomLayer:
            case kBomName:
            case kBomMaterial: text += f.text + '\t'; break;
            // The running count of written rows is used, so the file is numbered from 1 without a
            // call to BOM_AssignIndexes.
            case kBomIndex: text += CFormat("%d\t", count); break;
            default:
                if (f.kind >= kBomPerimeter && f.kind <= kBomMaterial)
                    text += CFormat("%lf\t", row->GetNumber(k, true));
                break;
            }
        }
        text += "\r\n";
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing can fail too, when buffered text cannot be flushed. The file is closed whether or
    // not the write succeeded, and a partly written one is removed and reported as CannotOpen.
    const bool closed = std::fclose(file) == 0;
    if (!ok || !closed) {
        std::remove(path.c_str());
        return BomExportResult::CannotOpen;
    }
    return BomExportResult::Written;
}

// Reads the number stored by the last BOM_AssignIndexes, so that has to run first for a current
// one. Empty without the attribute or without an index field.
std::string BOM_GetIndexText(EntData* entity, const char* name) {
    const AttributeClass* a = BOM_FindAttribute(entity, name);
    if (!a)
        return {};
    for (int32_t i = 0; i < a->Count; ++i)
        if (a->Fields[static_cast<size_t>(i)].kind == kBomIndex)
            return CFormat("%d", static_cast<int>(static_cast<int16_t>(std::clamp(
                                     a->Fields[static_cast<size_t>(i)].value, -32768.0, 32767.0))));
    return {};
}

// Places a balloon for each entity and not for each shown row, so equal parts each get one with
// their shared number. Entities reached only through a drawing view are left out by the current
// view search.
int32_t BOM_PlaceBalloons(const AttributeClass& tmpl) {
    const std::vector<EntData*> entities = BOM_CollectAttributedEntities(tmpl.Name.c_str(), true);
    if (entities.empty())
        return 0;
    Refresh(entities);
    const std::vector<AttributeClass*> rows = BOM_GatherRows(entities, tmpl.Name.c_str());
    BOM_ComputeSums(rows);
    BOM_AssignIndexes(rows);
    BomModel& model = BOM_Model();
    Pt3D x, y;
    model.WorkPlaneAxes(&x, &y);
    Pt3D step = x + y;
    const double length = step.Length();
    // One unit along the diagonal of the work plane, from the tip to the balloon: about (0.707,
    // 0.707, 0) for the default axes. If the axes cancel out, the balloon sits on its tip.
    step = length > 0 ? step * (1.0 / length) : Pt3D(0, 0, 0);
    UndoList* undo = DocUndo();
    IStringRef label(kTextNewBalloon);
    const bool open = undo && undo->InitList(label.Text(), 1);
    int32_t placed = 0;
    for (EntData* e : entities) {
        const Pt3D tip = model.BalloonAnchor(e);
        const std::string text = BOM_GetIndexText(e, tmpl.Name.c_str());
        EntData* balloon = model.MakeBalloon(e, tip, tip + step, text.c_str());
        if (!balloon)
            continue;
        if (DocEntities())
            DocEntities()->Add(balloon);
        balloon->UndoAction(UNDO_REMOVE, 0);
        balloon->Draw(1);
        ++placed;
    }
    if (open)
        undo->CloseList();
    return placed;
}
