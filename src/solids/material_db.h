// The material density list of Materials.ini: categories, materials and their densities, the
// material of a solid looked up in it, and the changes the Mass Properties dialog writes to the
// user's copy of the file.
//
// Materials.ini: "_Categories" maps each category name to its number (from 0); each
// category's section maps its material names to their numbers (from 1); the section
// "<category>.<material>" holds "Density" in pounds per cubic inch. A material's id is
// category number × 256 OR material number; solids keep it as their attribute index. Numbers
// are never reused for another material: a deleted material leaves a gap, and a new one takes
// the highest number in use + 1, so the id a solid keeps goes on naming its material.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EntData;

class MaterialEntry {
public:
    MaterialEntry(const std::string& category, const std::string& name, double density,
                  int16_t id);
    // The category (at most 31 characters) and name (at most 63).
    const std::string& GetCategory() const { return category; }
    // The name, or with display the text "[category] name".
    std::string GetName(bool display) const;
    double GetDensity() const { return density; }
    int16_t GetId() const { return id; }

    int16_t id = 0;        // category number × 256 OR material number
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
    // material (only the name is compared).
    const MaterialEntry* FindByName(const std::string& name) const;
    // Iteration in list order; First resets the cursor. Null past either end.
    const MaterialEntry* First();
    const MaterialEntry* Next();
    const MaterialEntry* Prev();
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    const MaterialEntry* At(int32_t index) const;
    // Appends (the list owns the entry); a null entry is ignored.
    void Append(std::unique_ptr<MaterialEntry> entry);
    // Removes and deletes the entry (an entry of this list).
    void Remove(const MaterialEntry* entry);
    // The file's problem when it could not be read whole (its syntax error and place), else "".
    const std::string& LoadProblem() const { return problem_; }

private:
    void Load(const std::string& path);
    std::vector<std::unique_ptr<MaterialEntry>> entries_;
    int32_t cursor_ = -1;
    std::string problem_;
};

// The user's copy of Materials.ini (made from the installed copy on first use) and the
// installed copy.
std::string MaterialDB_UserPath();
std::string MaterialDB_InstalledPath();

// Whether a category or material name can stand in Materials.ini as a section or key: not
// empty, not starting with "[", and holding none of "]", "=", ";", "#", "." or a line break.
bool MaterialDB_IsValidName(const std::string& name);

// What a change of the file did.
enum class MaterialFileResult {
    Written,      // added (or the density replaced, or deleted)
    Exists,       // the category already lists the name: nothing written
    BadName,      // a name MaterialDB_IsValidName refuses
    TooMany,      // no number left: a category above 127 or a material above 255
    Unreadable,   // the file could not be read whole; it is left as it is
    NotFound,     // the category does not list the name
};

// Whether the file lists the material with a non-zero number in its category's section (for
// the installed copy: a built-in material).
bool MaterialFile_Lists(const std::string& path, const std::string& category,
                        const std::string& name);
// Adds a material: a new category takes the highest category number + 1 (0 for the first), a
// new material the highest number of its category + 1; its "Density" is written and the
// sections are sorted by name. *id receives the new material's id.
MaterialFileResult MaterialFile_Add(const std::string& path, const std::string& category,
                                    const std::string& name, double density, int16_t* id);
// Rewrites the density of a material the category lists; the numbers stay.
MaterialFileResult MaterialFile_SetDensity(const std::string& path, const std::string& category,
                                           const std::string& name, double density);
// Deletes a material: its key (with the category when it was the only one) and its section.
// Nothing is renumbered.
MaterialFileResult MaterialFile_Delete(const std::string& path, const std::string& category,
                                       const std::string& name);

// The name and category of the entity's material: empty for a null entity, one that is not a
// solid, or an attribute index no material has. The list is read once a run (again after
// MaterialDB_Forget).
void MaterialDB_GetSolidMaterial(EntData* entity, std::string* name, std::string* category);
// The density (pounds per cubic inch) of the entity's material with its name and category:
// the material of a solid's material id in Materials.ini, else the density the solid itself
// keeps (0 for none, and for anything that is not a solid) with empty texts.
double MaterialDB_GetDensity(EntData* entity, std::string* name, std::string* description);
// Reads the list again on the next look-up (after Materials.ini changed).
void MaterialDB_Forget();

// The id the file gives the material (category number × 256 OR material number), -1 when the
// file does not list it.
int16_t MaterialFile_Id(const std::string& path, const std::string& category,
                        const std::string& name);
