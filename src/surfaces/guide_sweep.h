// Sections swept along two guide curves (rails): scaled copies of the sections are placed at
// stations along the guides and skinned into the surface of a two-guide sweep, or closed with
// end caps into the solid of a two-rail sweep.
#pragma once

#include <cstdint>
#include <memory>

#include "base/qen_list.h"
#include "math/pt3d.h"

class ASurfClass;
class EntData;

// The most stations (their room is one more), and the closest two stations may lie.
inline constexpr int32_t kStationRoom = 100;
inline constexpr double kStationSpacing = 0.005;
// The message box of a two-rail solid whose skin, caps or stitching fail.
inline constexpr uint32_t kTwoRailSolidFailedText = 4694;
inline constexpr uint32_t kTwoRailSolidFailedTitle = 4695;

// The stations of one sweep with everything made for them: the copies at each station, the
// station groups and a reversed copy of guide 2. All of it is deleted with the record, on every
// way out; none of it enters the document.
struct GuideStations {
    double params[kStationRoom] = {};
    int32_t count = 0;
    qenList copies[kStationRoom];  // the section copies of each station (a point where the guides meet)
    qenList groups;                // one group per station that holds copies, in station order
    EntData* guide1 = nullptr;
    EntData* guide2 = nullptr;     // the given guide 2 or its reversed copy
    std::unique_ptr<EntData> reversedGuide2;
    bool closed = false;           // both guides closed: the last station dropped
    int16_t mode = 0;              // the base mode of the guides' contact

    GuideStations() = default;
    GuideStations(const GuideStations&) = delete;
    GuideStations& operator=(const GuideStations&) = delete;
    ~GuideStations();
};

// The nearest section to the guide: its point Q nearest the guide, the guide's foot F at Q and
// the unit tangent T there, and the distance. Always 1.
int16_t GuideSweep_FindContact(EntData* guide, qenList* sections, Pt3D* foot, Pt3D* tangent,
                               Pt3D* contact, double* distance);
// 1 both feet at the guides' starts, 2 both at their ends, 3 only guide 2's, 4 only guide 1's
// at the end; otherwise 5 when a guide is closed, else 0.
int16_t GuideSweep_BaseMode(EntData* guide1, EntData* guide2, const Pt3D& foot1,
                            const Pt3D& foot2);
// Puts t among the stations in order: nothing when the room is used up (count + 1 reaching the
// capacity) or a station lies within 0.005.
void GuideSweep_InsertStation(double t, double* stations, int32_t* count, int32_t capacity);
// Adds stations where guide 1's speed turns from growing to shrinking or back, and a fill-in
// grid of 0.05 when there are fewer than 20.
void GuideSweep_StationsFromGuide(EntData* guide1, double* stations, int32_t* count,
                                  int32_t capacity);
// Builds the stations of the sections along the guides with the sweep option (0 scales the
// copies uniformly, else across the guides only). 0 when a guide is missing or there are no
// sections; else 1 (stations whose base width is nil stay empty and hold no group).
int16_t GuideSweep_BuildStations(EntData* guide1, EntData* guide2, qenList* sections,
                                 int16_t option, GuideStations* out);
// Skins the station groups into the surface (closed: the surface's sweep option becomes 2):
// without guides, then along guide 1, then along guide 2. 1 at the first success; only the last
// try's failure is reported, and only with report set.
int16_t GuideSweep_SkinStations(ASurfClass* surface, GuideStations* stations, int16_t report);
// The solid of the stations: the skin, with open guides capped at the first and last station,
// sewn and made a solid in the owner. Any failure shows the message box of texts 4694 and 4695
// and leaves the owner's body as it was; every temporary surface is deleted. 1 when made.
int16_t GuideSweep_MakeSolid(EntData* solid, GuideStations* stations);

// Sweeps the sections along the two guides into the owner: a kernel surface is skinned, a solid
// is closed into a solid; any other owner gets nothing. 1 when the owner got a new body.
int16_t SurfRegen_FromGuideCurves(EntData* owner, EntData* guide1, EntData* guide2,
                                  qenList* sections, int16_t option);
