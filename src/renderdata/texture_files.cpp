// Missing texture pictures: the remembered questions of one document read, the question through
// the installed fixer, and the confined copy of a located file into the textures folder.
#include "renderdata/texture_files.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/folder_search.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/name_order.h"
#include "base/qen_folder.h"

namespace {

struct Asked {
    std::string name;
    int16_t folderId;
};

std::vector<Asked> gAsked;
bool gSkipAll = false;
bool gResetDue = true;
TextureFileFixer* gFixer = nullptr;

std::string Text(uint32_t id) {
    IStringRef text(id);
    return text.Text();
}

qenFolder OpenFolder(int16_t folderId) {
    FolderDesc desc;
    desc.folderId = folderId;
    qenFolder folder(desc);
    folder.SetSortMode(1);
    folder.Refresh(1);  // a file copied or added since the last listing counts
    return folder;
}

// The plain file name a located picture is stored under: the last component of the requested
// name; "" when that is no file name.
std::string StoredName(const std::string& requested) {
    const size_t cut = requested.find_last_of("\\/");
    std::string leaf = cut == std::string::npos ? requested : requested.substr(cut + 1);
    if (leaf.empty() || leaf == "." || leaf == "..")
        return "";
    return leaf;
}

void Locate(const std::string& name, const qenFolder& folder) {
    const std::string source = gFixer->PickTextureFile(name);
    if (source.empty())
        return;  // cancelled: the name stays missing (and asked)
    std::string destination;
    folder.GetPath(destination);
    const std::string leaf = StoredName(name);
    std::error_code error;
    bool copied = false;
    if (!destination.empty() && !leaf.empty()) {
        destination += leaf;
        std::filesystem::create_directories(std::filesystem::path(destination).parent_path(), error);
        // Never over a file that is there already.
        copied = std::filesystem::copy_file(source, destination, std::filesystem::copy_options::none, error);
        if (copied)
            std::filesystem::permissions(destination, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, error);
    }
    const std::string text = Text(copied ? 5265 : 5266) + "\n\n" + Text(5267) + "\n" + source + "\n\n" + Text(5268) +
                             "\n" + destination;
    gFixer->ShowMessage(text, copied ? "" : "Error");
}

}  // namespace

TextureFileFixer* RENDER_SetTextureFileFixer(TextureFileFixer* fixer) {
    TextureFileFixer* before = gFixer;
    gFixer = fixer;
    return before;
}

namespace {
bool HasFile(const qenFolder& folder, const std::string& name) {
    std::string entry;
    for (int32_t i = 0; folder.GetName(i, entry); ++i)
        if (entry == name)
            return true;
    return false;
}
}  // namespace

bool RENDER_FolderHasFile(const std::string& name, int16_t folderId) { return HasFile(OpenFolder(folderId), name); }

bool RENDER_NotYetAsked(const std::string& name, int16_t folderId) {
    for (const Asked& a : gAsked)
        if (a.folderId == folderId && CompareNamesNoCase(a.name, name) == 0)
            return false;
    return true;
}

int16_t RENDER_FixTextureFileName(const std::string& name, int16_t folderId) {
    if (name.size() < 5)
        return 0;
    const qenFolder folder = OpenFolder(folderId);
    if (HasFile(folder, name))
        return 1;
    if (gSkipAll)
        return 0;
    const std::string question = " " + Text(5262) + " " + name + " " + Text(5263) + " " + Text(5264);
    if (gResetDue) {
        gAsked.clear();
        gResetDue = false;
    }
    if (!RENDER_NotYetAsked(name, folderId))
        return 0;
    gAsked.push_back({name, folderId});
    if (!gFixer) {
        LOGGER_Message(("A texture file is missing and skipped: " + name).c_str(), __FILE__, __LINE__);
        return 0;
    }
    switch (gFixer->AskMissingTexture(question)) {
    case kTextureLocate: Locate(name, folder); break;
    case kTextureSkipAll: gSkipAll = true; break;
    default: break;
    }
    return 0;
}

void RENDER_TextureQuestionsNewRead() {
    gSkipAll = false;
    gResetDue = true;
}

void RENDER_ResetTextureQuestions() {
    gAsked.clear();
    gSkipAll = false;
    gResetDue = true;
}
