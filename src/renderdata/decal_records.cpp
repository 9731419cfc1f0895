// A decal's specification file (the "Decal" section and its crop, wrap, mask and logo sections)
// and its record in native documents.
#include "renderdata/render_decal.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include <type_traits>

#include "base/ini_file.h"
#include "base/log.h"
#include "document/stream/document_stream.h"
#include "renderdata/render_files.h"
#include "renderdata/shader_record.h"

namespace {

// The section the specification readers start from: for each of the four parts it gives the mode
// and, through keys such as CropSection, the name of the section with that part's arguments. A
// file can therefore rename a part's section; "Crop", "Wrap", "Mask" and "Logo" are used when it
// doesn't.
constexpr const char* kDecal = "Decal";

// Reads a string and cuts it to size - 1 characters, the way a char buffer of that size would hold
// it: with 32, a 40-character type keeps its first 31. A null default counts as empty. The size
// must be at least 1, since size - 1 would wrap around at 0.
std::string Key(const IniFile& ini, const char* section, const char* key, const char* def, size_t size) {
    std::string value = ini.GetString(section, key, std::string(def ? def : ""));
    if (value.size() >= size)
        value.resize(size - 1);
    return value;
}

// Finds where the record's block ends, so that ReadData can leave the stream there. The length
// counts from the start of the block, its own field included, so the width of that field is first
// taken off the current position: 4 bytes in a binary document, 12 otherwise. A binary block at
// 100 leaves the position at 104, and a length of 60 then gives 160. -1 means that no end is
// known: the read failed, the stream has no file, or the length isn't positive.
int64_t ReadBlockEnd(DocumentStream* s, uint8_t type) {
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed() || !s->GetFile())
        return -1;
    const int64_t afterLength = ftello(s->GetFile());
    const int64_t start = afterLength - (type == STRM_BINARY_DOCUMENT ? 4 : 12);
    return length > 0 ? start + length : -1;
}

// Moves forward only: an end of -1, or one already passed, leaves the stream where it stands.
void SkipTo(DocumentStream* s, uint8_t type, int64_t end) {
    if (end > 0 && s->GetFile() && end > ftello(s->GetFile()))
        STRM_Seek(s, type, end);
}


// A shader of a "Shader" mode from its record, hooked into the decal's network again (reading
// makes the shader anew). A damaged record keeps the shader the decal had, still hooked; false
// when the stream ran out.
template <typename Shader, typename Hook>
bool ReadHookedShader(DocumentStream* s, uint8_t type, Shader& shader, Hook hook) {
    Shader read;
    int16_t result = 0;
    // The kind of record follows the member's type and must match the writer's: WriteData stores
    // the logo as a colour record and the crop, wrap and mask shaders as wrapper records.
    if constexpr (std::is_same_v<Shader, qenShaderColor>)
        result = SHADER_ReadColorRecord(read, s, type);
    else
        result = SHADER_ReadWrapperRecord(read, s, type);
    if (s->LastReadFailed())
        return false;
    if (result == 101 && read.GetHandle()) {
        // The hook hands the member itself to the network, so the assignment has to come first;
        // the other way round, the network would be given the old shader again.
        shader = read;
        hook();
    }
    return true;
}

}  // namespace

// ---- specification files ---------------------------------------------------------------------

bool qenRenderDecal::ReadCropPart(const IniFile& ini) {
    const std::string section = Key(ini, kDecal, "CropSection", "Crop", 64);
    const std::string mode = Key(ini, kDecal, "CropMode", "Tile", 64);
    const int16_t code = DECAL_CropModeFromName(mode.c_str());
    // A shader that can't be made or read isn't an error here: control leaves the branch and
    // reaches the tiled crop below. A mode that is neither shader nor tile fails the part.
    if (code == DECAL_CROP_SHADER) {
        const std::string type = Key(ini, section.c_str(), "Type", "", 32);
        // The shader with its own arguments; without one the section's edge blends tile.
        if (!type.empty() && SetCropShader(type.c_str()) && crop_.ReadSection(ini, section.c_str()))
            return true;
    } else if (code != DECAL_CROP_TILE) {
        return false;
    }
    const double h = ini.GetDFLOAT(section.c_str(), "HEdgeBlend", 0.0);
    const double v = ini.GetDFLOAT(section.c_str(), "VEdgeBlend", 0.0);
    return SetCropTile(h, v) != 0;
}

bool qenRenderDecal::ReadWrapPart(const IniFile& ini) {
    const std::string section = Key(ini, kDecal, "WrapSection", "Wrap", 64);
    const std::string mode = Key(ini, kDecal, "WrapMode", "Auto", 64);
    const int16_t code = DECAL_WrapModeFromName(mode.c_str());
    bool ok = false;
    if (code == DECAL_WRAP_SHADER) {
        // Unlike the other parts, a shader wrap has a default type and no fallback: when it can't
        // be set or read, the part fails.
        const std::string type = Key(ini, section.c_str(), "Type", "arbitrary plane", 32);
        ok = SetWrapShader(type.c_str()) && space_.ReadSection(ini, section.c_str());
    } else if (code != 0) {
        const int16_t set = SetWrapMode(code, 0);
        const double radius = ini.GetDFLOAT(section.c_str(), "WrapRadius", 1.0);
        // An unplaced decal has no radius to set yet; the placing takes it from the surface.
        const int16_t r = HasPoints() ? SetWrapRadius(radius) : 1;
        ok = set && r && space_.ReadSection(ini, section.c_str());
    } else {
        // With code 0 the name itself decides: "Auto" in any letter case passes and leaves
        // autoWrap as it was, while another name fails the part.
        return strcasecmp(mode.c_str(), "Auto") == 0;
    }
    // Reached by the shader and the named modes alike, so naming a mode turns automatic wrapping
    // off even when its setup failed.
    place_.autoWrap = 0;
    return ok;
}

bool qenRenderDecal::ReadMaskPart(const IniFile& ini) {
    const std::string section = Key(ini, kDecal, "MaskSection", "Mask", 64);
    const std::string mode = Key(ini, kDecal, "MaskMode", "Factor", 64);
    const int16_t code = DECAL_MaskModeFromName(mode.c_str());
    if (code == DECAL_MASK_SHADER) {
        const std::string type = Key(ini, section.c_str(), "Type", "", 32);
        // A shader that fails falls through to the opaqueness factor, which is read from the same
        // section and is 0 when the key is missing.
        if (!type.empty() && SetMaskShader(type.c_str()) && mask_.ReadSection(ini, section.c_str()))
            return true;
    } else if (code == DECAL_MASK_STENCIL) {
        const std::string name = Key(ini, section.c_str(), "Stencil.FileName", "", 255);
        // A stencil has no such fallback: an empty or refused file name fails the part.
        return !name.empty() && SetMaskStencilFile(name.c_str());
    } else if (code != DECAL_MASK_FACTOR) {
        return false;
    }
    return SetMaskOpaqueness(ini.GetDFLOAT(section.c_str(), "Factor.Opaqueness", 0.0)) != 0;
}

bool qenRenderDecal::ReadLogoPart(const IniFile& ini) {
    const std::string section = Key(ini, kDecal, "LogoSection", "Logo", 64);
    const std::string mode = Key(ini, kDecal, "LogoMode", "Color", 64);
    const int16_t code = DECAL_LogoModeFromName(mode.c_str());
    if (code == DECAL_LOGO_SHADER) {
        const std::string type = Key(ini, section.c_str(), "Type", "", 32);
        if (!type.empty() && SetLogoShader(type.c_str()) && logo_.ReadSection(ini, section.c_str()))
            return true;
    } else if (code == DECAL_LOGO_IMAGE) {
        const std::string name = Key(ini, section.c_str(), "Image.FileName", "", 255);
        return !name.empty() && SetLogoImageFile(name.c_str()) && logo_.ReadSection(ini, section.c_str());
    } else if (code != DECAL_LOGO_COLOR) {
        return false;
    }
    uint8_t r = 0, g = 0, b = 0;
    // There is no default colour, so a missing Color.rgb fails the part. This also decides for a
    // logo shader that failed above, since it falls back to the colour of the same section.
    if (!ini.GetRGB8(section.c_str(), "Color.rgb", &r, &g, &b))
        return false;
    return SetLogoColor(RGB8(r, g, b)) && logo_.ReadSection(ini, section.c_str());
}

bool qenRenderDecal::ReadSpecFile(const char* fileName) {
    if (!fileName || !*fileName)
        return false;
    const IniFile ini(fileName, false);
    // Each part is applied to the decal as it is read, and the first failure stops the rest. With
    // a bad mask, the crop and wrap have already been processed, while the logo, size and rotation
    // are not reached.
    if (!ReadCropPart(ini) || !ReadWrapPart(ini) || !ReadMaskPart(ini) || !ReadLogoPart(ini))
        return false;
    place_.lockNormal = ini.GetBOOL(kDecal, "LockNormal", true) ? 1 : 0;
    // One default serves both sides, so a file without Width and Height asks for a square decal.
    const double size = DECAL_DefaultSize();
    SetWidth(ini.GetDFLOAT(kDecal, "Width", size));
    SetHeight(ini.GetDFLOAT(kDecal, "Height", size));
    SetRotation(ini.GetDFLOAT(kDecal, "Rotation", 0.0));
    return true;
}

// ---- the document record ---------------------------------------------------------------------

int16_t qenRenderDecal::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    // The fields carry no names, so their order and widths are a contract with ReadData: a field
    // added or moved here must be read at the same place there. The block has to enclose them all,
    // because its length is what takes a reader to the end of the record.
    const int64_t block = STRM_BeginBlock(s, type);
    // Both formats have the same layout. The number only tells ReadData how to apply the file name
    // of an image logo.
    STRM_WriteShort(s, type, formatVersion >= 9 ? 2 : 1);
    STRM_WriteLong(s, type, place_.faceId);
    STRM_WriteDouble(s, type, place_.u);
    STRM_WriteDouble(s, type, place_.v);
    STRM_WriteByte(s, type, place_.lockNormal ? 1 : 0);
    STRM_WriteByte(s, type, place_.autoWrap ? 1 : 0);
    STRM_WriteDouble(s, type, place_.rotation);
    STRM_WriteDouble(s, type, place_.width);
    STRM_WriteDouble(s, type, place_.height);

    STRM_WriteShort(s, type, place_.cropMode);
    if (place_.cropMode == DECAL_CROP_SHADER) {
        SHADER_WriteWrapperRecord(crop_, s, type);
    } else if (place_.cropMode == DECAL_CROP_TILE) {
        // The edge blends are taken back from the crop shader's arguments. The zeros stand in if
        // an argument can't be fetched, so two doubles follow the tile mode in either case.
        double sf = 0.0, tf = 0.0;
        crop_.GetArgAsDouble("s fuzz", &sf);
        crop_.GetArgAsDouble("t fuzz", &tf);
        STRM_WriteDouble(s, type, sf);
        STRM_WriteDouble(s, type, tf);
    }
    // A wrap mode other than shader stores just its number; ReadData sets it again through
    // SetWrapMode.
    STRM_WriteShort(s, type, place_.wrapMode);
    if (place_.wrapMode == DECAL_WRAP_SHADER)
        SHADER_WriteWrapperRecord(space_, s, type);
    STRM_WriteShort(s, type, place_.maskMode);
    switch (place_.maskMode) {
    case DECAL_MASK_SHADER: SHADER_WriteWrapperRecord(mask_, s, type); break;
    case DECAL_MASK_TEXT: STRM_WriteString(s, type, place_.maskText); break;
    case DECAL_MASK_STENCIL: STRM_WriteString(s, type, GetMaskStencilFile()); break;
    case DECAL_MASK_FACTOR: STRM_WriteDouble(s, type, GetMaskOpaqueness()); break;
    default: break;
    }
    STRM_WriteShort(s, type, place_.logoMode);
    if (place_.logoMode == DECAL_LOGO_SHADER)
        SHADER_WriteColorRecord(logo_, s, type);
    else if (place_.logoMode == DECAL_LOGO_IMAGE)
        STRM_WriteString(s, type, GetLogoImageFile());
    STRM_EndBlock(s, type, block);
    return ENT_RECORD_DONE;
}

int16_t qenRenderDecal::ReadData(DocumentStream* s, uint8_t type) {
    if (!s)
        return ENT_RECORD_DROP;
    // This has to be the first read, as the end is measured from the length field at the head of
    // the block.
    const int64_t end = ReadBlockEnd(s, type);
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_DROP;
    if (format > 2) {
        LOGGER_Assert("AAA", nullptr, -1);
        return ENT_RECORD_DROP;
    }
    // A read that runs out leaves what was set so far and hands the record back.
    const auto failed = [&]() { return s->LastReadFailed(); };
    char text[256];
    const int32_t faceId = STRM_ReadLong(s, type);
    const double u = STRM_ReadDouble(s, type);
    const double v = STRM_ReadDouble(s, type);
    const uint8_t lock = STRM_ReadByte(s, type);
    const uint8_t autoWrap = STRM_ReadByte(s, type);
    const double rotation = STRM_ReadDouble(s, type);
    const double width = STRM_ReadDouble(s, type);
    const double height = STRM_ReadDouble(s, type);
    // The placing values are read into locals and checked once, so a stream that ends among them
    // leaves the decal unchanged. From here on, each part is applied as soon as its own values are
    // in.
    if (failed())
        return ENT_RECORD_DROP;
    place_.faceId = faceId;
    place_.u = u;
    place_.v = v;
    place_.lockNormal = lock ? 1 : 0;
    place_.autoWrap = autoWrap ? 1 : 0;
    SetRotation(rotation);
    SetWidth(width);
    SetHeight(height);

    const int16_t crop = STRM_ReadShort(s, type);
    if (failed())
        return ENT_RECORD_DROP;
    if (crop == DECAL_CROP_SHADER) {
        SetCropMode(DECAL_CROP_SHADER, 1);
        // The crop is the transparency of outer_, while the mask further down goes into inner_
        // under the same argument name; mixing up the two networks would exchange crop and mask.
        if (!ReadHookedShader(s, type, crop_, [&] { return outer_.SetArgShader("decal transparency", crop_); }))
            return ENT_RECORD_DROP;
    } else if (crop == DECAL_CROP_TILE) {
        const double sf = STRM_ReadDouble(s, type);
        const double tf = STRM_ReadDouble(s, type);
        if (failed())
            return ENT_RECORD_DROP;
        SetCropTile(sf, tf);
    }

    const int16_t wrap = STRM_ReadShort(s, type);
    if (failed())
        return ENT_RECORD_DROP;
    if (wrap == DECAL_WRAP_SHADER) {
        SetWrapMode(DECAL_WRAP_SHADER, 1);
        // Both networks take the texture space, so both must be given the new shader; hooking only
        // one would leave the other with the shader from before the read.
        if (!ReadHookedShader(s, type, space_, [&] {
                return outer_.SetArgShader("decal texture space", space_) &&
                       inner_.SetArgShader("decal texture space", space_);
            }))
            return ENT_RECORD_DROP;
    } else if (wrap >= DECAL_WRAP_PLANAR && wrap <= DECAL_WRAP_NORMAL) {
        SetWrapMode(wrap, 1);
    }

    const int16_t mask = STRM_ReadShort(s, type);
    if (failed())
        return ENT_RECORD_DROP;
    switch (mask) {
    case DECAL_MASK_SHADER:
        SetMaskMode(DECAL_MASK_SHADER, 1);
        if (!ReadHookedShader(s, type, mask_, [&] { return inner_.SetArgShader("decal transparency", mask_); }))
            return ENT_RECORD_DROP;
        break;
    case DECAL_MASK_TEXT:
        STRM_ReadString(s, type, text, sizeof text);
        if (failed())
            return ENT_RECORD_DROP;
        SetMaskText(text);
        break;
    case DECAL_MASK_STENCIL: {
        STRM_ReadString(s, type, text, sizeof text);
        if (failed())
            return ENT_RECORD_DROP;
        char fixed[256];
        // The fixed name is used only when the lookup returns a non-empty one; otherwise the
        // stored name is passed on, and an empty name isn't looked up at all.
        SetMaskStencilFile(*text ? (*RENDER_FixFileName(text, fixed, sizeof fixed) ? fixed : text) : text);
        break;
    }
    case DECAL_MASK_FACTOR: {
        const double f = STRM_ReadDouble(s, type);
        if (failed())
            return ENT_RECORD_DROP;
        SetMaskOpaqueness(f);
        break;
    }
    default: break;
    }

    const int16_t logo = STRM_ReadShort(s, type);
    if (failed())
        return ENT_RECORD_DROP;
    switch (logo) {
    case DECAL_LOGO_SHADER:
        SetLogoMode(DECAL_LOGO_SHADER, 1);
        if (!ReadHookedShader(s, type, logo_, [&] { return inner_.SetArgShader("decal colour", logo_); }))
            return ENT_RECORD_DROP;
        break;
    case DECAL_LOGO_IMAGE:
    case DECAL_LOGO_IMAGE_ALPHA: {
        if (logo == DECAL_LOGO_IMAGE_ALPHA)
            SetLogoMode(DECAL_LOGO_IMAGE, 0);
        STRM_ReadString(s, type, text, sizeof text);
        if (failed())
            return ENT_RECORD_DROP;
        char fixed[256];
        const char* name = text;
        if (logo == DECAL_LOGO_IMAGE && *text && *RENDER_FixFileName(text, fixed, sizeof fixed))
            name = fixed;
        // Only a plain image in format 1 goes through SetLogoImageFile. Format 2 and the alpha
        // mode set the image together with the decal's opaqueness_, so that value affects how they
        // are applied.
        if (logo == DECAL_LOGO_IMAGE && format == 1) {
            SetLogoImageFile(name);
        } else {
            SetLogoMode(DECAL_LOGO_IMAGE, 0);
            // logoSource_ gets the name as it was stored, not the fixed one, and only if the image
            // was accepted.
            if (SetTransparentImage(_FixTextureFileName(name), opaqueness_))
                logoSource_ = text;
        }
        break;
    }
    case DECAL_LOGO_COLOR: {
        // Nothing follows the mode of a colour logo in the record, so the colour is the decal's
        // effective pen at the time of reading.
        RGB8 pen;
        GetEffectivePen(&pen);
        SetLogoColor(pen);
        break;
    }
    default: break;
    }
    // Takes the stream to the end of the block even when bytes are left over, so that the next
    // read doesn't start inside this record.
    SkipTo(s, type, end);
    // Done last, when the size, rotation and wrap mode from the record are in place; an unplaced
    // decal has no points to work from.
    if (HasPoints())
        UpdateTextureSpace(Pts[0], Pts[1]);
    return ENT_RECORD_DONE;
}
