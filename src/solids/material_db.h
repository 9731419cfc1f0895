// The materials list of Materials.ini: categories, materials and their densities, and the
// material of a solid looked up in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntData;

struct MaterialEntry {
    int16_t id = 0;  // category number × 256 OR material number
    std::string category;  // at most 31 characters
    std::string name;      // at most 63 characters
    double density = 0.0;  // pounds per cubic inch
};

class qenMaterialDB {
public:
    // The materials of the user's Materials.ini; a missing or empty file gives none.
    qenMaterialDB();
    // The materials of the file at path.
    explicit qenMaterialDB(const std::string& path);

    // The last entry of the id; null when none has it.
    const MaterialEntry* FindById(int16_t id) const;
    // The last entry of the name, ignoring case; a display name "[category] name" finds its
    // material.
    const MaterialEntry* FindByName(const std::string& name) const;
    const std::vector<MaterialEntry>& Entries() const { return entries_; }

private:
    void Load(const std::string& path);
    std::vector<MaterialEntry> entries_;
};

// The density (pounds per cubic inch) of the entity's material with its name and category:
// the material of a solid's material id in Materials.ini, else the density the solid itself
// keeps (0 for none, and for anything that is not a solid) with empty texts. The list is read
// once a run.
double MaterialDB_GetDensity(EntData* entity, std::string* name, std::string* description);
// Reads the list again on the next look-up (for a changed Materials.ini).
void MaterialDB_Forget();
