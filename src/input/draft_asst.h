// The drafting assistant: the smart cursor of every interactive tool. While a tool reads points
// it moves the cursor onto characteristic points of nearby entities, onto curves and faces, the
// work-plane grid and alignment lines inferred from earlier points, and shows a mark and a label
// for what it found. All of its state is one record (SCData, reached through gSCData).
//
// draft_asst.cpp          the record, the snap kinds and their sets, the settings
// draft_asst_snap.cpp     the snap points of entities (their caches)
// draft_asst_track.cpp    the tracking step
// draft_asst_infer.cpp    inference points, alignment lines, axis locks
// draft_asst_feedback.cpp the marks, labels and lines drawn by inversion
#pragma once

#include <cstdint>
#include <deque>

#include "document/snap_cache.h"
#include "math/pt3d.h"
#include "prefs/draft_asst_prefs_group.h"

class EntData;
class LineClass;

// Snap kinds (what a cursor point was snapped to); they index the flag sets.
constexpr int16_t kSnapKindCount = 22;
enum : int16_t {
    SNAP_NONE = 0,
    SNAP_MIDPOINT = 1,
    SNAP_END = 2,
    SNAP_ON_CURVE = 3,
    SNAP_INTERSECTION = 4,
    SNAP_FACE = 5,
    SNAP_TRAIL = 7,
    SNAP_CENTRE = 8,
    SNAP_GRID = 9,
    SNAP_QUADRANT = 10,
    SNAP_TANGENT = 11,
    SNAP_PERPENDICULAR = 12,
    SNAP_VERTEX = 13,
    SNAP_PERCENT = 14,
    SNAP_CENTRE_MARK = 15,
    SNAP_INFERENCE = 18,
    SNAP_ORIGIN = 19,
    SNAP_EDGE = 20,
};
// Codes of alignment lines (they choose the line's label).
constexpr int16_t kLineVertical = 123;     // along the work-plane normal, or a Z lock
constexpr int16_t kLineAlignFirst = 124;   // along the align line's first direction
constexpr int16_t kLineAlignSecond = 125;  // along its second direction
constexpr int16_t kLineAngle = 126;        // in the work plane at an angle
// The angle that marks a vertical line.
constexpr double kVerticalAngle = 3000.0;
// Tracking code: skip the step while the cursor has not moved.
constexpr uint8_t kTrackUnlessMoved = 126;

constexpr int kMaxAngles = DraftAsstSettings::kMaxAngles;
constexpr int kMaxInferencePoints = 10;
constexpr int kMaxCentres = 10;
constexpr int kMaxTrail = 15;
constexpr int kMaxInferenceLines = 9;  // counted; one more slot is scratch

// The result of a tracking step, and the copy of what is on the screen.
struct DraftFeedback {
    intptr_t faceHandles[2] = {0, 0};  // from the face pick, passed on unchanged
    Pt3D point;                        // the cursor point (on the work plane or snapped)
    Pt3D second;                       // the face direction while the cursor lies on a face
    int16_t snapX = -1, snapY = -1;    // the snapped pixel; x -1: nothing (shown)
    int16_t rawX = -1, rawY = -1;      // the cursor pixel; -1 before the first step
    int16_t kind = 0;                  // snap kind of the cursor point
    int32_t faceId = -1;               // face under the cursor, -1 none
    double u = 0.0, v = 0.0;           // the face's surface parameters at the point
    int16_t onFace = 0;                // 1 while the cursor lies on a face
};

// The face the cursor lies on after a tracking step (DraftAsst::GetFaceSnap).
struct DraftFaceSnap {
    EntData* entity = nullptr;  // the solid or surface of the face
    int32_t faceId = -1;
    double u = 0.0, v = 0.0;  // surface parameters of the face at the point
    Pt3D point;               // on the face
    Pt3D normal;              // the face's normal there, as the face is oriented
};

// Inference lines: the current ones (tracking fills them) and the shown copy.
struct InferenceLines {
    int16_t count = 0;
    Pt3D first[kMaxInferenceLines + 1];
    Pt3D second[kMaxInferenceLines + 1];
    double angle[kMaxInferenceLines + 1] = {};
    int16_t code[kMaxInferenceLines + 1] = {};
    int16_t intersectionShown = 0;  // the shown copy: its intersection label is on the screen
};

// The one state record of the assistant.
class SCData {
public:
    SCData();
    virtual ~SCData();
    SCData(const SCData&) = delete;
    SCData& operator=(const SCData&) = delete;

    uint8_t userSnap[kSnapKindCount];       // the set the user and the tools switch
    uint8_t savedSnap[kSnapKindCount];      // a second copy (kept for the settings)
    uint8_t effectiveSnap[kSnapKindCount];  // what tracking and the caches read
    int16_t alignLineSet = 0;
    Pt3D alignLine[3];  // base, base + first direction, base + second direction
    InferenceLines lines;
    InferenceLines shownLines;
    int16_t inferenceCount = 0;
    Pt3D inferencePoints[kMaxInferencePoints];
    int16_t centreCount = 0;
    Pt3D centres[kMaxCentres];
    uint8_t trackingAllowed = 1;  // flag 0: the running tool lets the assistant track
    uint8_t assistantOn = 1;      // flag 1: the user's master switch
    DraftFeedback feedback;       // the last tracking step
    DraftFeedback shown;          // what is on the screen
    DraftFeedback face;           // the last face pick
    Pt3D trail[kMaxTrail];
    int32_t trailCount = 0;
    EntData* hitEntity[2] = {nullptr, nullptr};
    EntData* hitTarget[2] = {nullptr, nullptr};
    uint8_t entityFilter = 0;  // 0 all; 1 not highlighted, no references; 2 highlighted or with
    uint8_t trailOn = 1;
    uint8_t previousValid = 0;
    Pt3D previousPoint;
    LineClass* scratchLine = nullptr;  // the inference step's line, made on first use
    int16_t planeProjection = 0;       // every tracked point onto the work plane
    int16_t inPlaneOnly = 0;           // only entities in the work plane
    int16_t drawMarks = 1;             // a mark before each label
    int16_t inferenceOn = 1;
};

// The record; made with the preferences at start-up (DraftAsst::Create), null after
// DraftAsst_Delete. Operations made without it do nothing and answer 0.
extern SCData* gSCData;

// Drops the snap points cached for every entity of the document, so that each is built again
// with the current settings when next asked for (after the drafting-assistant preferences
// changed).
void DraftAsst_RebuildSnapPoints();

// Sets 22 flags to 1, then kinds 5 and 21 to 0.
void DraftAsst_InitSnapFlags(uint8_t* flags);

// What the tracking step reads of the outside world; tests put their own in.
using DraftAsstKeyState = int16_t (*)(int virtualKey);
using DraftAsstRayPick = int16_t (*)(EntData* entity, int16_t mode, const double direction[3],
                                     const double origin[3], double radius, Pt3D* point,
                                     Pt3D* vector, double* u, double* v, int32_t* id);
// Null puts the program's own back.
void DraftAsst_SetKeyState(DraftAsstKeyState source);
void DraftAsst_SetRayPick(DraftAsstRayPick pick);

class DraftAsst {
public:
    // ---- the record -------------------------------------------------------------------------
    // Makes the record when there is none. Its settings (hit radius, percent point, angle
    // lists) are the drafting-assistant preferences' block (PREFS_DraftAsstSettings).
    static SCData* Create();
    // A fresh record (tests; the assistant's reset).
    static void ResetSettings();

    // ---- flags and the cursor's result ------------------------------------------------------
    // which 0: tracking allowed; any other: assistant on (refreshing the snap-filter palette).
    static void SetFlag(int16_t which, int16_t value);
    static void ClearFlag(int16_t which) { SetFlag(which, 0); }
    static void ToggleFlag(int16_t which);
    static int16_t GetFlag(int16_t which);
    static Pt3D* GetCursorPoint(Pt3D* out);
    static int16_t GetState();
    static void SetPreviousPoint(const Pt3D& point, int16_t valid);
    static void ClearHit();
    static void ClearHits() { ClearHit(); }
    // Mode 11 erases the feedback, 10 draws it again after a redraw; others forget it (2
    // without touching the screen).
    static void Reset(int16_t mode);
    // How often the feedback was erased and forgotten (mode 1), and the last mode (tests).
    static int32_t ResetCount();
    static int16_t LastResetHow();
    static void SetTrail(const Pt3D* points, int32_t count);
    static void SetTrail() { SetTrail(nullptr, 0); }
    static int32_t TrailCount();
    static void ForgetLastCursor();
    // The cursor pixel of the last tracking step in the current view; false before any.
    static bool LastCursorPixel(int16_t* x, int16_t* y);
    static EntData* GetHitEntity();
    static EntData* GetHitTarget();
    // The object hit before the current one (null when none).
    static EntData* GetPreviousHitTarget();
    // The face frame (two axes and the normal) while the cursor lies on a face; 0 otherwise.
    static int16_t GetFaceFrame(Pt3D out[3]);
    // The face snap of the last tracking step: 1 with the face filled in while the cursor lies
    // on a face, else 0.
    static int16_t GetFaceSnap(DraftFaceSnap* out);
    // Plane projection and in-plane only: -1 only reads.
    static int16_t SetMode(int16_t value);
    static int16_t SetOptionB(int16_t value);
    static int16_t GetEntityFilter();
    static void SetEntityFilter(int16_t filter);
    static int16_t GetMarkBeforeLabel();
    static void SetMarkBeforeLabel(int16_t value);

    // ---- snap sets --------------------------------------------------------------------------
    static bool IsValidSnapKind(int16_t kind) { return kind >= 0 && kind < kSnapKindCount; }
    static void ApplySnapSet();
    // -k addresses the effective flag of kind k.
    static int16_t SetSnapEnabled(int16_t kind, int16_t on, int16_t refresh);
    static int16_t IsSnapEnabled(int16_t kind);
    static bool IsSnapKindOn(int16_t kind) { return IsSnapEnabled(kind) != 0; }
    static void ToggleSnapKind(int16_t kind);
    // k: only user kind k; -k: only effective kind k (-100 stands for kind 0). Any other kind
    // changes nothing.
    static void SetSingleSnap(int16_t kind, int16_t refresh);
    static void DisableAllSnaps();
    static void PushSnapSet();
    static void PopSnapSet();
    static size_t SnapSetDepth();

    // ---- snap points of entities ------------------------------------------------------------
    // An entity's cache, built first when it has none; reset: a new empty one in its place.
    static SnapPointCache* GetSnapCache(EntData* entity, int16_t reset);
    // With points: appends a group; without: the first point of the first group of the kind
    // (its count through count), null when none.
    static Pt3D* SnapCacheGroup(SnapPointCache* cache, int16_t kind, const Pt3D* points,
                                int32_t* count);
    static void BuildSnapPoints(EntData* entity);
    // The generators by type (BuildSnapPoints runs them and drops a cache that could not grow).
    static void BuildSnapPointsOf(EntData* entity);
    // Builds the caches of every shown entity of the document at once.
    static void RebuildAllSnapPoints();
    // Frees an entity's cache and its members' (a solid's edge curves, a group's members): the
    // next look-up builds them again from the entity as it is then.
    static void DropSnapPoints(EntData* entity);
    static void DropAllSnapPoints();
    static void AddInferencePointsOf(EntData* entity);

    // ---- tracking ---------------------------------------------------------------------------
    // One step for the cursor pixel: forced (a button is down) runs with the smaller start
    // distance; code 126 skips the step while the cursor has not moved. A negative x stands for
    // its absolute value.
    static void Track(int16_t x, int16_t y, int16_t forced, uint8_t code);
    // The point a pixel of the current view maps to on the work plane (no snapping); false
    // without a current view.
    static bool PixelPoint(int16_t x, int16_t y, Pt3D* out);
    static bool IsNearerToEye(const Pt3D& a, const Pt3D& b);
    static bool IsWithinAperture(int16_t x, int16_t y, const Pt3D& point);
    static bool PassesPlaneFilter(EntData* entity);

    // ---- inference --------------------------------------------------------------------------
    static void AddInferencePoint(const Pt3D& point);
    static void AddCentre(const Pt3D& point);
    static int16_t AddInferenceLine(const Pt3D& a, const Pt3D& b, int16_t code, double angle);
    static void SetAlignLine(const Pt3D& point, const Pt3D& d1, const Pt3D& d2);
    static void SetAlignLineFromHit();
    // Step 8 of tracking: 18 when the cursor went onto an alignment line, else 0 (1 for a
    // lock).
    static int16_t Infer(int16_t x, int16_t y, int32_t* best);

    // ---- feedback ---------------------------------------------------------------------------
    static void DrawMark(const Pt3D& point, int16_t kind);
    static void DrawLabel(const Pt3D& point, int16_t code, double angle, int16_t withFace);
    static void DrawLabelInWindow(const Pt3D& point, int16_t code);
    // 0 erases what is shown; others draw the current feedback and remember it as shown.
    static void ShowFeedback(int16_t mode);
    // The label text of a code (empty when it has none); bold through the flag.
    static const char* LabelText(int16_t code, double angle, char* buffer, int size, bool* bold);
};

// Lines across the view (the construction lines of the line entity use it too): nothing when
// the two points coincide in the view; with extend the ends move past the window.
void DraftAsst_DrawInfiniteLine(const Pt3D& a, const Pt3D& b, int16_t extend, int16_t mode);

// Deletes the record at shut-down.
void DraftAsst_Delete();

// What hears of the assistant's settings changing (its flags and snap kinds): the snap-filter
// palette shows them again. The interface installs it at start-up; the default does nothing.
class DraftAsstListener {
public:
    virtual ~DraftAsstListener() = default;
    virtual void SettingsChanged() {}
};
// Installs a listener (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
DraftAsstListener* DraftAsst_InstallListener(DraftAsstListener* listener);
