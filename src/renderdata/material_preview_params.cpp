// The preview settings of render spec files: the ordered parameter set and the filling of a
// material's preview scene (camera, floor, background, lights) by its category.
#include "renderdata/material_preview_params.h"

#include <cctype>
#include <cstring>

#include "base/istring.h"
#include "renderdata/render_material.h"

// Keeps preview settings as three parallel vectors, where one index gives the section, key and
// value of a setting, and fills them for a material's preview. InitPreviewParameters first writes
// the shape and a camera to suit it, then turns the category into a prefix and passes that
// prefix's entries through Set. The overwrite flag of an entry decides whether it replaces a value
// already in the set or only fills a gap. Settings keep the order in which they were first added.
void CParametersSet::Clear() {
    sections_.clear();
    keys_.clear();
    values_.clear();
}

// A linear search by exact, case-sensitive text. Null counts as empty text, which is also how Set
// stores it, so both agree on what is the same pair. The value output is left untouched when
// nothing matches.
int32_t CParametersSet::Find(const char* section, const char* key, std::string* value) const {
    const std::string s = section ? section : "";
    const std::string k = key ? key : "";
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == k && sections_[i] == s) {
            if (value)
                *value = values_[i];
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t CParametersSet::Set(const char* section, const char* key, const char* value, bool overwrite) {
    const int32_t at = Find(section, key);
    if (at < 0) {
        // The three vectors must grow together: Count looks at keys_ alone, and the other two are
        // read with the same index.
        keys_.emplace_back(key ? key : "");
        values_.emplace_back(value ? value : "");
        sections_.emplace_back(section ? section : "");
        return Count() - 1;
    }
    // Here -1 means that the pair is present and was left alone, not that something failed.
    if (!overwrite)
        return -1;
    values_[static_cast<size_t>(at)] = value ? value : "";
    return at;
}

// Any output may be null when the caller does not need it; an index out of range leaves them all
// untouched.
bool CParametersSet::GetAt(int32_t index, std::string* section, std::string* key, std::string* value) const {
    if (index < 0 || index >= Count())
        return false;
    const size_t i = static_cast<size_t>(index);
    if (section)
        *section = sections_[i];
    if (key)
        *key = keys_[i];
    if (value)
        *value = values_[i];
    return true;
}

namespace {

// Text id of the flat preview shape, which is seen from straight above.
constexpr uint32_t kFlatShapeText = 5261;

// One setting to hand to Set. The tables fill it from string literals, so copied entries can share
// the pointers without owning them.
struct Entry {
    const char* section;
    const char* key;
    const char* value;
    bool overwrite;
};

// The first entry lists the light under PreviewLights with the key Prev01; the other three use
// that key as their section name, so the two spellings must stay equal.
const std::vector<Entry> kAmbientOnly = {
    {"PreviewLights", "Prev01", "Preview Light 1", false},
    {"Prev01", "Type", "ambient", false},
    {"Prev01", "intensity", "1.0", false},
    {"Prev01", "colour", "1.0,1.0,1.0", false},
};

// An entry with an empty key and value puts the section into the set without giving it a setting.
// As overwrite is off, repeating it adds nothing.
std::vector<Entry> EmptyShaderSections(bool withPreview) {
    std::vector<Entry> out;
    if (withPreview)
        out.push_back({"Preview", "", "", false});
    for (const char* s : {"PreviewReflectance", "PreviewColor", "PreviewTransparency", "PreviewDisplacement",
                          "PreviewTextureSpace"})
        out.push_back({s, "", "", false});
    return out;
}

// The prefix must already be in upper case, since the comparison is exact. An unknown prefix gives
// an empty list, which leaves the general settings as they are.
std::vector<Entry> EntriesOf(const std::string& prefix) {
    if (prefix == "FLO") {
        std::vector<Entry> e = kAmbientOnly;
        e.push_back({"PreviewTextureSpace", "scale", "", false});
        return e;
    }
    // The camera entries need overwrite because the general camera is already in the set when they
    // arrive: the eye height goes from 7.0 to 2.9, and with the flag off it would stay at 7.0.
    if (prefix == "GLA")
        return {
            {"Preview", "CameraEyePt", "10.0,10.0,2.9", true},
            {"Preview", "CameraRefPt", "0.0,0.0,0.43", true},
            {"Preview", "CameraUpPt", "", true},
            {"Preview", "DoubleSided", "TRUE", false},
            {"Preview", "ShowFloor", "TRUE", false},
            {"Preview", "FloorDSMFile", "PatternsGrid.dsm", false},
            {"Preview", "RenderRaytrace", "TRUE", false},
            {"Preview", "RenderFeatFollow", "TRUE", false},
            {"FloorColor", "grid colour", "0,0,0", false},
            {"FloorColor", "scale", "0.6", false},
            {"FloorColor", "grid size", "0.15", false},
            {"PreviewReflectance", "ambient factor", "", false},
            {"PreviewReflectance", "diffuse factor", "", false},
            {"PreviewReflectance", "specular factor", "", false},
            {"PreviewReflectance", "mirror factor", "", false},
            {"PreviewReflectance", "roughness", "", false},
            {"PreviewColor", "colour", "", false},
        };
    if (prefix == "MAS")
        return {
            {"Preview", "RenderRaytrace", "TRUE", false},
            {"Preview", "RenderFeatFollow", "TRUE", false},
            {"PreviewLights", "Prev01", "Preview Light 1", false},
            {"PreviewLights", "Prev02", "Preview Light 2", false},
            {"Prev01", "Type", "ambient", false},
            {"Prev01", "intensity", "0.5", false},
            {"Prev01", "colour", "1.0,1.0,1.0", false},
            {"Prev02", "Type", "distant", false},
            {"Prev02", "intensity", "0.6", false},
            {"Prev02", "colour", "1.0,1.0,1.0", false},
            {"Prev02", "location", "9.0,4.5,9.0", false},
            {"Prev02", "to", "0.5,0.5,0.0", false},
            {"Prev02", "shadows", "TRUE", false},
        };
    // The top background colour is kept as the text "222/1.5" for each channel, a quotient of 148;
    // nothing here works it out.
    if (prefix == "MET")
        return {
            {"Preview", "CameraEyePt", "10.0,10.0,2.9", true},
            {"Preview", "CameraRefPt", "0.0,0.0,0.43", true},
            {"Preview", "CameraUpPt", "", true},
            {"Preview", "ShowFloor", "TRUE", false},
            {"Preview", "FloorDSMFile", "PatternsGrid.dsm", false},
            {"Preview", "RenderRaytrace", "TRUE", false},
            {"Preview", "RenderFeatFollow", "TRUE", false},
            {"FloorColor", "grid colour", "0,0,0", false},
            {"FloorColor", "scale", "0.7", false},
            {"FloorColor", "background colour", "128,128,128", false},
            {"FloorColor", "grid size", "0.2", false},
            {"PreviewReflectance", "mirror factor", "0.8", false},
            {"PreviewReflectance", "roughness", "0.01", false},
            {"PreviewBackground", "Type", "graduated", false},
            {"PreviewBackground", "bottom colour", "222,222,222", false},
            {"PreviewBackground", "top colour", "222/1.5,222/1.5,222/1.5", false},
            {"PreviewLights", "Prev01", "Preview Light 1", false},
            {"PreviewLights", "Prev02", "Preview Light 2", false},
            {"Prev01", "Type", "ambient", false},
            {"Prev01", "intensity", "0.3", false},
            {"Prev01", "colour", "1.0,1.0,1.0", false},
            {"Prev02", "Type", "distant", false},
            {"Prev02", "intensity", "1.7", false},
            {"Prev02", "colour", "1.0,1.0,1.0", false},
            {"Prev02", "location", "0.0,4.5,9.0", false},
            {"Prev02", "to", "0.0,0.0,0.43", false},
            {"Prev02", "shadows", "TRUE", false},
        };
    if (prefix == "MIS")
        return {{"Preview", "RenderRaytrace", "TRUE", false}};
    if (prefix == "NAT")
        return EmptyShaderSections(false);
    if (prefix == "PAT")
        return EmptyShaderSections(true);
    if (prefix == "PLA")
        return {
            {"Preview", "ShowFloor", "TRUE", false},
            {"Preview", "FloorDSMFile", "PatternsGrid.dsm", false},
            {"Preview", "RenderRaytrace", "TRUE", false},
            {"PreviewDisplacement", "amplitude", "0.1", false},
            {"PreviewDisplacement", "scale", "4.0", false},
            {"FloorColor", "grid colour", "0,0,255", false},
            {"FloorColor", "scale", "0.7", false},
            {"FloorColor", "grid size", "0.1", false},
        };
    if (prefix == "ROO") {
        std::vector<Entry> e = {{"Preview", "RenderRaytrace", "TRUE", false},
                                {"Preview", "RenderFeatFollow", "TRUE", false}};
        for (const Entry& x : EmptyShaderSections(false))
            e.push_back(x);
        return e;
    }
    // This light has its own name, Amb01, so its entries do not meet those of a Prev01 light
    // already in the set.
    if (prefix == "STO")
        return {
            {"PreviewLights", "Amb01", "Ambient Light 1", false},
            {"Amb01", "Type", "ambient", false},
            {"Amb01", "intensity", "1.0", false},
            {"Amb01", "colour", "1.0,1.0,1.0", false},
            {"PreviewTextureSpace", "scale", "1.5", false},
        };
    if (prefix == "TIL" || prefix == "WOO" || prefix == "WOV")
        return kAmbientOnly;
    if (prefix == "WAL") {
        std::vector<Entry> e = kAmbientOnly;
        e.push_back({"PreviewTextureSpace", "scale", "2.0", false});
        return e;
    }
    return {};
}

}  // namespace

// The shape and camera are written with overwrite, so running this again on a used set replaces
// them, while most category entries keep values that are already there.
void qenRenderMaterial::InitPreviewParameters(CPreviewSectionInfo& set, const char* category) {
    const std::string shape = set.GetShape();
    set.Set("Preview", "Shape", shape.c_str(), true);
    const char* flat = gIString ? gIString->GetString(kFlatShapeText) : "";
    if (shape == flat) {
        set.Set("Preview", "CameraEyePt", "0.5,0.5,4.0", true);
        set.Set("Preview", "CameraRefPt", "0.5,0.5,0.0", true);
        set.Set("Preview", "CameraUpPt", "0.0,0.0,1.0", true);
        set.Set("Preview", "CameraFOV", "1.0", true);
    } else {
        set.Set("Preview", "CameraEyePt", "10.0,10.0,7.0", true);
        set.Set("Preview", "CameraRefPt", "0.0,0.0,0.15", true);
        set.Set("Preview", "CameraUpPt", "0.0,0.0,10.0", true);
        // The empty value is written on purpose: it replaces the 1.0 that an earlier flat shape
        // may have left in the same set.
        set.Set("Preview", "CameraFOV", "", true);
    }
    if (!category || std::strlen(category) < 2)
        return;
    // A two-letter category gives a two-letter prefix, which no entry matches.
    std::string prefix;
    // Stops at the end of a short text, so "Metal" gives "MET". The cast to unsigned char is
    // needed because toupper is undefined for negative values other than EOF.
    for (size_t i = 0; i < 3 && category[i]; ++i)
        prefix += static_cast<char>(std::toupper(static_cast<unsigned char>(category[i])));
    for (const Entry& e : EntriesOf(prefix))
        set.Set(e.section, e.key, e.value, e.overwrite);
}
