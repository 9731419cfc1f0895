// The hot button (type 28): a labelled button drawn at a model point which, clicked during any
// tool, steps or sets the current layer, shows a standard view or runs a view command.
#pragma once

#include <cstdint>

#include "document/ent_data.h"

// Action bits of a hot button. The first of next, previous and target layer that is set wins;
// the standard view and the view command are applied as well.
constexpr uint32_t HOT_NEXT_LAYER = 1;
constexpr uint32_t HOT_PREVIOUS_LAYER = 2;
constexpr uint32_t HOT_VIEW_COMMAND = 4;
constexpr uint32_t HOT_TARGET_LAYER = 8;
constexpr uint32_t HOT_STANDARD_VIEW = 16;

// Room of the label and the target layer's name, terminator included.
constexpr int32_t kHotButtonTextSize = 32;
// Bytes of the record after its block length.
constexpr int32_t kHotButtonRecordBytes = 74;

class HotButtonClass : public EntData {
public:
    // Label "HOT", width 0 (the label's own), no actions, view 0, target "main", no point yet.
    HotButtonClass();

    // The record: format 1, label, width, flags, view, target. 100 for another format or a
    // record that does not fit its block.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    // Kind 6 saves the five fields and the point; other kinds as every entity.
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // Extents, snap points and dependants; 1.
    int16_t Changed() override;
    // A new hot button at the transformed point with the header and fields; null without one.
    EntData* CloneTransformed(const Matrix3D* transform) override;
    // Mode 0 erases, 2 and -2 outline, others a raised face with the label; nothing while
    // printing or without a current view.
    void DrawGeometry(int16_t mode) override;

    // The button's box in pixels of the current view (left, top, right, bottom): half = w / 2
    // + 10 about the point's pixel across and 10 up and down, w the width or the label's width
    // in the interface font at 10 pixels. measureFallback gives an unmeasurable label 10
    // pixels a character. False without a current view or a point.
    bool ButtonRect(int16_t rect[4], bool measureFallback) const;
    // A click strictly inside the box performs the actions: 1; else 0.
    int16_t HandleClick(int16_t x, int16_t y);

    void SetLabel(const char* text);
    void SetTarget(const char* text);

    char Label[kHotButtonTextSize] = {};
    int16_t Width = 0;
    uint32_t Flags = 0;
    int16_t View = 0;  // with HOT_STANDARD_VIEW: 1 to 4 the views-menu items 3, 4, 5 and 9
    char Target[kHotButtonTextSize] = {};

private:
    struct Fields;
    void ApplyFields(const Fields& fields);
    static int16_t RestoreFields(EntData* entity, void* data, int32_t size);
};

// Offers a click at a window pixel to the hot buttons of the document that are shown, not
// deleted and on visible layers; 1 when one took it (its actions done).
int16_t HotButton_ClickButtons(int16_t x, int16_t y);
