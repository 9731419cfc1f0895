// The value-entry bar of the Select tool: the single selected entity's values, edited by the
// tools that make entities of its type (points, lines, circles and arcs, solids).
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "input/entity_ref.h"
#include "input/entry_bar.h"
#include "select/select_tool.h"

namespace {

// The entity last offered to its tool's fields.
EntityRef gOffered;

CurveValueEditor gNoCurveEditor;
CurveValueEditor* gCurveEditor = nullptr;
SolidValueEditor gNoSolidEditor;
SolidValueEditor* gSolidEditor = nullptr;
CurveValueEditor& Curves() { return gCurveEditor ? *gCurveEditor : gNoCurveEditor; }
SolidValueEditor& Solids() { return gSolidEditor ? *gSolidEditor : gNoSolidEditor; }
DimensionValueEditor gNoDimensionEditor;
DimensionValueEditor* gDimensionEditor = nullptr;
DimensionValueEditor& Dimensions() {
    return gDimensionEditor ? *gDimensionEditor : gNoDimensionEditor;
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

}  // namespace

EntData* SelectTool_EntryBarEntity() { return gOffered.Get(); }

void SelectTool_LoadEntryBar() {
    EntryBar_SetHandler(nullptr, 1);
    EntryBar_SetEntity(nullptr);
    gOffered.Clear();
    EntData* e = SingleSelected();
    // Any selection but one solid ends the editing of a solid's values.
    if (!e || !e->IsType(QEN_SOLID))
        Solids().EditSolid(nullptr);
    if (!e)
        return;
    if (e->IsType(QEN_POINT) || e->IsType(QEN_LINE) || e->IsType(QEN_CIRCLE) ||
        e->IsType(QEN_SOLID) || e->IsType(QEN_DIMENSION))
        gOffered.Set(e);
    if (e->IsType(QEN_POINT))
        Curves().EditPoint(e);
    else if (e->IsType(QEN_LINE))
        Curves().EditLine(e);
    else if (e->IsType(QEN_CIRCLE))
        Curves().EditCircle(e);
    else if (e->IsType(QEN_SOLID))
        Solids().EditSolid(e);
    else if (e->IsType(QEN_DIMENSION))
        Dimensions().EditDimension(e);
    else if (e->IsType(QEN_TEXT))
        Text_NoOp(e);
}

void Text_NoOp(EntData*) {}

CurveValueEditor* SelectTool_InstallCurveEditor(CurveValueEditor* editor) {
    CurveValueEditor* before = gCurveEditor;
    gCurveEditor = editor;
    return before;
}

DimensionValueEditor* SelectTool_InstallDimensionEditor(DimensionValueEditor* editor) {
    DimensionValueEditor* before = gDimensionEditor;
    gDimensionEditor = editor;
    return before;
}

SolidValueEditor* SelectTool_InstallSolidEditor(SolidValueEditor* editor) {
    SolidValueEditor* before = gSolidEditor;
    gSolidEditor = editor;
    return before;
}
