// The Edit Object pages of hatches (pattern scale and rotation), pictures (sized in the model or
// on the screen), symbols (scale and angle) and texts (string, angle and screen-text switch).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dialogs/edit_object/ent_edit_page.h"

class qenCheckBtnControl;
class qenEvent;
class qenFloatControl;

// Hatches (type 37): the stored pattern scale and the rotation of every listed hatch.
class qenHatchEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 75;
    enum : int32_t { kScaleLabel = 3450, kScale = 3451, kRotationLabel = 3452, kRotation = 3453 };
    qenHatchEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenHatchEditPage() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    qenFloatControl* Number(int32_t id) const;
};

// Pictures (type 26): whether each is placed by its corners in the model or keeps its pixel
// size on the screen.
class qenImageEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 64;
    enum : int32_t { kModelSize = 2901 };
    qenImageEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenImageEditPage() override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    qenCheckBtnControl* Box() const;
    int16_t differs_ = 0;  // the pictures differ while collecting; unchanged after Apply
    uint8_t value_ = 1;    // 255 once loaded mixed
};

// Symbol definitions and instances (type 21): one scale for X, Y and Z, and the angle.
class qenSymbolEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 65;
    enum : int32_t { kScale = 2950, kAngle = 2951 };
    qenSymbolEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenSymbolEditPage() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    qenFloatControl* Number(int32_t id) const;
};

// Texts (type 5). The string is edited only when one text is listed: a text box's own string
// (up to 32767 characters) or a plain text's inline text (255). The angle and the screen-text
// switch belong to the texts that are not boxes.
class qenTextEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 46;
    enum : int32_t {
        kStringLabel = 2000, kString = 2001, kAngleLabel = 2002, kAngle = 2003, kScreenText = 2004
    };
    static constexpr int32_t kBoxChars = 32767;
    static constexpr int32_t kInlineChars = 255;
    qenTextEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenTextEditPage() override;
    void Activate(int16_t show, int16_t focus) override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;

private:
    qenFloatControl* AngleField() const;
    qenCheckBtnControl* Box() const;

    std::optional<std::string> string_;  // the loaded string; none while it is not editable
    int16_t boxSeen_ = 0;
    int16_t plainSeen_ = 0;
    // While collecting: the texts differ; after Load: the user clicked the box.
    int16_t switchFlag_ = 0;
    int16_t switchValue_ = -1;  // -1 mixed
};
