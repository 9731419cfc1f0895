// The environment-map settings: the ini section, the document record and the renderer's
// environment of each layout.
#include "renderdata/env_map_settings.h"
#include "document/document.h"
#include "renderdata/render_props_records.h"
#include "renderdata/render_utils.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "base/ini_file.h"
#include "document/stream/document_stream.h"
#include "raytrace/li_environment.h"
#include "raytrace/li_image.h"
#include "renderdata/render_files.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/texture_files.h"

using namespace rt;

namespace {

// A model's own settings and the defaults in RenderFix.ini use the same section name, as both are
// read by ReadIni.
constexpr const char* kSection = "EnvironmentMap";
// Indexed by the type number, so the order must follow the type constants: 0 is "cube" and 6 is
// "latlong". A further layout also needs the bounds in TypeKeyword and TypeFromKeyword raised.
constexpr const char* kKeywords[7] = {"cube", "fixedcube", "cross", "fixedcross", "sphere", "angular", "latlong"};
constexpr int16_t kTexturesFolder = 12;
constexpr int16_t kEnvMapMenuItem = 14;
// Format 2 ends with the fit-to-scene byte; ReadRecord looks for that byte only from this number
// up.
constexpr int16_t kRecordFormat = 2;

// Used only while the document doesn't hold the model settings itself; the functions at the end of
// the file choose between the two places.
std::unique_ptr<EnvMapSettings> gModelEnvMap;

// A stored image name without the folders of the machine that stored it.
std::string LastComponent(const std::string& name) {
    // Both separators count on every platform, so C:\maps\sky.png and maps/sky.png each give
    // sky.png.
    const size_t cut = name.find_last_of("\\/");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The image of a name in the textures folder, read; 0 when missing or unreadable.
LiHandle ReadImage(const std::string& name) {
    if (name.empty())
        return 0;
    char path[1024];
    if (!*RENDER_FixFileName(LastComponent(name).c_str(), path, sizeof path))
        return 0;
    return LiImageRead(path);
}

void Release(LiHandle image) {
    // Accepting 0 lets callers release the result of a failed read without a test. The pixel data
    // goes first, because it is reached through the handle that the second call destroys.
    if (!image)
        return;
    LiImageDeallocateData(image);
    LiImageDestroy(image);
}

}  // namespace

const char* EnvMapSettings::TypeKeyword(int16_t t) { return t >= 0 && t <= 6 ? kKeywords[t] : ""; }

int16_t EnvMapSettings::TypeFromKeyword(const char* keyword) {
    if (!keyword)
        return -1;
    for (int16_t t = 0; t < 7; ++t)
        if (std::strcmp(keyword, kKeywords[t]) == 0)
            return t;
    return -1;
}

int16_t EnvMapSettings::ReadIni(const IniFile& ini) {
    if (!ini.HasSection(kSection))
        return 0;
    char keyword[15] = {};
    ini.GetString(kSection, "type", "cross", keyword, sizeof keyword);
    // A missing keyword reads as "cross", but an unknown one keeps the type the settings already
    // had. The comparison is case-sensitive.
    const int16_t t = TypeFromKeyword(keyword);
    if (t >= 0)
        type = t;
    // The count follows the type just settled. A single-image layout sets images[0] alone, and the
    // other names stay as they were.
    const int count = UsesSixImages(type) ? 6 : 1;
    for (int i = 0; i < count; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "image%d", i + 1);
        char name[256] = {};
        ini.GetString(kSection, key, "", name, sizeof name);
        RENDER_FixTextureFileName(name, kTexturesFolder);
        images[i] = name;
    }
    if (IsFixed(type)) {
        double x = centre.x, y = centre.y, z = centre.z;
        // The defaults differ: without a centre the current one is kept, but without a size the
        // value becomes 2.0, whatever it was before.
        if (ini.GetDFLOAT3(kSection, "centre", &x, &y, &z))
            centre = Pt3D(x, y, z);
        size = ini.GetDFLOAT(kSection, "size", 2.0);
    }
    return 1;
}

int16_t EnvMapSettings::WriteIni(IniFile& ini) const {
    // Clearing the section first removes keys the present layout doesn't write: after a change
    // from cube to sphere, image2 to image6 would otherwise remain.
    ini.DeleteSection(kSection);
    // A type no reader makes is written as the reading default.
    const char* keyword = *TypeKeyword(type) ? TypeKeyword(type) : "cross";
    ini.SetString(kSection, "type", keyword);
    const int count = UsesSixImages(type) ? 6 : 1;
    for (int i = 0; i < count; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "image%d", i + 1);
        ini.SetString(kSection, key, images[i]);
    }
    if (IsFixed(type)) {
        ini.SetDFLOAT3(kSection, "centre", centre.x, centre.y, centre.z);
        ini.SetDFLOAT(kSection, "size", size);
    }
    return 1;
}

void EnvMapSettings::WriteRecord(DocumentStream* s, uint8_t t) const {
    STRM_WriteShort(s, t, kRecordFormat);
    STRM_WriteByte(s, t, enabled ? 1 : 0);
    STRM_WriteShort(s, t, type);
    // Every name is written, even for a single-image layout, so the record's shape doesn't depend
    // on the type.
    for (const std::string& image : images)
        STRM_WriteString(s, t, image.c_str());
    STRM_WriteDouble(s, t, centre.x);
    STRM_WriteDouble(s, t, centre.y);
    STRM_WriteDouble(s, t, centre.z);
    STRM_WriteDouble(s, t, size);
    STRM_WriteByte(s, t, fitToScene ? 1 : 0);
}

int16_t EnvMapSettings::ReadRecord(DocumentStream* s, uint8_t t) {
    if (!s)
        return 100;
    // Reading goes into a copy that replaces the settings only after the last field has arrived,
    // so a record cut short changes nothing. The copy also supplies the current fitToScene when
    // format 1 has no such byte.
    EnvMapSettings read = *this;
    const int16_t format = STRM_ReadShort(s, t);
    read.enabled = STRM_ReadByte(s, t) ? 1 : 0;
    read.type = STRM_ReadShort(s, t);
    for (std::string& image : read.images) {
        char name[256] = {};
        STRM_ReadString(s, t, name, sizeof name);
        image = LastComponent(name);
    }
    read.centre.x = STRM_ReadDouble(s, t);
    read.centre.y = STRM_ReadDouble(s, t);
    read.centre.z = STRM_ReadDouble(s, t);
    read.size = STRM_ReadDouble(s, t);
    if (format >= 2)
        read.fitToScene = STRM_ReadByte(s, t) ? 1 : 0;
    if (s->LastReadFailed())
        return 100;
    *this = read;
    RENDER_UiHooks().CheckRenderMenuItem(kEnvMapMenuItem, enabled);
    return 101;
}

int16_t EnvMapSettings::IsImageSizeOK(LiHandle image) {
    int32_t w = 0, h = 0, bits = 0;
    if (LiImageEnquire(image, &w, &h, &bits) != kLiOk)
        return 0;
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide ? 1 : 0;
}

LiHandle EnvMapSettings::CreateEnvironment() const {
    const float c[3] = {static_cast<float>(centre.x), static_cast<float>(centre.y), static_cast<float>(centre.z)};
    LiHandle environment = 0;
    if (UsesSixImages(type)) {
        LiHandle read[6] = {};
        bool fit = true;
        for (int i = 0; i < 6; ++i) {
            read[i] = ReadImage(images[i]);
            // A missing image leaves 0 in its slot and doesn't stop the others, whereas one image
            // over the size limit means no environment is made.
            if (read[i] && !IsImageSizeOK(read[i]))
                fit = false;
        }
        if (fit)
            environment = type == FixedCube ? LiEnvironmentCreateFixedCube(read, c, size) : LiEnvironmentCreateCube(read);
        // The images are temporary and belong to this function, so they are released whether or
        // not an environment was made.
        for (LiHandle image : read)
            Release(image);
        return environment;
    }
    const LiHandle image = ReadImage(images[0]);
    if (image && IsImageSizeOK(image)) {
        switch (type) {
        case Cross: environment = LiEnvironmentCreateCross(image); break;
        case FixedCross: environment = LiEnvironmentCreateFixedCross(image, c, size); break;
        case Sphere: environment = LiEnvironmentCreateSphere(image); break;
        case Angular: environment = LiEnvironmentCreate(image, kLiMapAngular); break;
        case LatLong: environment = LiEnvironmentCreate(image, kLiMapLatLong); break;
        // A type number outside the known layouts, which a record can bring in, has its layout
        // detected from the image itself.
        default: environment = LiEnvironmentCreate(image, LiEnvironmentDetectMapType(image)); break;
        }
    }
    Release(image);
    return environment;
}

void EnvMapSettings::FitTo(const Pt3D& minimum, const Pt3D& maximum) {
    centre = Pt3D((minimum.x + maximum.x) / 2, (minimum.y + maximum.y) / 2, (minimum.z + maximum.z) / 2);
    const double hx = (maximum.x - minimum.x) / 2, hy = (maximum.y - minimum.y) / 2, hz = (maximum.z - minimum.z) / 2;
    // The size is half the box's diagonal, times 1.5, plus 1. A box from (0,0,0) to (4,4,2) has
    // half sides 2, 2 and 1, so a half diagonal of 3 and a size of 5.5. The added 1 keeps the size
    // above zero for a single point.
    size = std::sqrt(hx * hx + hy * hy + hz * hz) * 1.5 + 1.0;
}



// The result stays owned by the document's record or by gModelEnvMap, so callers must not delete
// it. In the second case it is null if nothing is set and create is 0.
EnvMapSettings* RENU_GetModelEnvMapSettings(int16_t create) {
    if (RENU_DocumentHoldsModelSettings())
        return RENDERPROPS_EnvMapOf(RENU_GetModelSettings(ModelSettingsKind::EnvMap, create));
    if (!gModelEnvMap && create)
        gModelEnvMap = std::make_unique<EnvMapSettings>();
    return gModelEnvMap.get();
}

int16_t RENU_SetModelEnvMap(std::unique_ptr<EnvMapSettings> settings, int16_t undo) {
    if (!RENU_DocumentHoldsModelSettings()) {
        // Without a document store the object itself is taken over, null clears the settings, and
        // undo has no effect.
        gModelEnvMap = std::move(settings);
        return 1;
    }
    std::unique_ptr<ModelSettingsRecord> record;
    // The record holds its own copy of the settings; null settings pass on a null record.
    if (settings)
        record = std::make_unique<HeldSettings<EnvMapSettings>>(*settings);
    return RENU_SetModelSettings(ModelSettingsKind::EnvMap, std::move(record), undo);
}

void RENU_ResetModelEnvMapSettings() {
    // Both places are cleared without asking which is in use, so nothing is left behind in the
    // other one.
    gModelEnvMap.reset();
    RENU_ForgetModelSettings(ModelSettingsKind::EnvMap);
}
