// The commands of the mouse gestures in the program.
#include "app/gesture_commands.h"

#include "base/istring.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/tool_events.h"
#include "toolkit/mouse_gestures.h"
#include "views/view_class.h"

namespace {

constexpr uint32_t kUndoLine = 307;
constexpr uint32_t kUndoShowPoints = 3237;
constexpr int16_t kGestureCursor = 21;
constexpr int32_t kFlagSetPoints = 7;
constexpr int32_t kFlagClearPoints = 8;

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* text = gIString->GetString(id);
    std::string copy = text ? text : "";
    gIString->ReleaseString(id);
    return copy;
}

class ProgramGestures : public GestureCommands {
public:
    void ZoomRect(int16_t mode, GesturePoint a, GesturePoint b) override {
        if (gCurrentView)
            gCurrentView->ZoomRect(mode, a.x, a.y, b.x, b.y);
        DraftAsst::Reset(2);
    }
    void PreviousView() override {
        if (gCurrentView)
            gCurrentView->RestorePreviousView(1);
        DraftAsst::Reset(2);
    }
    void Line(int16_t mode, GesturePoint start, GesturePoint end) override {
        // Horizontal: the end at the start's height; vertical: in the start's column.
        const GesturePoint to = mode == 1 ? GesturePoint{end.x, start.y}
                                          : GesturePoint{start.x, end.y};
        Pt3D a, b;
        if (!DocEntities() || !DraftAsst::PixelPoint(start.x, start.y, &a) ||
            !DraftAsst::PixelPoint(to.x, to.y, &b) || (b - a).Length() <= 0.0)
            return;
        CrvTool_OpenUndo(kUndoLine);
        auto* line = new LineClass(a, b);
        DocEntities()->Add(line);
        line->Changed();
        CrvTool_DrawUnderFeedback(line);
        line->UndoAction(3, 0);
        CrvTool_CloseUndo();
        DraftAsst::BuildSnapPoints(line);
    }
    void Tap(GesturePoint at) override {
        DraftAsst::Track(at.x, at.y, 0, 0);
        EntData* e = DraftAsst::GetHitEntity();
        UndoList* undo = DocUndo();
        if (!e || !undo)
            return;
        e->Draw(0);
        const bool opened = undo->InitList(Text(kUndoShowPoints).c_str(), 1);
        e->UndoAction(UNDO_FLAG, (e->Header.displayFlags & 0x01) ? kFlagClearPoints : kFlagSetPoints);
        if (opened)
            undo->CloseList();
        e->Draw(1);
        e->UpdateExtents(17);
        DraftAsst::BuildSnapPoints(e);
        DraftAsst::Reset(1);
    }
    void BeginTracking() override {
        cursor_ = EVT_ToolCursor();
        EVT_Cursor(1, kGestureCursor, -1);
        DraftAsst::ForgetLastCursor();
    }
    void TrackPoint(int16_t, GesturePoint at) override { DraftAsst::Track(at.x, at.y, 0, 0); }
    void EndTracking() override {
        EVT_Cursor(1, cursor_, -1);
        DraftAsst::Reset(1);
    }

private:
    int16_t cursor_ = 38;
};

}  // namespace

GestureCommands& App_GestureCommands() {
    static ProgramGestures gestures;
    return gestures;
}
