// Folder objects: the files of one directory, or of an ordered list of directories searched in
// turn, whose names end with a pattern; listed, sorted and searched by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FolderDesc;

// The interface of every folder object.
class _qenIFolder {
public:
    virtual ~_qenIFolder() = default;
    virtual int16_t SetPattern(const std::string& pattern, int16_t refresh) = 0;
    // Lists the directories again when forced or dirty; 1 when nothing had to be done or
    // files were found.
    virtual int16_t Refresh(int16_t force) = 0;
    // Sorts ignoring case: ascending for a non-zero mode, descending for 0.
    virtual void SetSortMode(int16_t mode) = 0;
    virtual int16_t GetFullPath(int32_t index, std::string& out) const = 0;
    virtual int16_t GetName(int32_t index, std::string& out) const = 0;
    virtual int32_t GetCount() const = 0;
    virtual int16_t GetPath(std::string& out) const = 0;
    virtual int16_t IsSortedAscending() const = 0;
    virtual int16_t IsSortedDescending() const = 0;

    // GetPath, then the name appended: where a new file of the folder goes.
    int16_t MakeFullPath(const std::string& name, std::string& out) const;
    // The name at index without copying; null for an invalid index.
    virtual const char* NameText(int32_t index) const = 0;
};

// The files of one directory.
class _qenSingleFolder : public _qenIFolder {
public:
    _qenSingleFolder(const std::string& path, const std::string& pattern, int16_t listNow);

    // The directory (ending in '/'); an empty path is reported and still stored.
    int16_t SetPath(const std::string& path, int16_t refresh);
    int16_t SetPattern(const std::string& pattern, int16_t refresh) override;
    int16_t Refresh(int16_t force) override;
    void SetSortMode(int16_t mode) override;
    int16_t GetFullPath(int32_t index, std::string& out) const override;
    int16_t GetName(int32_t index, std::string& out) const override;
    int32_t GetCount() const override { return static_cast<int32_t>(names_.size()); }
    int16_t GetPath(std::string& out) const override;
    int16_t IsSortedAscending() const override { return sortMode_; }
    int16_t IsSortedDescending() const override { return descending_; }
    const char* NameText(int32_t index) const override;

    const std::string& Path() const { return path_; }
    bool IsDirty() const { return dirty_ != 0; }

private:
    std::string path_;
    std::vector<std::string> names_;
    std::string pattern_;
    int16_t dirty_ = 1;
    int16_t sortMode_ = 0;
    int16_t descending_ = 0;
};

// An ordered list of directories; a name held by several of them is listed once, from the
// first directory (names compared ignoring case).
class _qenMultiFolder : public _qenIFolder {
public:
    // Lists every directory at once; mode has no effect.
    _qenMultiFolder(const std::vector<std::string>& paths, const std::string& pattern,
                    int16_t mode);
    _qenMultiFolder(const _qenMultiFolder&) = delete;
    _qenMultiFolder& operator=(const _qenMultiFolder&) = delete;

    int16_t SetPattern(const std::string& pattern, int16_t refresh) override;
    int16_t Refresh(int16_t force) override;
    void SetSortMode(int16_t mode) override;
    int16_t GetFullPath(int32_t index, std::string& out) const override;
    int16_t GetName(int32_t index, std::string& out) const override;
    int32_t GetCount() const override { return static_cast<int32_t>(entries_.size()); }
    int16_t GetPath(std::string& out) const override;
    int16_t IsSortedAscending() const override { return sortMode_; }
    int16_t IsSortedDescending() const override { return descending_; }
    const char* NameText(int32_t index) const override;

    // The directories in search order.
    std::vector<std::string> Paths() const;

private:
    struct Entry {
        std::string name;
        int32_t folder;  // index into folders_
    };
    std::vector<_qenSingleFolder> folders_;
    std::vector<Entry> entries_;
    int16_t dirty_ = 1;
    int16_t sortMode_ = 0;
    int16_t descending_ = 0;
};

// The handle the program holds. It shares its implementation with the folder cache, so
// neither frees an object the other still uses.
class qenFolder : public _qenIFolder {
public:
    // The multi-directory folder object of a description (FILE_MakeFolderObject).
    explicit qenFolder(const FolderDesc& desc);
    // A new single folder over path, listed at once.
    qenFolder(const std::string& path, const std::string& pattern);
    explicit qenFolder(std::shared_ptr<_qenIFolder> impl);

    int16_t SetPattern(const std::string& pattern, int16_t refresh) override {
        return impl_->SetPattern(pattern, refresh);
    }
    int16_t Refresh(int16_t force) override { return impl_->Refresh(force); }
    void SetSortMode(int16_t mode) override { impl_->SetSortMode(mode); }
    int16_t GetFullPath(int32_t index, std::string& out) const override {
        return impl_->GetFullPath(index, out);
    }
    int16_t GetName(int32_t index, std::string& out) const override {
        return impl_->GetName(index, out);
    }
    int32_t GetCount() const override { return impl_->GetCount(); }
    int16_t GetPath(std::string& out) const override { return impl_->GetPath(out); }
    int16_t IsSortedAscending() const override { return impl_->IsSortedAscending(); }
    int16_t IsSortedDescending() const override { return impl_->IsSortedDescending(); }
    const char* NameText(int32_t index) const override { return impl_->NameText(index); }

    // Finds a file by name (see the source for the search); out is set and 1 returned when
    // found, out is left alone otherwise.
    int16_t GetFullName(const std::string& name, std::string& out) const;
    // The n-th name's characters (valid until the folder's names change), null when invalid.
    const char* GetNameText(int32_t index) const { return impl_->NameText(index); }

    const std::shared_ptr<_qenIFolder>& Impl() const { return impl_; }

private:
    std::shared_ptr<_qenIFolder> impl_;
};
