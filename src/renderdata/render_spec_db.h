// Render spec libraries: every spec file of one kind's folder, sorted by category and name, with
// the sorted list of their categories; found by category and name, walked with cursors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "renderdata/render_spec.h"

class qenRenderSpecDB {
public:
    // Subclasses pass load 0 and load once they are complete, so that their CreateSpec is used.
    qenRenderSpecDB(int32_t kind, const char* name, uint32_t applyFlags, int16_t load);
    virtual ~qenRenderSpecDB();
    qenRenderSpecDB(const qenRenderSpecDB&) = delete;
    qenRenderSpecDB& operator=(const qenRenderSpecDB&) = delete;

    // The spec of one file (a plain spec of kind -1 here).
    virtual std::unique_ptr<qenRenderSpec> CreateSpec(const char* path);

    // Scans the kind's folder; 1 when at least one spec was added.
    int16_t Load(int16_t clearFirst = 1);
    void RemoveAll();
    // Rewrites every spec file that is not system defined; 1 when all were written.
    int16_t WriteDB();

    const char* GetName(char* buffer = nullptr, size_t size = 0) const;
    int32_t GetKind() const { return kind_; }
    bool HasApplyFlags(uint32_t mask, bool all) const;

    // The library owns an added spec; a removed one goes back to the caller.
    int16_t AddSpec(std::unique_ptr<qenRenderSpec> spec);
    std::unique_ptr<qenRenderSpec> RemoveSpec(qenRenderSpec* spec);
    qenRenderSpec* Find(const char* category, const char* name, int32_t* index = nullptr) const;
    qenRenderSpec* FindLike(const qenRenderSpec* spec, int32_t* index = nullptr) const;
    qenRenderSpec* FirstSpec(int32_t* cursor = nullptr);
    qenRenderSpec* NextSpec(int32_t* cursor = nullptr);
    qenRenderSpec* PrevSpec(int32_t* cursor = nullptr);
    int32_t Count() const { return static_cast<int32_t>(specs_.size()); }

    int16_t AddCategory(const char* name);
    int16_t RemoveCategory(const char* name);
    int16_t HasCategory(const char* name) const;
    const char* FirstCategory(char* buffer = nullptr, size_t size = 0, int32_t* cursor = nullptr);
    const char* NextCategory(char* buffer = nullptr, size_t size = 0, int32_t* cursor = nullptr);
    const char* PrevCategory(char* buffer = nullptr, size_t size = 0, int32_t* cursor = nullptr);

private:
    std::string name_;
    int32_t kind_;
    int32_t specCursor_ = 0;
    int32_t categoryCursor_ = -1;
    std::vector<std::unique_ptr<qenRenderSpec>> specs_;
    std::vector<std::string> categories_;
    uint32_t applyFlags_;
};
