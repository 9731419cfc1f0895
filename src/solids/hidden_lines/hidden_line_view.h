// The hidden-line driver of drawing views: the bodies of the solids, surfaces and meshes seen
// through a drawing view's own view go through the exact hidden-line computation, and every
// visible, hidden, tangent and outline stretch of their edges and silhouettes comes back as a
// curve entity with the pen of its edge class.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CurveClass;
class EntData;
class qenList;
class ViewClass;
class KernelStretchCurves;
struct BodyData;
struct KernelExactHlrSegment;
struct KernelRef;

// Edge classes of the stretches (0 drops one).
constexpr int16_t HLV_CLASS_NONE = 0;
constexpr int16_t HLV_CLASS_VISIBLE = 1;
constexpr int16_t HLV_CLASS_HIDDEN = 2;
constexpr int16_t HLV_CLASS_OUTLINE = 3;
constexpr int16_t HLV_CLASS_TANGENT = 5;
constexpr int16_t HLV_CLASS_HIDDEN_CIRCLE = 6;

// The five edge-class bytes of a drawing view, in order: visible, hidden, hidden full circle,
// tangent, outline. 0 leaves the class out, 255 gives its default pen, any other value is a
// pen-style number.
enum HiddenLinePenByte { HLV_PEN_VISIBLE, HLV_PEN_HIDDEN, HLV_PEN_CIRCLE, HLV_PEN_TANGENT,
                         HLV_PEN_OUTLINE };

// The silhouette tolerances handed to the computation (an angle and a distance factor; the
// exact computation of this program finds silhouettes analytically and needs neither).
inline constexpr double kHiddenLineSilhouetteAngle = 0.0075;
inline constexpr double kHiddenLineSilhouetteDistance = 0.25;

// The edge class of one stretch: visible or hidden, a silhouette or not, whether the full-circle
// test and the tangent test answer true for its edge (each asked only when the class needs it).
struct HiddenLineStretch {
    bool visible = false;
    bool outline = false;
    bool fullCircle = false;
    bool smooth = false;
};
int16_t HiddenLine_SegmentClass(const HiddenLineStretch& s, const uint8_t edgePens[5]);

// Computes the hidden lines of the sources (solids, kernel surfaces, meshes, groups of them)
// seen through view and appends one new curve per stretch to results (not added to the
// document; the caller installs them). 1 when computed; 0 when nothing was computed (the view's
// precise flag off, the computation failed or was interrupted; curves made before an
// interruption after the computation stay in results); -1 when the sources give no body.
int16_t ComputeHiddenLineView(ViewClass* view, double hiddenPatternScale, int16_t perspective,
                              qenList* sources, qenList* results, const uint8_t edgePens[5]);

struct DrawingViewHiddenLinesAhead;
class HiddenLinesAhead;
// Starts the kernel computations of the views' hidden lines (each view's own view, perspective
// and sources as ComputeHiddenLineView will be given them), each on a thread of its own, for a
// loop that then regenerates the views one after another on this thread: while the handle
// lives, ComputeHiddenLineView takes the result made ahead for a view whose bodies, eye,
// reference and perspective are those collected here (waiting for it if it is still running),
// and computes any other as it always has; the curves are made as they always are. An abort
// stops every view. Letting the handle go stops what still runs and drops what was not taken.
// Views of mesh sources (whose facet bodies are made afresh for each computation), views that
// are not model views and views without bodies are left out; null when no view is left. The
// sources' bodies must not change while the handle lives.
std::shared_ptr<HiddenLinesAhead> HiddenLines_ComputeAhead(
    const std::vector<DrawingViewHiddenLinesAhead>& views);
// How many views have taken lines computed ahead since the program started.
int64_t HiddenLines_ViewsTakenAhead();

// The curve entity of one stretch on edge (the segment's model edge or its silhouette): with
// stretches, a line, circle or ellipse is made from the edge's geometry; any other curve, and
// every one without stretches, from a piece of kernel edge between the stretch's points (or
// parameters). The same curve either way. Null when none can be made.
CurveClass* HiddenLine_StretchCurve(const KernelExactHlrSegment& s, const KernelRef& edge,
                                    int16_t quality, KernelStretchCurves* stretches);

// True while the running computation is to stop: the last error code or the interrupt code is
// 333 (Escape interrupted it).
bool HiddenLine_AbortRequested();

// Gives the new curve the pen of its class: a pen-style number takes that style; 255 the class's
// default (the source entity's colour, without a source the body's; visible ones the source
// entity's whole pen when there is a source;
// hidden ones the hidden-line pattern; hidden full circles that pattern at the pattern scale).
// Null curve, body or source are allowed.
void HiddenLine_SetSegmentPen(EntData* curve, BodyData* body, EntData* source,
                              const uint8_t edgePens[5], int16_t edgeClass,
                              double hiddenPatternScale);

// Flattens a generated curve onto the plane through the origin square to the view direction
// when the view looks along a main axis: a line's two points are moved, any other curve is
// projected (*result a new curve then). Answers 1 with *result set (the curve itself when
// nothing was to be done), 0 when the projection failed.
int16_t GEI_ProjectEntityPoints(CurveClass* curve, const ViewClass* view, CurveClass** result);
