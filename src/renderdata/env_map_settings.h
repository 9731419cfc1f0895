// The environment-map settings: the layout, images, centre and size of the pictures that
// surround a rendered scene, their "EnvironmentMap" ini section and document record, and the
// renderer's environment built from them. The model keeps one record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "math/pt3d.h"
#include "raytrace/li_types.h"

class DocumentStream;
class IniFile;

class EnvMapSettings {
public:
    // Layouts, as the "type" keywords "cube" … "latlong" name them.
    enum Type : int16_t { Cube = 0, FixedCube = 1, Cross = 2, FixedCross = 3, Sphere = 4, Angular = 5, LatLong = 6 };
    static constexpr int32_t kMaxImageSide = 4096;

    int16_t enabled = 0;       // the model's environment map is switched on
    int16_t type = Cube;
    std::string images[6];     // bare file names in the textures folder
    Pt3D centre{0, 0, 0};      // of the fixed layouts, model units
    double size = 0.0;         // of the fixed layouts
    int16_t fitToScene = 1;    // the render sets centre and size from the scene's extents

    // The keyword of a type ("" outside 0 to 6) and the type of a keyword compared exactly
    // (-1 for none).
    static const char* TypeKeyword(int16_t type);
    static int16_t TypeFromKeyword(const char* keyword);
    // Whether the layout uses six images / a centre and a size.
    static bool UsesSixImages(int16_t type) { return type == Cube || type == FixedCube; }
    static bool IsFixed(int16_t type) { return type == FixedCube || type == FixedCross; }

    // The "EnvironmentMap" section: 0 without one (nothing changes), else 1. A "type" that is
    // not a keyword keeps the type. Each image name is offered to RENDER_FixTextureFileName.
    int16_t ReadIni(const IniFile& ini);
    // Replaces the section with the keys of the type; 1.
    int16_t WriteIni(IniFile& ini) const;

    // The document record (format 2). Reading answers 101; a damaged record answers 100 and
    // leaves the settings as they were. Image names keep their last component only; the
    // Render menu's environment item shows the enabled flag read.
    void WriteRecord(DocumentStream* s, uint8_t type) const;
    int16_t ReadRecord(DocumentStream* s, uint8_t type);

    // The renderer's environment of these settings (the caller owns it); 0 when an image is
    // missing, unreadable or larger than 4096 pixels, or the layout cannot be made.
    rt::LiHandle CreateEnvironment() const;
    static int16_t IsImageSizeOK(rt::LiHandle image);

    // Centre and size from the scene's extents: the mid-point, and |(max - min) / 2| x 1.5 + 1.
    void FitTo(const Pt3D& minimum, const Pt3D& maximum);
};

// The record's former name, kept for its callers.
using RenderEnvMapRecord = EnvMapSettings;

// The model's settings: with create 0 only when they exist (null otherwise), with 1 made on
// demand, switched off.
EnvMapSettings* RENU_GetModelEnvMapSettings(int16_t create);
// Replaces the model's settings (null forgets them): the open document's record, or the
// program's own without a document; with undo the model render properties record themselves
// first. 1 on success.
int16_t RENU_SetModelEnvMap(std::unique_ptr<EnvMapSettings> settings, int16_t undo);
// Forgets the model's record (a new model, tests).
void RENU_ResetModelEnvMapSettings();
