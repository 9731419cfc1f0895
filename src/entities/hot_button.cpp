// The hot button entity: its record, undo block, copies, drawing and the click that performs
// its layer and view actions.
#include "entities/hot_button.h"

#include <cstring>
#include <new>

#include "document/document.h"
#include "document/document_events.h"
#include "document/stream/document_stream.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_list.h"
#include "document/undo/entity_undo.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "entities/font_table.h"
#include "entities/text_metrics.h"
#include "entities/text_style.h"
#include "math/matrix3d.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace {

// Height in pixels of the label's font; measuring in ButtonRect and drawing in DrawGeometry share
// it so that the box fits the text.
constexpr int16_t kFontPixels = 10;
constexpr int16_t kViewCommand = 25;

// Fills all kHotButtonTextSize bytes: the text is cut to 31 characters and the rest is zero, so a
// terminator is always present and no old characters remain behind a shorter text. The target is
// cleared first, so text must not point into it. Null gives an empty text.
void CopyText(char* target, const char* text) {
    std::memset(target, 0, kHotButtonTextSize);
    if (text)
        std::memcpy(target, text, strnlen(text, kHotButtonTextSize - 1));
}

}  // namespace

// Plain copy of the five button fields, used both as the staging area of ReadData and as the undo
// block. RestoreFields copies it bytewise, so it must stay free of pointers and owning members.
struct HotButtonClass::Fields {
    char label[kHotButtonTextSize];
    int16_t width;
    uint32_t flags;
    int16_t view;
    char target[kHotButtonTextSize];
};

HotButtonClass::HotButtonClass() {
    SetType(QEN_HOTBUTTON);
    SetSubType(0);
    SetLabel("HOT");
    SetTarget("main");
}

void HotButtonClass::SetLabel(const char* text) { CopyText(Label, text); }
void HotButtonClass::SetTarget(const char* text) { CopyText(Target, text); }

// ---- record --------------------------------------------------------------------------------------

int16_t HotButtonClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    if (!s)
        return 0;
    // The writes up to the end of the block must keep the order ReadData uses. The fields take 2 +
    // 32 + 2 + 4 + 2 + 32 = 74 bytes in binary form, which is kHotButtonRecordBytes.
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, 1);
    STRM_WriteChars(s, type, Label, kHotButtonTextSize);
    STRM_WriteShort(s, type, Width);
    STRM_WriteLong(s, type, static_cast<int32_t>(Flags));
    STRM_WriteShort(s, type, View);
    STRM_WriteChars(s, type, Target, kHotButtonTextSize);
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t HotButtonClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s)
        return ENT_RECORD_DROP;
    // Taken before the length is read, because the block's end is counted from here. Without a
    // file, or with a length of 0, end becomes -1 and the final seek is left out.
    const int64_t start = s->GetFile() ? ftello(s->GetFile()) : -1;
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed() || length < 0)
        return ENT_RECORD_DROP;
    const int64_t end = start >= 0 && length > 0 ? start + length : -1;
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || format != 1)
        return ENT_RECORD_DROP;
    // Everything is read into a local block first, so a read that fails halfway leaves the button
    // as it was.
    Fields f{};
    STRM_ReadChars(s, type, f.label, kHotButtonTextSize);
    f.width = STRM_ReadShort(s, type);
    f.flags = static_cast<uint32_t>(STRM_ReadLong(s, type));
    f.view = STRM_ReadShort(s, type);
    STRM_ReadChars(s, type, f.target, kHotButtonTextSize);
    if (s->LastReadFailed())
        return ENT_RECORD_DROP;
    // A stored text may fill all 32 bytes; the last one is forced to zero before the texts are
    // used as strings.
    f.label[kHotButtonTextSize - 1] = '\0';
    f.target[kHotButtonTextSize - 1] = '\0';
    ApplyFields(f);
    // Skips what the block holds beyond the known fields. The seek only goes forward, and only
    // when the stream still has that many bytes.
    if (end > 0 && s->GetFile() && end > ftello(s->GetFile()) &&
        end - ftello(s->GetFile()) <= StreamBytesLeft(s))
        STRM_Seek(s, type, end);
    return ENT_RECORD_DONE;
}

// ---- undo, regeneration and copies ---------------------------------------------------------------

void HotButtonClass::ApplyFields(const Fields& f) {
    CopyText(Label, f.label);
    Width = f.width;
    Flags = f.flags;
    View = f.view;
    CopyText(Target, f.target);
}

// Counterpart of UndoAction: accepts only a hot button and a block of exactly the size recorded
// there, and otherwise changes nothing and returns 0.
int16_t HotButtonClass::RestoreFields(EntData* entity, void* data, int32_t size) {
    auto* button = entity && entity->IsType(QEN_HOTBUTTON) ? dynamic_cast<HotButtonClass*>(entity)
                                                          : nullptr;
    if (!button || !data || size != static_cast<int32_t>(sizeof(Fields)))
        return 0;
    Fields f;
    // Copied out rather than cast, so data needs no particular alignment.
    std::memcpy(&f, data, sizeof f);
    button->ApplyFields(f);
    return 1;
}

int16_t HotButtonClass::UndoAction(int16_t kind, int32_t argument) {
    Fields f{};
    std::memcpy(f.label, Label, sizeof f.label);
    f.width = Width;
    f.flags = Flags;
    f.view = View;
    std::memcpy(f.target, Target, sizeof f.target);
    return RecordEntityUndo(this, kind, argument, &f, static_cast<int32_t>(sizeof f),
                            &HotButtonClass::RestoreFields);
}

int16_t HotButtonClass::Changed() {
    DocEvents().EntityRebuilt(this);
    // The extents are renewed before the change is passed on to linked entities, and the dirty
    // mark is cleared last.
    UpdateExtents(17);
    LinkMgr::PropagateChange(0, this);
    SetDirty(0);
    return 1;
}

EntData* HotButtonClass::CloneTransformed(const Matrix3D* transform) {
    if (!HasPts())
        return nullptr;
    Pt3D at = Pts[0];
    if (transform)
        TransformPoints(1, &at, transform);
    auto* copy = new (std::nothrow) HotButtonClass();
    if (!copy)
        return nullptr;
    copy->AssignPts(&at, 1);
    if (!copy->HasPts()) {
        delete copy;
        return nullptr;
    }
    // The header copy brings the source's highlight along, so the highlight is cleared after it,
    // not before.
    FlagData::Copy(&copy->Header, &Header);
    copy->SetHighlighted(0);
    std::memcpy(copy->Label, Label, sizeof Label);
    copy->Width = Width;
    copy->Flags = Flags;
    copy->View = View;
    std::memcpy(copy->Target, Target, sizeof Target);
    // Run last, when point, header and fields are in place. The copy is not added to the document
    // here; the caller receives it.
    copy->Changed();
    return copy;
}

// ---- the button ----------------------------------------------------------------------------------

bool HotButtonClass::ButtonRect(int16_t rect[4], bool measureFallback) const {
    // Computed afresh from the current view on each call. For a point at pixel (200, 100) and a
    // label "HOT" that cannot be measured, the fallback gives w = 30 and half = 25, so the box is
    // 175, 90, 225, 110; without the fallback half is 10.
    if (!gCurrentView || !HasPts())
        return false;
    double px = 0.0, py = 0.0;
    gCurrentView->WorldToPixelF(&Pts[0], &px, &py);
    const int32_t x = static_cast<int32_t>(px), y = static_cast<int32_t>(py);
    int32_t w = Width;
    if (w == 0) {
        TextStyle style;
        style.SetFontId(FONT_GetIdAt(0));
        style.pixelHeight = kFontPixels;
        w = Text_Metrics().TextWidth(style, Label);
        if (w <= 0)
            w = measureFallback ? 10 * static_cast<int32_t>(std::strlen(Label)) : 0;
    }
    const int32_t half = w / 2 + 10;
    // Saturates instead of wrapping: a coordinate of 40000 becomes 32767, where a plain cast would
    // bring a far-off edge back to -25536.
    auto clamp16 = [](int32_t v) {
        return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
    };
    rect[0] = clamp16(x - half);
    rect[1] = clamp16(y - 10);
    rect[2] = clamp16(x + half);
    rect[3] = clamp16(y + 10);
    return true;
}

void HotButtonClass::DrawGeometry(int16_t mode) {
    if (DrawOut().Printing() || !gCurrentView)
        return;
    int16_t rect[4];
    if (!ButtonRect(rect, true))
        return;
    SetEntityColor(this, mode, nullptr);
    DrawOut().SelectFont(FONT_GetIdAt(0), kFontPixels, 0);
    if (mode == 0) {
        DrawOut().PixelBox(rect, 0);
    } else if (mode == 2 || mode == -2) {
        DrawOut().PixelBox(rect, 1);
    } else {
        DrawOut().PixelBox(rect, 2);
        SetEntityColor(this, mode, nullptr);
        // x - half is the left edge again, so the label starts 5 pixels inside it and 15 below the
        // top: (180, 105) for a box of 175, 90, 225, 110.
        const int16_t x = static_cast<int16_t>((rect[0] + rect[2]) / 2);
        const int16_t half = static_cast<int16_t>(x - rect[0]);
        DrawOut().Text(static_cast<int16_t>(x - half + 5), static_cast<int16_t>(rect[1] + 15),
                       Label);
    }
}

// The edges do not count: with a box from 175 to 225 across, 175 misses and 176 hits. A hit
// returns 1 even when no action bit is set or the target layer is not found, so the click is still
// used up.
int16_t HotButtonClass::HandleClick(int16_t cx, int16_t cy) {
    int16_t rect[4];
    if (!ButtonRect(rect, false))
        return 0;
    if (!(rect[0] < cx && cx < rect[2] && rect[1] < cy && cy < rect[3]))
        return 0;
    // The layer bits exclude each other in this order, while the two view bits below are tested
    // independently.
    if (LayerClass* layers = DocLayers()) {
        if (Flags & HOT_NEXT_LAYER) {
            layers->GoToNextLayer(1);
        } else if (Flags & HOT_PREVIOUS_LAYER) {
            layers->GoToPreviousLayer(1);
        } else if (Flags & HOT_TARGET_LAYER) {
            const int32_t layer = layers->FindLayer(Target);
            if (layer >= 0)
                layers->SelectCurrentLayer(static_cast<uint16_t>(layer), 3);
        }
    }
    if (Flags & HOT_STANDARD_VIEW) {
        // Indexed by View directly; entry 0 only fills the place, since View must be 1 to 4. View
        // 4 gives item 9.
        static const int16_t items[5] = {0, 3, 4, 5, 9};
        if (View >= 1 && View <= 4)
            View_Env().ViewsMenuItem(items[View]);
    }
    if ((Flags & HOT_VIEW_COMMAND) && gCurrentView)
        View_Env().ViewCommand(gCurrentView, kViewCommand);
    return 1;
}

int16_t HotButton_ClickButtons(int16_t x, int16_t y) {
    if (!DocEntities() || !gCurrentView)
        return 0;
    // Where buttons overlap, the first in list order takes the click. The walk ends right after
    // its actions, so the list is not followed further once they have run.
    for (EntListElement* node = DocEntities()->GetFirst(); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || !e->IsType(QEN_HOTBUTTON) || !e->IsDisplayable())
            continue;
        auto* button = dynamic_cast<HotButtonClass*>(e);
        if (button && button->HandleClick(x, y))
            return 1;
    }
    return 0;
}
