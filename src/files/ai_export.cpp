// The Illustrator export: the header, one layer block per shown layer with the paths, fills
// and point texts of its objects as the current view shows them, and the trailer; the file is
// written beside the target and renamed over it once complete.
#include "files/ai_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <vector>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "base/log.h"
#include "base/product_table.h"
#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/curve_convert.h"
#include "curves/splines/spline_class.h"
#include "dimensions/dimen_class.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_data_draw.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "drafting/aux_view_class.h"
#include "drafting/poly_class.h"
#include "entities/font_table.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "files/drawing_view_sheet.h"
#include "files/file_progress.h"
#include "files/file_replace.h"
#include "files/import_helpers.h"
#include "files/pdf/pdf_draw.h"
#include "model/mesh_class.h"
#include "solids/hidden_lines/hidden_lines.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "views/arrow_outline.h"
#include "views/view_class.h"
#include "views/view_env.h"
#include "views/view_mapping.h"

namespace {

// Builds the complete PostScript text in memory with one AiWriter and only then writes it to disk.
// Run puts out the header, the layers and the trailer in that order; the header must come first
// because it sets the page offsets that the later point conversions add. The layer pass hands the
// entities of each shown layer to Entity, which chooses a writer by type, and compound kinds such
// as groups, dimensions and drawing views break up into parts that go back through Entity. The
// writers append to one shared string and answer path counts, which drive the progress display
// against a total estimated beforehand.
constexpr const char* kEnd = "\r\n";
constexpr uint32_t kTextCannotCreate = 3994;
constexpr uint32_t kTextWriting = 3993;
constexpr int16_t kProgressKind = 1;
constexpr uint8_t kLinePolyline = 1;
constexpr uint8_t kLineSegments = 2;

// The procedure sets of the file's prolog. The set that carries the operators goes on the
// dictionary stack at its initialization in the setup and comes off at the terminate of the
// trailer; colours are CMYK as the file writes them, drawn as RGB (each channel 1 - c times
// 1 - k); the file's font names stand for the interpreter's standard faces.
const char* const kProcsets[] = {
    "%%BeginResource: procset Adobe_packedarray 2.0 0",
    "/Adobe_packedarray 2 dict dup begin /initialize {} def /terminate {} def end def",
    "%%EndResource",
    "Adobe_packedarray /initialize get exec",
    "%%BeginResource: procset Adobe_cmykcolor 1.1 0",
    "/Adobe_cmykcolor 2 dict dup begin /initialize {} def /terminate {} def end def",
    "%%EndResource",
    "%%BeginResource: procset Adobe_cshow 1.1 0",
    "/Adobe_cshow 2 dict dup begin /initialize {} def /terminate {} def end def",
    "%%EndResource",
    "%%BeginResource: procset Adobe_customcolor 1.0 0",
    "/Adobe_customcolor 2 dict dup begin /initialize {} def /terminate {} def end def",
    "%%EndResource",
    "%%BeginResource: procset Adobe_typography_AI3 1.0 0",
    "/Adobe_typography_AI3 2 dict dup begin /initialize {} def /terminate {} def end def",
    "%%EndResource",
    "%%BeginResource: procset Adobe_IllustratorA_AI3 1.0 0",
    "/Adobe_IllustratorA_AI3 60 dict dup begin",
    "/initialize { Adobe_IllustratorA_AI3 begin } def",
    "/terminate { currentdict Adobe_IllustratorA_AI3 eq { end } if } def",
    "/_fill [0 0 0 1] def /_stroke [0 0 0 1] def /_w 1 def /_fonts 16 dict def",
    "/_paint { aload pop 1 exch sub /_w exch def 1 exch sub _w mul 3 1 roll",
    " 1 exch sub _w mul 3 1 roll 1 exch sub _w mul 3 1 roll setrgbcolor } def",
    "/_faces << /CourierNewPSMT /Courier /ArialMT /Helvetica /TimesNewRomanPSMT /Times-Roman",
    " /ComicSansMS /Helvetica /Arial-Black /Helvetica-Bold >> def",
    "/_findfont { _faces 1 index known { _faces exch get } if findfont } def",
    "/k { 4 array astore /_fill exch def } def /K { 4 array astore /_stroke exch def } def",
    "/w { setlinewidth } def /m { moveto } def /l { lineto } def /L { lineto } def",
    "/c { curveto } def /C { curveto } def /n { newpath } def /N { newpath } def",
    "/F { _fill _paint fill } def /f { closepath F } def",
    "/S { _stroke _paint stroke } def /s { closepath S } def",
    "/B { gsave F grestore S } def /b { closepath B } def",
    "/*u {} def /*U {} def /u {} def /U {} def",
    "/Lb { 10 { pop } repeat } def /Ln { pop } def /LB {} def /annotatepage {} def",
    "/TZ { 4 index 4 index _findfont _fonts 3 1 roll put cleartomark } def",
    "/Tf { exch _fonts 1 index known { _fonts exch get } { pop /Helvetica findfont } ifelse",
    " exch dup abs 0.001 lt { pop 0.001 } if scalefont setfont } def",
    "/To { pop gsave } def /Tp { pop matrix astore concat 0 0 moveto } def /TP {} def",
    "/Tr { pop } def /Tv { pop } def /Tx { _fill _paint show } def /TO { grestore } def",
    "end def",
    "/Adobe_IllustratorA_AI5 2 dict dup begin /initialize {} def",
    "/terminate { currentdict Adobe_IllustratorA_AI3 eq { end } if } def end def",
    "/Adobe_screens_AI5 2 dict dup begin /initialize {} def /terminate {} def end def",
    "/Adobe_level2_AI5 2 dict dup begin /initialize {} def /terminate {} def end def",
    "%%EndResource",
};

// One export: the text written so far, the page mapping and the running progress.
class AiWriter {
public:
    // The view's scale counts pixels per model unit and a page point is 1/72 inch, so pixels are
    // multiplied by 72 / dpi. At 96 dpi an xScale of 48 gives 72 / 96 * 48 = 36 points per unit. A
    // screen resolution that is not positive is taken as 96.
    explicit AiWriter(int16_t mode) : mode_(mode) {
        const double dpi = View_Env().ScreenDpi() > 0.0 ? View_Env().ScreenDpi() : 96.0;
        // Without a view a model unit is an inch of screen.
        const double sx = gCurrentView ? gCurrentView->xScale : dpi;
        const double sy = gCurrentView ? gCurrentView->yScale : dpi;
        scaleX_ = 72.0 / dpi * sx;
        scaleY_ = 72.0 / dpi * sy;
    }

    std::string Run();

private:
    // ---- primitives ----
    void Line(const char* text) {
        out_ += text;
        out_ += kEnd;
    }
    // Appends a value with six decimals. NaN and infinity become 0, as PostScript has no such
    // numbers, and to_chars writes a decimal point whatever the locale, where printf could write a
    // comma.
    void Number(double v) {
        if (!std::isfinite(v))
            v = 0.0;
        // The largest double has 309 digits before the point; with a sign, the point and six
        // decimals that is 317 characters, so the conversion fits.
        char buffer[400];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
        out_.append(buffer, r.ec == std::errc() ? r.ptr : buffer);
    }
    // Takes its point by value because ProjectPoints changes it in place. The projected x and y
    // are scaled and shifted and the depth is dropped. Until Header has run the offsets are 0.
    Pt3D ToPage(Pt3D p) const {
        if (gCurrentView)
            gCurrentView->ProjectPoints(1, &p, 0);
        return Pt3D(p.x * scaleX_ + offsetX_, p.y * scaleY_ + offsetY_, 0.0);
    }
    // PostScript takes operands before the operator, so the coordinates are written first and the
    // operator ends the line.
    void Point(const Pt3D& model, const char* op) {
        const Pt3D p = ToPage(model);
        out_ += ' ';
        Number(p.x);
        out_ += ' ';
        Number(p.y);
        out_ += ' ';
        out_ += op;
        out_ += kEnd;
    }
    void MoveTo(const Pt3D& p) { Point(p, "m"); }
    void LineTo(const Pt3D& p) { Point(p, "L"); }
    // Writes only three points: the curve starts at the current point, so a MoveTo or an earlier
    // path operator must come before it.
    void CurveTo(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
        for (const Pt3D& model : {a, b, c}) {
            const Pt3D p = ToPage(model);
            out_ += ' ';
            Number(p.x);
            out_ += ' ';
            Number(p.y);
        }
        out_ += " c";
        out_ += kEnd;
    }
    void Stroke() { Line("S"); }
    // Writes each channel as its complement and black as 0. Pure red (255, 0, 0) becomes 0.000000
    // 1.000000 1.000000 0, followed by k for the fill colour or K for the stroke colour.
    void Color(bool fill, const RGB8& c) {
        for (const uint8_t v : {c.red, c.green, c.blue}) {
            out_ += ' ';
            Number((255.0 - v) / 255.0);
        }
        out_ += " 0 ";
        out_ += fill ? 'k' : 'K';
        out_ += kEnd;
    }
    // The sign of the weight selects the conversion: 18 gives 18 / 36 = 0.5, while -0.5 gives 0.5
    // * 36 = 18. A weight of 0 stays 0, which PostScript draws as the thinnest line the device can
    // make.
    void LineWidth(EntData* e) {
        const double w = e->Header.lineStyle.GetWeight();
        out_ += ' ';
        Number(w > 0.0 ? w / 36.0 : (w < 0.0 ? -w * 36.0 : 0.0));
        out_ += " w ";
        out_ += kEnd;
    }
    // Sets one colour and the line width for the paths that follow. A fill takes the polygon's own
    // fill colour, or black for an entity that is not a polygon; a stroke takes the effective pen.
    void Style(EntData* e, bool fill) {
        RGB8 c;
        if (fill) {
            auto* polygon = dynamic_cast<PolyClass*>(e);
            c = polygon ? polygon->FillColor : RGB8(0, 0, 0);
        } else {
            e->GetEffectivePen(&c);
        }
        Color(fill, c);
        LineWidth(e);
    }

    // ---- the file's parts ----
    void Header();
    void Layers();
    void Trailer();
    std::vector<uint16_t> ShownLayers() const;
    int32_t CountOf(EntData* e);

    // ---- per kind; each answers the paths it accounts for ----
    int32_t Entity(EntData* e);
    // With an override the members are drawn in that colour in place of their own.
    int32_t EntityList(qenList* list, const RGB8* override);
    int32_t WriteLine(EntData* e);
    int32_t WriteCurve(EntData* e);
    int32_t WriteBody(EntData* e);
    int32_t WriteMesh(MeshClass* mesh);
    int32_t WriteFacets(EntData* e, std::vector<PdfMeshFacet> facets);
    int32_t WriteHiddenLines(EntData* e, int16_t mode, bool recolour);
    int32_t WriteGroup(EntData* e);
    int32_t WriteDimension(DimenClass* d);
    void WriteArrowheads(EntData* component);
    int32_t WritePolygon(PolyClass* p);
    int32_t WriteText(TextClass* t);
    int32_t WriteHatch(EntData* e);
    int32_t WriteDrawingView(AuxViewClass* v);

    // Passed on to AiExport_IsExportable, where 3 limits the export to highlighted entities.
    int16_t mode_;
    std::string out_;
    // Page coordinate = projected coordinate * scale + offset. The constructor sets the scales and
    // Header the offsets.
    double scaleX_ = 1.0, scaleY_ = 1.0;
    double offsetX_ = 0.0, offsetY_ = 0.0;
    // Progress in paths: the estimate made before writing, and the sum of what the writers have
    // answered.
    int32_t total_ = 0, done_ = 0;
    std::string progressText_;
    std::set<const EntData*> groups_;  // groups being written, so a ring is not entered again
};

std::string AiWriter::Run() {
    Header();
    Layers();
    Trailer();
    return out_;
}

// Both the layer count in the header and the layer blocks come from this list, so the two agree as
// long as layer visibility does not change during the export.
std::vector<uint16_t> AiWriter::ShownLayers() const {
    std::vector<uint16_t> out;
    const LayerClass* layers = DocLayers();
    if (!layers)
        return out;
    for (uint16_t n = layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, 0); n != LAYER_NONE;
         n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, 0))
        if (layers->IsVisible(n))
            out.push_back(n);
    return out;
}

void AiWriter::Header() {
    Line("%!PS-Adobe-3.0 EPSF-3.0");
    char product[128] = {};
    ProductTable::Current().GetName(product, sizeof product);
    out_ += "%%Creator: ";
    Line(product);
    out_ += "%%CreationDate: ";
    Line(AiExport_CtimeText(static_cast<int64_t>(Log::Now())).c_str());

    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    ComputeDocumentExtents(2, &minX, &minY, &minZ, &maxX, &maxY, &maxZ, 0);
    // The empty box leaves the page where the view puts it.
    const bool empty = minX > maxX || minY > maxY;
    if (empty)
        minX = minY = maxX = maxY = 0.0;
    // Moves the scaled minimum to 0. With a scale of 72 and minX of 2 the offset is -144, so x = 2
    // lands at 0 and x = 10 at 720 - 144 = 576.
    offsetX_ = -(scaleX_ * minX);
    offsetY_ = -(scaleY_ * minY);
    // The box encloses the drawing as the page mapping places it, its lower left corner at
    // 0, 0 (a sheet of 842 x 595 points is a page of that size to a viewer that crops to the
    // box); a drawing of nothing keeps the box of a letter page's usual artwork.
    if (empty) {
        Line("%%BoundingBox: 25 296 610 466");
    } else {
        const auto corner = [](double a, double b) {
            return std::max(0.0, std::max(a, b));
        };
        const double right = corner(scaleX_ * maxX + offsetX_, scaleX_ * minX + offsetX_);
        const double top = corner(scaleY_ * maxY + offsetY_, scaleY_ * minY + offsetY_);
        // Whole points, enclosing: a coordinate a rounding error past a whole point is that
        // point.
        const auto whole = [](double v) { return static_cast<long long>(std::ceil(v - 1e-6)); };
        // For example, 842.0000004 is written as 842 and 842.3 as 843. The exact values follow in
        // the high resolution box.
        Line(("%%BoundingBox: 0 0 " + std::to_string(whole(right)) + " " + std::to_string(whole(top))).c_str());
        out_ += "%%HiResBoundingBox: 0 0 ";
        Number(right);
        out_ += ' ';
        Number(top);
        out_ += kEnd;
    }
    for (const char* l :
         {"%%DocumentProcessColors: Black",
          "%%DocumentSuppliedResources: procset Adobe_packedarray 2.0 0",
          "%%+ procset Adobe_cmykcolor 1.1 0", "%%+ procset Adobe_cshow 1.1 0",
          "%%+ procset Adobe_customcolor 1.0 0", "%%+ procset Adobe_typography_AI3 1.0 0",
          "%%+ procset Adobe_IllustratorA_AI3 1.0 0", "%AI3_ColorUsage: Color",
          "%AI3_TemplateBox: 288 384 288 384", "%AI3_TileBox: 0 0 576 768",
          "%AI3_DocumentPreview: None", "%%Template:", "%%PageOrigin:0 0"})
        Line(l);
    const size_t shown = ShownLayers().size();
    out_ += "%AI5_NumLayers: ";
    Line(std::to_string(shown).c_str());
    out_ += "%AI5_OpenViewLayers: ";
    // One digit per shown layer, so three layers give 777.
    Line(std::string(shown, '7').c_str());
    Line("%%EndComments");
    Line("%%BeginProlog");
    // The procedure sets the file names, written out here so that a PostScript interpreter
    // can draw the file: the operators the layers use, nothing more.
    for (const char* l : kProcsets)
        Line(l);
    for (const char* l :
         {"%%EndProlog", "%%BeginSetup",
          "Adobe_cmykcolor /initialize get exec", "Adobe_cshow /initialize get exec",
          "Adobe_customcolor /initialize get exec", "Adobe_typography_AI3 /initialize get exec",
          "Adobe_IllustratorA_AI3 /initialize get exec"})
        Line(l);
    // Registers each font under its name with a leading underscore, the name WriteText later
    // selects. The open bracket leaves a mark on the stack that TZ clears along with its operands.
    // A name not registered here makes Tf fall back to Helvetica.
    for (const char* font : {"CourierNewPSMT", "ComicSansMS", "ArialMT", "TimesNewRomanPSMT"}) {
        const std::string f = font;
        Line("%AI55J_Tsume: None");
        Line(("%AI3_BeginEncoding: _" + f + " " + f).c_str());
        Line(("[/_" + f + "/" + f + " 0 0 0 TZ").c_str());
        Line("%AI3_EndEncoding TrueType");
    }
    Line("%%EndSetup");
}

// Estimates what Entity will answer for the entity, so that the progress total is known before
// anything is written. It is an estimate only: a body is counted by its curve lists, an empty list
// as 1, whatever the display mode later makes of it.
int32_t AiWriter::CountOf(EntData* e) {
    const auto listSize = [](qenList& l) { return l.GetCount() > 0 ? l.GetCount() : 1; };
    if (auto* solid = dynamic_cast<SolidClass*>(e))
        return listSize(solid->EdgeCurves) + listSize(solid->SilhouetteCurves) +
               listSize(solid->IsoCurves);
    if (auto* surface = dynamic_cast<ASurfClass*>(e))
        return listSize(surface->EdgeCurves) + listSize(surface->SilhouetteCurves) +
               listSize(surface->IsoCurves);
    switch (e->IsType(0)) {
    case QEN_GROUP: {
        qenList members;
        GroupClass::CollectMembers(e, &members, 0, nullptr);
        return members.GetCount();
    }
    case QEN_DIMENSION:
        if (auto* d = dynamic_cast<DimenClass*>(e)) {
            // The dimension is really taken apart just to count its pieces, which are freed on
            // return; WriteDimension does it again.
            std::vector<std::unique_ptr<EntData>> parts;
            return d->Explode(&parts);
        }
        return 1;
    case QEN_DRAWINGVIEW:
        if (auto* v = dynamic_cast<AuxViewClass*>(e)) {
            std::vector<EntData*> made;
            // The sheet entities belong to the caller, so they are deleted here once made. The
            // vector still holds the old pointers afterwards, but only its size is read.
            DrawingView_MakeSheetEntities(v, &made, 0);
            for (EntData* m : made)
                delete m;
            return static_cast<int32_t>(made.size());
        }
        return 1;
    case QEN_HATCH:
        // Two points make one hatch line, so 7 points count as 3 lines, the same number WriteHatch
        // answers.
        return e->DPts ? e->NumDPts / 2 : 0;
    default:
        return 1;
    }
}

void AiWriter::Layers() {
    EntListClass* entities = DocEntities();
    LayerClass* layers = DocLayers();
    if (!entities || !layers)
        return;
    // The first pass only adds up the estimate, using the same test as the writing pass below.
    int32_t total = 0;
    for (EntListElement* el = entities->GetFirst(); el; el = el->GetNext())
        if (AiExport_IsExportable(el->entity, mode_))
            total += CountOf(el->entity);
    // With nothing to export no layer block is written and no progress is shown.
    if (total == 0)
        return;
    // The extra 1 keeps the total above the estimate, so a run that writes just what was estimated
    // does not reach it.
    total_ = total + 1;
    progressText_ = FILE_MessageText(kTextWriting);
    Progress().Show(kProgressKind, progressText_.c_str(), total_, 100, 0);
    // The entity list is scanned again for each layer. Within a layer the list order is kept, and
    // it matters: in PostScript later paint covers earlier paint.
    for (const uint16_t n : ShownLayers()) {
        Line("%AI5_BeginLayer");
        Line("1 1 1 1 0 0 0 79 128 255 Lb");
        // The whole path from the top layer down, separators written as escaped backslashes.
        std::string path;
        // Climbs from the layer to its parents, putting each name in front. A layer Bolts inside
        // Parts gives Bolts, then Parts\Bolts, and the escaping doubles the separator. The climb
        // ends at number 0 or at a layer that is not found.
        for (int32_t at = n; at > 0 && layers->FindItem(static_cast<uint16_t>(at));
             at = layers->GetParentLayer(static_cast<uint16_t>(at))) {
            const std::string name = layers->DisplayName(static_cast<uint16_t>(at));
            path = path.empty() ? name : name + "\\" + path;
        }
        out_ += "(" + AiExport_EscapeName(path) + ") Ln";
        out_ += kEnd;
        for (EntListElement* el = entities->GetFirst(); el; el = el->GetNext()) {
            EntData* e = el->entity;
            if (!e || e->Header.layer != n || !AiExport_IsExportable(e, mode_))
                continue;
            done_ += Entity(e);
            // Limited to the total because the writers can answer more than was estimated. A
            // shaded body estimated at 10 curves may answer 500 facets; if it is the only entity,
            // the display stops at 11.
            Progress().Show(kProgressKind, progressText_.c_str(), total_, 100,
                            std::min(done_, total_));
        }
        Line("LB");
        Line("%AI5_EndLayer--");
    }
}

void AiWriter::Trailer() {
    for (const char* l :
         {"%%PageTrailer", "gsave annotatepage grestore showpage", "%%Trailer",
          "Adobe_IllustratorA_AI5 /terminate get exec", "Adobe_screens_AI5 /terminate get exec",
          "Adobe_level2_AI5 /terminate get exec", "Adobe_cshow /terminate get exec", "%%EOF"})
        Line(l);
}

// Picks the writer by type. Compound writers call back into this method for their parts, so it can
// be entered recursively. An unknown type, or a type number whose class does not match, writes
// nothing and counts 0.
int32_t AiWriter::Entity(EntData* e) {
    if (!e)
        return 0;
    const int16_t type = e->IsType(0);
    // Tested ahead of the curve category, so that a line goes to WriteLine whatever category it
    // reports.
    if (type == QEN_LINE)
        return WriteLine(e);
    if (e->GetCategory() == ENT_CATEGORY_CURVE)
        return WriteCurve(e);
    switch (type) {
    case QEN_SOLID:
    case QEN_ASURFACE:
        return WriteBody(e);
    case QEN_MESH:
        return WriteMesh(dynamic_cast<MeshClass*>(e));
    case QEN_GROUP:
        return WriteGroup(e);
    case QEN_DIMENSION:
        if (auto* d = dynamic_cast<DimenClass*>(e))
            return WriteDimension(d);
        return 0;
    case QEN_POLYGON:
        if (auto* p = dynamic_cast<PolyClass*>(e))
            return WritePolygon(p);
        return 0;
    case QEN_TEXT:
        if (auto* t = dynamic_cast<TextClass*>(e))
            return WriteText(t);
        return 0;
    case QEN_HATCH:
        return WriteHatch(e);
    case QEN_DRAWINGVIEW:
        if (auto* v = dynamic_cast<AuxViewClass*>(e))
            return WriteDrawingView(v);
        return 0;
    default:
        return 0;
    }
}

// The override works by changing the member itself for the time it is written, since the writers
// read colours from the entity.
int32_t AiWriter::EntityList(qenList* list, const RGB8* override) {
    int32_t count = 0;
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        auto* member = static_cast<EntData*>(list->GetItem(i));
        if (!member)
            continue;
        const RGB8 own = member->Header.lineStyle.color;
        if (override)
            member->Header.lineStyle.color = *override;
        count += Entity(member);
        // The lists can hold curves that belong to the document's own bodies; without putting the
        // colour back, exporting would recolour the drawing.
        member->Header.lineStyle.color = own;
    }
    return count;
}

int32_t AiWriter::WriteLine(EntData* e) {
    Style(e, false);
    const int32_t n = e->HasPts() ? e->GetNumPts() : 0;
    // A polyline becomes one path with a single stroke, while separate segments take points in
    // pairs, each with its own stroke. Five points in segment form give two segments and the last
    // point is left over.
    if (e->IsSubType(kLinePolyline)) {
        if (n > 0) {
            MoveTo(e->Pts[0]);
            for (int32_t i = 1; i < n; ++i)
                LineTo(e->Pts[i]);
            Stroke();
        }
    } else if (e->IsSubType(kLineSegments)) {
        for (int32_t i = 0; i + 1 < n; i += 2) {
            MoveTo(e->Pts[i]);
            LineTo(e->Pts[i + 1]);
            Stroke();
        }
    }
    // Counts 1 even when too few points were there to draw, matching the estimate in CountOf.
    return 1;
}

int32_t AiWriter::WriteCurve(EntData* e) {
    Style(e, false);
    // A cubic curve seen in perspective is in general no longer a plain cubic, so projecting its
    // control points would give the wrong shape. The stored points are joined by straight lines
    // instead.
    if (gCurrentView && gCurrentView->IsPerspective()) {
        if (e->DPts && e->NumDPts > 0) {
            for (int32_t i = 0; i < e->NumDPts; ++i) {
                const Pt3D p(e->DPts[i].x, e->DPts[i].y, e->DPts[i].z);
                if (i == 0)
                    MoveTo(p);
                else
                    LineTo(p);
            }
            Stroke();
        }
        return 1;
    }
    auto* curve = dynamic_cast<CurveClass*>(e);
    // The fitted spline is a separate object owned here and freed on return. It stays null for an
    // entity that is not a CurveClass, and then only the style is written.
    std::unique_ptr<CurveClass> fitted(curve ? FitSplineForExport(curve) : nullptr);
    auto* spline = dynamic_cast<SplineClass*>(fitted.get());
    if (spline && spline->ThroughCount() >= 2) {
        // N through points give N - 1 cubic spans: 4 points make one move and three curves. The
        // first control point is used only for the first span, as each later span starts where the
        // last one ended.
        for (int32_t i = 0; i + 1 < spline->ThroughCount(); ++i) {
            Pt3D c[4];
            spline->SegmentControls(i, c);
            if (i == 0)
                MoveTo(c[0]);
            CurveTo(c[1], c[2], c[3]);
        }
        Stroke();
    }
    return 1;
}

// Runs the hidden line computation on this one body and writes the resulting lines as ordinary
// entities. Needs a current view; without one it writes nothing and counts 0.
int32_t AiWriter::WriteHiddenLines(EntData* e, int16_t mode, bool recolour) {
    if (!gCurrentView)
        return 0;
    qenList sources;
    sources.Append(e);
    qenList lines;
    const uint8_t highlight = e->Header.highlight;
    // The highlight is off only while the lines are computed. It is put back before the pen is
    // read below, so the entity leaves this method as it came.
    e->SetHighlighted(0);
    GEI_ComputeHiddenLines(gCurrentView, mode, 0.0, 0, &sources, &lines, nullptr);
    e->SetHighlighted(highlight);
    RGB8 colour;
    e->GetEffectivePen(&colour);
    // Gives every line the body's own pen. When this is not asked for, the lines keep the colours
    // the computation gave them.
    if (recolour)
        for (int32_t i = 0; i < lines.GetCount(); ++i)
            if (auto* l = static_cast<EntData*>(lines.GetItem(i)))
                l->Header.lineStyle.color = colour;
    EntityList(&lines, nullptr);
    const int32_t count = lines.GetCount();
    // The computed lines belong to this method and the list holds plain pointers, so they are
    // deleted by hand, and only after EntityList has written them.
    for (int32_t i = 0; i < count; ++i)
        delete static_cast<EntData*>(lines.GetItem(i));
    return count;
}

// Paints the facets back to front, each in its own lit colour. The vector is taken by value
// because it is sorted here.
int32_t AiWriter::WriteFacets(EntData* e, std::vector<PdfMeshFacet> facets) {
    const RGB8 base = PdfDraw_FacetBase(e);
    // Farthest first, so that nearer facets cover them.
    const Pt3D eye = PdfDraw_TowardsEye();
    // The mean of the corners measured along the direction towards the eye, larger being nearer.
    // Corners at 1, 2 and 3 give 2, so that facet is painted before one at 5. A facet needs at
    // least one corner, or this divides by zero.
    const auto depth = [&](const PdfMeshFacet& f) {
        Pt3D c(0, 0, 0);
        for (int k = 0; k < f.count; ++k)
            c = c + f.corners[k];
        return c.Dot(eye) / f.count;
    };
    std::stable_sort(facets.begin(), facets.end(),
                     [&](const PdfMeshFacet& a, const PdfMeshFacet& b) { return depth(a) < depth(b); });
    int32_t count = 0;
    for (const PdfMeshFacet& f : facets) {
        double r = 0, g = 0, b = 0;
        PdfDraw_FacetLight(PdfDraw_FacetNormal(f), base, &r, &g, &b);
        const RGB8 lit(static_cast<uint8_t>(std::lround(r * 255.0)),
                       static_cast<uint8_t>(std::lround(g * 255.0)),
                       static_cast<uint8_t>(std::lround(b * 255.0)));
        // Stroke and fill get the same colour, so the stroked edges do not stand out as lines
        // between facets.
        Color(false, lit);
        Color(true, lit);
        MoveTo(f.corners[0]);
        for (int k = 1; k < f.count; ++k)
            LineTo(f.corners[k]);
        LineTo(f.corners[0]);
        Line("b");
        ++count;
    }
    return count;
}

// The display mode decides the form: hidden line modes write computed lines, modes 3 to 6 write
// lit facets, and the others write the stored edge, silhouette and iso curves in the body's pen.
int32_t AiWriter::WriteBody(EntData* e) {
    const bool solid = e->IsType(QEN_SOLID) != 0;
    const int16_t mode = CurrentDisplayMode();
    if (mode == HLR_MODE_HIDDEN || mode == HLR_MODE_HIDDEN_DIMMED)
        return WriteHiddenLines(e, mode, solid);
    if (mode >= 3 && mode <= 6) {
        int32_t count = WriteFacets(e, PdfDraw_BodyFacets(e));
        // In modes 4 and 6 a solid also gets its visible lines. They must follow the facets, which
        // would otherwise paint over them.
        if (solid && (mode == 4 || mode == 6))
            count += WriteHiddenLines(e, HLR_MODE_HIDDEN, true);
        return count;
    }
    RGB8 pen;
    e->GetEffectivePen(&pen);
    int32_t count = 0;
    if (auto* s = dynamic_cast<SolidClass*>(e)) {
        for (qenList* l : {&s->EdgeCurves, &s->SilhouetteCurves, &s->IsoCurves})
            count += EntityList(l, &pen);
    } else if (auto* a = dynamic_cast<ASurfClass*>(e)) {
        for (qenList* l : {&a->EdgeCurves, &a->SilhouetteCurves, &a->IsoCurves})
            count += EntityList(l, &pen);
    }
    return count;
}

int32_t AiWriter::WriteMesh(MeshClass* mesh) {
    // Entity passes the result of a cast, which is null when the entity is not really a mesh.
    if (!mesh)
        return 0;
    return WriteFacets(mesh, PdfDraw_MeshFacets(*mesh));
}

int32_t AiWriter::WriteGroup(EntData* e) {
    // A group already being written is not in the set a second time, so a group that contains
    // itself ends here. The entry is removed at the end, which lets the same group be written
    // again from another place.
    if (!groups_.insert(e).second)
        return 0;
    qenList members;
    GroupClass::CollectMembers(e, &members, 0, nullptr);
    Line("*u");
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        auto* member = static_cast<EntData*>(members.GetItem(i));
        // Members are tested only for deletion; AiExport_IsExportable is not asked about them, so
        // the highlighted-only mode applies to the group as a whole.
        if (member && !member->IsDeleted(1))
            Entity(member);
    }
    Line("*U");
    groups_.erase(e);
    return members.GetCount();
}

// Called for each part of a dimension, since WriteLine draws only the stretches and no arrowheads.
// A part with fewer than two points has no direction to point an arrow along and is passed over.
void AiWriter::WriteArrowheads(EntData* component) {
    const int32_t n = component->HasPts() ? component->GetNumPts() : 0;
    if (n < 2)
        return;
    const dsLineFont& style = component->Header.lineStyle;
    for (const bool atStart : {true, false}) {
        if (atStart ? !style.GetArrowStartFlag() : !style.GetArrowEndFlag())
            continue;
        // The start's arrowhead from the first stretch, the end's from the last.
        dsLineFont pen = style;
        // Only one end's flag is left set in the copied style, so each pass asks for a single
        // arrowhead. A part with arrows at both ends takes both passes.
        pen.SetArrowStartFlag(atStart ? 1 : 0);
        pen.SetArrowEndFlag(atStart ? 0 : 1);
        Pt3D points[6] = {atStart ? component->Pts[0] : component->Pts[n - 2],
                          atStart ? component->Pts[1] : component->Pts[n - 1]};
        int32_t count = 2;
        int16_t filled = 1;
        // The array and the count go both ways: two points of the stretch go in, the arrowhead's
        // outline comes out. Fewer than two points back means there is nothing to draw.
        ViewGetArrowheadOutline(&count, points, &pen, &filled);
        if (count < 2)
            continue;
        if (filled) {
            // A temporary polygon carries the filled arrowhead. Attributes are copied first and
            // the fill settings set after them, so that the copy can't undo them.
            PolyClass arrow(points, count, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
            EntData::CopyAttributes(component, &arrow);
            arrow.SetSubType(kPolyPoints);
            arrow.FillPattern = 1;
            arrow.ShowOutline = 1;
            arrow.FillColor = component->Header.lineStyle.color;
            Entity(&arrow);
        } else {
            ImpResult r = 0;
            EntData* line = nullptr;
            ImpCreateLineFromArray(&r, points, count, &line);
            if (line) {
                EntData::CopyAttributes(component, line);
                Entity(line);
                // The line made for an open arrowhead belongs to this method and is needed only
                // until it has been written.
                delete line;
            }
        }
    }
}

int32_t AiWriter::WriteDimension(DimenClass* d) {
    std::vector<std::unique_ptr<EntData>> parts;
    d->Explode(&parts);
    for (auto& part : parts) {
        Entity(part.get());
        WriteArrowheads(part.get());
    }
    return static_cast<int32_t>(parts.size());
}

int32_t AiWriter::WritePolygon(PolyClass* p) {
    Style(p, false);
    Style(p, true);
    // The subtype tells where the points are: 1 to 5 keep them in Pts, 6 to 13 in DPts. Any other
    // subtype, or a polygon without points, leaves just its colours and width in the file and
    // still counts 1.
    const int16_t kind = p->IsSubType(255);
    std::vector<Pt3D> points;
    if (kind >= 1 && kind <= 5) {
        if (p->HasPts())
            points.assign(p->Pts, p->Pts + p->GetNumPts());
    } else if (kind >= 6 && kind <= 13) {
        for (int32_t i = 0; p->DPts && i < p->NumDPts; ++i)
            points.emplace_back(p->DPts[i].x, p->DPts[i].y, p->DPts[i].z);
    } else {
        return 1;
    }
    if (points.empty())
        return 1;
    MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(points[i]);
    const bool filled = p->FillPattern != 0;
    const bool outlined = p->ShowOutline != 0;
    // The operator ends the path according to the two flags: b fills and strokes, f fills, S
    // strokes and n discards the path unpainted.
    Line(filled ? (outlined ? "b" : "f") : (outlined ? "S" : "n"));
    return 1;
}

int32_t AiWriter::WriteText(TextClass* t) {
    // The text matrix written below only moves and never turns, so text at an angle is left out;
    // it still counts as one path.
    if (t->GetAngle() != 0.0f)
        return 1;
    Style(t, false);
    // Text is painted with the fill colour: the pen's, as the view draws it.
    RGB8 pen;
    t->GetEffectivePen(&pen);
    Color(true, pen);
    char font[65] = {};
    GetFontNameById(t->GetFontId(), font, sizeof font);
    std::string body;
    // The body is kept to 255 bytes with its escapes. Parentheses and backslashes need a backslash
    // in a PostScript string, and such a pair is never split: with 254 bytes used, a parenthesis
    // ends the loop, since a lone backslash at the end would escape the closing parenthesis.
    for (const char* c = t->GetText(); c && *c && body.size() < 255; ++c) {
        if (*c == '(' || *c == ')' || *c == '\\') {
            if (body.size() + 2 > 255)
                break;
            body += '\\';
        }
        body += *c;
    }
    Pt3D at;
    t->GetPts(&at, 0);
    const Pt3D p = ToPage(at);
    // To saves the graphics state and TO restores it, so the shift to the text's position does not
    // carry over to later paths. The font has to be selected before Tx shows the string.
    Line("0 To");
    out_ += "1 0 0 1 ";
    Number(p.x);
    out_ += ' ';
    Number(p.y);
    out_ += " 0 Tp";
    out_ += kEnd;
    Line("0 Tv");
    Line("TP");
    Line("0 Tr");
    // The underscore matches the names registered in the setup part of the header. The size is the
    // text height in pixels.
    out_ += "/_" + AiExport_FontName(font) + " " +
            std::to_string(LengthToPixels(t->GetHeight(nullptr, true))) + " Tf";
    out_ += kEnd;
    out_ += "(" + body + ") Tx";
    out_ += kEnd;
    Line("TO");
    return 1;
}

int32_t AiWriter::WriteHatch(EntData* e) {
    if (!e->DPts || e->NumDPts <= 0)
        return 0;
    Style(e, false);
    // Each pair of points is a line of its own with its own stroke; an odd last point is ignored.
    for (int32_t i = 0; i + 1 < e->NumDPts; i += 2) {
        MoveTo(Pt3D(e->DPts[i].x, e->DPts[i].y, e->DPts[i].z));
        LineTo(Pt3D(e->DPts[i + 1].x, e->DPts[i + 1].y, e->DPts[i + 1].z));
        Stroke();
    }
    return e->NumDPts / 2;
}

int32_t AiWriter::WriteDrawingView(AuxViewClass* v) {
    std::vector<EntData*> made;
    DrawingView_MakeSheetEntities(v, &made, 0);
    // Takes ownership of the entities just made, so they are freed when the method ends. From here
    // on they are reached through this vector.
    std::vector<std::unique_ptr<EntData>> owned(made.begin(), made.end());
    for (auto& member : owned)
        Entity(member.get());
    return static_cast<int32_t>(owned.size());
}

// The file written beside the target and renamed over it once whole, with the mode of the file
// it replaces or a new file's under the user's umask, as every export.
bool WriteFile(const std::string& target, const std::string& bytes) {
    return FILE_WriteReplacing(target, [&](std::FILE* file) {
        // A short write makes this false, which reports the failure to FILE_WriteReplacing.
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
}

}  // namespace

// Used for both the estimate and the writing, so the two look at the same entities. Mode 3 adds
// the condition that the entity is highlighted; entities with a drawing view number are left out
// in every mode.
bool AiExport_IsExportable(EntData* entity, int16_t mode) {
    if (!entity || (mode == 3 && !entity->IsHighlighted(255)))
        return false;
    if (!entity->IsDisplayable() || entity->Header.drawingViewId != 0)
        return false;
    const int16_t type = entity->IsType(0);
    if (type == QEN_LINE || entity->GetCategory() == ENT_CATEGORY_CURVE)
        return true;
    switch (type) {
    case QEN_GROUP:
    case QEN_DIMENSION:
    case QEN_POLYGON:
    case QEN_ASURFACE:
    case QEN_MESH:
    case QEN_SOLID:
    case QEN_TEXT:
    case QEN_HATCH:
    case QEN_DRAWINGVIEW:
        return true;
    default:
        return false;
    }
}

// Puts a backslash before the characters that have a meaning inside a PostScript string: A(1)
// becomes A\(1\).
std::string AiExport_EscapeName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        if (c == '\\' || c == '(' || c == ')')
            out += '\\';
        out += c;
    }
    return out;
}

std::string AiExport_FontName(const std::string& fontName) {
    static const struct {
        const char* from;
        const char* to;
    } kNames[] = {{"Plotter", "Helvetica"},          {"MS Sans Serif", "Helvetica"},
                  {"UNDEFINED", "Helvetica"},        {"Courier New", "CourierNewPSMT"},
                  {"Comic Sans MS", "ComicSansMS"},  {"Arial", "ArialMT"},
                  {"Times New Roman", "TimesNewRomanPSMT"}, {"Arial Black", "Arial-Black"}};
    // The match is exact, including case: Arial gives ArialMT, while arial goes on to the general
    // rule below and stays arial.
    for (const auto& n : kNames)
        if (fontName == n.from)
            return n.to;
    // Any other face by its name as one PostScript name: blanks and the characters that end a
    // name there are left out ("Frutiger Light" is written /_FrutigerLight).
    std::string name;
    // The cast keeps bytes above 127, which would be negative and dropped where char is signed.
    // The first test also keeps a zero byte from strchr, which would find the terminator.
    for (const char c : fontName)
        if (static_cast<unsigned char>(c) > ' ' && c != 127 && !std::strchr("()<>[]{}/%", c))
            name += c;
    // A name with nothing left, such as one of blanks only, becomes Helvetica, so the font name is
    // never empty.
    return name.empty() ? "Helvetica" : name;
}

// Gives local time in the layout of ctime without its line break. Day and month names come from
// fixed tables, so the locale does not change them, and a day below 10 is padded with a blank.
std::string AiExport_CtimeText(int64_t seconds) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // A time that cannot be converted gives a fixed text, so the header line is never left empty.
    if (!localtime_r(&t, &tm))
        return "Thu Jan  1 00:00:00 1970";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s %s %2d %02d:%02d:%02d %d", kDays[tm.tm_wday % 7],
                  kMonths[tm.tm_mon % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  tm.tm_year + 1900);
    return buffer;
}

std::string AiExport_Text(int16_t mode) {
    AiWriter writer(mode);
    std::string text = writer.Run();
    // Ends the progress display after the whole text is built, also when Layers returned early and
    // never showed it.
    Progress().End(kProgressKind);
    return text;
}

int16_t AiExport_Write(const FileSpec& spec, int16_t mode) {
    char path[kFileSpecTextSize * 2] = {};
    const bool named = FileSpec_JoinPath(&spec, path, sizeof path) && path[0];
    // The order of the tests matters: without a usable path the text is not built at all. Either
    // failure shows the same message and answers 0.
    if (!named || !WriteFile(path, AiExport_Text(mode))) {
        Alerts().ShowMessage(kMessageProgress, FILE_MessageText(kTextCannotCreate).c_str());
        return 0;
    }
    return 1;
}
