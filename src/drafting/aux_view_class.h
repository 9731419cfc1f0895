// AuxViewClass: the drawing view entity (type 31) of a drawing sheet: a frame on the sheet, its
// own view of the model and the settings of how its content is drawn, with its record, undo,
// transform, copy, extents and pick; its members and rebuild (aux_view_membership.cpp) and the
// geometry between frame, pixels and window (aux_view_geometry.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/ent_data.h"
#include "drafting/pict_images.h"
#include "math/matrix3d.h"

// The drawing-view link kinds besides those of the link manager: a source of the drawing view
// (parent) and the mark of a derived view on its source view.
constexpr uint8_t LINK_AUXVIEW_PARENT = 90;
constexpr uint8_t LINK_AUXVIEW_DIMENSION = 95;

// Subtypes of the drawing view.
constexpr uint8_t AUXVIEW_DETAIL = 1;
constexpr uint8_t AUXVIEW_SECTION = 2;
constexpr uint8_t AUXVIEW_AUXILIARY = 4;
constexpr uint8_t AUXVIEW_DRAWING = 6;
constexpr uint8_t AUXVIEW_SECTION2 = 7;

// The settings of a drawing view: one plain block, which undo saves and restores whole.
struct AuxViewSettings {
    double windowMinX = 0, windowMaxX = 0, windowMinY = 0, windowMaxY = 0;
    double scale = 1.0;            // sheet length per model length
    int16_t optionWord = 1;        // travels through the record only
    int16_t fitFrameToContents = 0;
    int16_t opaque = 0;
    int16_t showBorder = 0;
    int16_t showLabel = 0;
    int16_t showScale = 0;
    int16_t flipDirection = 0;
    int16_t displayMode = 7;       // working copy of lineMode or renderMode
    int16_t renderMode = 17;
    uint8_t passIndex = 0;         // 0 line pass, 1 render pass; not stored
    int16_t lineMode = 7;
    uint8_t keepMemberAttributes = 1;
    int16_t projectionKind = 0;
    int16_t showSectionHatch = 0;
    int16_t sectionCutDone = 0;
    int16_t hiddenLineFlag = 0;
    double patternScale = 0.2;
    double reservedDouble1 = 0;    // travels through the record only
    double detailLevel = 0;
    double frozen = 0;             // above 0: not rebuilt
    Pt3D planeNormal = Pt3D(0, 0, 1);
    uint8_t edgePens[5] = {0, 0, 0, 0, 0};  // visible, hidden, cone-hidden, tangent, outline
    double imageResolution = 0;
    int16_t imageValid = 0;
};

class qenList;

class AuxViewClass : public EntData {
public:
    // The empty drawing view of the reader and of copies: subtype 1, construction settings,
    // no view of its own yet, the pen in the foreground colour.
    AuxViewClass();
    // A drawing view of a view through a frame from c1 (upper left as the view sees it) to c2
    // (lower right): a copy of the view becomes its own, the window what the corners show.
    AuxViewClass(EntData& sourceView, const Pt3D& c1, const Pt3D& c2);
    ~AuxViewClass() override;
    AuxViewClass(const AuxViewClass&) = delete;
    AuxViewClass& operator=(const AuxViewClass&) = delete;

    double GetScale() const { return settings.scale; }
    void SetScale(double s) { settings.scale = s; }
    // Every setting of another drawing view (its own view is not shared).
    void CopySettings(const AuxViewClass& other) { settings = other.settings; }
    // The line-pattern scale of the generated members with the default pattern and no pen
    // style, then stored.
    void SetPatternScale(double value);
    void SetShowLabel(int16_t on) { settings.showLabel = on; }
    void SetShowScale(int16_t on) { settings.showScale = on; }
    // The name from the kind's caption and the letter, stored as the entity's name.
    const char* GetLabel(const char* letter);

    // The view it shows the model through (null until made, read or copied).
    EntData* OwnedView() const { return view.get(); }
    void SetOwnedView(std::unique_ptr<EntData> owned);
    // The transform of its own view (model to view plane); false, out untouched, without one.
    bool GetViewTransform(Matrix3D* out) const;
    // Sets it, making its own view first when there is none.
    void SetViewTransform(const Matrix3D& transform);

    // ---- the entity's operations --------------------------------------------------------------
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    void UpdateExtents(int16_t flags) override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    int16_t Changed() override { return RebuildPasses(); }
    // Drawn by the installed drawing-view painter (aux_view_draw.h): 1 normal, 10 highlighted,
    // 30 the rendered contents only, 31 the line contents only.
    void DrawGeometry(int16_t mode) override;
    // The restore of the settings block undo recorded (the own view stays).
    void RestoreSettings(const AuxViewSettings& saved) { settings = saved; }

    // ---- editing state and members (aux_view_membership.cpp) -----------------------------------
    // Whether it is the drawing view being edited.
    bool isCurrent() const;
    // Makes it the drawing view being edited (non-zero) or ends its editing (0).
    void SetCurrent(int16_t flag);
    // Appends the live children (parents) by a link kind that are no drawing views.
    void ForEachViewEntity(uint8_t kind, std::vector<EntData*>* list);
    void ForEachSource(uint8_t kind, std::vector<EntData*>* list);
    // The children by kinds 91, 93 and 97, then (between commands, when the links are cut)
    // the live entities that name it as their owner; each once, no drawing views.
    void ForEachMember(std::vector<EntData*>* list);
    // The children by kinds 91, 97 and 93, then the sources that are no solids.
    void CollectMembers(std::vector<EntData*>* list);
    // The line pass, then the render pass; 1 when both succeed.
    int16_t RebuildPasses();
    int16_t RebuildPass(int16_t pass);
    // Copies of model entities shown in the drawing view follow their model source.
    void RefreshCopies();
    // Generated members are refreshed, other dependants marked and propagated.
    void PropagateToDependants();
    // The extents (flags 17) and snap points of an entity; answers 1.
    static int16_t RefreshExtentsAndSnaps(EntData* entity);

    // ---- regeneration from the sources (aux_view_regen.cpp) -------------------------------------
    // By subtype: the standard view regenerates (its answer), subtypes 3 and 5 do nothing (1);
    // any other kind answers 1 when it has no source and 0 when it has (it cannot be rebuilt).
    int16_t RegenerateByKind();
    // The five edge-class bytes in order.
    void GetEdgePens(uint8_t out[5]) const;
    // Makes new entities the generated members in place of the children by kind 91, then links
    // back the dimensions placed on it that lost their link.
    void InstallResults(qenList* results);
    // Every live dimension with this view's id as owner and no link to it is linked (kind 93)
    // and turned red.
    void ReattachDimensions();
    // A member's pen by a pen byte: a style number takes that style; 255 takes the weight of the
    // style named by language text 4782 (nothing when the table has no such style).
    void SetMemberPen(EntData* member, uint8_t penByte);
    // The standard view: 1 on success and when there was nothing to compute, 0 when the hidden
    // lines failed or computed nothing.
    int16_t RegenerateStandard();

    // ---- frame and window geometry (aux_view_geometry.cpp) --------------------------------------
    // The shown window: the stored one shrunk about its centre by the scale.
    void GetVisibleWindow(Pt3D* upperLeft, Pt3D* lowerRight) const;
    // The sheet point of a window point; false (out untouched) for a shown window without
    // width or height.
    bool WindowToSheet(double x, double y, Pt3D* out) const;
    bool GetSheetOrigin(Pt3D* out) const { return WindowToSheet(0, 0, out); }
    // The frame's pixel rectangle and the shown window into its own view.
    void UpdateViewport();
    // The stored window re-centred on the members (dimensions left out with noDimensions).
    void CenterWindowOnMembers(int16_t noDimensions);
    // The square around a detail view's circle in its own view's plane; false without it.
    bool GetDetailBounds(Pt3D* min, Pt3D* max) const;
    // The scale at which the members fill the frame, times a factor.
    void FitScale(double factor);
    // The frame around the members.
    void FitFrameToMembers();
    // Lines it up with another drawing view by shifting its own window.
    void AlignWith(const AuxViewClass& other);
    // A size in pixels of the main view as the pixel size of an image at a resolution; false
    // (outputs untouched) without a frame width or a model distance to divide by.
    bool GetImageSize(double width, double height, double resolution, double* imageWidth,
                      double* imageHeight) const;
    bool HasImageAtResolution(double resolution) const;
    // How squarely the sheet faces the window's main view: |sheet normal . view direction|.
    double MainViewFacing() const;

    // ---- frame handles (aux_view_sheet.cpp) ---------------------------------------------------
    // The handle of the frame under a pixel of the window: 0 none; 1 to 4 the corners (top
    // left, top right, bottom right, bottom left); 5 to 8 the middles of the top, right, bottom
    // and left sides; 9 to 12 those sides anywhere along them.
    int16_t HandleAt(int16_t x, int16_t y) const;

    AuxViewSettings settings;
    int16_t sectionDirty = 1;  // section geometry out of date; read by nothing here
    std::unique_ptr<EntData> image;  // the rendered picture on screen (a PictClass), owned
    int32_t imageReady = 0;
    // The picture rendered for printing, at the printer's pixels; printImageOn once it is made.
    PictRaster printImage;
    int16_t printImageOn = 0;
    // Renders the members (over a document list of them alone, aux_view_render.h) into the
    // screen picture, or while printing into the print image; the print image at width x height
    // pixels when they are given, else at the frame's. False, and the previous picture kept, when
    // nothing was rendered.
    bool RenderMembers(bool printing, int32_t width = 0, int32_t height = 0);
    // Entities owned by the drawing view itself (section bodies), drawn with its members.
    std::vector<std::unique_ptr<EntData>> extraMembers;

private:
    std::unique_ptr<EntData> view;  // its own view, never shared
    // Extents of members in their own view, for re-centring and fitting; false when empty.
    bool MemberExtents(bool noDimensions, Pt3D* min, Pt3D* max);
};

// The handle code of a pixel rectangle (left, top, right, bottom) under a pixel, as
// AuxViewClass::HandleAt answers it; within 3 pixels of a side or corner.
int16_t FrameHandleAt(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t x,
                      int16_t y);

// Starts, for a loop that then rebuilds the views one after another, the exact hidden lines of
// every drawing view among them whose line pass computes them, all at once: each view's rebuild
// takes its lines from there and makes its curves as always. Nothing is started for fewer than
// two such views, or when a source of one is to be rebuilt first (the rebuild of a view brings
// its sources up to date, and the lines must be those of the sources it then sees). Letting the
// handle go (after the loop) drops what no rebuild took. Null when nothing was started.
std::shared_ptr<void> DrawingViews_ComputeAhead(const std::vector<AuxViewClass*>& views);

// The drawing view an entity belongs to while links tie them (its parent by kind 93, else by
// kind 91); null for a model entity or between commands.
AuxViewClass* GetOwningAuxView(EntData* entity);
// The view an entity's extents are computed in: its drawing view's own view, else the current
// view of the window (null without one).
EntData* GetOwningDrawingView(EntData* entity);
