// The preview settings a render spec file carries besides the spec: an ordered set of
// (section, key, value) texts, and the preview section info that adds the preview shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CParametersSet {
public:
    CParametersSet() = default;
    virtual ~CParametersSet() = default;

    void Clear();
    int32_t Count() const { return static_cast<int32_t>(keys_.size()); }
    // The index of the triple with exactly this section and key (its value copied out when a
    // value is asked for); -1 when there is none.
    int32_t Find(const char* section, const char* key, std::string* value = nullptr) const;
    // Appends an absent pair and answers its index; a present pair gets the value only with
    // overwrite (answering its index), otherwise stays as it is and -1 is answered.
    int32_t Set(const char* section, const char* key, const char* value, bool overwrite);
    bool GetAt(int32_t index, std::string* section, std::string* key, std::string* value) const;

private:
    std::vector<std::string> sections_;
    std::vector<std::string> keys_;
    std::vector<std::string> values_;
};

class CPreviewSectionInfo : public CParametersSet {
public:
    std::string GetShape() const { return shape_; }
    void SetShape(const char* shape) { shape_ = shape ? shape : ""; }

private:
    std::string shape_;
};

// qenRenderMaterial::InitPreviewParameters (render_material.h) fills a preview section info.
