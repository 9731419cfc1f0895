// PolyClass: the polygon entity (type 7), a closed outline in the plane of its two axes.
#pragma once

#include <vector>

#include "document/ent_data.h"
#include "drafting/poly_outline.h"
#include "math/pt3d.h"

class qenList;

// A compound profile: a polygon of this subtype whose member curves are its parents by
// LINK_COMPOUND_MEMBER.
constexpr uint8_t POLY_SUBTYPE_COMPOUND = 6;
constexpr uint8_t LINK_COMPOUND_MEMBER = 27;
// The same link seen from the polygon: its curves, which it follows while the command that
// made it runs.
constexpr uint8_t LINK_POLYGON = LINK_COMPOUND_MEMBER;

// The record's format number written for a save version above 8 (with freeInnerVertex) and
// for older versions.
constexpr int16_t kPolyRecordFormat = 2;
constexpr int16_t kPolyRecordFormatOld = 1;
// An outline of this many points or more is filled and picked but not drawn as a line; the
// fill takes at most kPolyFillPoints of it.
constexpr int32_t kPolyOutlineDrawLimit = 1000;
constexpr int32_t kPolyFillPoints = 3999;
// The pattern the fill erases with.
constexpr int16_t kPolyErasePattern = 21;

class PolyClass : public EntData {
public:
    // An empty polygon of kind 0 in the standard plane (the document reader fills it).
    PolyClass() : PolyClass(nullptr, 0, Pt3D(1, 0, 0), Pt3D(0, 1, 0)) {}
    // A polygon through n points (copied) in the plane of the axes; reversed flips its normal.
    PolyClass(const Pt3D* points, int32_t n, const Pt3D& xAxis, const Pt3D& yAxis,
              bool reversed = false);

    // The plane's normal, xAxis x yAxis, reversed when the orientation flag asks for it;
    // returns out.
    Pt3D* GetNormal(Pt3D* out) const;
    // A copy (not in the document) with its points and axes moved by the transform.
    EntData* CloneTransformed(const Matrix3D* transform) override;
    // Kind 2 also records the fill (its own state block); the other kinds as every entity.
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    int16_t SetFillAttribute(int16_t which, const RGB8& colour, uint8_t pattern) override;
    // Switches the orientation flag, turning the normal over.
    void Reverse() override { ReverseOrientation = ReverseOrientation ? 0 : 1; }

    // The record: format, outline switch, fill, orientation, sizes, axes and colours.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    // Rebuilds the display outline from the kind's definition.
    int16_t Tessellate(int16_t mode, int32_t a, int32_t b) override;
    // Kinds 9 to 12 take their sizes from their points, then the outline is rebuilt.
    int16_t Changed() override;
    // Picked points alone (kinds 5 and 6 any number, the others exactly one), else the whole
    // polygon with its axes.
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    // The fill (unless the mode is 2, -2 or 3 or the pattern 0), the outline (when shown or
    // highlighted, fewer than kPolyOutlineDrawLimit points), the normals in mode 3, the
    // defining points and the selection marks.
    void DrawGeometry(int16_t mode) override;
    // The defining points when the filter asks for vertices, then the outline's segments.
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    // Cuts the links and keeps the outline as a point polygon.
    int16_t DetachLinks(int16_t saveUndo, int16_t demote) override;

    uint8_t Kind() const { return Header.subtype; }
    // Kind 6: the definition points become the chain of the linked curves; 0 (nothing
    // changed) when no curve is linked or the first gives no points.
    int16_t RebuildFromCurves();
    // Kinds 2, 3 and 4: new curve entities added to the document, in out: a rounded frame's
    // four sides and four corner arcs in turn (null arcs for radius 0), a circle frame's circle,
    // a conic frame's four quarters. Answers the count of entries (8, 1 or 4), 0 for the other
    // kinds and for a curve that cannot be made.
    int32_t ConvertToCurves(std::vector<EntData*>* out);
    // Appends new entities (not in the document) to the list: copies of a kind-6 polygon's
    // linked curves, else one line for each segment of the outline. Answers 1.
    int16_t ExplodeToCurveList(qenList* list);
    // 1 with both axes taken; 0 for a null array.
    int16_t SetAxes(const Pt3D* axes);
    // Store the size and move the dependent points of kinds 9 to 12; the caller then calls
    // Changed.
    int16_t SetWidth(double width);
    int16_t SetHeight(double height);
    // The display outline (built first when missing), or the definition points without one,
    // projected onto the polygon's plane through its first point.
    std::vector<Pt3D> GetOutline();
    // The nearest point of the display outline to p whose foot lies within its segment, with
    // that segment's direction and parameter; (0, 0, 0), (1, 0, 0), 0 when none does.
    int16_t NearestOutlinePoint(const Pt3D& p, Pt3D* nearest, Pt3D* direction,
                                double* parameter);
    // The definition as the outline geometry sees it, and back.
    PolyShape Shape() const;
    void TakeShape(const PolyShape& shape);

    uint32_t FreeInnerVertex = 0;  // stars: the inner vertices keep the inner point's angle
    uint8_t ShowOutline = 1;
    double Radius = 0;     // rounded corners; the circle's radius, written by the outline build
    double KindParam = 0;  // frame construction, conic rho, sides or star points
    RGB8 ExtraColor1 = RGB8(255, 255, 255);
    RGB8 ExtraColor2 = RGB8(255, 255, 255);
    double Width = 0;
    double Height = 0;

    Pt3D XAxis = Pt3D(1, 0, 0);
    Pt3D YAxis = Pt3D(0, 1, 0);
    uint8_t ReverseOrientation = 0;
    RGB8 FillColor;          // the fill's colour (the default fill colour when made)
    uint8_t FillPattern = 0; // the fill pattern, 0 unfilled (the default pattern when made)

    // The own fields as the undo history keeps them.
    struct FillState {
        RGB8 colour;
        uint8_t pattern = 0;
        // 0 when only the fill was kept (with the header flags, whose undo turns the normal
        // over by itself); 1 for every own field.
        uint8_t allFields = 1;
        uint32_t freeInnerVertex = 0;
        uint8_t showOutline = 1;
        uint8_t reversed = 0;
        double radius = 0;
        double kindParam = 0;
        Pt3D xAxis, yAxis;
        RGB8 extra1, extra2;
        double width = 0;
        double height = 0;
    };
    FillState Snapshot() const;
    void RestoreFill(const FillState& state);

private:
    void CopyOwnFields(const PolyClass& from);
    // The curves linked to a kind-6 polygon, in link order.
    std::vector<EntData*> LinkedCurves() const;
    // The display outline, or without one the defining points.
    std::vector<Pt3D> DrawnPoints() const;
    void DrawFill(int16_t mode);
    void DrawOutline(int16_t mode);
    void DrawNormals();
};

// The default fill pattern of new polygons (0 to 39; 0 no fill): stores it in the entity
// defaults, turns default filling on for any pattern but 0, and tells the interface, which
// shows it in the Patterns pop-up. A pattern beyond 39 is refused (the default stays).
void Poly_SetDefaultFillPattern(int16_t pattern);
uint8_t Poly_GetDefaultFillPattern();
constexpr int16_t kFillPatternCount = 40;
