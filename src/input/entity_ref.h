// A tool's hold on an entity of a document: the document and the entity's id, looked up again
// before every use, so that an entity the user deleted (or that was purged) is never touched.
#pragma once

#include <cstdint>

class Document;
class EntData;

class EntityRef {
public:
    // Remembers the entity of the active document (null forgets).
    void Set(EntData* entity);
    void Clear() {
        doc_ = nullptr;
        id_ = 0;
    }
    bool IsSet() const { return doc_ != nullptr; }
    // The entity when its document is still open and holds it undeleted; null otherwise.
    EntData* Get() const;

private:
    const Document* doc_ = nullptr;
    int32_t id_ = 0;
};
