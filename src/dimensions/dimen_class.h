// DimenClass: the dimension entity (type 33) of every kind, told apart by the subtype byte: its
// settings record, its owned text components and GDT frame, construction points, attachments,
// the accessors of the settings with the drawing scale, and the thin classes of the kinds.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dimensions/dim_std_def.h"
#include "document/ent_data.h"
#include "document/links/feature_refs.h"
#include "math/pt3d.h"

class TextClass;
struct GDTFrame;
struct DimUndoSnapshot;

// Subtype codes of the kinds.
constexpr uint8_t kDimLinear = 76;  // along the two points
constexpr uint8_t kDimHorizontal = 77;
constexpr uint8_t kDimVertical = 78;
constexpr uint8_t kDimOblique = 79;
constexpr uint8_t kDimNoKind80 = 80;
constexpr uint8_t kDimNoKind81 = 81;
constexpr uint8_t kDimCenterMark = 82;
constexpr uint8_t kDimAngular = 83;
constexpr uint8_t kDimBalloonFirst = 84;   // 84 to 89: balloons with one text
constexpr uint8_t kDimBalloonSplitCircle = 90;  // 90, 91: balloons with two texts
constexpr uint8_t kDimBalloonSplitSquare = 91;
constexpr uint8_t kDimRadius = 92;  // 92, 93
constexpr uint8_t kDimDiameter = 94;  // 94, 95
constexpr uint8_t kDimOrdinateX = 96;
constexpr uint8_t kDimOrdinateY = 97;
constexpr uint8_t kDimOrdinateFree = 98;
constexpr uint8_t kDimSectionFirst = 99;  // 99 to 101
constexpr uint8_t kDimDetail = 102;
constexpr uint8_t kDimBalloonPlain = 103;
constexpr uint8_t kDimGdt = 104;
constexpr uint8_t kDimLength = 105;
constexpr uint8_t kDimAlignedSection = 106;

// Roles of the first text components.
constexpr int32_t kDimPartMain = 0;
constexpr int32_t kDimPartUpper = 1;
constexpr int32_t kDimPartLower = 2;
constexpr int32_t kDimPartNumerator = 3;
constexpr int32_t kDimPartDenominator = 4;
constexpr int32_t kDimPartSuffix = 5;
constexpr int32_t kDimPartPrefix = 6;
constexpr int32_t kDimPartAdded = 7;
constexpr int32_t kDimParts = 55;

// Characters one component text holds.
constexpr size_t kDimPartTextChars = 250;

// Skip flags and growth flags of DimenClass::GetTextBoxExtents.
constexpr int32_t kDimBoxSkipPrefix = 0x1;
constexpr int32_t kDimBoxSkipSuffix = 0x2;
constexpr int32_t kDimBoxSkipNumerator = 0x4;
constexpr int32_t kDimBoxSkipDenominator = 0x8;
constexpr int32_t kDimBoxSkipAdded = 0x10;
constexpr int32_t kDimBoxGrow = 0x20;
constexpr int32_t kDimBoxGrowToo = 0x40;

bool IsBalloonKind(uint8_t kind);
bool IsSectionKind(uint8_t kind);  // 99 to 101 and 106

class DimenClass : public EntData {
public:
    // Type 33, the default dimension pen, standard 3's settings, no components, subtype 0.
    DimenClass();
    ~DimenClass() override;
    DimenClass(const DimenClass&) = delete;
    DimenClass& operator=(const DimenClass&) = delete;

    uint8_t Kind() const { return Header.subtype; }

    // The measured value (lengths in inches, angles in degrees); each kind measures with its
    // geometry, and kinds without a value answer 0.
    virtual double MeasureValue();

    // ---- components (indices outside 0..54 are ignored: null, false) -------------------------
    TextClass* GetPart(int32_t index) const;
    // Stores the component and hands the one it replaces back to the caller.
    std::unique_ptr<TextClass> SetPart(int32_t index, std::unique_ptr<TextClass> text);
    // Deletes the component; true when there was one.
    bool RemovePart(int32_t index);
    // Null text: removes the component and answers null. Otherwise the component (made when
    // missing, in the dimension's font style) gets the member byte, the subtype of the text
    // placement, the dimension's font, height, pen colour and plane, rotation 0, one point at
    // the origin and the text (cut to 250 characters). Null when it cannot be had.
    TextClass* SetTextPart(int32_t index, const char* text);
    // Moves the first point of one component, or of all with index -1, and regenerates it.
    void SetComponentsMoved(int32_t index, double dx, double dy, double dz);
    // The closed outline (five points) of one component's laid-out text; false without one.
    bool GetPartTextBox(int32_t index, Pt3D box[5]);
    // The outline covering the text components' boxes (skip and growth flags above); false,
    // and the box untouched, when no component is taken.
    bool GetTextBoxExtents(int32_t flags, Pt3D box[5]);
    // Placement subtype, rotation of the first component, font and height to every component;
    // the tolerance texts at the tolerance size in modes 3, 4 and 13.
    void SyncTextComponents();
    // Rotation and placement subtype to every component.
    void ApplyTextPlacement(double angle);
    // True when component 0 exists, the kind is not the GDT frame and its font is the stroke
    // font.
    bool UsesStrokeFont() const;

    // ---- value and texts (dim_value_text.cpp) -------------------------------------------------
    // Rebuilds the value and tolerance texts by the tolerance display mode (nothing while the
    // dimension shows a fixed text).
    void RefreshComponents();
    void BuildValueText();
    void BuildStackedFraction(double value);
    void BuildInlineFraction(double value);
    void AppendSymmetricTolerance();
    void BuildDeviationTexts();
    void BuildStackedLimits();
    void BuildInlineLimits();
    // The one editable text: prefix, "#" for the value (or the fixed text) and suffix; the two
    // texts of a split balloon joined by "|"; the label of other balloons, section lines and
    // details.
    std::string GetTextString() const;
    // The same copied into the buffer (bounded, terminated); answers the buffer.
    const char* GetTextString(char* destination, size_t size) const;
    // Sets the components from an editable text; null does nothing.
    void SetTextString(const char* text);
    // The value as the user sees it: the number typed into an overridden text (in inches, a
    // diameter halved when asked), else the measured value. component receives component 0.
    static double GetDisplayedValue(DimenClass* dimension, TextClass** component,
                                    bool halveDiameters);

    // ---- font of the whole dimension ---------------------------------------------------------
    int16_t GetFontNumber() const { return settings_.FontNumber; }
    void SetFontNumber(int16_t id);
    uint8_t GetFontStyle() const { return settings_.FontStyle; }
    void SetFontStyle(uint8_t style);
    double GetFontHeight(bool unscaled) const;
    // The height to the record and every component; with the attribute bit set the kind's sizes
    // follow by the ratio of the heights.
    void SetFontHeight(double height, bool unscaled);

    // ---- settings accessors (lengths: unscaled off multiplies or divides by the drawing scale)
    double GetUpperTol() const { return settings_.UpperTolerance; }
    void SetUpperTol(double v) { settings_.UpperTolerance = v; }
    double GetLowerTol() const { return settings_.LowerTolerance; }
    void SetLowerTol(double v) { settings_.LowerTolerance = v; }
    int16_t GetDecimals() const { return settings_.Decimals; }
    void SetDecimals(int16_t v) { settings_.Decimals = v; }
    int16_t GetTolDecimals() const { return settings_.TolDecimals; }
    void SetTolDecimals(int16_t v) { settings_.TolDecimals = v; }
    int16_t GetArrowType() const { return settings_.ArrowType; }
    void SetArrowType(int16_t v) { settings_.ArrowType = static_cast<int16_t>(v & 0xFF); }
    int16_t GetDimLeadingZeros() const { return settings_.DimLeadingZeros; }
    void SetDimLeadingZeros(int16_t v) { settings_.DimLeadingZeros = v; }
    int16_t GetDimTrailingZeros() const { return settings_.DimTrailingZeros; }
    void SetDimTrailingZeros(int16_t v) { settings_.DimTrailingZeros = v; }
    int16_t GetTolLeadingZeros() const { return settings_.TolLeadingZeros; }
    void SetTolLeadingZeros(int16_t v) { settings_.TolLeadingZeros = v; }
    int16_t GetTolTrailingZeros() const { return settings_.TolTrailingZeros; }
    void SetTolTrailingZeros(int16_t v) { settings_.TolTrailingZeros = v; }
    int16_t GetTolDisplayMode() const { return settings_.TolDisplayMode; }
    void SetTolDisplayMode(int16_t v) { settings_.TolDisplayMode = v; }
    double GetArrowLength(bool unscaled) const { return Shown(settings_.ArrowLength, unscaled); }
    void SetArrowLength(double v, bool unscaled) { settings_.ArrowLength = Stored(v, unscaled); }
    double GetArrowHeight(bool unscaled) const { return Shown(settings_.ArrowHeight, unscaled); }
    void SetArrowHeight(double v, bool unscaled) { settings_.ArrowHeight = Stored(v, unscaled); }
    double GetArrowLeader(bool unscaled) const { return Shown(settings_.ArrowLeader, unscaled); }
    void SetArrowLeader(double v, bool unscaled) { settings_.ArrowLeader = Stored(v, unscaled); }
    uint8_t GetTextPlacement() const { return settings_.TextPlacement; }
    void SetTextPlacement(uint8_t v) { settings_.TextPlacement = v; }
    int16_t GetWitnessStart() const { return settings_.WitnessStart; }
    void SetWitnessStart(int16_t v) { settings_.WitnessStart = v; }
    int16_t GetWitnessEnd() const { return settings_.WitnessEnd; }
    void SetWitnessEnd(int16_t v) { settings_.WitnessEnd = v; }
    double GetScale() const { return settings_.LastRescale; }
    void SetScale(double v) { settings_.LastRescale = v; }
    double GetTextOffset(bool unscaled) const { return Shown(settings_.TextOffset, unscaled); }
    void SetTextOffset(double v, bool unscaled) { settings_.TextOffset = Stored(v, unscaled); }
    double GetFirstOffset(bool unscaled) const { return Shown(settings_.FirstOffset, unscaled); }
    // Stores the offset; a linear dimension with its three points also moves its dimension
    // line (the third point) to the new offset.
    void SetFirstOffset(double v, bool unscaled);
    double GetNextOffset(bool unscaled) const { return Shown(settings_.NextOffset, unscaled); }
    void SetNextOffset(double v, bool unscaled) { settings_.NextOffset = Stored(v, unscaled); }
    double GetTolTextSizePct() const { return settings_.TolTextSizePct; }
    void SetTolTextSizePct(double v) { settings_.TolTextSizePct = v; }
    // The unit code; -1 is the document's current unit when resolve is set.
    int16_t GetUnits(bool resolve) const;
    void SetUnits(int16_t v) { settings_.Units = v; }
    double GetExtensionGap(bool unscaled) const { return Shown(settings_.ExtensionGap, unscaled); }
    void SetExtensionGap(double v, bool unscaled) { settings_.ExtensionGap = Stored(v, unscaled); }
    double GetExtensionOver(bool unscaled) const { return Shown(settings_.ExtensionOver, unscaled); }
    void SetExtensionOver(double v, bool unscaled) { settings_.ExtensionOver = Stored(v, unscaled); }
    int16_t GetDimLineInside() const { return settings_.DimLineInside; }
    void SetDimLineInside(int16_t v) { settings_.DimLineInside = v; }
    bool IsStackedFraction() const { return settings_.IsStackedFraction(); }
    void SetStackedFraction(bool on);
    // Header bit 0x8000, mirrored in flag 0x8 of the record.
    bool IsAttributeFlagSet() const { return TestFlags(ENT_FLAG_CLASS_8000, true) != 0; }
    void SetAttributeFlag(bool on);
    // The plane's axes and their cross product as the normal (not normalised).
    void SetPlane(const Pt3D& xAxis, const Pt3D& yAxis);
    uint8_t GetAutoValue() const { return settings_.AutoValue; }
    void SetAutoValue(uint8_t v) { settings_.AutoValue = v; }
    int16_t GetDimFlags() const { return settings_.DimFlags; }
    void SetDimFlags(int16_t v) { settings_.DimFlags = v; }
    int16_t GetSectionFlag() const { return settings_.SectionFlag; }
    void SetSectionFlag(int16_t v) { settings_.SectionFlag = v; }
    DimStdDef& SettingsRecord() { return settings_; }
    const DimStdDef& GetSettings() const { return settings_; }
    // Replaces the whole record; the components and the frame are not touched.
    void SetSettings(const DimStdDef& record) { settings_ = record; }

    // The frame record of a GDT dimension (null for other kinds).
    GDTFrame* GetGdtFrame() const { return frame_.get(); }
    void SetGdtFrame(std::unique_ptr<GDTFrame> frame);

    // The drawing scale of the dimension (1 for a model dimension).
    double DrawingScale() const;

    // ---- the document record (dim_storage.cpp) ----------------------------------------------
    // Writes the record in the format of the target version: 101, or 100 (nothing written)
    // for a tolerance frame below target 4.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t targetVersion) override;
    // The record with its header; a curve-length dimension whose curve link is gone is first
    // frozen into the polyline it shows, so that the document keeps its shape.
    int16_t WriteBinary(DocumentStream* s, uint8_t type, int16_t targetVersion) override;
    // Reads a record of format 1 to 11 into the dimension: 101; 100 for another format or a
    // damaged record, which leaves the dimension empty and the stream after its block.
    int16_t ReadData(DocumentStream* s, uint8_t type) override;

    // ---- entity operations (dim_regen.cpp, dim_draw.cpp, dim_undo.cpp) -----------------------
    // Rebuilds from the inputs: the attachments refreshed, the kind's rebuild, the attachments
    // captured again, the display geometry; 1, or 0 when the kind's rebuild failed.
    int16_t Changed() override;
    // The display geometry from the construction data (900: right after a rebuild).
    int16_t Regenerate(int16_t mode);
    // The quality byte; a detail label rebuilds its circle at once.
    void SetDisplayQuality(int16_t q) override;
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    // A scaling multiplies the stored sizes first; then the kind's transform.
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    // The whole dimension by the matrix: its points, its plane's three directions and its text
    // parts (the step every kind's transform takes when it moves more than handles).
    void TransformWhole(int16_t mode, const Matrix3D* matrix);
    int16_t TransformGeneric(int16_t mode, const Matrix3D* matrix);
    // A transformed copy of the base class with a new id: settings, points, components (each
    // its own copy) and a frame of its own; no construction points or attachments.
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    void DrawGeometry(int16_t mode) override;
    // The display of each component (its glyphs), as a read document asks of each entity.
    int16_t Tessellate(int16_t mode, int32_t a, int32_t b) override;
    void DrawComponents(int16_t mode);
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // A new snapshot of the settings with copies of the components and the frame; the caller
    // owns it.
    DimUndoSnapshot* MakeUndoSnapshot() const;
    // The restore of the undo list: the dimension takes copies of what the snapshot holds, and
    // the snapshot, whose block the list then drops, is freed. 0 for a missing or foreign one.
    static int16_t RestoreUndoSnapshot(EntData* entity, void* data, int32_t size);
    // Appends plain entities that look like the dimension (the caller owns them); answers how
    // many.
    int32_t Explode(std::vector<std::unique_ptr<EntData>>* list);
    // Adds raise to the ids of the components (a merged document's ids are raised so); answers
    // the highest component id (0 without components).
    int32_t RaiseOwnedIds(int32_t raise);
    // The first two live entities the dimension depends on (null where none); answers the count.
    int32_t FindAttachedEntities(EntData* found[2]);
    void RefreshAttachments();
    void CaptureAttachments();
    // The stroke glyphs of the text components mirrored in their planes where the dimension's
    // drawing view would show them reversed or upside down (dim_mirror_text.cpp); answers 1.
    int16_t MirrorTextForView();

    // ---- rescaling -------------------------------------------------------------------------
    // The rescale when the drawing view's scale changes (ratio old / new scale): false when
    // nothing changes, else the sizes are multiplied and LastRescale keeps the ratio.
    int16_t ScaleLineWeight(double ratio, double reference) override;
    // Multiplies the stored lengths by the factor; moveLine moves the dimension line through
    // SetFirstOffset, texts scales the components' heights.
    void ScaleSizes(double factor, bool moveLine, bool texts);

    // " DIMENSION" or " BALLOON" (with "_" and the id when withId is set); a copy into the buffer
    // when one is given.
    const char* GetDefaultName(char* dst, int32_t len, int16_t withId) override;
    std::string DefaultName(bool withId) const;

    // ---- fields ------------------------------------------------------------------------------
    Pt3D WitnessPts[4];
    Pt3D DimLinePts[4];
    int32_t AttachId[2] = {0, 0};
    int32_t AttachPoint[2] = {0, 0};
    double AttachParam[2] = {0, 0};
    std::optional<FeatureRef> AttachRef[2];
    int16_t NeedsRebuild = 0;

protected:
    // A kind's constructor: takes over the given record (when given) and mirrors flag 0x8.
    void TakeSettings(const DimStdDef* record, bool mirrorAttribute);

private:
    // Frees the components and the frame and zeroes the settings, points and attachments.
    void ClearRecord();
    double Shown(double stored, bool unscaled) const {
        return unscaled ? stored : stored * DrawingScale();
    }
    double Stored(double shown, bool unscaled) const {
        return unscaled ? shown : shown / DrawingScale();
    }
    uint8_t PlacementSubtype() const;
    // The component, made empty when missing (null when it cannot be had).
    TextClass* EnsurePart(int32_t index);
    // A component's text, cut to 250 characters.
    static void SetPartText(TextClass* part, const std::string& text);
    // A tolerance or limit value in the tolerance format.
    std::string ToleranceText(double value) const;

    DimStdDef settings_;
    std::array<std::unique_ptr<TextClass>, kDimParts> parts_;
    std::unique_ptr<GDTFrame> frame_;
    std::string nameBuffer_;
};

// The classes of the kinds: each sets its kind where it is fixed and takes a given settings
// record whole.
class HVPDim : public DimenClass {
public:
    explicit HVPDim(const DimStdDef* settings = nullptr);
    // The entity's own operations stay reachable beside the kind's routines of the same names.
    using DimenClass::Explode;
    using DimenClass::Transform;
    // The measuring and offset directions of a linear dimension (76 to 79) from its plane and
    // its first two points: along the points and the normal across them (76, 79), the plane's X
    // and Y (77), its Y and X (78), the offset turned to the side the points run to. Other kinds,
    // and fewer than two points, leave both as given.
    static void GetDirections(const DimenClass& dimension, Pt3D* measure, Pt3D* offset);

    // The rest of the linear kinds' geometry works on any dimension of kinds 76 to 79, whatever
    // its class (a copy is of the base class): hvp_dim.cpp, hvp_dim_text.cpp, hvp_dim_fit.cpp.
    // The measured points (the origin without a point array).
    static Pt3D GetFirstPoint(const DimenClass& dimension);
    static Pt3D GetSecondPoint(const DimenClass& dimension);
    // The signed first offset from the three defining points (nothing unless there are three).
    static void UpdateExtensions(DimenClass& dimension);
    // Extension lines and the one-piece dimension line from the defining points; a dimension of
    // two points gets its third, the middle of its dimension line. Answers 1.
    static int16_t ComputeLines(DimenClass& dimension);
    // The measured points from the attached parents; a measured point whose attachment cannot
    // be resolved keeps its place.
    static void UpdateFromLinks(DimenClass& dimension);
    // The point attachment `second` (0 the first, 1 the second) names on the parent; used
    // receives the entity the point was taken from (null when none, the point is then the
    // origin).
    static Pt3D GetAttachedPoint(DimenClass& dimension, EntData* parent, int which,
                                 EntData** used);
    // Kind 76 on two curves: the points the attach codes name between them (centres, ends, the
    // nearest points); false when either parent cannot be resolved.
    static bool ClosestPointsOfParents(DimenClass& dimension, EntData* parent1, EntData* parent2,
                                       Pt3D* a, Pt3D* b);
    // The rebuild in its seven steps; answers 1.
    static int16_t Rebuild(DimenClass& dimension, bool withLinks);
    // Moves, stretches and matrix transforms (modes as EntData::Transform), then the rebuild.
    static int16_t Transform(DimenClass& dimension, int16_t mode, const Matrix3D* matrix);
    // The parameter of the foot of the third point on the dimension line (after ComputeLines).
    static double LocationParameter(DimenClass& dimension);
    // The third point brought into the dimension plane along the current view's direction.
    static void LocationToPlane(DimenClass& dimension);
    // The distance between the arrow tips in the dimension plane.
    static double Measure(DimenClass& dimension);
    static void ExtendExtents(DimenClass& dimension, Pt3D* min, Pt3D* max);
    // The arrows, the dimension line's halves, the extension lines and the text frame or
    // underline of the tolerance modes 7 and 8.
    static void Draw(DimenClass& dimension, int16_t mode);
    // A dimension whose dimension line was never built is rebuilt with its links.
    static void EnsureBuilt(DimenClass& dimension);
    // The two arrowed halves and the extension lines as plain lines appended to the list.
    static void Explode(DimenClass& dimension, std::vector<std::unique_ptr<EntData>>* list);

    // ---- text layout (hvp_dim_text.cpp) ------------------------------------------------------
    static int16_t BuildTexts(DimenClass& dimension);
    static void PlaceMainText(DimenClass& dimension);
    static Pt3D MainTextOriginHorizontal(DimenClass& dimension, const Pt3D& at, double w,
                                         double h);
    static Pt3D MainTextOriginVertical(DimenClass& dimension, const Pt3D& at, double w, double h);
    static Pt3D MainTextOriginAligned(DimenClass& dimension, const Pt3D& at, double w, double h);
    static void StackFraction(DimenClass& dimension);
    static void PlaceToleranceTexts(DimenClass& dimension);
    static void PlacePrefix(DimenClass& dimension);
    static void PlaceSuffix(DimenClass& dimension);
    static void AppendDualSideText(DimenClass& dimension);
    static void PlaceDualStackedText(DimenClass& dimension);

    // ---- line fitting (hvp_dim_fit.cpp) ------------------------------------------------------
    static void FitDimensionLine(DimenClass& dimension);
    // Where the outline meets the segment (two points; its second is brought into the plane of
    // the first): up to eight crossings; answers their number.
    static int32_t TextBoxCrossings(const Pt3D& normal, const Pt3D box[5], Pt3D segment[2],
                                    Pt3D crossings[8]);
    static int16_t PlaceTextOutside(DimenClass& dimension, const Pt3D box[5]);
    static int16_t PlaceArrowsOutside(DimenClass& dimension, const Pt3D box[5]);
    static void BreakDimensionLine(DimenClass& dimension, const Pt3D box[5], int32_t n,
                                   const Pt3D crossings[8]);
};
class CenterMark : public DimenClass {
public:
    // Kind 82 with the mark size 1.0 (center_mark.cpp).
    explicit CenterMark(const DimStdDef* settings = nullptr);
    using DimenClass::Explode;
    using DimenClass::Transform;

    // The routines of the centre mark work on any dimension of kind 82, whatever its class.
    // The mark size (how far the lines reach past the circle), kept in NextOffset divided by
    // the drawing scale unless unscaled.
    static void SetMarkSize(DimenClass& mark, double size, bool unscaled);
    static double GetMarkSize(const DimenClass& mark, bool unscaled);
    void SetMarkSize(double size, bool unscaled) { SetMarkSize(*this, size, unscaled); }
    double GetMarkSize(bool unscaled) const { return GetMarkSize(*this, unscaled); }
    // Centre, radius and axes from the parent circle; a parent that gives no centre leaves
    // them as they were. Answers 1.
    static int16_t Rebuild(DimenClass& mark);
    // The 13 display points: the centre, the small cross, the inner and the outer ends of the
    // extension lines.
    static void ComputeMarkLines(DimenClass& mark);
    // The cross and the four extension lines, each a segment.
    static void Draw(DimenClass& mark, int16_t mode);
    static void Explode(DimenClass& mark, std::vector<std::unique_ptr<EntData>>* list);
    // Nothing while the mark follows its circle; otherwise every point and the axes.
    static int16_t Transform(DimenClass& mark, int16_t mode, const Matrix3D* matrix);
};
class AngularDimen : public DimenClass {
public:
    explicit AngularDimen(const DimStdDef* settings = nullptr);
    using DimenClass::Explode;
    using DimenClass::Transform;

    // The geometry of the angular dimension (kind 83) works on any dimension of that kind,
    // whatever its class (angular_dimen.cpp). Points 0-1 are line A, 2-3 line B, 4 the arc
    // point, 5 the side point inside the dimensioned angle.
    // Where the two lines, taken as infinite lines in the plane, meet; false when parallel.
    static bool GetApex(const DimenClass& dimension, Pt3D* apex);
    // The plane normal, reversed when the ordering found the turn from A to B clockwise.
    static Pt3D GetNormal(const DimenClass& dimension);
    // Degrees 0 to 180; 0 with fewer than four points or no apex. points receives the four
    // line points with an end at the apex replaced by one along its line.
    static double Measure(const DimenClass& dimension, Pt3D* points = nullptr);
    // Orders the lines (points 0 to 3 of q) so that the side point lies between the ray along
    // A and the ray along B, turning counter-clockwise; withFlags records it in DimFlags.
    static bool OrderLines(DimenClass& dimension, EntData* lineA, EntData* lineB,
                           const Pt3D& side, Pt3D* q, bool withFlags);
    // The two parent lines' points into q (kept when the dimension has no links).
    static bool GetParentLines(DimenClass& dimension, Pt3D* q);
    static void InitPoints(DimenClass& dimension);
    static int16_t Rebuild(DimenClass& dimension, bool withLinks);
    static void LayoutTexts(DimenClass& dimension);
    static void PlaceMainText(DimenClass& dimension);
    static void PlaceSuffix(DimenClass& dimension);
    static void PlacePrefix(DimenClass& dimension);
    // The main arc and the extension arc as display points, the extension lines.
    static void ComputeDisplayPoints(DimenClass& dimension);
    static void Draw(DimenClass& dimension, int16_t mode);
    static void Explode(DimenClass& dimension, std::vector<std::unique_ptr<EntData>>* list);
    static int16_t Transform(DimenClass& dimension, int16_t mode, const Matrix3D* matrix);
    // Point 5 onto the main arc (its seventh point).
    static void SetSidePointFromArc(DimenClass& dimension);
};
class BalloonDim : public DimenClass {
public:
    explicit BalloonDim(const DimStdDef* settings = nullptr);
    using DimenClass::Draw;
    using DimenClass::Explode;
    using DimenClass::Transform;

    // The geometry of the balloons (84 to 91, 103) works on any dimension of those kinds,
    // whatever its class (balloon_dim.cpp). P0 is the arrow tip, P1 the balloon location.
    // The size, kept in FirstOffset without the drawing scale.
    static double GetSize(const DimenClass& balloon);
    static void SetSize(DimenClass& balloon, double size);
    void SetSize(double size) { SetSize(*this, size); }
    double GetSize() const { return GetSize(*this); }
    // The shoulder's end (anchor) and the top-left and bottom-right corners of the square the
    // outline is built on; side receives the leader's direction along the plane's X.
    static void ComputeBox(const DimenClass& balloon, Pt3D* anchor, double* side, Pt3D* corner1,
                           Pt3D* corner2);
    // The texts inside the outline (beside the shoulder for 103).
    static void PlaceTexts(DimenClass& balloon);
    // Follows a parent curve (link kind 11) keeping the leader, then the texts; answers 1.
    static int16_t Rebuild(DimenClass& balloon);
    // D0 arrow tip, D1 location, D2 shoulder end, D3 and D4 the square's corners.
    static void ComputeDisplayPoints(DimenClass& balloon);
    static void Draw(DimenClass& balloon, int16_t mode);
    static void Explode(DimenClass& balloon, std::vector<std::unique_ptr<EntData>>* list);
    // A drag without selected points moves only the location (P1).
    static int16_t Transform(DimenClass& balloon, int16_t mode, const Matrix3D* matrix);
};
class RadialDimen : public DimenClass {
public:
    explicit RadialDimen(const DimStdDef* settings = nullptr);
    using DimenClass::Explode;
    using DimenClass::Transform;

    // The geometry of the radius and diameter kinds (92 to 95) works on any dimension of those
    // kinds, whatever its class (radial_dimen.cpp, radial_dimen_text.cpp). P0 is the centre, P1
    // the arc point, P2 the text point.
    // The radius, or the diameter for 94 and 95; an ellipse parent gives its nearer radius.
    static double Measure(DimenClass& dimension);
    // Where the radial leg meets the shoulder through P2 along the plane's X; P1 when the radial
    // direction lies within about 8 degrees of X (nothing but the origin without three points).
    static Pt3D GetKneePoint(DimenClass& dimension);
    // The text anchor: mode 1 for the text layout, 2 for the display points.
    static Pt3D GetTextAnchor(DimenClass& dimension, int mode);
    // Centre and radius of a circle, an arc or an ellipse (point moves onto the ellipse along
    // the ray from its centre); false for anything else.
    static bool GetParentCircle(EntData* parent, Pt3D* centre, Pt3D* point, double* radius);
    static void InitPoints(DimenClass& dimension);
    static void KeepOnArc(DimenClass& dimension, EntData* parent);
    // 1, or 0 (points and texts untouched) when the parent's circle cannot be found.
    static int16_t Rebuild(DimenClass& dimension, bool withLinks);
    static void BuildTexts(DimenClass& dimension);
    static void AppendDualSideText(DimenClass& dimension);
    static void PlaceMainText(DimenClass& dimension);
    static void PlaceTextHorizontal(DimenClass& dimension);
    static void PlaceTextAligned(DimenClass& dimension);
    static void ShiftTextsOver(DimenClass& dimension);
    static void ShiftTextsUnder(DimenClass& dimension);
    static void PlaceToleranceTexts(DimenClass& dimension);
    static void StackFraction(DimenClass& dimension);
    static void PlaceSuffix(DimenClass& dimension);
    static void PlacePrefix(DimenClass& dimension);
    static void PlaceDualStackedText(DimenClass& dimension);
    // "R" (92, 93) or the diameter sign 0xD8 (94, 95) before the text.
    static std::string PrependRadialSign(const DimenClass& dimension, const std::string& text);
    // The leader polyline as display points (needs three defining points).
    static void ComputeDisplayPoints(DimenClass& dimension);
    static void Draw(DimenClass& dimension, int16_t mode);
    static void Explode(DimenClass& dimension, std::vector<std::unique_ptr<EntData>>* list);
    static int16_t Transform(DimenClass& dimension, int16_t mode, const Matrix3D* matrix);
    static void MoveHandle(DimenClass& dimension, int32_t index, const Pt3D& vector);
};
// Flags of the angular dimension's line ordering in DimFlags.
constexpr int16_t kDimFlagAngleClockwise = 0x0800;
constexpr int16_t kDimFlagAngleSwapped = 0x1000;
constexpr int16_t kDimFlagAngleReversedB = 0x2000;
constexpr int16_t kDimFlagAngleReversedA = 0x4000;

class OrdinateDim : public DimenClass {
public:
    explicit OrdinateDim(const DimStdDef* settings = nullptr);
    using DimenClass::Draw;
    using DimenClass::Explode;

    // The geometry of the ordinates (kinds 96 to 98) works on any dimension of those kinds,
    // whatever its class (ordinate_dim.cpp). P0 is the datum, P1 the measured point, P2 the
    // leader's end where the texts stand; kind 98 is laid out and measured as 96.
    // The distance along the measuring axis, never negative; a base ordinate (DimFlags 0x10)
    // takes P1 := P0 and a linked one its P0 from the base; 0 with fewer than two points.
    static double Measure(DimenClass& dimension);
    // The texts laid out at P2; answers 1.
    static int16_t Rebuild(DimenClass& dimension);
    // The four jogged leader points as display points (needs three defining points).
    static void BuildLeader(DimenClass& dimension);
    static void Draw(DimenClass& dimension, int16_t mode);
    static void Explode(DimenClass& dimension, std::vector<std::unique_ptr<EntData>>* list);
    // The ordinate's own transform: selected points moved, or the whole dimension with its
    // sizes and text heights scaled by a uniform scale; then the rebuild.
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    // A transformed copy that stays an ordinate.
    EntData* CloneTransformed(const Matrix3D* transform) override;
};
// SectionDimen and AlignedSectionDimen, the section lines (kinds 99 to 101 and 106):
// dimensions/section_dimen.h.
// DetailDimen, the detail label (kind 102): dimensions/detail_dimen.h.
// GDTDim, the tolerance frame (kind 104): dimensions/gdt_dim.h.
class LengthDimen : public DimenClass {
public:
    explicit LengthDimen(const DimStdDef* settings = nullptr);
    using DimenClass::Draw;
    using DimenClass::Explode;
    using DimenClass::Regenerate;
    using DimenClass::Transform;
    // The display list is rebuilt at once with the new quality's sample count.
    void SetDisplayQuality(int16_t q) override;

    // The geometry of kind 105 works on any dimension of that kind, whatever its class
    // (length_dimen.cpp). P0 and P1 are the curve points at the two parameters, P2 the middle
    // of the dimension line; a frozen dimension holds its last display list as its points.
    // Samples along the curve by the display quality.
    static int32_t SampleCount(const DimenClass& dimension);
    // The parent curve through the text link; without one the dimension freezes (its display
    // list becomes its points, once) and null is answered.
    static EntData* GetCurve(DimenClass& dimension);
    // Before its links are cut (a document read into a program that keeps no history): the
    // display list rebuilt from the linked curve, the polyline the dimension then freezes into.
    static void KeepShapeForCut(DimenClass& dimension);
    // The start (0) or end (1) parameter: the stored one, or, for an end placed on a vertex
    // of the curve, that vertex's parameter now.
    static double Param(DimenClass& dimension, int which, EntData* curve);
    // The length along the curve between the parameters; 0 without a curve.
    static double Measure(DimenClass& dimension);
    // The side direction at t (the plane normal across the tangent, reversed by DimFlags 0x1);
    // point receives the curve point. (0, 0, 1) without a curve.
    static Pt3D OffsetDirection(DimenClass& dimension, EntData* curve, double t, Pt3D* point);
    // The display list (segment pairs, then the two extension lines); 0 without a curve.
    static int16_t Regenerate(DimenClass& dimension);
    // The three points and the texts from the curve; 1 (nothing changes without a curve).
    static int16_t Rebuild(DimenClass& dimension);
    static void Draw(DimenClass& dimension, int16_t mode);
    static void Explode(DimenClass& dimension, std::vector<std::unique_ptr<EntData>>* list);
    // A drag of the middle point or of the ends along the curve, or the whole dimension.
    static int16_t Transform(DimenClass& dimension, int16_t mode, const Matrix3D* matrix);
};
