// Swept surfaces rebuilt from sections: a section maker builds one temporary section curve at a
// parameter along the surface's input curves, the sampler chooses where sections are taken
// (adaptive against two rails refitted through the sections' ends, or uniform), and the skin
// through the sections becomes the surface's body.
#pragma once

#include <cstdint>

class ASurfClass;
class BSplClass;
class EntData;
struct Pt3D;

// The room of a section set and the most sections it takes.
inline constexpr int32_t kSectionRoom = 200;
inline constexpr int16_t kMaxSections = 199;
// Two sections closer than this in parameter are never both taken.
inline constexpr double kSectionSpacing = 0.001;
// The tolerance of the sections of most kinds (and of a surface whose own is too small).
inline constexpr double kSectionTolerance = 0.005;
// The interrupt code the sampler stops at.
inline constexpr int16_t kInterruptCode = 333;
// The intervals of uniform sampling where a kind asks for it.
inline constexpr int16_t kUniformIntervals = 50;

// What a section maker reads: the surface's parents in link order and three values whose
// meaning depends on the kind, and the tolerance.
struct SectionContext {
    EntData* parent[6] = {};
    double value[3] = {};
    double tolerance = 0.0;
    // Kind 56: curves of the edges of parents 1 and 2 that the sections start and end on
    // (owned by the builder while it samples).
    EntData* edge[2] = {};
};

// A new section curve at the parameter t (0 to 1), owned by the caller; null when there is none
// there.
using SectionMaker = EntData* (*)(double t, SectionContext* context);

// The sections of one rebuild, in parameter order. It owns its sections and its rails: both are
// deleted when it goes out of scope, on every way out.
struct SectionSet {
    double parameters[kSectionRoom] = {};
    EntData* sections[kSectionRoom] = {};
    BSplClass* rail1 = nullptr;
    BSplClass* rail2 = nullptr;
    int16_t count = 0;
    SectionContext* context = nullptr;
    SectionMaker maker = nullptr;
    int16_t uniform = 0;       // 0 adaptive, else uniform
    int16_t uniformCount = 0;  // the intervals of uniform sampling

    SectionSet() = default;
    SectionSet(const SectionSet&) = delete;
    SectionSet& operator=(const SectionSet&) = delete;
    ~SectionSet();
    // Deletes both rails (when present).
    void DropRails();
};

// Deletes every section, clears the entries and the count; 1.
int16_t SectionSet_FreeSections(SectionSet* set);
// Samples with the set's maker: the seeds at 0, 0.5 and 1 (each searched inward when the maker
// gives none there), then the uniform steps or the adaptive refinement against the rails. An
// interrupt (code 333) frees every section made and answers 0; so does a missing seed.
int16_t SectionSet_Sample(SectionSet* set);
// The first section the maker gives at t or, after a miss, up to 200 times 0.1 x tolerance
// further inward (up from 0, down from 0.5 and 1); null when there is none.
EntData* SectionSet_FindSection(SectionSet* set, double t);
// Puts the section in parameter order: the three seeds in turn into a set of fewer than three,
// later ones only strictly between two neighbours. 1 when it was taken (then the set owns it).
int16_t SectionSet_Insert(SectionSet* set, double t, EntData* section);
// Refuses (0) a null section, a full set (199) and a parameter within 0.001 of one taken;
// otherwise inserts it and refits both rails through all sections' ends (1; 0 when an end
// cannot be evaluated, the rails then as they were and the section kept).
int16_t SectionSet_AddAndRefitRails(SectionSet* set, double t, EntData* section);
// The adaptive step at a with the half-width h: a section that strays more than the tolerance
// from the rails is kept and both halves around it refined; one that does not adds nothing.
int16_t SectionSet_Refine(SectionSet* set, double a, double h);

// Point and tangent of the curve at t: the normalised parameter, or with byLength the fraction
// t of its length. 1 when evaluated.
int16_t CurveEvalAtFraction(EntData* curve, bool byLength, double t, Pt3D* point, Pt3D* tangent);
// The surface's own tolerance when at least 0.00001, else 0.005 (also for an entity that is no
// kernel surface).
double SurfRegen_SectionTolerance(EntData* surface);

// Runs the builder of the surface's kind into the set (the count cleared first): 0 when a
// required parent is missing or the kind's sections cannot be had, else 1 whatever the sampler
// gave. A kind without sections answers 1 with none.
int16_t SurfRegen_FromParents(ASurfClass* surface, SectionSet* set);
// The rebuild of the swept kinds (15, 17, 23, 24, 26, 31, 32, 56, 59, 61, 65): kind 23 in
// sub-mode 1 the loft between two rails, in sub-mode 3 the sweep along two guides, kind 32 the
// kernel's pipe sweep, every other the skin through the sampled sections. 1 when the surface got
// a new body.
int16_t SurfRegen_FromSweepParents(ASurfClass* surface);
// The kind-32 rebuild: a circle of radius parameter 1 at the start of the path (parent 1 by
// the tube link) swept along it by the kernel; 0 without a path or when the sweep fails.
int16_t GEI_SweepSurfaceFeature(ASurfClass* surface);

// ---- section makers (for tests and benchmarks) ------------------------------------------------
// Kind 24: the arc the profile's (parent 1) point at t sweeps about the axis curve (parent 2)
// by value 1 degrees (a negative angle about the reversed axis); none on the axis.
EntData* RevolveSection_At(double t, SectionContext* context);
// Kind 32: the full circle of radius value 1 across the path (parent 1) at t.
EntData* TubeSection_At(double t, SectionContext* context);
// Kind 65: the line between the crossings of parents 1 and 2 with the plane across parent 4
// at t; none when they are closer than the tolerance.
EntData* RuledSpineSection_At(double t, SectionContext* context);
// Kind 31: the profile (parent 1) turned from its plane onto the path's (parent 2) tangent at t
// and moved to the path's point there, its start leading.
EntData* PathSection_At(double t, SectionContext* context);
// Kind 56: the conic between the crossings A and B of the two edge curves with the plane across
// parent 4 at t, its ends' tangents across the normals of the surfaces the edges bound
// (parents 1 and 2) at their points nearest to A and B, its apex where those tangents meet and
// its rho value 1 when that lies above 0.5 and below 1 (the conics' range), else the z of
// parent 3's point at t over 100; a line when the three points are collinear; none when A and B are within the
// tolerance or the tangents do not meet.
EntData* SurfConicSection_At(double t, SectionContext* context);
// Kind 59: the same between the crossings of parents 1 and 2, the tangents across the normals
// of the kernel surfaces parents 5 and 6, rho from parent 3.
EntData* Conic6Section_At(double t, SectionContext* context);
// Kind 61: the conic of rho 0.707 between the points of the bodies of parents 1 and 2 nearest
// to the hold line's (parent 3) point at t, its ends' tangents across the faces' normals in the
// plane across the hold line there, its apex where they meet; a line when they are collinear;
// none when the two points are within the tolerance or the tangents do not meet.
EntData* HoldLineSection_At(double t, SectionContext* context);
// The point of a kernel surface nearest to p and the surface's unit normal there; false for
// another entity or when there is none.
bool SurfSection_ClosestPoint(EntData* surface, const Pt3D& p, Pt3D* at, Pt3D* normal);

// ---- transforms of section copies --------------------------------------------------------------
class Matrix3D;
// The translation by v.
Matrix3D SweepXform_Translation(const Pt3D& v);
// The uniform scale by s about c (a scale record, so circles and ellipses scale their radii).
Matrix3D SweepXform_ScaleAbout(const Pt3D& c, double s);
// The rotation about c that turns the unit direction a onto b (about a x b; opposite directions
// turn half a turn about an axis across a).
Matrix3D SweepXform_Turn(const Pt3D& c, const Pt3D& a, const Pt3D& b);
// The matrix applied to every point of the entity, nothing propagated.
void SweepXform_Apply(EntData* entity, const Matrix3D& m);
