// Simplify and the eyedropper's copy.
#include "selection_edits/selection_simplify.h"

#include <vector>

#include "base/istring.h"
#include "curves/curve_class.h"
#include "curves/curve_convert.h"
#include "curves/point_class.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/selection_commands.h"
#include "document/undo/undo_list.h"
#include "math/matrix3d.h"
#include "model/gei_simplify.h"
#include "solids/solid_utils.h"
#include "renderdata/render_utils.h"

namespace {

constexpr uint32_t kSimplifyUndo = 4980;
constexpr double kZeroLength = 1e-7;
constexpr double kCurveTolerance = 0.001;
constexpr int32_t kFlagDelete = 1;
constexpr int32_t kFlagHide = 2;
constexpr int16_t kCategorySolid = 4;
constexpr int16_t kCategoryKernelSurface = 15;
constexpr char kLineBreak = 13;
// A replacement: undoing it must not take the dependants whose links moved to it.
constexpr int32_t kRemoveReplacement = 0x13;

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* text = gIString->GetString(id);
    std::string copy = text ? text : "";
    gIString->ReleaseString(id);
    return copy;
}

// The new entity in the document in place of the old one: recorded as made, the links moved
// over (recorded), the old one hidden (recorded).
void PutInPlace(EntData* old, EntData* made) {
    DocEntities()->Add(made);
    made->UndoAction(UNDO_REMOVE, kRemoveReplacement);
    if (UndoList* undo = DocUndo())
        undo->SaveReplaceLinks(old, made);
    LinkMgr::ReplaceLinkedEntity(old, made);
    old->Draw(0);
    old->UndoAction(UNDO_FLAG, kFlagHide);
    made->Draw(1);
}

void SimplifyCurveEntity(CurveClass* curve, SimplifyTotals* totals) {
    ++totals->curves;
    if (curve->IsType(QEN_POINT) || curve->GetLength(0.0, 1.0) > kZeroLength) {
        EntData* made = nullptr;
        if (SimplifyCurve(curve, &made, kCurveTolerance) && made) {
            ++totals->replacements;
            PutInPlace(curve, made);
        }
        return;
    }
    Pt3D start;
    curve->Evaluate(1, 0.0, &start, nullptr);
    PointClass* point = PointClass::PointClassAt(&start);
    if (!point)
        return;
    EntData::CopyAttributes(curve, point);
    ++totals->replacements;
    PutInPlace(curve, point);
}

void MergeFacesOf(EntData* entity, SimplifyTotals* totals) {
    Matrix3D identity;
    EntData* clone = entity->CloneTransformed(&identity);
    if (!clone)
        return;
    int32_t counts[4] = {0, 0, 0, 0};
    GEI_MergeCoplanarFaces(clone, counts);
    if (counts[2] >= counts[0]) {
        for (int i = 0; i < 2; ++i) {
            totals->facesBefore[i] += counts[i];
            totals->facesAfter[i] += counts[i];
        }
        delete clone;
        return;
    }
    for (int i = 0; i < 2; ++i) {
        totals->facesBefore[i] += counts[i];
        totals->facesAfter[i] += counts[i + 2];
    }
    DocEntities()->Add(clone);
    clone->UndoAction(UNDO_REMOVE, kRemoveReplacement);
    entity->Draw(0);
    entity->UndoAction(UNDO_FLAG, kFlagDelete);
    clone->Changed();
    clone->Draw(1);
}

void Append(std::string* out, const std::string& text) { *out += text; }
void AppendNumber(std::string* out, int64_t n) { *out += std::to_string(n); }

}  // namespace

SimplifyTotals Simplify_Pass() {
    SimplifyTotals totals;
    EntListClass* list = DocEntities();
    if (!list)
        return totals;
    // The entities made here join the list behind the selection and are not visited again.
    std::vector<EntData*> selected;
    for (EntListElement* n = list->GetFirst(); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->Header.highlight != 0)
            selected.push_back(e);
    UndoList* undo = DocUndo();
    const bool opened = undo && undo->InitList(Text(kSimplifyUndo).c_str(), 1);
    for (EntData* e : selected) {
        const int16_t category = e->GetCategory();
        if (category == ENT_CATEGORY_CURVE || e->IsType(QEN_POINT)) {
            if (auto* curve = dynamic_cast<CurveClass*>(e))
                SimplifyCurveEntity(curve, &totals);
        } else if (category == kCategorySolid || category == kCategoryKernelSurface) {
            MergeFacesOf(e, &totals);
        }
    }
    if (opened)
        undo->CloseList();
    return totals;
}

std::string Simplify_Report(const SimplifyTotals& t) {
    std::string report;
    const int64_t before = int64_t(t.facesBefore[0]) + t.facesBefore[1];
    if (before > 0) {
        Append(&report, Text(4981) + " ");
        AppendNumber(&report, before);
        Append(&report, " " + Text(4985) + ".");
        report += kLineBreak;
        Append(&report, Text(4983) + " ");
        AppendNumber(&report, t.facesBefore[0]);
        Append(&report, " " + Text(4986) + " ");
        AppendNumber(&report, int64_t(t.facesBefore[0]) - t.facesAfter[0]);
        Append(&report, " " + Text(4987) + ".");
    }
    if (t.curves > 0) {
        report += kLineBreak;
        Append(&report, Text(4981) + " ");
        AppendNumber(&report, t.curves);
        Append(&report, " " + Text(4982));
        report += kLineBreak;
        Append(&report, Text(4983) + " ");
        AppendNumber(&report, t.replacements);
        Append(&report, " " + Text(4984) + ".");
    }
    return report;
}

bool Eyedropper_CopyDimensionSettings(EntData* source, EntData* target) {
    if (!source || !target || source->Header.typeCode != target->Header.typeCode ||
        !source->IsType(QEN_DIMENSION))
        return false;
    // No dimension entity exists yet whose settings could be copied.
    return false;
}

void Eyedropper_Apply(EntData* source, EntData* target) {
    if (!source || !target || source == target)
        return;
    const EyedropperFilter& filter = Eyedropper_Filter();
    bool changed = false;
    target->Draw(0);
    if (filter.lineStyle) {
        const RGB8 own = target->Header.lineStyle.GetColor();
        target->Header.lineStyle = source->Header.lineStyle;
        target->Header.lineStyle.SetColor(own);
        changed = Eyedropper_CopyDimensionSettings(source, target);
    }
    if (filter.colour) {
        const RGB8 colour = source->Header.lineStyle.GetColor();
        target->SetPenRecord(&colour);
    }
    if (filter.material)
        RENU_CopyMaterialBetween(source, target, 1);
    if (filter.layer)
        target->SetLayer(source->GetLayer(), target);
    if (changed)
        target->Changed();
    target->Draw(1);
}
