// Change Type: the frame of every conversion and the conversions whose results are wires (line
// segments, polylines, splines, kernel curves, B-splines, text outlines as lines or polygons,
// exploded dimensions and symbols), and the display-point lines of the document writer.
#include "selection_edits/convert_type.h"
#include "selection_edits/convert_type_frame.h"

#include <memory>
#include <new>
#include <string>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/nurb_data_class.h"
#include "curves/splines/spline_class.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "drafting/poly_class.h"
#include "drafting/symbol_class.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "math/plane_geometry.h"
#include "surfaces/surf_curve_fit.h"

namespace {

constexpr uint32_t kUndoLines = 2927, kUndoSplines = 2928, kUndoBSplines = 2930,
                   kUndoPolygons = 2934, kUndoSymbols = 2935;
constexpr uint32_t kLinkTitle = 2938, kLinkText1 = 2940, kLinkText2 = 2941, kLinkText3 = 2942;
// Undo sub-kinds of a made entity: plain, an exploded dimension's part, and a replacement
// (undoing it must not take the dependants whose links moved to it).
constexpr int32_t kMadePlain = 0, kMadeDimensionPart = 18, kMadeReplacement = 19;
constexpr int32_t kFlagDelete = 1;
constexpr uint8_t kPolygonOutline = 5;
constexpr uint8_t kAnyLink = 255;

int16_t gCurrentLayerSwitch = 0;

bool IsCurveType(EntData* e) {
    switch (e->IsType(0)) {
    case 1: case 7: case QEN_CIRCLE: case QEN_CONIC: case QEN_SPLINE: case QEN_ELLIPSE:
    case QEN_ACURVE: case QEN_BSPLINE:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::string ConvertType_Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* text = gIString->GetString(id);
    std::string copy = text ? text : "";
    gIString->ReleaseString(id);
    return copy;
}

int16_t& ConvertType_CurrentLayerSwitch() { return gCurrentLayerSwitch; }

void ConvertType_LayerBySwitch(EntData* made, EntData* source) {
    if (gCurrentLayerSwitch && DocLayers())
        made->Header.layer = static_cast<int16_t>(DocLayers()->GetCurrentLayer());
    else if (source)
        made->Header.layer = source->Header.layer;
}

void ConvertType_AddMade(EntData* made, int32_t subKind, int16_t highlight) {
    DocEntities()->Add(made);
    if (highlight)
        made->SetHighlighted(1);
    made->UndoAction(UNDO_REMOVE, subKind);
    made->Draw(1);
}

int16_t ConvertType_CheckLinks(const ConvertSources& sources, int16_t del) {
    if (!del)
        return 1;
    bool linked = false;
    for (EntData* e : sources) {
        EntData* other = nullptr;
        if (e && (LinkMgr::GetParent(e->Links, kAnyLink, 1, &other) ||
                  LinkMgr::GetChild(e->Links, kAnyLink, 1, &other))) {
            linked = true;
            break;
        }
    }
    if (!linked)
        return 1;
    const std::string text = ConvertType_Text(kLinkText1) + '\n' + ConvertType_Text(kLinkText2) +
                             "\n\n" + ConvertType_Text(kLinkText3);
    return Alerts().Ask(kMessageBoxOkCancel, text.c_str(), ConvertType_Text(kLinkTitle).c_str()) ==
                   kAnswerOk
               ? 1
               : 0;
}

void ConvertType_DeleteSource(EntData* entity, int16_t del) {
    if (!del || !entity)
        return;
    EntData* other = nullptr;
    if (LinkMgr::GetParent(entity->Links, kAnyLink, 1, &other) ||
        LinkMgr::GetChild(entity->Links, kAnyLink, 1, &other))
        LinkMgr::UnlinkEntity(entity, 1, 0);
    entity->Draw(0);
    entity->UndoAction(UNDO_FLAG, kFlagDelete);
}

// ---- lines ------------------------------------------------------------------------------------

namespace {

// A two-point line finished as line segments are: the source's attributes, the layer by the
// switch, shown selected, drawn and recorded.
void AddSegment(EntData* source, const Pt3D& a, const Pt3D& b) {
    auto* line = new (std::nothrow) LineClass(a, b);
    if (!line)
        return;
    EntData::CopyAttributes(source, line);
    ConvertType_LayerBySwitch(line, source);
    ConvertType_AddMade(line, kMadePlain, 1);
}

}  // namespace

int16_t ConvertType_LineToSegments(LineClass* line) {
    if (!line || line->NumDefPts <= 2)
        return 0;
    const int32_t n = line->NumDefPts;
    if (line->IsSubType(LINE_SEGMENTS)) {
        for (int32_t i = 0; i + 1 < n; i += 2)
            AddSegment(line, line->Pts[i], line->Pts[i + 1]);
    } else {
        for (int32_t i = 0; i + 1 < n; ++i)
            AddSegment(line, line->Pts[i], line->Pts[i + 1]);
    }
    return 1;
}

namespace {

// A polygon keeps its outline in its points, not as display points: the outline closed back
// to its first point.
std::vector<Pt3D> PolygonOutline(EntData* polygon) {
    std::vector<Pt3D> points;
    if (!polygon || !polygon->IsType(QEN_POLYGON) || !polygon->Pts || polygon->NumDefPts < 2)
        return points;
    points.assign(polygon->Pts, polygon->Pts + polygon->NumDefPts);
    if ((points.front() - points.back()).Length() > 0.0)
        points.push_back(points.front());
    return points;
}

}  // namespace

int16_t ConvertType_CurveToSegments(EntData* curve) {
    if (!curve)
        return 0;
    if ((curve->NumDPts < 2 || !curve->DPts) && curve->IsType(QEN_POLYGON)) {
        const std::vector<Pt3D> outline = PolygonOutline(curve);
        for (size_t i = 0; i + 1 < outline.size(); ++i)
            AddSegment(curve, outline[i], outline[i + 1]);
        return outline.size() >= 2 ? 1 : 0;
    }
    if (curve->NumDPts < 2 || !curve->DPts)
        return 0;
    for (int32_t i = 0; i + 1 < curve->NumDPts; ++i)
        AddSegment(curve, Pt3D(&curve->DPts[i]), Pt3D(&curve->DPts[i + 1]));
    return 1;
}

LineClass* ConvertType_CurveToPolyline(EntData* entity) {
    if (!entity)
        return nullptr;
    std::vector<Pt3D> points;
    auto* curve = dynamic_cast<CurveClass*>(entity);
    const int32_t n = entity->DPts ? entity->NumDPts : 0;
    if (n > 0 && curve && entity->GetCategory() == ENT_CATEGORY_CURVE) {
        points.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            Pt3D p(&entity->DPts[i]);
            if (i == 0)
                curve->Evaluate(1, 0.0, &p, nullptr);
            else if (i == n - 1)
                curve->Evaluate(1, 1.0, &p, nullptr);
            else
                curve->ClosestPoint(1, Pt3D(&entity->DPts[i]), &p, nullptr, nullptr);
            points.push_back(p);
        }
    } else if (n > 0) {
        for (int32_t i = 0; i < n; ++i)
            points.emplace_back(&entity->DPts[i]);
    } else if (entity->IsType(QEN_LINE)) {
        points.assign(entity->Pts, entity->Pts + entity->NumDefPts);
    } else if (entity->IsType(QEN_POLYGON)) {
        points = PolygonOutline(entity);
    }
    if (points.empty())
        return nullptr;
    return new (std::nothrow) LineClass(points.data(), static_cast<int32_t>(points.size()));
}

int16_t ConvertType_EntityToLines(EntData* entity, int16_t mode) {
    if (!entity)
        return 0;
    if (mode == 2) {
        LineClass* line = ConvertType_CurveToPolyline(entity);
        if (!line)
            return 0;
        // The polyline stays on the source's layer whatever the switch says.
        EntData::CopyAttributes(entity, line);
        line->Header.layer = entity->Header.layer;
        ConvertType_AddMade(line, kMadePlain, 1);
        return 1;
    }
    if (entity->IsType(QEN_TEXT))
        return ConvertType_TextToOutlines(static_cast<TextClass*>(entity), 1, nullptr);
    if (entity->IsType(QEN_LINE))
        return ConvertType_LineToSegments(static_cast<LineClass*>(entity));
    if (IsCurveType(entity))
        return ConvertType_CurveToSegments(entity);
    return 0;
}

void ConvertType_ConvertToLines(const ConvertSources& sources, int16_t del, int16_t mode) {
    ConvertType_Frame(sources, del, kUndoLines, true,
                      [mode](EntData* e) { return ConvertType_EntityToLines(e, mode) != 0; });
}

// ---- text outlines ------------------------------------------------------------------------------

namespace {

// A made outline entity: into the list when one is given, else into the document.
void PlaceOutline(EntData* made, int16_t highlight, qenList* list) {
    if (list) {
        if (highlight)
            made->SetHighlighted(1);
        if (!list->Append(made))
            delete made;
        return;
    }
    ConvertType_AddMade(made, kMadePlain, highlight);
}

// The text laid out as a transformed one while it lives: its outlines then lie on its own axes
// whatever the view; a plain text is plain again afterwards.
class TransformedLayout {
public:
    explicit TransformedLayout(TextClass* text) : text_(text), plain_(text->Header.subtype == 1) {
        if (plain_)
            text_->SetSubType(2);
        text_->FreeGlyphs();
        text_->Tessellate(0, 0, 0);
    }
    ~TransformedLayout() {
        if (!plain_)
            return;
        text_->SetSubType(1);
        text_->FreeGlyphs();
        text_->Tessellate(0, 0, 0);
    }
    TransformedLayout(const TransformedLayout&) = delete;
    TransformedLayout& operator=(const TransformedLayout&) = delete;

private:
    TextClass* text_;
    bool plain_;
};

}  // namespace

int16_t ConvertType_OutlineToLines(TextClass* text, const std::vector<Pt3D>& points,
                                   qenList* list) {
    if (!text)
        return 1;
    auto finish = [text, list](LineClass* line) {
        if (!line)
            return;
        ConvertType_LayerBySwitch(line, text);
        line->Header.lineStyle.SetArrowStartFlag(0);
        line->Header.lineStyle.SetArrowEndFlag(0);
        PlaceOutline(line, 1, list);
    };
    const int32_t n = static_cast<int32_t>(points.size());
    if (text->style.fontId == kFontPlotterId) {
        // The stroke font's contours are open strokes: one line per stroke segment.
        for (int32_t i = 0; i + 1 < n; ++i)
            finish(new (std::nothrow) LineClass(points[static_cast<size_t>(i)],
                                                points[static_cast<size_t>(i) + 1]));
    } else if (n >= 2) {
        finish(new (std::nothrow) LineClass(points.data(), n));
    }
    return 1;
}

int16_t ConvertType_TextToOutlines(TextClass* text, int16_t asLines, qenList* list) {
    if (!text)
        return 0;
    if (!text->GetFontAttr())
        text->SetFontId(kFontPlotterId);
    const bool stroke = text->style.fontId == kFontPlotterId;
    TransformedLayout layout(text);
    const Pt3D xAxis = text->xAxis.GetNormalized();
    const Pt3D yAxis = text->normal.Cross(xAxis).GetNormalized();
    std::vector<TextClass::CollectedContour> contours;
    for (int32_t g = 0; g < text->glyphCount; ++g) {
        text->GetGlyphOutline(g, &contours);
        for (TextClass::CollectedContour& contour : contours) {
            // Each contour is read from its own points: one skipped before it never shifts it.
            // A stroke of two points is one segment of the stroke font and is kept.
            if (contour.points.size() < (stroke && asLines ? 2u : 3u))
                continue;
            std::vector<Pt3D> points;
            try {
                points = contour.points;
            } catch (const std::bad_alloc&) {
                return 0;
            }
            if (!stroke) {
                int32_t kept = 0;
                if (!Pt3DArray_RemoveDuplicates(points.data(), static_cast<int32_t>(points.size()),
                                                &kept))
                    continue;
                points.resize(static_cast<size_t>(kept));
            }
            if (asLines) {
                ConvertType_OutlineToLines(text, points, list);
                continue;
            }
            auto* polygon = new (std::nothrow)
                PolyClass(points.data(), static_cast<int32_t>(points.size()), xAxis, yAxis);
            if (!polygon)
                return 0;
            polygon->SetSubType(kPolygonOutline);
            ConvertType_LayerBySwitch(polygon, text);
            PlaceOutline(polygon, 0, list);
        }
    }
    return 1;
}

void ConvertType_ConvertToPolygons(const ConvertSources& sources, int16_t del) {
    ConvertType_Frame(sources, del, kUndoPolygons, true, [](EntData* e) {
        return e->IsType(QEN_TEXT) &&
               ConvertType_TextToOutlines(static_cast<TextClass*>(e), 0, nullptr) != 0;
    });
}

// ---- splines and B-splines ----------------------------------------------------------------------

CurveClass* ConvertType_MakeSplineCurve(CurveClass* curve, int16_t mode) {
    if (!curve)
        return nullptr;
    if (mode == 1)
        return CurveToSpline(curve);
    NurbDataClass record;
    if (!GEI_GetCurveSplineData(curve, &record, true))
        return nullptr;
    std::unique_ptr<ACurveClass> made(ACurveClass::ACurveClassFromNurbs(record));
    if (!made || !made->Changed())
        return nullptr;
    return made.release();
}

namespace {

// The new curve in place of the source: the source deleted (recorded), the new one recorded as
// a replacement, the links moved over (recorded), the source erased.
void ReplaceSource(EntData* source, EntData* made) {
    source->UndoAction(UNDO_FLAG, kFlagDelete);
    made->UndoAction(UNDO_REMOVE, kMadeReplacement);
    if (UndoList* undo = DocUndo())
        undo->SaveReplaceLinks(source, made);
    LinkMgr::ReplaceLinkedEntity(source, made);
    source->Draw(0);
}

}  // namespace

int16_t ConvertType_ReplaceBySpline(EntData* source, int16_t del, int16_t mode) {
    if (!source)
        return 0;
    CurveClass* made = nullptr;
    if (source->IsType(QEN_LINE))
        FitSurfaceSplineData(source, &made);
    else if (IsCurveType(source))
        made = ConvertType_MakeSplineCurve(dynamic_cast<CurveClass*>(source), mode);
    if (!made)
        return 0;
    DocEntities()->Add(made);
    if (del)
        ReplaceSource(source, made);
    else
        made->UndoAction(UNDO_REMOVE, kMadePlain);
    EntData::CopyAttributes(source, made);
    ConvertType_LayerBySwitch(made, source);
    if (del)
        made->SetHighlighted(1);
    made->Draw(1);
    return 1;
}

void ConvertType_ConvertToSplines(const ConvertSources& sources, int16_t del, int16_t mode) {
    // The routine replaces the source itself: nothing is deleted through the frame.
    ConvertType_Frame(sources, 0, kUndoSplines, false, [del, mode](EntData* e) {
        ConvertType_ReplaceBySpline(e, del, mode);
        return false;
    });
}

namespace {

// The B-spline of all the curve's definition points and handles, finished and recorded with
// the sub-kind; null when none could be made.
BSplClass* MakeBSpline(EntData* entity, int32_t subKind) {
    auto* curve = dynamic_cast<CurveClass*>(entity);
    if (!curve || entity->GetCategory() != ENT_CATEGORY_CURVE)
        return nullptr;
    BSplClass* spline = nullptr;
    if (!BSpl_FromEdgeEntity(curve, &spline)) {
        // A curve without spline data goes through a sampled spline of itself.
        std::unique_ptr<CurveClass> sampled(ConvertType_MakeSplineCurve(curve, 1));
        if (!sampled || !BSpl_FromEdgeEntity(sampled.get(), &spline))
            return nullptr;
    }
    EntData::CopyAttributes(entity, spline);
    ConvertType_LayerBySwitch(spline, entity);
    ConvertType_AddMade(spline, subKind, 1);
    return spline;
}

// The source deleted (recorded), the links moved over to the made curve (recorded), the
// source erased; the made curve was recorded as a replacement already.
void HandOver(EntData* source, EntData* made) {
    source->UndoAction(UNDO_FLAG, kFlagDelete);
    if (UndoList* undo = DocUndo())
        undo->SaveReplaceLinks(source, made);
    LinkMgr::ReplaceLinkedEntity(source, made);
    source->Draw(0);
}

}  // namespace

int16_t ConvertType_CurveToBSpline(EntData* entity, CurveClass** made) {
    if (!made)
        return 0;
    *made = MakeBSpline(entity, kMadePlain);
    return *made ? 1 : 0;
}

void ConvertType_ConvertToBSplines(const ConvertSources& sources, int16_t del) {
    ConvertType_Frame(sources, 0, kUndoBSplines, false, [del](EntData* e) {
        // With delete the new curve is recorded once, as the replacement it is.
        if (BSplClass* made = MakeBSpline(e, del ? kMadeReplacement : kMadePlain); made && del)
            HandOver(e, made);
        return false;
    });
}

// ---- dimensions and symbols -------------------------------------------------------------------

int16_t ConvertType_ExplodeDimension(EntData* entity) {
    auto* dimension = dynamic_cast<DimenClass*>(entity);
    if (!dimension || !entity->IsType(QEN_DIMENSION))
        return 0;
    // The texts of the dimension become their outline lines.
    TextClass::InstallOutlineConverter(ConvertType_TextToOutlines);
    std::vector<std::unique_ptr<EntData>> parts;
    dimension->Explode(&parts);
    for (auto& part : parts) {
        if (auto* text = dynamic_cast<TextClass*>(part.get())) {
            qenList lines;
            const int16_t exploded = text->ExplodeToList(&lines);
            for (int32_t i = 0; i < lines.GetCount(); ++i) {
                auto* line = static_cast<EntData*>(lines.GetItem(i));
                line->Header.consumed = 0;
                line->Changed();
                ConvertType_AddMade(line, kMadeDimensionPart, 1);
            }
            // A text that gave no outline (memory ran out before any) stays a text.
            if (exploded || lines.GetCount() > 0)
                continue;
        }
        EntData* made = part.release();
        made->Header.consumed = 0;
        made->Changed();
        ConvertType_AddMade(made, kMadeDimensionPart, 1);
    }
    return 1;
}

void ConvertType_ExplodeDimensions(const ConvertSources& sources, int16_t del) {
    ConvertType_Frame(sources, del, kUndoLines, true,
                      [](EntData* e) { return ConvertType_ExplodeDimension(e) != 0; });
}

int16_t ConvertType_ExplodeSymbol(EntData* entity) {
    SymbolClass* definition = nullptr;
    auto* instance = dynamic_cast<SymbolClass*>(entity);
    if (!instance || !SymbolClass::GetInstanceOf(entity, &definition) || !definition)
        return 0;
    const double scale = instance->GetScale();
    for (EntData* member : definition->Members()) {
        if (!member || member->IsDeleted(255))
            continue;
        EntData* copy = member->CloneTransformed(&instance->transform);
        if (!copy)
            continue;
        if (scale != 1.0) {
            if (auto* text = dynamic_cast<TextClass*>(copy)) {
                text->SetHeight(text->GetHeight(nullptr, true) * scale, true);
                copy->Changed();
            } else if (auto* dimension = dynamic_cast<DimenClass*>(copy)) {
                dimension->ScaleSizes(scale, true, true);
                copy->Changed();
            }
        }
        DocEntities()->Add(copy);
        if (DocLayers())
            copy->Header.layer = static_cast<int16_t>(DocLayers()->GetCurrentLayer());
        copy->Header.consumed = 0;
        copy->Header.drawn = 1;
        copy->UndoAction(UNDO_REMOVE, kMadePlain);
    }
    return 1;
}

void ConvertType_ExplodeSymbols(const ConvertSources& sources, int16_t del) {
    ConvertType_Frame(sources, del, kUndoSymbols, true,
                      [](EntData* e) { return ConvertType_ExplodeSymbol(e) != 0; });
}

// ---- the document writer's lines ----------------------------------------------------------------

int16_t ConvertType_DisplayPointsToLines(EntData* entity, EntListClass* list) {
    if (!entity || !list || !entity->DPts)
        return 1;
    for (int32_t i = 0; i + 1 < entity->NumDPts; ++i) {
        auto* line = new (std::nothrow) LineClass(Pt3D(&entity->DPts[i]), Pt3D(&entity->DPts[i + 1]));
        if (!line)
            break;
        EntData::CopyAttributes(entity, line);
        line->Header.layer = entity->Header.layer;
        list->Add(line);
    }
    return 1;
}
