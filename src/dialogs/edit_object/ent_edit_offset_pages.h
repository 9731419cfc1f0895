// The one-field Edit Object pages: the offset of assembly connections, the scale of drawing
// views and the value of offset constraints.
#pragma once

#include <cstdint>

#include "dialogs/edit_object/ent_edit_page.h"
#include "dialogs/edit_object/features/feature_pages.h"

class qenFloatControl;

// Assembly connections (solids of kind 45, every connection mode but point to point): the
// offset, in the document's unit.
class qenAssemblyEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 74;
    enum : int32_t { kLabel = 3400, kOffset = 3401 };
    qenAssemblyEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenAssemblyEditPage() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;
};

// Drawing views (type 31): the drawing scale. A scale of 0 or below is refused with a message.
class qenAuxViewEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 77;
    enum : int32_t { kLabel = 3550, kScale = 3551 };
    qenAuxViewEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenAuxViewEditPage() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;
};

// Offset constraint records (type 39, kind 23): the offset distance, in the document's unit.
class qenDcmOffsetEditPage : public qenSolidEditPage {
public:
    static constexpr int32_t kKindId = 93;
    enum : int32_t { kOffset = 4240 };
    qenDcmOffsetEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenDcmOffsetEditPage() override;
    void Reset() override;
    int16_t Accept(EntData* entity) override;
    int16_t Load() override;
    void Apply() override;
};
