// The light entity (type 25): distant, point, spot, ambient, line and area lights, their data
// block, the "Light" record, undo, cloning, regeneration from a source, transforms and symbols.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/ent_data.h"
#include "math/pt3d.h"

class FaceListClass;
struct LwPrimitive;

// Light kinds (the entity subtype).
constexpr uint8_t LIGHT_DISTANT = 0;
constexpr uint8_t LIGHT_POINT = 1;
constexpr uint8_t LIGHT_SPOT = 2;
constexpr uint8_t LIGHT_AMBIENT = 4;
constexpr uint8_t LIGHT_LINE = 5;
constexpr uint8_t LIGHT_AREA = 6;

constexpr int32_t LIGHT_FILE_CHARS = 256;

// The light data block: what undo and cloning copy as one unit. The primitive is the visible
// geometry of the last render; every copy has it cleared.
struct LightData {
    int16_t on = 1;
    int16_t visibleGeometry = 1;
    LwPrimitive* primitive = nullptr;
    double intensity = 0.75;
    int16_t falloff = 1;  // 1 none, 2 clamped linear, 3 clamped quadratic, 4 / 5 unclamped
    int16_t shadows = 1;
    int16_t scattering = 0;
    int16_t softness = 1;  // 1 hard .. 4 blurry, 5 the custom values below
    int32_t shadowResolution = 0;
    double shadowSoftness = 1.0;
    int32_t shadowQuality = 4;
    double coneAngle = 45.0;  // full angle, degrees
    double coneDelta = 5.0;   // soft-edge band, degrees
    double beamDistribution = 1.0;
    char imageFile[LIGHT_FILE_CHARS + 1] = {};
    Pt3D areaNormal{0, 0, 0};
};

// A curve an area light carries from its source for drawing: display points only.
using LightCurveList = std::vector<std::unique_ptr<EntData>>;

class LightClass : public EntData {
public:
    LightClass();
    LightClass(uint8_t kind, const Pt3D& position, const Pt3D& direction, double intensity);
    LightClass(uint8_t kind, double intensity);
    ~LightClass() override;
    LightClass(const LightClass&) = delete;
    LightClass& operator=(const LightClass&) = delete;

    uint8_t Kind() const { return Header.subtype; }
    RGB8 Colour() const { return Header.lineStyle.GetColor(); }

    // Turns point 1 about point 0 to the vector, keeping the distance (1.0 when the points
    // coincide); a vector shorter than 0.0001 becomes (0, 0, -1).
    void SetDirection(const Pt3D& vector);
    // Unit vector from point 0 to point 1 (the zero vector when there are fewer points or they
    // coincide).
    Pt3D GetDirection() const;
    // The length of the polyline through the points.
    double GetLength() const;

    bool SetFalloff(int16_t code);
    bool SetFalloffByName(const char* name);
    void SetFileName(const char* name);
    const char* GetFileName(char* buffer, uint32_t size) const;
    const char* FileName() const { return data_.imageFile; }

    // The data block (the primitive cleared in what goes out and in what comes in).
    const LightData& Data() const { return data_; }
    LightData GetData() const;
    void SetData(const LightData& block);
    void AssignData(const LightClass& other);
    // Field access for editors; a change of a field goes through Changed afterwards.
    LightData& MutableData() { return data_; }
    LwPrimitive** PrimitiveSlot() { return &data_.primitive; }
    void ReleasePrimitive();

    // The area light's facet list (null for other kinds or before its first shaping). The
    // light owns it; SetFaceList takes over the list given.
    FaceListClass* FaceList() const { return faces_.get(); }
    void SetFaceList(FaceListClass* faces);
    FaceListClass* CopyFaceList() const;
    // The curve lists of an area light: 0 iso-curves, 1 edge curves, 2 silhouettes; null when
    // absent.
    const LightCurveList* CurveList(int index) const;
    void SetCurveList(int index, std::unique_ptr<LightCurveList> list);

    // Points, facets and normals moved by the matrix (see Transform).
    void TransformAreaGeometry(const Matrix3D* matrix);
    // Distant and spot lights turn to the other side of their position; an area light
    // negates its normals.
    void FlipDirection();
    // A vector scaled to the fraction of the current view window's width; zero stays zero.
    static Pt3D ScaleToView(const Pt3D& vector, double fraction);
    // The symbol unit: 0.025 of the view window's width.
    static double SymbolUnit();

    // ---- entity operations ----
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // The box of the symbol the light draws in the current view (the cached extents too).
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    int16_t Changed() override;
    void DrawGeometry(int16_t mode) override;
    FaceListClass* GetFaceList() override { return faces_.get(); }
    // A source that turns its own orientation turns the lights on it.
    void Reverse() override { FlipDirection(); }

private:
    void InitDefaults();
    void RebuildAreaPoints();
    void ShapeFromSource();

    LightData data_;
    std::unique_ptr<FaceListClass> faces_;
    std::unique_ptr<LightCurveList> curves_[3];
};

// The name tables. The name functions answer null for an unknown code, else the buffer (when
// given with a size) or the table's own text.
const char* LightKindName(int16_t code, char* buffer, uint32_t size);
const char* LightFalloffName(int16_t code, char* buffer, uint32_t size);
const char* LightSoftnessName(int16_t code, char* buffer, uint32_t size);
// Case-blind lookups: the kind -1 when unknown, the falloff and softness 0.
int16_t LightKindFromName(const char* name, bool* found = nullptr);
int16_t LightFalloffFromName(const char* name, bool* found = nullptr);
int16_t LightSoftnessFromName(const char* name, bool* found = nullptr);
// The kind of a format-1 record's kind code.
uint8_t LIGHT_KindFromOldCode(int32_t code);
