// The record of one point set a tool collects: its options, its point buffer and the press
// state. The collection loop that fills it runs the tool's input; the buffer, its growth and
// the checked point access live here.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;
class InputEvent;

// Called while the user enters points: (event, a copy of the point named by the phase, phase).
// Phases: 0 hover before a press, 1 press and point added, 2 drag pixel, 3 end after a drag,
// 4 end after a click, 20 redraw or finishing click with user data set.
using InputFeedback = void (*)(InputEvent* event, Pt3D* point, int16_t phase);

class InputEvent {
public:
    // Minimum and maximum are both 1; the face highlight fields are left as they are set by
    // the object pick that uses this form.
    InputEvent();
    InputEvent(int16_t minimum, int16_t maximum);
    ~InputEvent();
    InputEvent(const InputEvent&) = delete;
    InputEvent& operator=(const InputEvent&) = delete;

    // Point i; a bad index is reported and answers a scratch point reset to the origin on
    // every such answer (writing through it reaches no other caller).
    Pt3D& RefPts(int32_t i);
    // Address of point i (-99 is the buffer start, checked as index 0); null, reported, for a
    // bad index.
    Pt3D* AccessPts(int32_t i);
    // Copies point i into out and answers out; a bad index is reported and gives (0, 0, 0).
    Pt3D* GetPts(Pt3D* out, int32_t i);

    // Adds the point at index count when count is below the maximum, growing the buffer first
    // when it is full; answers whether a point was added.
    bool AddPoint();
    // Grows the capacity by doubling until it is at least n, then cuts it to the maximum, and
    // reallocates the buffer to capacity + 3 points (never to fewer than it holds). On failure
    // the capacity becomes 0 and the answer is false; the points already collected stay, and
    // the buffer grows no more.
    bool EnsureCapacity(int32_t n);
    // False for a negative index or one not below the maximum; true below the capacity (or
    // the count); otherwise grows the buffer to hold it.
    bool CheckIndex(int32_t i);

    // Collects points until (mode 1) the minimum, (2) the maximum or a finish request, (3) one
    // step, (0) the maximum, or the break flag. A finish request also ends modes 0 and 1 below
    // the minimum. Answers the finish request.
    int16_t Collect(int16_t mode);
    // Collect with the plane constraint: with a maximum below 3 the first click fixes the
    // plane; afterwards points from index 3 on are moved onto the plane of points 0-2.
    int16_t CollectPlanePoints(int16_t mode);
    // One event of the active drawing window: the cursor point (held in the input plane) into
    // out; answers the button.
    int16_t ReadStep(Pt3D* out);
    // Reads until a button is pressed, feeding the callback each new hover pixel.
    void WaitForPress();
    // Follows the held button; answers whether the press became a drag.
    bool TrackDrag();
    // One press: the point added, then click or drag; answers 0 when the break flag or a
    // finish request stopped it before a point was placed.
    int16_t Step(int16_t* dragged);
    // Shows the face under the cursor highlighted.
    void HighlightFace();

    // The second half of a plane-point collection: with four or more points, the plane
    // through points 0, 1 and 2 becomes the plane normal and every point from index 3 on is
    // moved to its foot on that plane. Fewer points are left alone.
    void FlattenOntoFirstPlane();

    int16_t planeState = 0;          // 0 free, -1 the first click fixes the plane, 1 fixed
    Pt3D planeNormal{0.0, 0.0, 1.0};
    int32_t count = 0;
    int16_t minimum = 1;
    int16_t maximum = 1;
    int16_t capacity = 20;
    Pt3D* points = nullptr;          // capacity + 3 points
    Pt3D pressPoint;
    int16_t pressPixelX = -1;
    int16_t pressPixelY = -1;
    int16_t pressSnapKind = -1;
    const void* pressTarget = nullptr;
    void* userData = nullptr;
    int16_t continuation = 0;
    uint8_t showMarks = 1;
    uint8_t rightClickFinishes = 0;
    InputFeedback feedback = nullptr;
    int32_t userValue = 0;
    int32_t highlightedFaceId = -1;
    EntData* highlightedEntity = nullptr;
    // An entity a drag made and owns until its callback hands it on or deletes it.
    EntData* ownedEntity = nullptr;
    uint8_t snapToAllEntities = 1;

private:
    void Allocate();
    // A typed point was the last step's press: the next read reports the button up at once.
    bool typedRelease_ = false;
};
