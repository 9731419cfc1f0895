// Folder objects: single and multi-directory listings, sorting and the search by name.
#include "base/qen_folder.h"

#include "base/win_folders.h"
#include "base/folder_search.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "base/text_utils.h"
#include "base/name_order.h"

#include <cstring>
#include <unordered_set>
#include <utility>

namespace {

int Compare(const std::string& a, const std::string& b) {
    return CompareNamesNoCase(a.c_str(), b.c_str());
}

// The key under which CompareNamesNoCase finds two names equal.
std::string FoldedKey(const std::string& name) {
    char key[256];
    StrCopyN(key, name.c_str(), sizeof key);
    NameToUpper(key);
    return key;
}

// Selection sort ignoring case: ascending for a non-zero mode, descending for 0.
template <class T, class NameOf>
void SelectionSort(std::vector<T>& items, int16_t mode, NameOf nameOf) {
    if (items.size() < 2)
        return;
    for (size_t s = 0; s + 1 < items.size(); ++s) {
        size_t candidate = s;
        for (size_t i = s + 1; i < items.size(); ++i) {
            int c = Compare(nameOf(items[candidate]), nameOf(items[i]));
            if (mode != 0 ? c >= 0 : c < 0)
                candidate = i;
        }
        if (candidate != s)
            std::swap(items[s], items[candidate]);
    }
}

// The text before the last '.', the whole text when it has none.
std::string WithoutExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

int16_t _qenIFolder::MakeFullPath(const std::string& name, std::string& out) const {
    int16_t result = GetPath(out);
    out += name;
    return result;
}

// ---- single folder ---------------------------------------------------------------------------

_qenSingleFolder::_qenSingleFolder(const std::string& path, const std::string& pattern,
                                   int16_t listNow) {
    SetPath(path, 0);
    SetPattern(pattern, listNow);
    sortMode_ = 0;
    descending_ = 0;
}

int16_t _qenSingleFolder::SetPath(const std::string& path, int16_t refresh) {
    if (path.empty())
        LOGGER_Assert("Path.length()>0", __FILE__, __LINE__);
    path_ = path;
    dirty_ = 1;
    return refresh ? Refresh(0) : 1;
}

int16_t _qenSingleFolder::SetPattern(const std::string& pattern, int16_t refresh) {
    if (Compare(pattern, pattern_) != 0) {
        pattern_ = pattern;
        dirty_ = 1;
    }
    return refresh ? Refresh(0) : 1;
}

int16_t _qenSingleFolder::Refresh(int16_t force) {
    if (!force && !dirty_)
        return 1;
    names_.clear();
    qenList items(256, 0);
    int16_t found = static_cast<int16_t>(SYS_ListFiles(path_.c_str(), pattern_.c_str(), &items));
    dirty_ = !found;
    if (found) {
        for (int32_t i = 0; i < items.GetCount(); ++i) {
            const char* item = static_cast<const char*>(items.GetItem(i));
            names_.emplace_back(item, strnlen(item, 256));
        }
    }
    return found;
}

void _qenSingleFolder::SetSortMode(int16_t mode) {
    sortMode_ = mode;
    descending_ = mode == 0;
    SelectionSort(names_, mode, [](const std::string& n) -> const std::string& { return n; });
}

int16_t _qenSingleFolder::GetName(int32_t index, std::string& out) const {
    if (index < 0 || index >= GetCount()) {
        out.clear();
        return 0;
    }
    out = names_[static_cast<size_t>(index)];
    return 1;
}

int16_t _qenSingleFolder::GetFullPath(int32_t index, std::string& out) const {
    std::string name;
    int16_t result = GetName(index, name);
    out = result ? path_ + name : std::string();
    return result;
}

int16_t _qenSingleFolder::GetPath(std::string& out) const {
    out = path_;
    return path_.empty() ? 0 : 1;
}

const char* _qenSingleFolder::NameText(int32_t index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return names_[static_cast<size_t>(index)].c_str();
}

// ---- multi folder ----------------------------------------------------------------------------

_qenMultiFolder::_qenMultiFolder(const std::vector<std::string>& paths,
                                 const std::string& pattern, int16_t) {
    folders_.reserve(paths.size());
    for (const std::string& path : paths)
        folders_.emplace_back(path, pattern, 1);
    Refresh(0);
    sortMode_ = 0;
    descending_ = 0;
}

int16_t _qenMultiFolder::SetPattern(const std::string& pattern, int16_t refresh) {
    dirty_ = 1;
    for (_qenSingleFolder& folder : folders_)
        folder.SetPattern(pattern, 0);
    return refresh ? Refresh(0) : 1;
}

int16_t _qenMultiFolder::Refresh(int16_t force) {
    if (!force && !dirty_)
        return 1;
    entries_.clear();
    std::unordered_set<std::string> seen;
    int16_t result = 0;
    for (size_t f = 0; f < folders_.size(); ++f) {
        _qenSingleFolder& folder = folders_[f];
        if (folder.Refresh(force))
            result = 1;
        std::string name;
        for (int32_t i = 0; folder.GetName(i, name); ++i) {
            if (seen.insert(FoldedKey(name)).second)
                entries_.push_back(Entry{name, static_cast<int32_t>(f)});
        }
    }
    dirty_ = !result;
    return result;
}

void _qenMultiFolder::SetSortMode(int16_t mode) {
    sortMode_ = mode;
    descending_ = mode == 0;
    SelectionSort(entries_, mode, [](const Entry& e) -> const std::string& { return e.name; });
}

int16_t _qenMultiFolder::GetName(int32_t index, std::string& out) const {
    if (index < 0 || index >= GetCount()) {
        out.clear();
        return 0;
    }
    out = entries_[static_cast<size_t>(index)].name;
    return 1;
}

int16_t _qenMultiFolder::GetFullPath(int32_t index, std::string& out) const {
    if (index < 0)
        LOGGER_Assert("Ndx>=0", __FILE__, __LINE__);
    if (index < 0 || index >= GetCount()) {
        out.clear();
        return 0;
    }
    const Entry& entry = entries_[static_cast<size_t>(index)];
    if (entry.folder < 0 || static_cast<size_t>(entry.folder) >= folders_.size()) {
        LOGGER_Assert("pFolder", __FILE__, __LINE__);
        out.clear();
        return 0;
    }
    out = folders_[static_cast<size_t>(entry.folder)].Path() + entry.name;
    return 1;
}

int16_t _qenMultiFolder::GetPath(std::string& out) const {
    if (folders_.empty()) {
        out.clear();
        return 0;
    }
    out = folders_.front().Path();
    return 1;
}

const char* _qenMultiFolder::NameText(int32_t index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return entries_[static_cast<size_t>(index)].name.c_str();
}

std::vector<std::string> _qenMultiFolder::Paths() const {
    std::vector<std::string> paths;
    for (const _qenSingleFolder& folder : folders_)
        paths.push_back(folder.Path());
    return paths;
}

// ---- handle ----------------------------------------------------------------------------------

qenFolder::qenFolder(const FolderDesc& desc) : impl_(FILE_MakeFolderObject(desc)) {}

qenFolder::qenFolder(const std::string& path, const std::string& pattern)
    : impl_(std::make_shared<_qenSingleFolder>(path, pattern, 1)) {}

qenFolder::qenFolder(std::shared_ptr<_qenIFolder> impl) : impl_(std::move(impl)) {
    if (!impl_)
        impl_ = std::make_shared<_qenMultiFolder>(std::vector<std::string>(), "", 0);
}

int16_t qenFolder::GetFullName(const std::string& name, std::string& out) const {
    const bool ascending = IsSortedAscending() != 0;
    const bool descending = IsSortedDescending() != 0;
    if (ascending || descending) {
        // Binary search, comparing byte-wise (letter case counts).
        int32_t low = 0;
        int32_t high = GetCount();
        std::string probe;
        while (low != high) {
            int32_t middle = (low + high) / 2;
            GetName(middle, probe);
            int c = std::strcmp(probe.c_str(), name.c_str());
            if (c == 0)
                return GetFullPath(middle, out);
            const bool after = ascending ? c > 0 : c < 0;
            if (after) {
                high = middle;
            } else if (low != middle) {
                low = middle;
            } else {
                if (GetName(high, probe) && probe == name)
                    return GetFullPath(high, out);
                break;
            }
        }
    }
    const std::string nameStem = WithoutExtension(name);
    std::string candidate;
    for (int32_t i = 0; GetName(i, candidate); ++i) {
        if (Compare(candidate, name) == 0 || Compare(candidate, nameStem) == 0 ||
            Compare(name, WithoutExtension(candidate)) == 0) {
            GetFullPath(i, out);
            return 1;
        }
    }
    return 0;
}
