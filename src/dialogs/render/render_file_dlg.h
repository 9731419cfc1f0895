// The Render to File dialog: render style, output format, picture size with a kept aspect
// ratio and, for the movie formats, the camera, view angle, frame count, pan and tilt grid and
// the sun switch. The render commands fill its public fields, show it and read them back.
#pragma once

#include <cstdint>

#include "math/pt3d.h"
#include "toolkit/qen_dialog.h"

class qenInputSet;
class qenInputSetXYZ;

// The format rows: 11 file kinds in list order; a dialog without a preset offers the first 6
// (the pictures and the panorama movie). LightWorks images (kind 23) are not offered: nothing
// on this system writes or reads them.
constexpr int16_t kRenderFileKinds[11] = {19, 20, 21, 22, 12, 28, 29, 39, 40, 41, 65};
// The largest side and the largest number of pixels a picture may have.
constexpr int32_t kRenderFileMaxSide = 32768;
constexpr int64_t kRenderFileMaxPixels = int64_t{1} << 28;

class qenRenFileDlgC : public qenDialog {
public:
    enum : int32_t {
        kStyle = 101, kFormat = 102, kWidth = 103, kHeight = 104, kLock = 105, kMovieGroup = 106,
        kText1Label = 107, kText1 = 108, kText2Label = 109, kText2 = 110, kCameraCaption = 111,
        kCameraLine = 112, kAngleLabel = 113, kAngle = 114,
        kEyeFirst = 116,     // 116-121: eye X, Y, Z label and field pairs
        kTargetFirst = 122,  // 122-127: target
        kFramesLabel = 128, kFrames = 129, kPanCaption = 130, kPanLine = 131,
        kPanFirst = 132,   // 132-139: steps, start, end, initial (label, field)
        kTiltCaption = 140, kTiltLine = 141,
        kTiltFirst = 142,  // 142-149
        kSun = 150, kSunButton = 151, kOpenResult = 152
    };

    // preset 0 offers 6 formats; any other offers 11, selects it and disables the list.
    qenRenFileDlgC(int16_t presetKind, uint32_t styleFlags);
    ~qenRenFileDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    int32_t RenderStyle = 3;
    int16_t FileKind = 19;
    int32_t ImageWidth = 1024;
    int32_t ImageHeight = 1024;
    double AspectRatio = 1.0;  // > 0 locked, < 0 its magnitude unlocked, 0 unknown
    double ViewAngle = 55.0;
    int32_t FrameCount = 10;
    Pt3D CameraEye{0, 0, 0};     // document units
    Pt3D CameraTarget{0, 0, 0};  // document units
    uint16_t PanSteps = 32;
    double PanStart = 0.0, PanEnd = 360.0, PanInitial = 0.0;
    uint16_t TiltSteps = 19;
    double TiltStart = -90.0, TiltEnd = 90.0, TiltInitial = 0.0;
    uint8_t SunOn = 0;
    int16_t OpenResult = 0;

    // The two movie texts (at most 64 characters; null counts as empty). Without a buffer
    // the getters answer a shared one of 65 characters.
    void SetText108(const char* text);
    void SetText110(const char* text);
    const char* GetText108(char* buffer, int32_t length);
    const char* GetText110(char* buffer, int32_t length);
    // The camera points in inches (held in the document's unit).
    void SetPoint1(const Pt3D& point);
    void SetPoint2(const Pt3D& point);
    void GetPoint1(Pt3D* point) const;
    void GetPoint2(Pt3D* point) const;

    void UpdateForFileKind(bool force);
    void SyncHeightFromWidth(int32_t width);
    void SyncWidthFromHeight(int32_t height);
    bool IsCameraValid();
    void UpdateOkState();

    int16_t OfferedRows() const { return preset_ ? 11 : 6; }
    // The height the current format adds to the base size; the base size.
    int16_t AddedHeight() const { return added_; }
    Size16 BaseSize() const { return base_; }
    // The height a format adds (0 for the still formats and unknown kinds).
    static int16_t AddedHeightOf(int16_t kind);

private:
    void OnInit();
    void OnOK();
    void ReadSize(int32_t id);
    void ReadMovieField(int32_t id);
    bool FieldNumber(int32_t id, double* value);
    void WriteNumber(int32_t id, double value);

    int16_t preset_;
    bool echo_ = false;
    int16_t added_ = 0;
    Size16 base_{0, 0};
    qenInputSetXYZ* eyeSet_ = nullptr;
    qenInputSetXYZ* targetSet_ = nullptr;
    qenInputSet* emptySet_ = nullptr;
};

// A typed number text read as a double (locale-free, blanks around allowed); false when it is
// not one or not finite.
bool RenderFile_ParseNumber(const char* text, double* value);
// A typed size or count: the magnitude of the number, truncated and saturated to 0..limit;
// 0 when the text is not a number.
int32_t RenderFile_ReadCount(const char* text, int32_t limit);
// Whether a picture of that size may be rendered (both sides 1..32768, at most 2^28 pixels).
bool RenderFile_SizeAccepted(int32_t width, int32_t height);
