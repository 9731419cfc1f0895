// The string page: the list it offers by the argument's sub-type, the picture chooser behind
// its last entry, and what it writes into the argument.
#include "dialogs/render/sharg_string_page.h"

#include <cstring>

#include "base/app_folders.h"
#include "base/folder_search.h"
#include "base/qen_folder.h"
#include "base/text_utils.h"
#include "raytrace/li_types.h"
#include "renderdata/shader.h"
#include "shell/ui_text.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/image_file_chooser.h"
#include "toolkit/qen_event.h"

namespace {

constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kTextImageFiles = 2878, kTextStrings = 2879, kTextLightFile = 2880, kTextOther = 2881,
                   kTextFetch = 5332, kTextImageArgument = 5523;
constexpr size_t kTextSize = 256;

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// What follows the last backslash (or slash) of a path.
std::string LastPart(const std::string& path) {
    const size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

qenDropDownControl* List(const ShArgCtlPage* page) {
    return page->GetOwner() ? dynamic_cast<qenDropDownControl*>(page->GetOwner()->FindControl(StringCtlPage::kList))
                            : nullptr;
}

// Selects the entry whose whole text is the text; none when no entry is.
void SelectExactly(qenDropDownControl* list, const std::string& text) {
    int16_t count = 0;
    list->GetItemCount(&count);
    for (int16_t i = 0; i < count; ++i) {
        std::string item;
        if (list->GetItemText(i, &item) && item == text) {
            list->SetSelection(i);
            return;
        }
    }
    list->SetSelection(-1);
}

}  // namespace

bool StringPage_ListsFile(const std::string& name) {
    const std::string suffixes = kStringPageSuffixes;
    size_t from = 0;
    while (from < suffixes.size()) {
        const size_t end = suffixes.find(';', from);
        const std::string suffix = suffixes.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!suffix.empty() && name.find("." + suffix) != std::string::npos)
            return true;
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    return false;
}

std::vector<std::string> StringPage_FolderImages(int16_t folderId) {
    FolderDesc desc;
    desc.folderId = folderId;
    qenFolder folder(desc);
    folder.SetSortMode(1);
    folder.Refresh(1);  // a file copied in since the last listing counts
    std::vector<std::string> out;
    for (int32_t i = 0; i < folder.GetCount(); ++i) {
        std::string name;
        if (folder.GetName(i, name) && StringPage_ListsFile(name))
            out.push_back(name);
    }
    return out;
}

std::string StringPage_FolderFile(int16_t folderId, const std::string& name) {
    FolderDesc desc;
    desc.folderId = folderId;
    qenFolder folder(desc);
    folder.Refresh(1);
    for (int32_t i = 0; i < folder.GetCount(); ++i) {
        std::string item, full;
        if (folder.GetName(i, item) && item == name && folder.GetFullPath(i, full))
            return full;
    }
    return std::string();
}

StringCtlPage::StringCtlPage(ShArgPageHost* owner, int32_t flags) : ShArgCtlPage(owner, 8, "String", flags) {
    Put(new qenDropDownControl(owner, kList, kTabStop, R(313, 46, 452, 212), nullptr, 0, 0));
}

void StringCtlPage::Activate(int16_t show, int16_t flag) {
    qenShader* shader = BeginActivate(show, flag);
    uint32_t type = 0;
    const char* name = GetArgName();
    qenDropDownControl* list = List(this);
    if (!shader || !list || !shader->GetArgType(name, &type) || type != rt::kLiString)
        return;
    argType_ = type;
    const int16_t fallback = StrEqualNoCase(name, Menu_Text(kTextImageArgument).c_str(), -1) ? kArgSubStrImageFile : 0;
    subType_ = fallback;
    shader->GetArgSubType(name, &subType_, fallback);
    list->ResetList();
    char value[kTextSize] = {};
    switch (subType_) {
    case kArgSubStrImageFile: {
        list->SetRedraw(0);
        for (const std::string& file : StringPage_FolderImages(kTexturesFolderId))
            list->Add(file.c_str());
        list->Add(Menu_Text(kTextFetch).c_str());
        GetOwner()->SetInfoPlain(Menu_Text(kTextImageFiles).c_str());
        if (shader->GetArgString(name, value, kTextSize - 1))
            SelectExactly(list, LastPart(value));
        else
            list->SetSelection(-1);
        list->SetRedraw(1);
        break;
    }
    case kArgSubStrEnum: {
        list->SetRedraw(0);
        for (uint32_t i = 0;; ++i) {
            char label[kTextSize] = {};
            if (!shader->GetArgLabel(name, i, 0, label, sizeof label))
                break;
            list->Add(label);
        }
        GetOwner()->SetInfoPlain(Menu_Text(kTextStrings).c_str());
        if (shader->GetArgString(name, value, kTextSize))
            SelectExactly(list, value);
        else
            list->SetSelection(-1);
        list->SetRedraw(1);
        break;
    }
    case kArgSubStrLightFile: GetOwner()->SetInfoPlain(Menu_Text(kTextLightFile).c_str()); break;
    default: GetOwner()->SetInfoPlain(Menu_Text(kTextOther).c_str()); break;
    }
}

void StringCtlPage::HandleItem(int32_t id, qenEvent* event) {
    if (event && id == kList && event->reason == kEvSelChange)
        OnSelect(event);
}

void StringCtlPage::OnSelect(qenEvent* event) {
    Apply();
    event->handled = 1;
}

void StringCtlPage::Apply() {
    qenShader* shader = GetOwner() ? GetOwner()->GetCurrentShader() : nullptr;
    qenDropDownControl* list = List(this);
    if (!shader || !list)
        return;
    std::string text;
    if (subType_ == kArgSubStrImageFile && list->GetSelectedText(&text) && !text.empty()) {
        text = text.substr(0, kTextSize - 1);
        if (text == Menu_Text(kTextFetch)) {
            std::string chosen;
            const bool copied = ImageFile_ChooseAndCopy(&chosen, kTexturesFolderId, kImageKindsAny);
            // The list is made again: with the new file when one came, else back on the
            // argument's own entry.
            Activate(1, 1);
            if (!copied) {
                NotifyChanged();
                return;
            }
            text = chosen;
            SelectExactly(list, text);
        }
        // The renderer reads the picture by the path it is given: the folder's full path.
        const std::string full = StringPage_FolderFile(kTexturesFolderId, text);
        if (!full.empty())
            shader->SetArgString(GetArgName(), full.c_str());
    } else if (subType_ == kArgSubStrEnum && list->GetSelectedText(&text) && !text.empty()) {
        shader->SetArgString(GetArgName(), text.substr(0, kTextSize - 1).c_str());
    }
    NotifyChanged();
}
