// Modify Value on the value-entry bar.
#include "dimcmds/modify_value.h"

#include <cstring>
#include <string>

#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/undo/undo_list.h"
#include "select/select_tool.h"
#include "shell/ui_text.h"
#include "solids/features/sketch_profiles.h"

namespace {

constexpr uint32_t kFieldLabel = 439;
constexpr const char* kUndoName = "Modify Value";
constexpr size_t kFieldChars = 254;

}  // namespace

EntData* FindDimensionTarget(DimenClass* dimension) {
    return dimension ? Sketch_FindOwner(dimension) : nullptr;
}

namespace {

class ModifyValueEditor : public DimensionValueEditor {
public:
    void EditDimension(EntData* dimension) override { ModifyValue_Begin(dimension); }
};

}  // namespace

DimensionValueEditor& ModifyValue_Editor() {
    static ModifyValueEditor editor;
    return editor;
}

void ModifyValue_ShowField(DimenClass* dimension) {
    const std::string label = Menu_Text(kFieldLabel);
    std::string value = "0.0";
    if (dimension) {
        value = dimension->GetTextString();
        // The field takes at most 254 characters, so a 300-character text is shown by its first
        // 254; the dimension itself keeps the full text until the field is applied.
        if (value.size() > kFieldChars)
            value.resize(kFieldChars);
    }
    const char* texts[2] = {label.c_str(), value.c_str()};
    const double values[1] = {0.0};
    const uint8_t kinds[1] = {kEntryText};
    EntryBar_SetFields(1, texts, values, kinds);
}

int16_t ModifyValue_Begin(EntData* entity) {
    // The cast turns null and a non-dimension into the same null d. The test below tells them
    // apart: a foreign entity leaves before the bar is touched, while null goes on to show "0.0".
    auto* d = dynamic_cast<DimenClass*>(entity);
    if (entity && !d)
        return 0;
    ModifyValue_ShowField(d);
    EntryBar_SetHandler(ModifyValue_OnField, 1);
    if (d)
        EntryBar_SetEntity(d);
    return 0;
}

void ModifyValue_OnField(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*, int16_t,
                         int16_t) {
    auto* d = dynamic_cast<DimenClass*>(EntryBar_GetEntity(1));
    if (!d || !texts)
        return;
    d->Draw(5);
    UndoList* undo = DocUndo();
    // Stays null when no list was opened or closed here, which switches off the rollback at the
    // end.
    UndoCommand* own = nullptr;
    if (undo && undo->InitList(kUndoName, 1)) {
        d->UndoAction(6, 0);
        if (undo->CloseList())
            own = undo->TopUndoCmd();
    }
    char text[kEntryBarTextSize] = {};
    // Copies at most one character less than the zeroed buffer holds, so the text stays terminated
    // even if the field is full.
    std::memcpy(text, texts, strnlen(texts, kEntryBarTextSize - 1));
    d->SetTextString(text);
    int16_t ok = d->Changed();
    d->Draw(5);
    // The driven sketch is rebuilt only after the dimension itself rebuilt, and its result then
    // decides whether the step is kept.
    if (EntData* target = FindDimensionTarget(d))
        if (ok)
            ok = target->Changed();
    if (!ok && undo && own && undo->TopUndoCmd() == own) {
        // Only the step opened here is taken back, never an earlier one.
        undo->PerformUndo(1);
        d->Draw(5);
    }
}
