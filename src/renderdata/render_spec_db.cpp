// Render spec libraries: loading a kind's folder (invalid files and duplicates reported and
// skipped), the sorted spec and category lists, finds and cursors, and rewriting the files.
#include "renderdata/render_spec_db.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "base/folder_search.h"
#include "base/log.h"
#include "base/qen_folder.h"

namespace {

// A null on either side never matches, not even another null.
bool SameNoCase(const char* a, const char* b) { return a && b && ::strcasecmp(a, b) == 0; }

// Without a buffer the result points into the given string, so it lasts only as long as that
// string stays unchanged. With one, the text is cut to size - 1 characters and terminated.
const char* CopyOut(const std::string& text, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return text.c_str();
    std::snprintf(buffer, size, "%s", text.c_str());
    return buffer;
}

void Report(bool error, const std::string& text) {
    if (error)
        LOGGER_Error(text.c_str(), __FILE__, __LINE__);
    else
        LOGGER_Assert(text.c_str(), __FILE__, __LINE__);
}

}  // namespace

qenRenderSpecDB::qenRenderSpecDB(int32_t kind, const char* name, uint32_t applyFlags, int16_t load)
    : name_(name ? std::string(name).substr(0, 31) : std::string()), kind_(kind), applyFlags_(applyFlags) {
    // This runs before the constructor of a derived class, so a load started here makes its specs
    // with this class's CreateSpec.
    if (load)
        Load(1);
}

qenRenderSpecDB::~qenRenderSpecDB() { RemoveAll(); }

std::unique_ptr<qenRenderSpec> qenRenderSpecDB::CreateSpec(const char* path) {
    return std::make_unique<qenRenderSpec>(kSpecKindPlain, path, "Info");
}

// Returns 1 once a spec was added, even if that spec is dropped again further down. Without
// clearFirst the specs already held stay, and files that match one of them count as duplicates.
int16_t qenRenderSpecDB::Load(int16_t clearFirst) {
    if (clearFirst)
        RemoveAll();
    FolderDesc desc;
    desc.folderId = static_cast<int16_t>(kind_);
    desc.rootFlags = 31;
    qenFolder folder(desc);
    folder.SetSortMode(1);
    int16_t added = 0;
    std::string path;
    for (int32_t i = 0; folder.GetFullPath(i, path); ++i) {
        std::unique_ptr<qenRenderSpec> spec = CreateSpec(path.c_str());
        if (!spec) {
            Report(false, "new qenRenderSpec failed");
            continue;
        }
        if (!spec->IsValid()) {
            Report(false, "Invalid DSM file");
            Report(false, path);
            continue;
        }
        // Has to come before AddSpec, or the spec would find itself. The match ignores case and
        // the first file in folder order wins: after "Wood/Oak", a file with "wood/OAK" is
        // skipped.
        if (FindLike(spec.get())) {
            Report(true, path);
            Report(true, std::string("Skipped Duplicate Material (") + spec->GetFullName() + ")");
            continue;
        }
        // Name and raw pointer are taken now because the move below empties spec. When AddSpec
        // fails the object is already gone, so that branch may use only the copied name.
        const std::string full = spec->GetFullName();
        qenRenderSpec* raw = spec.get();
        if (!AddSpec(std::move(spec))) {
            Report(false, "AddSpec (" + full + ") failed");
            continue;
        }
        added = 1;
        if (!raw->HasNoCategory())
            AddCategory(raw->GetCategory());
        else if (!raw->HasNoName())
            RemoveSpec(raw);  // a name without a category is not listed; the spec is deleted here
    }
    return added;
}

// Deletes the specs, so every pointer handed out by the finds and cursors is dead afterwards.
void qenRenderSpecDB::RemoveAll() {
    while (!specs_.empty())
        specs_.pop_back();
    categories_.clear();
}

// Goes on after a failed write, so one bad spec doesn't keep the others from being saved; the
// result is 0 if any write failed. System-defined specs are passed over and don't affect the
// result.
int16_t qenRenderSpecDB::WriteDB() {
    int16_t result = 1;
    for (auto it = specs_.rbegin(); it != specs_.rend(); ++it) {
        qenRenderSpec* spec = it->get();
        if (!spec) {
            Report(true, "WriteDB(NIL == pSpec)");
            continue;
        }
        if (spec->IsSysDefined())
            continue;
        if (!spec->WriteSpecFile()) {
            Report(true, std::string("WriteSpecFile() failed for ") + spec->GetFullName());
            result = 0;
        }
    }
    return result;
}

const char* qenRenderSpecDB::GetName(char* buffer, size_t size) const { return CopyOut(name_, buffer, size); }

bool qenRenderSpecDB::HasApplyFlags(uint32_t mask, bool all) const {
    // With flags 5 and mask 6 the common part is 4: enough for "any bit", not for "all". A zero
    // mask gives true for all and false for any.
    return all ? (applyFlags_ & mask) == mask : (applyFlags_ & mask) != 0;
}

// Takes ownership, but neither looks for duplicates nor enters the category; Load does both around
// this call. Sorting can shift positions, so an index or cursor held from before may then mean
// another spec.
int16_t qenRenderSpecDB::AddSpec(std::unique_ptr<qenRenderSpec> spec) {
    if (!spec)
        return 0;
    specs_.push_back(std::move(spec));
    std::stable_sort(specs_.begin(), specs_.end(), [](const auto& a, const auto& b) {
        if (!a || !b)
            return false;
        // Order is by category, then name, and is case-sensitive, unlike the finds: "Zinc" sorts
        // before "apple".
        const int c = std::strcmp(a->GetCategory(), b->GetCategory());
        return c != 0 ? c < 0 : std::strcmp(a->GetName(), b->GetName()) < 0;
    });
    return 1;
}

// Looks for this very object, not for an equal name. Ownership passes to the caller, and ignoring
// the result deletes the spec. Null means it wasn't in the list.
std::unique_ptr<qenRenderSpec> qenRenderSpecDB::RemoveSpec(qenRenderSpec* spec) {
    if (!spec)
        return nullptr;
    auto it = std::find_if(specs_.begin(), specs_.end(), [&](const auto& s) { return s.get() == spec; });
    if (it == specs_.end())
        return nullptr;
    std::unique_ptr<qenRenderSpec> out = std::move(*it);
    specs_.erase(it);
    // The spec must be out of the list by now, or it would count as a user of its own category and
    // the category would never go.
    const bool shared = std::any_of(specs_.begin(), specs_.end(), [&](const auto& s) {
        return s && SameNoCase(s->GetCategory(), out->GetCategory());
    });
    if (!shared)
        RemoveCategory(out->GetCategory());
    return out;
}

// Searches from the end, so among several matches the one with the highest index is returned. The
// index is written only on a hit.
qenRenderSpec* qenRenderSpecDB::Find(const char* category, const char* name, int32_t* index) const {
    if (!category || !name)
        return nullptr;
    for (int32_t i = Count() - 1; i >= 0; --i) {
        const qenRenderSpec* s = specs_[static_cast<size_t>(i)].get();
        if (s && SameNoCase(s->GetCategory(), category) && SameNoCase(s->GetName(), name)) {
            if (index)
                *index = i;
            return specs_[static_cast<size_t>(i)].get();
        }
    }
    return nullptr;
}

// Compares category and name only, so the given spec need not be in the list.
qenRenderSpec* qenRenderSpecDB::FindLike(const qenRenderSpec* spec, int32_t* index) const {
    return spec ? Find(spec->GetCategory(), spec->GetName(), index) : nullptr;
}

qenRenderSpec* qenRenderSpecDB::FirstSpec(int32_t* cursor) {
    // One before the start, so that the step in NextSpec lands on index 0. Calls without a cursor
    // share specCursor_, so nested walks need cursors of their own.
    int32_t* at = cursor ? cursor : &specCursor_;
    *at = -1;
    return NextSpec(at);
}

qenRenderSpec* qenRenderSpecDB::NextSpec(int32_t* cursor) {
    int32_t* at = cursor ? cursor : &specCursor_;
    // The cursor stops at Count(), one past the last spec. With 3 specs it runs 0, 1, 2, 3 and
    // stays at 3, from where PrevSpec returns to 2.
    if (*at < Count())
        ++*at;
    return *at >= 0 && *at < Count() ? specs_[static_cast<size_t>(*at)].get() : nullptr;
}

qenRenderSpec* qenRenderSpecDB::PrevSpec(int32_t* cursor) {
    int32_t* at = cursor ? cursor : &specCursor_;
    // At the first spec the cursor stays where it is, so a following NextSpec gives the second
    // one.
    if (*at <= 0)
        return nullptr;
    --*at;
    return *at < Count() ? specs_[static_cast<size_t>(*at)].get() : nullptr;
}

// Returns 0 for a null name or one already listed in any case, so "Wood" and "wood" share one
// entry, spelled as first added.
int16_t qenRenderSpecDB::AddCategory(const char* name) {
    if (!name || HasCategory(name))
        return 0;
    categories_.push_back(std::string(name).substr(0, 31));
    std::sort(categories_.begin(), categories_.end());
    return 1;
}

int16_t qenRenderSpecDB::RemoveCategory(const char* name) {
    for (auto it = categories_.rbegin(); it != categories_.rend(); ++it) {
        if (SameNoCase(it->c_str(), name)) {
            // The base() of a reverse iterator points one element further on, so it takes the next
            // one's base() to erase the match itself. The loop must end here, as the erase
            // invalidates its iterators.
            categories_.erase(std::next(it).base());
            return 1;
        }
    }
    return 0;
}

int16_t qenRenderSpecDB::HasCategory(const char* name) const {
    return std::any_of(categories_.begin(), categories_.end(),
                       [&](const std::string& c) { return SameNoCase(c.c_str(), name); })
               ? 1
               : 0;
}

const char* qenRenderSpecDB::FirstCategory(char* buffer, size_t size, int32_t* cursor) {
    int32_t* at = cursor ? cursor : &categoryCursor_;
    *at = -1;
    return NextCategory(buffer, size, at);
}

const char* qenRenderSpecDB::NextCategory(char* buffer, size_t size, int32_t* cursor) {
    int32_t* at = cursor ? cursor : &categoryCursor_;
    const int32_t count = static_cast<int32_t>(categories_.size());
    if (*at < count)
        ++*at;
    if (*at < 0 || *at >= count)
        return nullptr;
    // Without a buffer the pointer leads into the category list and doesn't outlast a change to
    // it.
    return CopyOut(categories_[static_cast<size_t>(*at)], buffer, size);
}

const char* qenRenderSpecDB::PrevCategory(char* buffer, size_t size, int32_t* cursor) {
    int32_t* at = cursor ? cursor : &categoryCursor_;
    if (*at <= 0)
        return nullptr;
    *at -= 2;
    // NextCategory steps forward by one, so going back two first makes one step back in all: from
    // 2 to 0 to 1. Past the end of 3 categories it goes from 3 to 1 to 2, the last one.
    return NextCategory(buffer, size, at);
}
