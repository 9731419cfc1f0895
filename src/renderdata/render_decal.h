// The decal entity (type 36): a picture, colour or shader laid on one face of a solid or surface
// by a small network of renderer shaders, with its wrap, crop, mask and logo modes, the picture
// copies it makes in the temporary folder, its placement on the carrier, outline and record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/ds_line_font.h"
#include "document/ent_data.h"
#include "renderdata/shader_classes.h"

class Matrix3D;

// Mode codes of the four tables.
constexpr int16_t DECAL_CROP_SHADER = 2001;
constexpr int16_t DECAL_CROP_TILE = 2002;
constexpr int16_t DECAL_WRAP_SHADER = 1;
constexpr int16_t DECAL_WRAP_PLANAR = 2;
constexpr int16_t DECAL_WRAP_CYLINDRICAL = 3;
constexpr int16_t DECAL_WRAP_SPHERICAL = 4;
constexpr int16_t DECAL_WRAP_NORMAL = 5;
constexpr int16_t DECAL_MASK_SHADER = 101;
constexpr int16_t DECAL_MASK_TEXT = 102;  // no row: a decal never takes it
constexpr int16_t DECAL_MASK_STENCIL = 103;
constexpr int16_t DECAL_MASK_FACTOR = 104;
constexpr int16_t DECAL_LOGO_SHADER = 1001;
constexpr int16_t DECAL_LOGO_IMAGE = 1002;
constexpr int16_t DECAL_LOGO_COLOR = 1003;
constexpr int16_t DECAL_LOGO_IMAGE_ALPHA = 1004;  // no row: only the record reader takes it

// Row i of a table: code, name and prototype (null when the row installs none); false past the
// last row.
bool DECAL_GetCropModeEntry(int i, int16_t* code, const char** name, const char** prototype);
bool DECAL_GetWrapModeEntry(int i, int16_t* code, const char** name, const char** prototype);
bool DECAL_GetMaskModeEntry(int i, int16_t* code, const char** name, const char** prototype);
bool DECAL_GetLogoModeEntry(int i, int16_t* code, const char** name, const char** prototype);
// The name of a code (copied into the buffer when one is given); null for a code that is no row.
const char* DECAL_CropModeName(int16_t code, char* buffer = nullptr, size_t length = 0);
const char* DECAL_WrapModeName(int16_t code, char* buffer = nullptr, size_t length = 0);
const char* DECAL_MaskModeName(int16_t code, char* buffer = nullptr, size_t length = 0);
const char* DECAL_LogoModeName(int16_t code, char* buffer = nullptr, size_t length = 0);
// The code of a name, compared without letter case; 0 when it is no row.
int16_t DECAL_CropModeFromName(const char* name);
int16_t DECAL_WrapModeFromName(const char* name);
int16_t DECAL_MaskModeFromName(const char* name);
int16_t DECAL_LogoModeFromName(const char* name);
// The size of a new decal in inches by the document's unit.
double DECAL_DefaultSize();
// A decal name made fit for a file name: separators, colons and other characters a file name
// may not hold become underscores.
std::string DECAL_SafeFileName(const char* name);

// The carrier of a decal: its parent by a decal link; null without one.
EntData* DECAL_Carrier(const EntData* decal);

// The placement and mode block: copied whole by copies and undo.
struct DecalPlacement {
    int32_t faceId = -1;
    double u = 0.0;
    double v = 0.0;
    int16_t lockNormal = 1;
    int16_t autoWrap = 1;
    double rotation = 0.0;
    double width = 1.0;
    double height = 1.0;
    int16_t cropMode = 0;
    int16_t wrapMode = 0;
    int16_t maskMode = 0;
    int16_t logoMode = 0;
    char maskText[256] = {};
    int16_t maskFont = 0;  // the font of the mask text (a text mask only; not in the record)
};

class qenRenderDecal : public EntData {
public:
    // A new decal, configured from the spec file when a name is given (its result does not
    // stop the construction).
    explicit qenRenderDecal(const char* specFile = nullptr);
    // A copy: new id, the points, the block, copies of the shaders wired anew, the logo and
    // stencil names and the opaqueness; never the source's picture copies.
    qenRenderDecal(const qenRenderDecal& other);
    qenRenderDecal& operator=(const qenRenderDecal&) = delete;
    // Removes the picture copies the decal made.
    ~qenRenderDecal() override;
    // The assignment undo and redo use: block, header, points, source names, opaqueness and
    // shaders (the two decal shaders keep their handles and take the other's drawing range);
    // the picture copies in the temporary folder stay this decal's own.
    void CopyFrom(const qenRenderDecal& other);

    // ---- modes ----------------------------------------------------------------------------
    int16_t SetCropMode(int16_t code, int16_t force = 0);
    int16_t SetWrapMode(int16_t code, int16_t force = 0);
    int16_t SetMaskMode(int16_t code, int16_t force = 0);
    int16_t SetLogoMode(int16_t code, int16_t force = 0);
    int16_t GetCropMode() const { return place_.cropMode; }
    int16_t GetWrapMode() const { return place_.wrapMode; }
    int16_t GetMaskMode() const { return place_.maskMode; }
    int16_t GetLogoMode() const { return place_.logoMode; }
    int16_t SetCropModeByName(const char* name);
    int16_t SetWrapModeByName(const char* name);
    int16_t SetMaskModeByName(const char* name);
    int16_t SetLogoModeByName(const char* name);
    const char* GetCropModeName() const { return DECAL_CropModeName(place_.cropMode); }
    const char* GetWrapModeName() const { return DECAL_WrapModeName(place_.wrapMode); }
    const char* GetMaskModeName() const { return DECAL_MaskModeName(place_.maskMode); }
    const char* GetLogoModeName() const { return DECAL_LogoModeName(place_.logoMode); }

    int16_t SetCropShader(const char* prototype);
    int16_t SetWrapShader(const char* prototype);
    int16_t SetMaskShader(const char* prototype);
    int16_t SetLogoShader(const char* prototype);

    int16_t SetCropTile(double sFuzz, double tFuzz);
    int16_t SetMaskOpaqueness(double f);
    double GetMaskOpaqueness() const;
    int16_t SetLogoColor(const RGB8& rgb);
    int16_t SetMaskStencilFile(const char* name);
    int16_t SetLogoImageFile(const char* name);
    const char* GetMaskStencilFile(char* buffer = nullptr, size_t length = 0) const;
    const char* GetLogoImageFile(char* buffer = nullptr, size_t length = 0) const;
    // The text of a text mask and its font: refused (0, nothing changed) while the text mask
    // has no mode row.
    int16_t SetMaskText(const char* text, int16_t font = 0);
    const char* GetMaskText(char* buffer = nullptr, size_t length = 0) const;
    // The font of the mask text: true with its id in mask mode 102, else false.
    bool GetMaskFont(int16_t* font) const;
    int16_t SetTransparentImage(const char* resolvedFile, double factor);
    void SetLogoSourceName(const char* name) { logoSource_ = name ? name : ""; }
    // The factor mask made from a picture (resolved in the textures folder) and a factor: the
    // mask's blue is the picture's alpha times the factor. False when the picture cannot be
    // read; the decal then keeps its mask.
    int16_t BuildFactorMask(const char* imageName, double factor);
    // The picture a factor mask was made from.
    void SetSourceImageName(const char* name) { SetLogoSourceName(name); }
    const char* GetSourceImageName() const { return logoSource_.c_str(); }
    // Hooks the shader as "base colour" of the outer, then the inner decal shader.
    int16_t SetBaseColour(const qenShaderColor& colour);
    static const char* _FixTextureFileName(const char* name, char* buffer = nullptr,
                                           size_t length = 0);

    void SetRotation(double degrees) { place_.rotation = degrees; }
    double GetRotation() const { return place_.rotation; }
    void SetWidth(double w) { place_.width = w <= 0.0001 ? 1.0 : w; }
    double GetWidth() const { return place_.width; }
    void SetHeight(double h) { place_.height = h <= 0.0001 ? 1.0 : h; }
    double GetHeight() const { return place_.height; }

    // ---- placement and display ------------------------------------------------------------
    int16_t PlaceOnSurface(const Pt3D& point, const Pt3D& normal, double k1, double k2,
                           double radius);
    int16_t SetWrapRadius(double r);
    bool HasPoints() const { return Pts != nullptr && NumDefPts >= 2; }
    void UpdateTextureSpace(const Pt3D& p0, const Pt3D& p1);
    void AdjustRotationForTransform(const Matrix3D& m);
    EntData* GetTarget() const;
    EntData* GetCloneTarget() const;
    bool GetFrameAxes(const Pt3D& n, Pt3D* x, Pt3D* y) const;
    // The outline and the three axis lines in pairs (at most 46 points); size <= 0 means the
    // larger of width and height.
    int32_t BuildDisplayPoints(Pt3D* buffer, double size) const;
    int32_t BuildOutline(Pt3D* buffer, const Pt3D& x, const Pt3D& y) const;
    // The decal normal: unit vector from P1 to P0, (0, 0, 1) without points.
    Pt3D Normal() const;
    double WrapRadius() const;

    // ---- spec files and records -----------------------------------------------------------
    bool ReadSpecFile(const char* fileName);

    // ---- entity operations ----------------------------------------------------------------
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    int16_t Tessellate(int16_t mode, int32_t a, int32_t b) override;
    void UpdateExtents(int16_t flags) override;
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    // The transform with a new surface point (a drag of the decal itself).
    int16_t TransformTo(int16_t mode, const Matrix3D* matrix, const Pt3D* surfacePoint);
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    // Re-places the decal from its face id and (u, v) after the carrier changed.
    int16_t Changed() override;
    void DrawGeometry(int16_t mode) override;
    const char* GetDefaultName(char* dst, int32_t len, int16_t withId) override;
    void SetPen(RGB8 colour) override;
    void SetPenRecord(const RGB8* colour) override;

    // The placement fields the placing commands and the Edit Object page set directly.
    DecalPlacement& Placement() { return place_; }
    const DecalPlacement& Placement() const { return place_; }
    double Opaqueness() const { return opaqueness_; }
    const std::string& LogoSourceName() const { return logoSource_; }
    const std::string& StencilSourceName() const { return stencilSource_; }
    const std::string& MaskCopyPath() const { return CopyPath(maskCopy_); }
    const std::string& LogoCopyPath() const { return CopyPath(logoCopy_); }

    // The six shaders.
    qenShaderColor& OuterShader() { return outer_; }
    qenShaderColor& InnerShader() { return inner_; }
    qenShaderTxSpace& TextureSpace() { return space_; }
    qenShaderTrans& CropShader() { return crop_; }
    qenShaderTrans& MaskShader() { return mask_; }
    qenShaderColor& LogoShader() { return logo_; }

private:
    void InitDefaults();
    void HookShaders();
    // The point count the display and pick see: 2 while the points are shown and the normal is
    // free, else 1.
    int32_t ShownPointCount() const;
    // A picture copy in the temporary folder: its path, shared by the decal, its copies and the
    // undo snapshots whose shaders name it; the file goes with the last of them.
    using PictureCopy = std::shared_ptr<const std::string>;
    static PictureCopy NewPictureCopy(std::string path);
    static const std::string& CopyPath(const PictureCopy& copy);
    int16_t MakeNumberedCopy(const char* suffix, PictureCopy* copy, const char* name,
                             qenShader* shader);
    std::string TempBaseName();
    bool ReadCropPart(const class IniFile& ini);
    bool ReadWrapPart(const class IniFile& ini);
    bool ReadMaskPart(const class IniFile& ini);
    bool ReadLogoPart(const class IniFile& ini);

    std::string logoSource_;
    std::string stencilSource_;
    PictureCopy maskCopy_;
    PictureCopy logoCopy_;
    double opaqueness_ = 1.0;
    DecalPlacement place_;
    qenShaderColor outer_;
    qenShaderTxSpace space_;
    qenShaderTrans crop_;
    qenShaderColor inner_;
    qenShaderColor logo_;
    qenShaderTrans mask_;
};
