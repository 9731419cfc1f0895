// Animated renders: camera paths along picked curves, towards a picked point, on two paths and
// the sun study from a fixed eye, and the turntable paths of panorama and object movies, each
// rendered frame by frame into a movie through the movie writer.
#pragma once

#include <cstdint>
#include <vector>

#include "math/pt3d.h"

class CurveClass;
class RenderWorld;

// The camera of each frame: eye, target and up of frame i at index i (all three equally long).
struct CameraPath {
    std::vector<Pt3D> eyes;
    std::vector<Pt3D> targets;
    std::vector<Pt3D> ups;
    void Add(const Pt3D& eye, const Pt3D& target) {
        eyes.push_back(eye);
        targets.push_back(target);
        ups.push_back(Pt3D(0, 0, 1));
    }
    size_t Frames() const { return eyes.size(); }
};

struct PathSample {
    Pt3D point;
    Pt3D tangent;
};

// Points every L / frames of arc length over the curves in order (L their total length), the
// running length carried from one curve into the next. skipClosedEnd drops the point at a
// closed curve's end (its start again); maxSamples > 0 stops after that many.
std::vector<PathSample> RENDER_SamplePath(const std::vector<CurveClass*>& curves, int32_t frames,
                                          bool skipClosedEnd, int32_t maxSamples);

// The four camera paths of the animations.
CameraPath RENDER_AlongPathCamera(const std::vector<CurveClass*>& curves, int32_t frames);
CameraPath RENDER_PathToPointCamera(const std::vector<CurveClass*>& curves, int32_t frames, const Pt3D& target);
// At most `frames` frames; the eye list is cut to the target list's length.
CameraPath RENDER_TwoPathsCamera(const std::vector<CurveClass*>& eyeCurves,
                                 const std::vector<CurveClass*>& targetCurves, int32_t frames);
// frames + 1 frames from the one eye.
CameraPath RENDER_SunStudyCamera(const Pt3D& eye, const Pt3D& target, int32_t frames);
// A full turn about the eye in `pan` steps, starting towards the target.
CameraPath RENDER_PanoramaCamera(const Pt3D& eye, const Pt3D& target, int32_t pan);
// An orbit about the target: `tilt` rows of elevation between tiltStart and tiltEnd degrees
// (kept off the poles), each a full turn in `pan` steps starting from the eye's side.
CameraPath RENDER_ObjectCamera(const Pt3D& eye, const Pt3D& target, int32_t pan, int32_t tilt, double tiltStart,
                               double tiltEnd);

// Renders the path into a movie of the world's output width and height: the movie writer asks
// for the file; the scene is built once; one frame per eye point, with progress on the message
// line, stopping after the frame in work when Escape is pressed (the movie keeps the frames so
// far). A camera the renderer refuses renders that frame with the previous one. With the
// model's sun on and its time line in use, the sun moves one step a frame and is put back at
// the end. progressFrames > 0 replaces the frame count the progress shows. Answers the
// number of frames in the movie (0 when nothing was written).
int32_t RENDER_RenderAnimation(const CameraPath& path, int32_t progressFrames = 0);
// The frame loop alone, over the world's scene into the movie under way; answers the frames
// added.
int32_t RENDER_RecordFrames(RenderWorld& world, const CameraPath& path, int32_t progressFrames = 0);

// The commands of the animation menu: 1 along a path, 2 path to a point, 3 two paths, 14 sun
// study; 4 and 5 the object and panorama movies of the active view. Without the movie writer
// the user is told so and nothing changes.
void RENDER_Command(int16_t item);
void RENDER_AnimateAlongPath();
void RENDER_AnimatePathToPoint();
void RENDER_AnimateTwoPaths();
void RENDER_AnimateSunStudy();
// Output type 28 (panorama) or 29 (object) of the world's camera at its output size and
// pan/tilt steps; answers the frames written.
int32_t RENDER_RenderTurntableMovie(RenderWorld& world, int16_t outputType);
