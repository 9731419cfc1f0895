// The materials list read from Materials.ini and the density and name of a solid's material.
#include "solids/material_db.h"

#include <cctype>
#include <filesystem>
#include <memory>

#include "base/app_folders.h"
#include "base/ini_document.h"
#include "base/ini_file.h"
#include "solids/solid_class.h"

namespace {

constexpr int16_t kEnvironFolderId = 2;
constexpr int16_t kMaterialsFileId = 5;
constexpr size_t kCategoryChars = 31;
constexpr size_t kNameChars = 63;

std::unique_ptr<qenMaterialDB> gMaterials;

bool SameNoCase(const std::string& a, const std::string& b) { return Ini::EqualNoCase(a, b); }

std::string UserMaterialsPath() {
    std::string path;
    FILE_GetIniFilePath(path, kEnvironFolderId, kMaterialsFileId);
    return path;
}

}  // namespace

qenMaterialDB::qenMaterialDB() { Load(UserMaterialsPath()); }

qenMaterialDB::qenMaterialDB(const std::string& path) { Load(path); }

void qenMaterialDB::Load(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return;
    IniFile file(path, false);
    std::vector<std::string> categories;
    file.GetSectionEntries("_Categories", categories);
    for (const std::string& category : categories) {
        bool parsed = false, defaulted = false;
        const uint16_t number =
            file.GetUINT16("_Categories", category.c_str(), 0, &parsed, &defaulted);
        if (!parsed || defaulted)
            continue;
        std::vector<std::string> materials;
        file.GetSectionEntries(category.c_str(), materials);
        for (const std::string& material : materials) {
            const std::string section = (category + "." + material).substr(0, 255);
            const uint16_t materialNumber = file.GetUINT16(category.c_str(), material.c_str(), 0);
            const auto id = static_cast<int16_t>(static_cast<uint16_t>((number << 8) | materialNumber));
            if (FindByName(material) || FindById(id))
                continue;
            MaterialEntry entry;
            entry.id = id;
            entry.category = category.substr(0, kCategoryChars);
            entry.name = material.substr(0, kNameChars);
            entry.density = file.GetDFLOAT(section.c_str(), "Density", 0.0);
            entries_.push_back(entry);
        }
    }
}

const MaterialEntry* qenMaterialDB::FindById(int16_t id) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->id == id)
            return &*it;
    return nullptr;
}

const MaterialEntry* qenMaterialDB::FindByName(const std::string& name) const {
    std::string wanted = name;
    if (!wanted.empty() && wanted[0] == '[') {
        const size_t close = wanted.find("] ");
        if (close != std::string::npos)
            wanted = wanted.substr(close + 2);
    }
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (SameNoCase(it->name, wanted))
            return &*it;
    return nullptr;
}

double MaterialDB_GetDensity(EntData* entity, std::string* name, std::string* description) {
    if (name)
        name->clear();
    if (description)
        description->clear();
    auto* solid = entity && entity->IsType(QEN_SOLID) ? dynamic_cast<SolidClass*>(entity) : nullptr;
    if (!solid)
        return 0.0;
    if (!gMaterials)
        gMaterials = std::make_unique<qenMaterialDB>();
    if (solid->GetAttrIndex() != -1)
        if (const MaterialEntry* entry = gMaterials->FindById(solid->GetAttrIndex())) {
            if (name)
                *name = entry->name;
            if (description)
                *description = entry->category;
            return entry->density;
        }
    return solid->GetAttrValue();
}

void MaterialDB_Forget() { gMaterials.reset(); }
