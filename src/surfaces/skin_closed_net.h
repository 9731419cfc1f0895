// The closed skin through profiles without guide curves: a net surface through the profiles
// and cross curves made through one point of each profile, at both ends of the profiles' range
// and at its thirds, then more placed by halving until the net follows them within the
// tolerance.
#pragma once

#include <cstdint>
#include <vector>

#include "math/pt3d.h"

class ASurfClass;
class EntData;
class qenList;

// The largest distance between a cross curve and the net.
constexpr double kSkinNetTolerance = 0.001;
// Two neighbouring profile points closer than this make the cross curve a point.
constexpr double kSkinNetPointGap = 0.00001;
// At most this many cross curves are placed.
constexpr int32_t kSkinNetMostGuides = 199;
// A cross curve takes at most this many profile points.
constexpr int32_t kSkinNetMostPoints = 4000;
// The end cross curves are searched inwards in these steps, at most this many tries.
constexpr double kSkinNetEndStep = 0.0001;
constexpr int32_t kSkinNetEndTries = 200;
// Where a cross curve is compared with the net.
constexpr double kSkinNetCheckFirst = 0.3200000095367432;
constexpr double kSkinNetCheckSecond = 0.6400000190734864;

// One build: the surface receiving the net, the cross curves placed (owned, in increasing
// parameter order) and what the build did.
struct SkinNetState {
    SkinNetState() = default;
    SkinNetState(const SkinNetState&) = delete;
    SkinNetState& operator=(const SkinNetState&) = delete;
    // Deletes the cross curves still placed.
    ~SkinNetState();

    ASurfClass* surface = nullptr;
    qenList* profiles = nullptr;  // the caller's, the first repeated at the end
    EntData* firstProfile = nullptr;
    EntData* lastProfile = nullptr;
    double tolerance = kSkinNetTolerance;
    std::vector<double> params;
    std::vector<EntData*> guides;
    int32_t netBuilds = 0;          // nets asked of the kernel
    int32_t netsMade = 0;           // of them made
    std::vector<double> checked;    // the parameters whose cross curves were compared
    std::vector<double> placed;     // the parameters of the table when the build ended

    // Deletes every placed cross curve and empties the table.
    void DeleteGuides();
};

// A new cross curve through the point of each profile at t: a point entity at the first of two
// neighbouring points closer than kSkinNetPointGap, else a B-spline through them whose end
// slopes both follow the seam (start P0 + (P1 - P[n-2]), end P[n-1] + (P1 - P[n-2])). Null when
// a profile cannot be evaluated, there are fewer than two or more than kSkinNetMostPoints
// profiles, or the B-spline cannot be made. The caller owns it (not in the document).
EntData* SkinNet_GuideAt(double t, qenList* profiles);
// The cross curve at t; at t 0 or 1 tried again stepping inwards by kSkinNetEndStep, at most
// kSkinNetEndTries calls in all. Null when none was made.
EntData* SkinNet_FindGuide(double t, SkinNetState* state);
// Places the cross curve in parameter order: the first two without comparison, a later one
// only strictly between two placed neighbours. True when it was placed (the table owns it).
bool SkinNet_AddGuide(double t, EntData* guide, SkinNetState* state);
// The net through the profiles (first family) and the placed cross curves (second) into the
// surface. 1 or 0 (also without a surface).
int16_t SkinNet_MakeSurface(SkinNetState* state);
// 0 for a null cross curve or a full table; 1, not placed, when one sits at t already;
// otherwise it is placed (*placed) and the net is made again: its result.
int16_t SkinNet_TryGuide(double t, EntData* guide, SkinNetState* state, bool* placed);
// The distance between the point and the nearest point of the surface's faces.
int16_t SkinNet_Deviation(ASurfClass* surface, const Pt3D& point, double* distance);
// The cross curve at t compared with the net at its two check points; where it strays beyond
// the tolerance it is placed and the halves on both sides are refined with half the step.
// 1 when it was placed and refined around.
int16_t SkinNet_Refine(double t, double step, SkinNetState* state);

// The closed skin through the profiles (the first repeated at the end) into the surface. 1 when
// the end cross curves were made and a net was made; 0 otherwise (the surface keeps its old
// body). All cross curves are deleted before it returns. With a state of the caller's the build
// runs in it, so that its counts and placed parameters can be read afterwards.
int16_t SkinClosed_ByNet(qenList* profiles, ASurfClass* surface, SkinNetState* state = nullptr);
