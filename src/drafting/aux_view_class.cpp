// The drawing view entity: construction, its "AuxView" record, undo, transform, copy, extents,
// pick and its caption.
#include "drafting/aux_view_class.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "base/istring.h"
#include "base/log.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"
#include "document/undo/entity_undo.h"
#include "document/hit_tests.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "drafting/aux_view_views.h"
#include "drafting/pict_class.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"

namespace {

// Borrowed, not owned: whoever installs the views keeps them alive. While this is null,
// DrawingView_Views answers kNoViews, so callers need no null test on the views themselves.
const DrawingViewViews* gViews = nullptr;
const DrawingViewViews kNoViews;

// The language texts of the captions.
constexpr uint32_t kTextSheet = 3740;
constexpr uint32_t kTextDetail = 4023;
constexpr uint32_t kTextSection = 4024;
constexpr uint32_t kTextAuxiliary = 4025;

// Record format by the document version written.
int16_t RecordFormatFor(int16_t formatVersion) {
    // The writer produces formats 2, 3 and 7: document version 5 gives 2, version 8 gives 3,
    // version 9 gives 7. ReadData takes 1 to 7, so a change to the layout has to keep the branches
    // for the formats that are read but not written here.
    if (formatVersion <= 5)
        return 2;
    if (formatVersion <= 8)
        return 3;
    return 7;
}

bool HasBlocks(uint8_t type) { return type == STRM_ASCII_DOCUMENT || type == STRM_BINARY_DOCUMENT; }

// Answers -1 when the stream is null or has no file behind it. ReadData then has no block end to
// compare with, and its bounds checks pass.
int64_t Position(DocumentStream* s) {
    std::FILE* f = s ? s->GetFile() : nullptr;
    return f ? static_cast<int64_t>(ftello(f)) : -1;
}

void ReportDamage(const char* what) {
    LOGGER_Error((std::string("Damaged drawing view record: ") + what).c_str(), __FILE__, __LINE__);
}

// The render modes (2 to 6 and 17 to 19 show shading); the rest are line modes.
bool IsRenderOnlyMode(int16_t mode) {
    // Mode 18 is left out on purpose: ReadData splits it into render mode 18 and line mode 20,
    // while the modes named here leave the line mode at 0.
    return mode == 2 || mode == 3 || mode == 5 || mode == 17 || mode == 19;
}

// The text is copied into the returned string before the local reference goes out of scope.
std::string Text(uint32_t id) {
    IStringRef text(id);
    return text.Text();
}

}  // namespace

const DrawingViewViews& DrawingView_Views() { return gViews ? *gViews : kNoViews; }

// Answers the previous pointer so that a caller can put it back later. Null brings the default
// views back.
const DrawingViewViews* DrawingView_InstallViews(const DrawingViewViews* views) {
    const DrawingViewViews* previous = gViews;
    gViews = views;
    return previous;
}

// ---- construction -------------------------------------------------------------------------------

AuxViewClass::AuxViewClass() {
    SetType(QEN_DRAWINGVIEW);
    SetSubType(AUXVIEW_DETAIL);
    if (gPrefsStore && gPrefsStore->ColorGroup() && gPrefsStore->ColorGroup()->GetForeground())
        Header.lineStyle.SetColor(*gPrefsStore->ColorGroup()->GetForeground());
}

// The corners are kept in sheet terms as the entity's points, while a second copy is projected in
// place through the source view to give the window. With c1 upper left and c2 lower right,
// projections (-2, 3) and (4, -1) give a window of x -2 to 4 and y -1 to 3, hence the minimum y
// from p[1] and the maximum from p[0].
AuxViewClass::AuxViewClass(EntData& sourceView, const Pt3D& c1, const Pt3D& c2) {
    SetType(QEN_DRAWINGVIEW);
    SetSubType(AUXVIEW_DETAIL);
    const DrawingViewViews& views = DrawingView_Views();
    Matrix3D identity;
    view.reset(sourceView.CloneTransformed(&identity));
    if (view)
        views.MarkOwned(view.get());
    const Pt3D corners[2] = {c1, c2};
    AssignPts(corners, 2);
    Pt3D p[2] = {c1, c2};
    views.Project(&sourceView, 2, p);
    settings.windowMinX = p[0].x;
    settings.windowMaxX = p[1].x;
    settings.windowMinY = p[1].y;
    settings.windowMaxY = p[0].y;
    views.SetWindow(view.get(), p[0].x, p[1].x, p[1].y, p[0].y);
}

// The document holds a plain pointer to the view being edited, which would dangle if it were not
// cleared here.
AuxViewClass::~AuxViewClass() {
    if (gDocument && gDocument->activeDrawingView == this)
        gDocument->activeDrawingView = nullptr;
}

// Replaces and destroys any earlier own view. The mark goes on after the move, and code that sets
// the member directly, as ReadData does, has to mark the view itself.
void AuxViewClass::SetOwnedView(std::unique_ptr<EntData> owned) {
    view = std::move(owned);
    if (view)
        DrawingView_Views().MarkOwned(view.get());
}

// Reads into a local matrix first, so out keeps its value on failure. A null out merely asks
// whether there is a transform.
bool AuxViewClass::GetViewTransform(Matrix3D* out) const {
    Matrix3D m;
    if (!view || !DrawingView_Views().Matrix(view.get(), &m))
        return false;
    if (out)
        *out = m;
    return true;
}

// When there is no own view and the installed views make none, the transform is dropped without an
// error.
void AuxViewClass::SetViewTransform(const Matrix3D& transform) {
    if (!view)
        SetOwnedView(std::unique_ptr<EntData>(DrawingView_Views().NewOwnedView()));
    if (view)
        DrawingView_Views().SetMatrix(view.get(), transform);
}

// Members with a pattern or pen style of their own keep their scale. The members take the value as
// a float, the settings keep the full double.
void AuxViewClass::SetPatternScale(double value) {
    std::vector<EntData*> members;
    ForEachViewEntity(LINK_AUXVIEW_CHILD, &members);
    constexpr uint8_t kDefaultPattern = 0;
    for (EntData* e : members)
        if (e->Header.lineStyle.GetPattern() == kDefaultPattern &&
            e->Header.lineStyle.GetStyleIndex() == 0)
            e->Header.lineStyle.SetScale(static_cast<float>(value));
    settings.patternScale = value;
}

// A null letter counts as empty. Letter A gives the section text followed by "A-A" for a section
// and the detail text followed by "A" for a detail; the remaining kinds ignore the letter. The
// answer is the pointer SetName returns, not the local string.
const char* AuxViewClass::GetLabel(const char* letter) {
    const std::string l = letter ? letter : "";
    std::string text;
    switch (Header.subtype) {
    case AUXVIEW_DETAIL: text = Text(kTextDetail) + " " + l; break;
    case AUXVIEW_SECTION:
    case AUXVIEW_SECTION2: text = Text(kTextSection) + " " + l + "-" + l; break;
    case AUXVIEW_AUXILIARY: text = Text(kTextAuxiliary) + " " + l + "-" + l; break;
    case AUXVIEW_DRAWING: text = Text(kTextSheet) + ":" + DrawingView_Views().Name(view.get()); break;
    default: text = Text(kTextSheet) + ":"; break;
    }
    return SetName(text.c_str());
}

// ---- the record ---------------------------------------------------------------------------------

int16_t AuxViewClass::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (!s)
        return 0;
    // ReadData refuses a record without a nested view, so one is made when missing. This happens
    // before the block is opened, so a failure leaves nothing half written.
    if (!view)
        SetOwnedView(std::unique_ptr<EntData>(DrawingView_Views().NewOwnedView()));
    if (!view) {
        LOGGER_Error("A drawing view without a view of its own cannot be written", __FILE__, __LINE__);
        return 0;
    }
    const int16_t format = RecordFormatFor(formatVersion);
    const AuxViewSettings& r = settings;
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, format);
    STRM_WriteGroupBegin(s, type, "AuxView");
    // The values are written without field names, so their order is the format: any change here
    // must be matched in ReadData and tied to a format number.
    for (double d : {r.windowMinX, r.windowMaxX, r.windowMinY, r.windowMaxY, r.scale})
        STRM_WriteDouble(s, type, d);
    for (int16_t v : {r.optionWord, r.fitFrameToContents, r.opaque, r.showBorder, r.showLabel})
        STRM_WriteShort(s, type, v);
    STRM_WriteShort(s, type, r.flipDirection);
    // Format 2 stores display modes 2 to 6 as 20. Mode 5 written that way comes back as line mode
    // 20 with render mode 0; in format 3 it is stored as 5 and comes back as render mode 5.
    const bool oldRender = format == 2 && r.displayMode >= 2 && r.displayMode <= 6;
    STRM_WriteShort(s, type, oldRender ? int16_t{20} : r.displayMode);
    for (int16_t v : {static_cast<int16_t>(r.keepMemberAttributes), r.projectionKind,
                      r.showSectionHatch, r.sectionCutDone, r.hiddenLineFlag})
        STRM_WriteShort(s, type, v);
    for (double d : {r.patternScale, r.reservedDouble1, r.detailLevel, r.frozen})
        STRM_WriteDouble(s, type, d);
    // Below format 7 the two modes are not stored, and the reader derives them from the display
    // mode.
    if (format >= 7) {
        STRM_WriteShort(s, type, r.renderMode);
        STRM_WriteShort(s, type, r.lineMode);
    }
    if (format >= 5)
        STRM_WriteShort(s, type, r.showScale);
    // The result is kept until the end instead of returning at once, so that the remaining fields
    // are written and the block is closed even when the nested view fails.
    const int16_t viewResult = view->WriteBinary(s, type, formatVersion);
    if (format >= 2)
        for (double d : {r.planeNormal.x, r.planeNormal.y, r.planeNormal.z})
            STRM_WriteDouble(s, type, d);
    if (format >= 3)
        for (uint8_t pen : r.edgePens)
            STRM_WriteShort(s, type, pen);
    // Starts as done so that formats without a picture, and views without one, do not count as
    // failures.
    int16_t imageResult = ENT_RECORD_DONE;
    if (format >= 4) {
        // A deleted drawing view keeps no picture in the file.
        const bool withImage = image && Header.deleted == 0;
        // The marker tells the reader whether a picture record follows; it is written even when
        // there is none.
        STRM_WriteHex32(s, type, withImage ? 1u : 0u);
        if (withImage)
            imageResult = format >= 6 ? image->WriteBinary(s, type, formatVersion)
                                      : image->WriteData(s, type, formatVersion);
    }
    STRM_WriteGroupEnd(s, type);
    STRM_EndBlock(s, type, start);
    return viewResult == ENT_RECORD_DONE && imageResult != 0 ? ENT_RECORD_DONE : 0;
}

// Everything is read into locals and handed to the entity in the last lines, so a refused record
// leaves the settings, own view and picture as they were. The stream position is not put back.
int16_t AuxViewClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    const bool blocks = HasBlocks(type);
    const int64_t start = Position(s);
    const int32_t length = STRM_ReadBlockLength(s, type);
    // The length is checked before any position is derived from it. With 100 bytes left in the
    // stream a length of 116 passes and 117 is refused.
    if (blocks && (s->LastReadFailed() || length < 6 || length - 16 > StreamBytesLeft(s))) {
        ReportDamage("block length");
        return ENT_RECORD_DROP;
    }
    // A block starting at 1000 with length 400 ends at 1400. The value -1 stands for no known end
    // and switches off the checks by inside().
    const int64_t end = blocks && start >= 0 ? start + length : -1;
    // Everything nested in the record lies inside its block.
    auto inside = [&] { return end < 0 || Position(s) <= end; };
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || format < 1 || format > 7)
        return ENT_RECORD_DROP;

    // Latches the first failure, so a later read that succeeds cannot hide it. The fields can then
    // be read in a row and tested once, before the nested view and again after the last field.
    bool failed = false;
    auto readShort = [&] {
        const int16_t v = STRM_ReadShort(s, type);
        failed = failed || s->LastReadFailed();
        return v;
    };
    auto readDouble = [&] {
        const double v = STRM_ReadDouble(s, type);
        failed = failed || s->LastReadFailed();
        return v;
    };

    // Starts from the present settings, so what a record does not hold keeps its value: passIndex
    // and the image settings in every format, showScale up to format 4, planeNormal in format 1.
    AuxViewSettings r = settings;
    STRM_ReadGroupBegin(s, type);
    r.windowMinX = readDouble();
    r.windowMaxX = readDouble();
    r.windowMinY = readDouble();
    r.windowMaxY = readDouble();
    r.scale = readDouble();
    r.optionWord = readShort();
    r.fitFrameToContents = readShort();
    r.opaque = readShort();
    r.showBorder = readShort();
    r.showLabel = readShort();
    r.flipDirection = readShort();
    r.displayMode = readShort();
    r.keepMemberAttributes = static_cast<uint8_t>(readShort());
    r.projectionKind = readShort();
    r.showSectionHatch = readShort();
    r.sectionCutDone = readShort();
    r.hiddenLineFlag = readShort();
    r.patternScale = readDouble();
    r.reservedDouble1 = readDouble();
    r.detailLevel = readDouble();
    r.frozen = readDouble();
    if (format < 7) {
        if (IsRenderOnlyMode(r.displayMode)) {
            r.renderMode = r.displayMode;
            r.lineMode = 0;
        } else if (r.displayMode == 18) {
            r.renderMode = 18;
            r.lineMode = 20;
        } else {
            r.renderMode = 0;
            r.lineMode = r.displayMode;
        }
    } else {
        r.renderMode = readShort();
        r.lineMode = readShort();
    }
    if (format > 4)
        r.showScale = readShort();
    // Tested before the nested view is read, because after a short or overrun read its data would
    // start at the wrong place.
    if (failed || !inside()) {
        ReportDamage("settings");
        return ENT_RECORD_DROP;
    }

    std::unique_ptr<EntData> ownView(DrawingView_Views().NewOwnedView());
    if (!ownView) {
        LOGGER_Error("A drawing view cannot be read without the views", __FILE__, __LINE__);
        return ENT_RECORD_DROP;
    }
    if (ownView->ReadBinary(s, type) != ENT_RECORD_DONE || !inside()) {
        ReportDamage("its own view");
        return ENT_RECORD_DROP;
    }
    // The view is moved into the member directly below, without SetOwnedView, so it is marked
    // here.
    DrawingView_Views().MarkOwned(ownView.get());

    if (format > 1) {
        r.planeNormal.x = readDouble();
        r.planeNormal.y = readDouble();
        r.planeNormal.z = readDouble();
    }
    // Formats 1 and 2 hold no pens, so they follow from the display mode: visible and tangent
    // edges get 255, mode 10 adds hidden and mode 11 cone-hidden edges. Mode 10 thus gives 255,
    // 255, 0, 255, 0.
    if (format < 3) {
        const uint8_t pens[5] = {255, 0, 0, 255, 0};
        std::copy(pens, pens + 5, r.edgePens);
        if (r.displayMode == 10)
            r.edgePens[1] = 255;
        if (r.displayMode == 11)
            r.edgePens[2] = 255;
    } else {
        for (uint8_t& pen : r.edgePens)
            pen = static_cast<uint8_t>(readShort());
    }
    std::unique_ptr<EntData> picture;
    if (format > 3) {
        const uint32_t marker = STRM_ReadHex32(s, type);
        failed = failed || s->LastReadFailed();
        // The marker counts only when its own read succeeded. Formats 4 and 5 hold the picture as
        // bare data, 6 and 7 as a full record, matching the choice in WriteData.
        if (!failed && marker != 0) {
            picture.reset(new (std::nothrow) PictClass(0, 0, 0, 0));
            const int16_t got = !picture ? int16_t{0}
                                : format >= 6 ? picture->ReadBinary(s, type)
                                              : picture->ReadData(s, type);
            if (got != ENT_RECORD_DONE || !inside()) {
                ReportDamage("its picture");
                return ENT_RECORD_DROP;
            }
        }
    }
    STRM_ReadGroupEnd(s, type);
    if (failed || !inside()) {
        ReportDamage("the fields after its view");
        return ENT_RECORD_DROP;
    }
    // A block that holds more than this reader knows is stepped over whole.
    if (end >= 0 && Position(s) < end && STRM_Seek(s, type, end) != 0)
        return ENT_RECORD_DROP;

    // The stored value is read to keep the field order, but is replaced by 1 whatever it was.
    r.keepMemberAttributes = 1;
    settings = r;
    view = std::move(ownView);
    image = std::move(picture);
    return ENT_RECORD_DONE;
}

// ---- undo, transform, copy --------------------------------------------------------------------------

int16_t AuxViewClass::UndoAction(int16_t kind, int32_t argument) {
    // Undo receives the settings as an address and a byte count, so AuxViewSettings must stay a
    // plain block: a string or vector member would not survive a copy by bytes. The own view and
    // the picture are not part of the snapshot.
    return RecordEntityUndo(
        this, kind, argument, &settings, static_cast<int32_t>(sizeof settings),
        &RestoreEntitySnapshot<AuxViewClass, AuxViewSettings, QEN_DRAWINGVIEW,
                               &AuxViewClass::RestoreSettings>);
}

int16_t AuxViewClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // Without usable point references the mode falls back to moving all points; otherwise the call
    // would move nothing.
    if (mode == XFORM_REFS_ONLY && (!Pts || NumDefPts <= 0 || NumRefs <= 0 || !Refs))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        // Only the translation row of the matrix is applied to referenced points: a row of (5, 0,
        // 0) takes (1, 2, 0) to (6, 2, 0), and rotation and scale have no effect. Indices outside
        // the points are skipped.
        for (int32_t i = 0; i < NumRefs; ++i) {
            const int32_t k = Refs[i].index;
            if (k < 0 || k >= NumDefPts)
                continue;
            Pts[k].x += matrix->m[3][0];
            Pts[k].y += matrix->m[3][1];
            Pts[k].z += matrix->m[3][2];
        }
    } else {
        TransformPoints(NumDefPts, Pts, matrix);
    }
    // The window, the own view and the sheet normal stay: the same window shows elsewhere.
    Changed();
    // Comes after the rebuild in Changed(), so that dependants are told once the view has its new
    // content.
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(1, this);
    return 1;
}

// Answers a new entity the caller has to take over, or null when memory runs out. Unlike
// Transform, the transform here also reaches the own view. The picture is not copied.
EntData* AuxViewClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) AuxViewClass();
    if (!copy)
        return nullptr;
    copy->settings = settings;
    // A frozen view is not rebuilt, so the copy of a frozen one is released to let the rebuild
    // below fill it.
    copy->settings.frozen = 0;
    if (view)
        copy->SetOwnedView(std::unique_ptr<EntData>(view->CloneTransformed(transform)));
    // A header of its own: the copy never shares its source's id.
    FlagData::Copy(&copy->Header, &Header);
    copy->AssignPts(Pts, NumDefPts);
    if (transform && copy->Pts)
        TransformPoints(copy->NumDefPts, copy->Pts, transform);
    if (Name)
        copy->SetName(Name);
    // This subtype gets its content from its sources, so the parent links must be in place before
    // the rebuild. Copies of other subtypes are returned without source links or a rebuild.
    if (Header.subtype == AUXVIEW_DRAWING) {
        std::vector<EntData*> sources;
        ForEachSource(LINK_AUXVIEW_PARENT, &sources);
        for (EntData* source : sources)
            LinkMgr::AddLink(source, copy, LINK_AUXVIEW_PARENT, 0, 1);
        copy->RebuildPasses();
    }
    return copy;
}

// ---- extents and pick ---------------------------------------------------------------------------------

double AuxViewClass::MainViewFacing() const {
    // For unit vectors this is 1 when the sheet is seen square on, from the front or the back, and
    // 0 when it is seen edge on.
    const DrawingViewViews& views = DrawingView_Views();
    const Pt3D d = views.Direction(views.MainView());
    const Pt3D& n = settings.planeNormal;
    return std::fabs(n.x * d.x + n.y * d.y + n.z * d.z);
}

void AuxViewClass::UpdateExtents(int16_t flags) {
    // The frame's two corners as the window's own view sees them.
    DrawingViewCurrentScope mainView(DrawingView_Views().MainView());
    // The point count is lowered to at most 2 for the base computation, so further points do not
    // widen the extents. It must be restored before leaving, since the points themselves are still
    // there.
    const int32_t count = NumDefPts;
    NumDefPts = std::min<int32_t>(count, 2);
    EntData::UpdateExtents(flags);
    NumDefPts = count;
}

int16_t AuxViewClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    // The frame can be picked by its corners, and only while the sheet is seen nearly square on:
    // for unit vectors 0.99999 allows a tilt of about 0.26 degrees.
    if (!filter || !filter->pickVertices || MainViewFacing() <= 0.99999)
        return 0;
    const int32_t count = NumDefPts;
    NumDefPts = std::min<int32_t>(count, 2);
    const int16_t found = HitList_PointsInBox(this, filter, pickBox, hit);
    NumDefPts = count;
    return found ? 1 : 0;
}

// ---- the drawing view of an entity ----------------------------------------------------------------

AuxViewClass* GetOwningAuxView(EntData* entity) {
    if (!entity)
        return nullptr;
    // The child link is tried first and wins when both links exist. The parent is cleared before
    // the second lookup so that nothing found by the first carries over.
    EntData* parent = nullptr;
    if (LINK_GetPLink(entity->Links, LINK_AUXVIEW_CHILD, 1, &parent) && parent &&
        parent->IsType(QEN_DRAWINGVIEW))
        return dynamic_cast<AuxViewClass*>(parent);
    parent = nullptr;
    if (LINK_GetPLink(entity->Links, LINK_AUXVIEW_VIEWDEPEND, 1, &parent) && parent &&
        parent->IsType(QEN_DRAWINGVIEW))
        return dynamic_cast<AuxViewClass*>(parent);
    return nullptr;
}

EntData* GetOwningDrawingView(EntData* entity) {
    // An owner that has no own view yet is treated like no owner: the current view is answered,
    // which may be null.
    AuxViewClass* owner = GetOwningAuxView(entity);
    if (owner && owner->OwnedView())
        return owner->OwnedView();
    return DrawingView_Views().CurrentView();
}
