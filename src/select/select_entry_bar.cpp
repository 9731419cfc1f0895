// The value-entry bar of the Select tool: a single selected line shows its two end points, its
// length and its angle in the work plane; a single selected block its three sizes. Typing a
// value and pressing Enter changes the entity as one undo step.
#include <cmath>
#include <cstdlib>
#include <string>

#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/entity_undo.h"
#include "document/select_set.h"
#include "document/undo_list.h"
#include "input/entry_bar.h"
#include "select/select_tool.h"
#include "solids/prim_regen.h"
#include "solids/solid_class.h"

namespace {

constexpr uint8_t kBlockKinds[] = {120, 121, 122};
constexpr uint32_t kUndoEdit = 888;

EntData* gShown = nullptr;

double Field(const char* texts, int i) {
    return std::strtod(texts + static_cast<size_t>(i) * kEntryBarTextSize, nullptr);
}

bool IsBlock(EntData* e) {
    if (!e || !e->IsType(QEN_SOLID))
        return false;
    const auto kind = static_cast<uint8_t>(e->IsSubType(255));
    for (uint8_t k : kBlockKinds)
        if (k == kind)
            return true;
    return false;
}

// The single displayable selected entity, null when none or several are selected.
EntData* SingleSelected() {
    EntData* one = nullptr;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->Header.deleted != 0 || e->Header.highlight == 0)
            continue;
        if (one)
            return nullptr;
        one = e;
    }
    return one;
}

bool StillThere(EntData* e) {
    return e && DocEntities() && DocEntities()->Find(e) && e->Header.deleted == 0;
}

void LineHandler(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*, int16_t edited,
                 int16_t) {
    EntData* line = gShown;
    if (!StillThere(line) || line->NumDefPts < 2 || !DocUndo())
        return;
    Pt3D a(Field(texts, 0), Field(texts, 1), Field(texts, 2));
    Pt3D b(Field(texts, 3), Field(texts, 4), Field(texts, 5));
    if (edited == 6 || edited == 7) {
        // Length and angle keep the start and turn the line in the plane of its start.
        const double length = Field(texts, 6);
        const double angle = Field(texts, 7) * M_PI / 180.0;
        b = Pt3D(a.x + length * std::cos(angle), a.y + length * std::sin(angle), b.z);
    }
    DocUndo()->InitList("Edit", 1);
    DocUndo()->SavePts(line);
    line->Pts[0] = a;
    line->Pts[1] = b;
    line->Changed();
    DocUndo()->CloseList();
    SelectTool_LoadEntryBar();
}

void BlockHandler(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*, int16_t,
                  int16_t) {
    auto* block = dynamic_cast<SolidClass*>(gShown);
    if (!StillThere(block) || !DocUndo())
        return;
    const double x = Field(texts, 0), y = Field(texts, 1), z = Field(texts, 2);
    if (!(x > 0) || !(y > 0) || !(z > 0))
        return;
    DocUndo()->InitList("Edit", 1);
    block->UndoAction(UNDO_MISC_DATA, 0);
    SolidPrim_SetBlockDimensions(block, x, y, z);
    block->Regenerate();
    DocUndo()->CloseList();
    SelectTool_LoadEntryBar();
}

}  // namespace

EntData* SelectTool_EntryBarEntity() { return gShown; }

void SelectTool_LoadEntryBar() {
    gShown = nullptr;
    EntryBar_SetHandler(nullptr, 0);
    EntryBar_SetEntity(nullptr);
    EntData* e = SingleSelected();
    if (!e)
        return;
    if (e->IsType(QEN_LINE) && e->NumDefPts >= 2 && e->Pts) {
        const Pt3D a = e->Pts[0], b = e->Pts[1];
        const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        static const char* const kLabels[] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2", "L", "A"};
        const double values[] = {a.x, a.y, a.z, b.x, b.y, b.z,
                                 std::sqrt(dx * dx + dy * dy + dz * dz),
                                 std::atan2(dy, dx) * 180.0 / M_PI};
        const uint8_t kinds[] = {5, 6, 7, 8, 9, 10, kEntryLength, kEntryAngle};
        EntryBar_SetFields(8, kLabels, values, kinds);
        gShown = e;
        EntryBar_SetEntity(e);
        EntryBar_SetHandler(&LineHandler, 1);
    } else if (IsBlock(e)) {
        auto* block = dynamic_cast<SolidClass*>(e);
        if (!block)
            return;
        double sizes[3] = {0, 0, 0};
        SolidPrim_GetBlockFrame(block, sizes, nullptr);
        static const char* const kLabels[] = {"W", "D", "H"};
        const uint8_t kinds[] = {kEntryLength, kEntryLength, kEntryLength};
        EntryBar_SetFields(3, kLabels, sizes, kinds);
        gShown = e;
        EntryBar_SetEntity(e);
        EntryBar_SetHandler(&BlockHandler, 1);
    }
}
