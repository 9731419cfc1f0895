// The information lines of entities and the lookups between edge curves and their bodies.
#include "select/menus/entity_info.h"

#include "base/base_preferences.h"
#include "base/c_format.h"
#include "base/document_units.h"
#include "base/qen_list.h"
#include "base/text_utils.h"
#include "curves/circles/circle_class.h"
#include "curves/conic_class.h"
#include "curves/curve_class.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_names.h"
#include "document/selection/select_set.h"
#include "math/point_geometry.h"
#include "shell/ui_text.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "toolkit/popup_menu.h"

namespace {

constexpr uint32_t kTextLength = 618;
constexpr uint32_t kTextDiameter = 378;
constexpr uint32_t kTextCircumference = 2114;
constexpr uint32_t kTextMajorRadius = 2115;
constexpr uint32_t kTextMinorRadius = 2116;
constexpr uint32_t kTextStartAngle = 2117;
constexpr uint32_t kTextEndAngle = 2118;
constexpr uint32_t kTextRadius = 2119;
constexpr uint32_t kTextArcLength = 2120;
constexpr uint32_t kTextRho = 254;
constexpr uint32_t kTextEntities = 2334;
constexpr int kAngleDms = 6;  // degrees, minutes and seconds, zero parts left off
constexpr double kSameMidpoint = 0.001;
constexpr uint8_t kHitEdge = 5;

std::string Cut(std::string text) {
    if (text.size() > kEntityInfoLineMax)
        text.resize(kEntityInfoLineMax);
    return text;
}

// The decimals of the unit preferences.
int16_t Decimals() { return static_cast<int16_t>(BasePrefs().DisplayDecimalDigits()); }

std::string LengthText(double value) {
    char text[64] = {};
    FormatLengthText(value, kUnitCurrent, 3, Decimals(), text, sizeof text);
    return text;
}

std::string AngleText(double degrees) {
    char text[64] = {};
    FormatAngleText(degrees, kAngleDms, text, sizeof text);
    return text;
}

std::string Line(uint32_t label, const std::string& value) {
    return Cut(Menu_Text(label) + ": " + value);
}

double CurveLength(EntData* entity) {
    auto* curve = dynamic_cast<CurveClass*>(entity);
    return curve ? curve->GetLength(0.0, 1.0) : 0.0;
}

std::string DisplayName(EntData* entity) {
    char name[kEntityInfoLineMax + 1] = {};
    GetEntityDisplayName(entity, name, sizeof name);
    return name;
}

const qenList* EdgeCurvesOf(EntData* entity) {
    if (!entity)
        return nullptr;
    if (entity->IsType(QEN_SOLID))
        if (auto* solid = dynamic_cast<SolidClass*>(entity))
            return &solid->EdgeCurves;
    if (entity->IsType(QEN_ASURFACE))
        if (auto* surface = dynamic_cast<ASurfClass*>(entity))
            return &surface->EdgeCurves;
    return nullptr;
}

CurveClass* CurveAt(const qenList& list, int32_t i) {
    return dynamic_cast<CurveClass*>(static_cast<EntData*>(list.GetItem(i)));
}

}  // namespace

std::vector<std::string> EntityInfo_LineTexts(EntData* entity) {
    std::vector<std::string> lines;
    if (!entity)
        return lines;
    lines.push_back(Cut(DisplayName(entity)));
    switch (entity->IsType(0)) {
    case QEN_LINE:
        if (auto* line = dynamic_cast<LineClass*>(entity); line && line->HasPts())
            lines.push_back(Line(kTextLength, LengthText(line->GetLength())));
        break;
    case QEN_CIRCLE:
        if (auto* circle = dynamic_cast<CircleClass*>(entity)) {
            if (circle->GetAngle() != 360.0) {
                lines.push_back(Line(kTextRadius, LengthText(circle->GetRadius())));
                lines.push_back(Line(kTextStartAngle, AngleText(circle->GetStartAngle())));
                lines.push_back(Line(kTextEndAngle, AngleText(circle->GetEndAngle())));
                lines.push_back(Line(kTextArcLength, LengthText(CurveLength(entity))));
            } else {
                lines.push_back(Line(kTextDiameter, LengthText(2.0 * circle->GetRadius())));
                lines.push_back(Line(kTextCircumference, LengthText(CurveLength(entity))));
            }
        }
        break;
    case QEN_CONIC:
        if (auto* conic = dynamic_cast<ConicClass*>(entity)) {
            // Rho is a ratio: six decimals, always with a point, whatever the locale.
            lines.push_back(Line(kTextRho, CFormat("%lf", conic->GetRho())));
            lines.push_back(Line(kTextLength, LengthText(CurveLength(entity))));
        }
        break;
    case QEN_SPLINE:
    case QEN_ACURVE:
    case QEN_BSPLINE:
        lines.push_back(Line(kTextLength, LengthText(CurveLength(entity))));
        break;
    case QEN_ELLIPSE:
        if (auto* ellipse = dynamic_cast<EllipseClass*>(entity)) {
            lines.push_back(Line(kTextMajorRadius, LengthText(ellipse->GetMajorRadius())));
            lines.push_back(Line(kTextMinorRadius, LengthText(ellipse->GetMinorRadius())));
            if (ellipse->GetStartAngle() != 0.0 || ellipse->GetEndAngle() != 360.0) {
                lines.push_back(Line(kTextStartAngle, AngleText(ellipse->GetStartAngle())));
                lines.push_back(Line(kTextEndAngle, AngleText(ellipse->GetEndAngle())));
                lines.push_back(Line(kTextLength, LengthText(CurveLength(entity))));
            } else {
                lines.push_back(Line(kTextCircumference, LengthText(CurveLength(entity))));
            }
        }
        break;
    default:
        break;
    }
    return lines;
}

std::string EntityInfo_SummaryText(const std::vector<EntData*>& entities) {
    if (entities.empty())
        return std::string();
    if (entities.size() == 1)
        return DisplayName(entities.front());
    auto kindName = [](EntData* e) {
        char name[kEntityInfoLineMax + 1] = {};
        BuildEntityName(e->IsType(0), static_cast<uint8_t>(e->IsSubType(255)), name,
                        sizeof name, 0);
        return std::string(name);
    };
    auto className = [](EntData* e) {
        char name[kEntityInfoLineMax + 1] = {};
        e->GetDefaultName(name, sizeof name, 0);
        return std::string(name);
    };
    std::string kind = kindName(entities.front());
    std::string cls = className(entities.front());
    for (size_t i = 1; i < entities.size() && (!kind.empty() || !cls.empty()); ++i) {
        if (!kind.empty() && kindName(entities[i]) != kind)
            kind.clear();
        if (!cls.empty() && className(entities[i]) != cls)
            cls.clear();
    }
    const std::string& common = !cls.empty() ? cls : kind;
    std::string line = std::to_string(entities.size()) + " ";
    if (!common.empty())
        line += common + " ";
    return Cut(line + Menu_Text(kTextEntities));
}

void EntityInfo_Lines(EntData* entity, int32_t* counter, PopupMenu* menu) {
    if (!counter || !menu)
        return;
    for (const std::string& text : EntityInfo_LineTexts(entity))
        menu->AddItem((*counter)++, text.c_str());
}

void EntityInfo_Summary(const std::vector<EntData*>& entities, int32_t* counter,
                        PopupMenu* menu) {
    if (!counter || !menu || entities.empty())
        return;
    if (entities.size() == 1) {
        EntityInfo_Lines(entities.front(), counter, menu);
        return;
    }
    menu->AddItem((*counter)++, EntityInfo_SummaryText(entities).c_str());
}

// ---- edge curves -----------------------------------------------------------------------------

CurveClass* EdgeCurveUnderPick(EntData* entity) {
    if (!entity || !gSelect)
        return nullptr;
    const SelHit* first = gSelect->Item(0);
    if (!first || first->kind != kHitEdge || first->IndexCount() < 1)
        return nullptr;
    return EdgeCurveOfBody(entity, first->Index(0));
}

CurveClass* EdgeCurveOfBody(EntData* body, int32_t edgeId) {
    const qenList* list = EdgeCurvesOf(body);
    if (!list)
        return nullptr;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (CurveClass* c = CurveAt(*list, i); c && c->GetEdgeId() == edgeId)
            return c;
    return nullptr;
}

bool EdgeList_HasCurve(CurveClass* curve, const qenList& edgeCurves) {
    if (!curve)
        return false;
    Pt3D mid;
    bool evaluated = false;
    for (int32_t i = 0; i < edgeCurves.GetCount(); ++i) {
        CurveClass* other = CurveAt(edgeCurves, i);
        if (!other || other->GetEdgeId() != curve->GetEdgeId())
            continue;
        if (!evaluated) {
            if (!curve->Evaluate(0, 0.5, &mid, nullptr))
                return false;
            evaluated = true;
        }
        Pt3D at;
        if (other->Evaluate(0, 0.5, &at, nullptr) && Pt3DDistance(mid, at) < kSameMidpoint)
            return true;
    }
    return false;
}

EntData* FindEdgeCurveOwner(EntData* entity) {
    auto* curve = dynamic_cast<CurveClass*>(entity);
    if (!curve || entity->GetCategory() != ENT_CATEGORY_CURVE || curve->GetEdgeId() == 0)
        return nullptr;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->IsDisplayable())
            continue;
        if (const qenList* list = EdgeCurvesOf(e); list && EdgeList_HasCurve(curve, *list))
            return e;
    }
    return nullptr;
}
