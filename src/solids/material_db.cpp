// The materials list read from Materials.ini, the density and name of a solid's material, and
// the changes written to the user's copy of the file.
#include "solids/material_db.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/app_folders.h"
#include "base/ini_document.h"
#include "base/ini_file.h"
#include "model/history_result_solid.h"
#include "solids/solid_class.h"

namespace {

constexpr int16_t kEnvironFolderId = 2;
constexpr int16_t kMaterialsFileId = 5;
// Longer texts are cut to these lengths, counted in bytes, when an entry is made; the file's own
// keys are not cut.
constexpr size_t kCategoryChars = 31;
constexpr size_t kNameChars = 63;
constexpr const char* kCategories = "_Categories";
constexpr uint32_t kMaxCategory = 127;  // the id's sign bit stays clear (-1 is "none")
constexpr uint32_t kMaxMaterial = 255;  // the id's low byte

// Stays null until a solid that carries a material id is first looked up. The MaterialFile
// functions below do not touch it, so a changed file shows in the look-ups only after
// MaterialDB_Forget.
std::unique_ptr<qenMaterialDB> gMaterials;

bool Exists(const std::string& path) {
    // The error_code overload reports a failed query as false instead of throwing. A folder of
    // that name also counts as no file.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The syntax error of a file that cannot be read whole, "" when it reads.
std::string ReadProblem(const std::string& path) {
    // A missing file is no problem, which lets MaterialFile_Add go on with a path that does not
    // exist yet.
    if (!Exists(path))
        return {};
    try {
        // The whole file is parsed into a scratch document that is then dropped; only the syntax
        // error it may throw is of interest.
        IniDocument probe;
        IniReader(path).Read(probe);
    } catch (const Ini::ini_error& e) {
        return path + ": " + e.message();
    }
    return {};
}

// Load and the functions that write or delete a density all build the section name here, so the
// cut at 255 applies alike on both sides. The dot joins the two parts, and valid names hold none:
// otherwise "A.B" with "C" and "A" with "B.C" would share one section.
std::string MaterialSection(const std::string& category, const std::string& name) {
    return (category + "." + name).substr(0, 255);
}

// The key of the section spelt exactly as given, or "".
bool HasKeyExactly(const IniFile& file, const std::string& section, const std::string& key) {
    std::vector<std::string> keys;
    file.GetSectionEntries(section.c_str(), keys);
    // The comparison minds case: "steel" does not match a key "Steel".
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The highest number the section's keys hold, -1 for none.
int64_t HighestNumber(const IniFile& file, const std::string& section) {
    std::vector<std::string> keys;
    file.GetSectionEntries(section.c_str(), keys);
    // Starting at -1 makes highest + 1 come out as 0 for an empty section. The 64-bit type keeps
    // that + 1 from wrapping when a key holds the largest 32-bit number. Keys 1, 2 and 7 give 7;
    // gaps are not looked for.
    int64_t highest = -1;
    for (const std::string& key : keys) {
        bool parsed = false, defaulted = false;
        const uint32_t n = file.GetUINT32(section.c_str(), key.c_str(), 0, &parsed, &defaulted);
        if (parsed && !defaulted)
            highest = std::max<int64_t>(highest, n);
    }
    return highest;
}

// Category 2 with material 5 gives 0x0205, which is 517. The largest pair MaterialFile_Add hands
// out, 127 and 255, gives 32767, so its ids are never negative and cannot meet the -1 that stands
// for no material.
int16_t MakeId(uint32_t category, uint32_t material) {
    return static_cast<int16_t>(static_cast<uint16_t>((category << 8) | material));
}

}  // namespace

// Applies to appended entries as well as loaded ones: an infinite or NaN density becomes 0, so no
// entry starts out with a value that would spoil later sums.
MaterialEntry::MaterialEntry(const std::string& categoryText, const std::string& nameText,
                             double densityValue, int16_t idValue)
    : id(idValue),
      category(categoryText.substr(0, kCategoryChars)),
      name(nameText.substr(0, kNameChars)),
      density(std::isfinite(densityValue) ? densityValue : 0.0) {}

std::string MaterialEntry::GetName(bool display) const {
    return display ? "[" + category + "] " + name : name;
}

qenMaterialDB::qenMaterialDB() { Load(MaterialDB_UserPath()); }

qenMaterialDB::qenMaterialDB(const std::string& path) { Load(path); }

void qenMaterialDB::Load(const std::string& path) {
    if (!Exists(path))
        return;
    // A syntax error is only recorded here. Loading goes on, so the list may hold entries while
    // LoadProblem is not empty.
    problem_ = ReadProblem(path);
    IniFile file(path, false);
    std::vector<std::string> categories;
    file.GetSectionEntries(kCategories, categories);
    for (const std::string& category : categories) {
        bool parsed = false, defaulted = false;
        const uint32_t number = file.GetUINT32(kCategories, category.c_str(), 0, &parsed, &defaulted);
        // 0 is a valid category number, so the two flags, not the value, tell whether a number was
        // read.
        if (!parsed || defaulted || number > 0xFFFF)
            continue;
        std::vector<std::string> materials;
        file.GetSectionEntries(category.c_str(), materials);
        for (const std::string& material : materials) {
            const uint16_t materialNumber = file.GetUINT16(category.c_str(), material.c_str(), 0);
            const int16_t id = MakeId(number, materialNumber);
            // The first entry in file order wins. The name is compared without its category, so a
            // name listed under two categories is kept only under the first.
            if (FindByName(material) || FindById(id))
                continue;
            // A density that is not a finite number reads as 0 (the engine's default).
            const double density =
                file.GetDFLOAT(MaterialSection(category, material).c_str(), "Density", 0.0);
            entries_.push_back(std::make_unique<MaterialEntry>(category, material, density, id));
        }
    }
}

const MaterialEntry* qenMaterialDB::FindById(int16_t id) const {
    // Load skips ids already present, but Append does not check, so duplicates can arise;
    // searching from the back lets the latest entry win.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if ((*it)->id == id)
            return it->get();
    return nullptr;
}

const MaterialEntry* qenMaterialDB::FindByName(const std::string& name) const {
    std::string wanted = name;
    if (!wanted.empty() && wanted[0] == '[') {
        // For "[Metals] Steel" the bracket is found at 7, and the text from 9 on is "Steel".
        // Without a closing "] " the text is compared as it stands.
        const size_t close = wanted.find("] ");
        if (close != std::string::npos)
            wanted = wanted.substr(close + 2);
    }
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (Ini::EqualNoCase((*it)->name, wanted))
            return it->get();
    return nullptr;
}

const MaterialEntry* qenMaterialDB::At(int32_t index) const {
    // The cursor methods rely on this range check: their cursor may rest at -1 or at Count(), and
    // both give null.
    return index >= 0 && index < Count() ? entries_[static_cast<size_t>(index)].get() : nullptr;
}

const MaterialEntry* qenMaterialDB::First() {
    cursor_ = 0;
    return At(cursor_);
}

const MaterialEntry* qenMaterialDB::Next() {
    // The cursor stops one past the last entry, however often this is called, so a following Prev
    // returns the last entry. On a new list the cursor is -1 and the first call returns entry 0.
    if (cursor_ < Count())
        ++cursor_;
    return At(cursor_);
}

const MaterialEntry* qenMaterialDB::Prev() {
    if (cursor_ >= 0)
        --cursor_;
    return At(cursor_);
}

void qenMaterialDB::Append(std::unique_ptr<MaterialEntry> entry) {
    if (entry)
        entries_.push_back(std::move(entry));
}

void qenMaterialDB::Remove(const MaterialEntry* entry) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [entry](const auto& e) { return e.get() == entry; });
    if (it == entries_.end())
        return;
    // Keeps the iteration in step when an entry at or before the cursor goes. With the cursor at
    // 2, removing entry 2 sets it to 1, and Next then returns the former entry 3. The removed
    // entry is destroyed, so pointers to it end here.
    if (cursor_ >= static_cast<int32_t>(it - entries_.begin()))
        --cursor_;
    entries_.erase(it);
}

// ---- the file --------------------------------------------------------------------------------

std::string MaterialDB_UserPath() {
    std::string path;
    FILE_GetIniFilePath(path, kEnvironFolderId, kMaterialsFileId);
    return path;
}

std::string MaterialDB_InstalledPath() {
    std::string path;
    FILE_GetFolderPath(path, kEnvironFolderId, "Materials.ini");
    return path;
}

bool MaterialDB_IsValidName(const std::string& name) {
    // A leading "[" is refused because FindByName would take it for the category prefix of a
    // display name; further on in the name it is allowed. The empty test must come first, as it
    // guards name[0].
    return !name.empty() && name[0] != '[' && name.find_first_of("]=;#.\r\n") == std::string::npos;
}

bool MaterialFile_Lists(const std::string& path, const std::string& category,
                        const std::string& name) {
    if (!Exists(path))
        return false;
    IniFile file(path, false);
    if (!HasKeyExactly(file, category, name))
        return false;
    bool parsed = false, defaulted = false;
    const uint32_t n = file.GetUINT32(category.c_str(), name.c_str(), 0, &parsed, &defaulted);
    // A material numbered 0 counts as not listed. MaterialFile_Add numbers from 1, so the
    // materials it adds pass this test.
    return parsed && !defaulted && n != 0;
}

MaterialFileResult MaterialFile_Add(const std::string& path, const std::string& category,
                                    const std::string& name, double density, int16_t* id) {
    if (!MaterialDB_IsValidName(category) || !MaterialDB_IsValidName(name))
        return MaterialFileResult::BadName;
    // Checked before the file is opened for the change, so a file that only reads in part is not
    // rewritten from that part.
    if (!ReadProblem(path).empty())
        return MaterialFileResult::Unreadable;
    IniFile file(path, true);
    uint32_t categoryNumber = 0;
    if (HasKeyExactly(file, kCategories, category)) {
        if (HasKeyExactly(file, category, name))
            return MaterialFileResult::Exists;
        bool parsed = false, defaulted = false;
        categoryNumber = file.GetUINT32(kCategories, category.c_str(), 0, &parsed, &defaulted);
        if (!parsed || defaulted || categoryNumber > kMaxCategory)
            return MaterialFileResult::TooMany;
    } else {
        const int64_t next = HighestNumber(file, kCategories) + 1;
        if (next > kMaxCategory)
            return MaterialFileResult::TooMany;
        categoryNumber = static_cast<uint32_t>(next);
    }
    // An empty category gives -1 + 1 = 0, which is raised to 1. With 1, 2 and 7 in use the new
    // number is 8; with 255 in use the material is refused.
    const int64_t materialNumber = std::max<int64_t>(HighestNumber(file, category) + 1, 1);
    if (materialNumber > kMaxMaterial)
        return MaterialFileResult::TooMany;
    // Every refusal has returned by now, so a failed call sets no key and leaves *id alone. An
    // existing category gets its own number written again.
    file.SetUINT32(kCategories, category.c_str(), categoryNumber);
    file.SetUINT32(category.c_str(), name.c_str(), static_cast<uint32_t>(materialNumber));
    file.SetDFLOAT(MaterialSection(category, name).c_str(), "Density", density);
    file.SortSections(true);
    if (id)
        *id = MakeId(categoryNumber, static_cast<uint32_t>(materialNumber));
    return MaterialFileResult::Written;
}

MaterialFileResult MaterialFile_SetDensity(const std::string& path, const std::string& category,
                                           const std::string& name, double density) {
    if (!ReadProblem(path).empty())
        return MaterialFileResult::Unreadable;
    IniFile file(path, true);
    if (!HasKeyExactly(file, category, name))
        return MaterialFileResult::NotFound;
    file.SetDFLOAT(MaterialSection(category, name).c_str(), "Density", density);
    file.SortSections(true);
    return MaterialFileResult::Written;
}

MaterialFileResult MaterialFile_Delete(const std::string& path, const std::string& category,
                                       const std::string& name) {
    if (!Exists(path))
        return MaterialFileResult::NotFound;
    if (!ReadProblem(path).empty())
        return MaterialFileResult::Unreadable;
    IniFile file(path, true);
    if (!HasKeyExactly(file, category, name))
        return MaterialFileResult::NotFound;
    std::vector<std::string> keys;
    file.GetSectionEntries(category.c_str(), keys);
    // The name is known to be listed, so a single key must be this material. The category's number
    // then goes together with its section, leaving no empty category behind.
    if (keys.size() == 1) {
        file.DeleteEntry(kCategories, category.c_str());
        file.DeleteSection(category.c_str());
    } else {
        file.DeleteEntry(category.c_str(), name.c_str());
    }
    file.DeleteSection(MaterialSection(category, name).c_str());
    file.SortSections(true);
    return MaterialFileResult::Written;
}

// ---- the one list of the look-ups -------------------------------------------------------------

namespace {

SolidClass* MaterialSolid(EntData* entity) {
    if (!entity || !entity->IsType(QEN_SOLID))
        return nullptr;
    // The material is read from the history result when that is a solid, otherwise from the entity
    // itself, so the attributes used may belong to another object than the one passed in.
    EntData* result = GetHistoryResultSolid(entity, 0);
    auto* solid = dynamic_cast<SolidClass*>(result && result->IsType(QEN_SOLID) ? result : entity);
    return solid;
}

const MaterialEntry* SolidEntry(SolidClass* solid) {
    // Tested before the list is loaded, so solids without a material never cause the file to be
    // read. The returned entry belongs to the list and lives until MaterialDB_Forget; the callers
    // copy what they need.
    if (!solid || solid->GetAttrIndex() == -1)
        return nullptr;
    if (!gMaterials)
        gMaterials = std::make_unique<qenMaterialDB>();
    return gMaterials->FindById(solid->GetAttrIndex());
}

}  // namespace

void MaterialDB_GetSolidMaterial(EntData* entity, std::string* name, std::string* category) {
    if (name)
        name->clear();
    if (category)
        category->clear();
    if (const MaterialEntry* entry = SolidEntry(MaterialSolid(entity))) {
        if (name)
            *name = entry->name;
        if (category)
            *category = entry->category;
    }
}

double MaterialDB_GetDensity(EntData* entity, std::string* name, std::string* description) {
    if (name)
        name->clear();
    if (description)
        description->clear();
    SolidClass* solid = MaterialSolid(entity);
    if (!solid)
        return 0.0;
    // The list takes precedence: if it says 0.284 and the solid keeps 0.3, the answer is 0.284. A
    // listed density of 0 is returned as 0 too, without turning to the solid's value.
    if (const MaterialEntry* entry = SolidEntry(solid)) {
        if (name)
            *name = entry->name;
        if (description)
            *description = entry->category;
        return entry->density;
    }
    return solid->GetAttrValue();
}

// Destroys the entries, so no pointer obtained from SolidEntry may be kept across this call.
void MaterialDB_Forget() { gMaterials.reset(); }

int16_t MaterialFile_Id(const std::string& path, const std::string& category,
                        const std::string& name) {
    if (!Exists(path))
        return -1;
    IniFile file(path, false);
    // Both keys are checked first because the reads below default to 0, and 0 is a real category
    // number: a missing category would otherwise yield a believable id.
    if (!HasKeyExactly(file, kCategories, category) || !HasKeyExactly(file, category, name))
        return -1;
    const uint32_t c = file.GetUINT32(kCategories, category.c_str(), 0);
    const uint32_t m = file.GetUINT32(category.c_str(), name.c_str(), 0);
    return MakeId(c, m);
}
