// The texts a new user stumbled over, each read where the program makes it, with the shipped
// language file: the Short Cut Manager's categories (no "&View"), the undo item of a command
// whose name lacks the undo word ("Insert Catalog Part3" once), the category label of Add
// Material to Library ("Pages" once), the pick prompts of the dialogs' input sets (no full
// stop once), the save question of an untitled document, a coordinate that rounds to zero
// ("-0.0" once) and the note of Mass Properties on a solid without a material.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/text_utils.h"
#include "common/scripted_alerts.h"
#include "dialogs/render/add_material_to_lib_dlg.h"
#include "dialogs/verify/measure_reports.h"
#include "display/view_tools_fixture.h"
#include "document/undo/undo_list.h"
#include "files/doc_save.h"
#include "input/input_set_kinds.h"
#include "kernel/kernel_body.h"
#include "menus/shortcut_manager.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"
#include "model/gei_entity.h"
#include "platform/w32/user.h"
#include "shell/ui_text.h"
#include "solids/solid_class.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

class CorrectedTexts : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        MSGBOX_Reset();
    }
    void TearDown() override {
        Shortcut_FreeTable();
        ViewToolsTest::TearDown();
    }
    static std::string Text(qenDialog* dlg, int32_t id) {
        char text[300] = {};
        dlg->GetItemText(id, text, sizeof text);
        return text;
    }
    // A dialog's text read while it runs modally; Cancel ends it.
    std::string WhileUp(qenDialog* dlg, const std::function<std::string()>& read) {
        std::string text;
        driver().OnIdle([&] {
            text = read();
            qenEventPushBtn e(kEvPushed, dlg->FindControl(kIdCancel));
            qenDialog::DispatchEvent(dlg, kIdCancel, &e);
            w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
        });
        EXPECT_TRUE(session.Run([&] { dlg->DoModal(); }));
        return text;
    }
};

TEST_F(CorrectedTexts, EachTextReadsAsItShould) {
    struct Row {
        const char* where;
        std::function<std::string()> shown;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"the Short Cut Manager's categories",
         [] {
             Shortcut_LoadSet();
             int16_t cursor = 0;
             char title[64] = {};
             std::string found;
             for (int16_t more = Shortcut_FirstTitle(&cursor, title, sizeof title); more;
                  more = Shortcut_NextTitle(&cursor, title, sizeof title))
                 if (std::string(title).find('&') != std::string::npos || std::string(title) == "View")
                     found += std::string(title) + ";";
             return found;
         },
         "View;"},
        {"the undo item after Insert Catalog Part",
         [] {
             DocUndo()->InitList(Menu_Text(3654).c_str(), 1);
             BodyData* body = nullptr;
             EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &body).ok());
             auto* part = new SolidClass();
             GEI_SetEntity(part, body, 1);
             DocEntities()->Add(part);
             part->UndoAction(UNDO_REMOVE, 0);
             DocUndo()->CloseList();
             return DocUndo()->UndoMenuText();
         },
         "Undo Insert Catalog Part\tCtrl+Z"},
        {"the redo item after it was undone",
         [] {
             Undo_DoUndo(0);
             return DocUndo()->RedoMenuText();
         },
         "Redo Insert Catalog Part\tCtrl+Y"},
        {"Add Material to Library's category label",
         [this] {
             qenAddMaterialToLibDlgC dlg(1000, 0, 1);
             return WhileUp(&dlg, [&] { return Text(&dlg, 102); });
         },
         "Category"},
        {"the pick prompt of a position (Polar Duplicate's centre)",
         [this] {
             qenDialog dlg(kIdDialog, "Sets", Rect16{0, 0, 200, 100}, 0, 0, nullptr);
             return Menu_Text(5188) + " " + qenInputSetXYZ(&dlg, 1, 0, 0, 0, 0, 0, 0, 0).Prompt();
         },
         "Pick in the drawing: a position."},
        {"the pick prompt of a length (Verify Distance)",
         [] {
             qenDialog dlg(kIdDialog, "Sets", Rect16{0, 0, 200, 100}, 0, 0, nullptr);
             return qenInputSetLength(&dlg, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0).Prompt();
         },
         "two points for the length."},
        {"the pick prompt of a direction",
         [] {
             qenDialog dlg(kIdDialog, "Sets", Rect16{0, 0, 200, 100}, 0, 0, nullptr);
             return qenInputSetVector(&dlg, 1, 0, 0, 0, 0, 0, 0, 0).Prompt();
         },
         "two points for the direction."},
        {"the pick prompt of an angle (Polar Duplicate's angle)",
         [] {
             qenDialog dlg(kIdDialog, "Sets", Rect16{0, 0, 200, 100}, 0, 0, nullptr);
             return qenInputSetAngle(&dlg, 1, 0, 0, 0, 0, 0).Prompt();
         },
         "two points for the angle."},
        {"the pick prompt of a three-point angle (Verify Angle)",
         [] {
             qenDialog dlg(kIdDialog, "Sets", Rect16{0, 0, 200, 100}, 0, 0, nullptr);
             return qenInputSetAngle3Pt(&dlg, 1, 0, 0, 0, 0, 0).Prompt();
         },
         "three points for the angle, the vertex first."},
        {"the save question of an untitled document",
         [] {
             DocEntities()->Add(new SolidClass());
             SetDocumentModified(true);
             MSGBOX_ScriptAnswer(FILE_ANSWER_NO);
             FILE_AskSaveChanges();
             SetDocumentModified(false);
             return MSGBOX_Questions().empty() ? std::string() : MSGBOX_Questions().back().text;
         },
         "Do you want to save the changes to \"Untitled\"?"},
        {"a centre a hair below zero (the sphere page's Z)",
         [] {
             char text[64] = {};
             FormatNumber(-1e-17, text, sizeof text, 1, 0);
             return std::string(text);
         },
         "0.0"},
        {"Mass Properties on a solid without a material",
         [this] {
             BodyData* body = nullptr;
             EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 3, 2), &body).ok());
             auto* block = new SolidClass();
             block->SetKind(SOLID_KIND_BODY);
             GEI_SetEntity(block, body, 1);
             DocEntities()->Add(block);
             qenMassProp3DDlgC dlg({block}, 0, kDlgModal);
             return WhileUp(&dlg, [&] {
                 const bool shown = w32::IsWindowVisible(
                     dlg.FindControl(qenMassProp3DDlgC::kNoMaterialNote)->GetSysObj());
                 return shown ? Text(&dlg, qenMassProp3DDlgC::kNoMaterialNote) : std::string("(hidden)");
             });
         },
         "No material: the mass and the moments are 0 until a material is chosen or a density "
         "is typed."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.shown(), row.expected) << row.where;
}

// The note goes as soon as the solid has a density, and comes back without one.
TEST_F(CorrectedTexts, TheNoMaterialNoteFollowsTheDensity) {
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 2, 3), &body).ok());
    auto* block = new SolidClass();
    block->SetKind(SOLID_KIND_BODY);
    GEI_SetEntity(block, body, 1);
    DocEntities()->Add(block);
    qenMassProp3DDlgC dlg({block}, 0, kDlgModal);
    std::vector<bool> shown;
    WhileUp(&dlg, [&] {
        auto note = [&] {
            return w32::IsWindowVisible(dlg.FindControl(qenMassProp3DDlgC::kNoMaterialNote)->GetSysObj()) != 0;
        };
        shown.push_back(note());
        dlg.FindControl(qenMassProp3DDlgC::kDensity)->SetText("0.284");
        shown.push_back(note());
        dlg.FindControl(qenMassProp3DDlgC::kDensity)->SetText("0");
        shown.push_back(note());
        return std::string();
    });
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace zdtest
