// PolyClass: the polygon entity (type 7), a closed outline in the plane of its two axes.
#pragma once

#include "document/ent_data.h"
#include "math/pt3d.h"

// A compound profile: a polygon of this subtype whose member curves are its parents by
// LINK_COMPOUND_MEMBER.
constexpr uint8_t POLY_SUBTYPE_COMPOUND = 6;
constexpr uint8_t LINK_COMPOUND_MEMBER = 27;

class PolyClass : public EntData {
public:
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

    Pt3D XAxis = Pt3D(1, 0, 0);
    Pt3D YAxis = Pt3D(0, 1, 0);
    uint8_t ReverseOrientation = 0;
    RGB8 FillColor;          // the fill's colour (the default fill colour when made)
    uint8_t FillPattern = 0; // the fill pattern, 0 unfilled (the default pattern when made)

    // The fill as the undo history keeps it.
    struct FillState {
        RGB8 colour;
        uint8_t pattern = 0;
    };
    void RestoreFill(const FillState& state);
};

// The default fill pattern of new polygons (0 to 39; 0 no fill): stores it in the entity
// defaults, turns default filling on for any pattern but 0, and tells the interface, which
// shows it in the Patterns pop-up. A pattern beyond 39 is refused (the default stays).
void Poly_SetDefaultFillPattern(int16_t pattern);
uint8_t Poly_GetDefaultFillPattern();
constexpr int16_t kFillPatternCount = 40;
