// Where the drawing of entities goes: polylines with pens, point symbols, texts and filled
// polygons in pixels, colours and pens,
// invalidated window areas, the line width and user clip planes of OpenGL drawing, selection
// marks, direction arrows and construction lines, whole arcs for vector output, and the state
// of the output drawing goes to (including the display mode). Entity drawing in the document
// and model layers draws into the installed target; the interface layer installs the view
// drawing at start-up. The default target draws nothing and keeps only the state its getters
// answer.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "math/dpt3d.h"
#include "math/pt3d.h"

class EntData;

class DrawTarget {
public:
    virtual ~DrawTarget() = default;

    // n model points as a polyline in the current view with the pen's colour, pattern, weight
    // and arrowheads (no pen: a plain polyline in the current colour).
    virtual void Polyline(int32_t /*n*/, const Pt3D* /*points*/, const dsLineFont* /*pen*/,
                          int16_t /*mode*/) {}
    // The same polyline of n model points kept as floats, drawn from them where the target
    // can (an unpatterned pen without arrowheads through OpenGL); false where it cannot, and
    // nothing is drawn (the caller draws it with Polyline).
    virtual bool FloatPolyline(int32_t /*n*/, const DPt3D* /*points*/, const dsLineFont* /*pen*/) {
        return false;
    }
    // count separate segments of model points (x, y, z of both ends of each, as floats) in the
    // current colour and line width, as an unpatterned polyline draws through OpenGL; false
    // where the target does not draw so (nothing is drawn then).
    virtual bool LineSegments(int32_t /*count*/, const float* /*ends*/) { return false; }
    // A point symbol of a style at a model point.
    virtual void PointSymbol(const Pt3D& /*point*/, int16_t /*style*/) {}
    // The current drawing colour: a colour, or entry n of the named colour table.
    virtual void SetColor(const RGB8& colour) { color_ = colour; }
    virtual void SetStdColor(int16_t /*index*/) {}
    // The pen (line type 0 none, 1 solid, 26 and 1000-1003 dotted, others dashed) and the
    // raster operation of the mode.
    virtual void SetPen(int16_t /*mode*/, int16_t width, int16_t /*lineType*/) { penWidth_ = width; }
    // Invalidates a rectangle of an application window; (0, 0, -1, -1) the whole window.
    virtual void Invalidate(int16_t /*window*/, int16_t /*left*/, int16_t /*top*/,
                            int16_t /*right*/, int16_t /*bottom*/) {}
    // OpenGL line width: stores the width and answers the previous one (0 while OpenGL does
    // not draw).
    virtual int16_t SetLineWidth(int16_t width) {
        lineWidth_ = width;
        return 0;
    }
    virtual int16_t LineWidth() const { return lineWidth_; }
    // OpenGL user clip planes (none without OpenGL).
    virtual int16_t MaxClipPlanes() const { return 0; }
    virtual bool IsClipPlaneEnabled(int16_t /*plane*/) const { return false; }
    virtual void EnableClipPlane(int16_t /*plane*/) {}
    virtual void DisableClipPlane(int16_t /*plane*/) {}
    // Whether a user clip plane belongs to a clipping plane that cuts highlighted entities only.
    virtual bool ClipsHighlightedOnly(int16_t /*plane*/) const { return false; }
    // Draws (or erases, by mode) the selection marks of an entity.
    virtual void SelectionMarks(EntData* /*entity*/, int16_t /*mode*/) {}
    // The mark of an open end of a curve chain at a model point: in the foreground colour
    // with a solid pen, a 5 x 5 pixel square and four ticks from 4 to 8 pixels out, up, right,
    // down and left.
    virtual void OpenEndMark(const Pt3D& /*point*/) {}
    // A small inverted cross at a model point (the mark of an entity that is only a place).
    virtual void PointMark(const Pt3D& /*point*/) {}
    // A line of the length from the point along the direction with an arrowhead at its tip.
    virtual void VectorArrow(const Pt3D& /*point*/, const Pt3D& /*direction*/, double /*length*/,
                             int16_t /*kind*/) {}
    // One arrowhead pointing from `from` to its tip, lying in the plane of the normal, with its
    // length and width in model units, in an arrowhead style (1 to 11, 4 none) and a draw mode.
    virtual void Arrowhead(const Pt3D& /*tip*/, const Pt3D& /*from*/, const Pt3D& /*normal*/,
                           double /*length*/, double /*width*/, int16_t /*style*/,
                           int16_t /*mode*/) {}
    // The unbounded line through two model points, drawn across the whole view with the
    // entity's pen (none: the current colour).
    virtual void ConstructionLine(const Pt3D& /*p0*/, const Pt3D& /*p1*/, EntData* /*entity*/,
                                  int16_t /*mode*/) {}
    // One filled quadrilateral of model points facing along the normal, in the current colour
    // (OpenGL only: nothing elsewhere).
    virtual void FilledQuad(const Pt3D* /*corners*/, const Pt3D& /*normal*/) {}
    // The same quadrilateral see-through: blended over what is drawn, leaving depth alone, with
    // the see-through of highlighted drawing or the ordinary one.
    virtual void TranslucentQuad(const Pt3D* corners, const Pt3D& normal, bool /*highlighted*/) {
        FilledQuad(corners, normal);
    }
    // The same quadrilateral opaque: depth tested and written, so that it hides what lies
    // behind it whatever is drawn after.
    virtual void OpaqueQuad(const Pt3D* corners, const Pt3D& normal) { FilledQuad(corners, normal); }
    // The lit handle glyphs of OpenGL drawing, in the current colour (nothing elsewhere): a
    // straight arrow from tail along arrow with a shaft of the radius (reference only orients
    // the glyph), and a three-quarter circular arrow of the radius about the line through
    // centre along axis, starting towards start.
    virtual void Arrow3D(const Pt3D& /*tail*/, const Pt3D& /*reference*/, const Pt3D& /*arrow*/,
                         double /*radius*/) {}
    virtual void RotationArrow(const Pt3D& /*centre*/, const Pt3D& /*axis*/,
                               const Pt3D& /*start*/, double /*radius*/) {}
    // The passes of a section cap through the stencil buffer at the user clip plane `plane`
    // (OpenGL only): 1 before the cut solid is drawn the first time (colour off, its back faces
    // count up), 2 before the second time (its front faces count down), 3 before the cap is
    // filled (colour on, only where the count is 1, the plane's own clip plane off, the others
    // as they were), 4 after it (the state from before pass 1 back).
    virtual void SectionCapPass(int16_t /*pass*/, int16_t /*plane*/) {}
    // count dots from a model point, each the step from the last (grid dots).
    virtual void PointRow(int32_t /*count*/, const Pt3D& /*point*/, const Pt3D& /*step*/) {}
    // The depth nudge of lines over shaded faces (kinds 0 lift and 1 lower, in a display mode);
    // nothing without OpenGL.
    virtual void DepthNudge(int16_t /*kind*/, int16_t /*mode*/) {}
    // Vector output that takes whole arcs (EPS): writes the arc (centre, radius, angles in
    // degrees) and answers true; false when the target has no such output, so the caller
    // draws the arc as a polyline.
    virtual bool Arc(const Pt3D& /*centre*/, double /*radius*/, double /*startAngle*/,
                     double /*endAngle*/) {
        return false;
    }

    // Texts in window pixels. SelectFont chooses a font of the font table by its id at a pixel
    // height with the style bits (1 bold, 2 italic, 4 underline) for the texts drawn after it;
    // Text draws one line with its baseline starting at a pixel in the current colour.
    virtual void SelectFont(int16_t /*fontId*/, int16_t /*pixelHeight*/, uint8_t /*flags*/) {}
    virtual void Text(int16_t /*x*/, int16_t /*y*/, const char* /*text*/) {}
    // A text wrapped into a pixel rectangle (left, top, right, bottom) in a font at a pixel
    // height with style bits, aligned left (0), centred (1) or right (2).
    virtual void TextInBox(const int16_t* /*rect*/, int16_t /*fontId*/, int16_t /*pixelHeight*/,
                           uint8_t /*flags*/, int16_t /*align*/, const char* /*text*/) {}
    // Vector output of texts (EPS): the font by id at a pixel height with style bits for the
    // texts that follow, and one text line with its baseline starting at a window pixel, in
    // the current colour; nothing on other outputs.
    virtual void VectorFont(int16_t /*fontId*/, int16_t /*pixelHeight*/, uint8_t /*flags*/) {}
    virtual void VectorText(int16_t /*x*/, int16_t /*y*/, const char* /*text*/) {}
    // A polygon of n window pixels filled by the alternate rule: pattern 1 in the drawing
    // colour, pattern 20 (the hole of a glyph) in the view's background; mode the magnitude of
    // the draw mode (2 inverts).
    virtual void FillPolygon(int32_t /*n*/, const int16_t* /*xs*/, const int16_t* /*ys*/,
                             int16_t /*pattern*/, int16_t /*mode*/) {}
    // A polygon of n window pixels in 32-bit coordinates filled by the alternate rule with a
    // slot of the fill-pattern table (1..39) in the current colour; mode as the draw mode (0
    // erases, 1 and 10 fill, 2 inverts).
    virtual void FillPatternPolygon(int32_t /*n*/, const int32_t* /*xs*/, const int32_t* /*ys*/,
                                    int16_t /*pattern*/, int16_t /*mode*/) {}
    // Vector output of a filled polygon (EPS): n model points in a colour and a fill pattern;
    // nothing on other outputs.
    virtual void VectorFillPolygon(int32_t /*n*/, const Pt3D* /*points*/, const RGB8& /*colour*/,
                                   int16_t /*pattern*/) {}
    // A window-pixel box (left, top, right, bottom): kind 0 filled with the view's background,
    // 1 its outline in the drawing colour, 2 a raised button face.
    virtual void PixelBox(const int16_t* /*rect*/, int16_t /*kind*/) {}
    // One of the program's pictures (by bitmap number) stretched into a window-pixel box.
    virtual void PixelPicture(int16_t /*bitmap*/, const int16_t* /*rect*/) {}

    // The drawing state last set.
    virtual const RGB8& Color() const { return color_; }
    virtual int16_t PenWidth() const { return penWidth_; }

    // Where drawing goes now: through OpenGL, to paper (with the device scale), to an EPS
    // file; the window drawn into (-1 none).
    virtual bool GLDrawing() const { return false; }
    virtual bool Printing() const { return false; }
    virtual double PrintScale() const { return 1.0; }
    virtual bool EpsOutput() const { return false; }
    virtual int16_t ActiveWindow() const { return -1; }
    // Horizontal pixels per inch of the screen the window is on.
    virtual double ScreenDpi() const { return 96.0; }
    // The curvature comb's scale and number of samples.
    virtual double CombScale() const { return 1.0; }
    virtual double CombDensity() const { return 40.0; }
    // The display mode of ordinary drawing (1 and 12 draw entities straight into the window,
    // others repaint it) and whether the view is moving (lines are then one pixel wide).
    virtual int16_t DisplayMode() const { return 1; }
    virtual bool InMotion() const { return false; }

private:
    RGB8 color_;
    int16_t penWidth_ = 1;
    int16_t lineWidth_ = 1;
};

// The installed target (the default while none is).
DrawTarget& DrawOut();
// Installs a target (null restores the default); the caller keeps it alive while installed.
// Answers the target installed before.
DrawTarget* DrawOut_Install(DrawTarget* target);
