// The selection mask palette in the running program on the headless host: Window > Selection
// Mask shows it; All, then a click on the Solids row, lets only solids through the pick filter
// (the line is refused, the block taken); Window > Selection Mask again hides it and everything
// is pickable again. Also its lists with and without
// "ShowUsedOnly", the fresh choice, None, double clicks, layers and colours, its start-up
// setting, and the Eye Dropper Filter palette's boxes.
// tests/app/real_select_mask_road.sh drives the real program the same way; with
// ZD_SELECT_MASK_REAL_PICTURE naming its grab, the palette's picture here is compared with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/named_color_table.h"
#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dialogs/palettes/palette_dialogs.h"
#include "dialogs/palettes/select_mask_dlg.h"
#include "dialogs/commands/selection_dialogs.h"
#include "document/doc_extents.h"
#include "document/layer_class.h"
#include "document/selection/selection_commands.h"
#include "entities/text_class.h"
#include "kernel/kernel_body.h"
#include "menus/menu_bar.h"
#include "model/gei_entity.h"
#include "select/selection_commands_ui.h"
#include "toolkit/check_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

constexpr w32::UINT Cmd(int menu, int item) { return static_cast<w32::UINT>(menu * 256 + item); }
constexpr w32::UINT kSelectionMaskItem = Cmd(138, 17);

std::vector<std::string> Items(qenListControl* list) {
    std::vector<std::string> out;
    int16_t count = 0;
    list->GetItemCount(&count);
    for (int16_t i = 0; i < count; ++i) {
        char text[256] = {};
        list->GetItemText(i, text, sizeof text);
        out.push_back(text);
    }
    return out;
}

std::vector<std::string> SelectedItems(qenListControl* list) {
    std::vector<std::string> out;
    const std::vector<std::string> all = Items(list);
    for (size_t i = 0; i < all.size(); ++i) {
        int16_t selected = 0;
        list->IsItemSelected(static_cast<int16_t>(i), &selected);
        if (selected)
            out.push_back(all[i]);
    }
    return out;
}

int IndexOf(qenListControl* list, const std::string& text) {
    const std::vector<std::string> all = Items(list);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == text)
            return static_cast<int>(i);
    return -1;
}

Rect16 RectOf(qenDialog* dialog, int32_t id) {
    Rect16 r{};
    dialog->GetItemRect(id, &r);
    return r;
}

class SelectMaskRoad : public RealRoad {
protected:
    static Pt3D Model(int x, int y) {
        Pt3D p;
        gCurrentView->PixelToModel(static_cast<int16_t>(x), static_cast<int16_t>(y), &p.x, &p.y, &p.z);
        return p;
    }
    template <class T>
    static T* Add(T* e) {
        DocEntities()->Add(e);
        e->Changed();
        return e;
    }
    static std::string DialogsIni() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 1);
        return path;
    }
    static void WriteSetting(const char* key, bool value) {
        const std::string path = DialogsIni();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        IniFile(path).SetBOOL("SelectMaskDlg", key, value);
    }
    // A click in the middle of a list's row.
    void ClickRow(qenListControl* list, const std::string& text) {
        const int i = IndexOf(list, text);
        ASSERT_GE(i, 0) << text;
        Rect16 r{};
        list->GetItemRect(static_cast<int16_t>(i), &r);
        driver().Click(list->GetSysObj(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void DoubleClickRow(qenListControl* list, int row) {
        Rect16 r{};
        list->GetItemRect(static_cast<int16_t>(row), &r);
        driver().DoubleClick(list->GetSysObj(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Push(int32_t id) {
        qenControl* button = SelectMaskDlg_Palette()->FindControl(id);
        ASSERT_NE(button, nullptr);
        const Rect16 r = RectOf(SelectMaskDlg_Palette(), id);
        driver().Click(button->GetSysObj(), (r.right - r.left) / 2, (r.bottom - r.top) / 2);
    }
    static qenSelectMaskDlgC* Palette() { return SelectMaskDlg_Palette(); }
    // Runs the steps one after another, each once the program is idle again after what the
    // step before queued (clicks, keys, menu commands).
    using Step = std::function<void()>;
    void Chain(std::shared_ptr<std::vector<Step>> steps, size_t i = 0) {
        if (i >= steps->size())
            return;
        driver().OnIdle([this, steps, i] {
            (*steps)[i]();
            Chain(steps, i + 1);
        });
    }
    void Chain(std::vector<Step> steps) { Chain(std::make_shared<std::vector<Step>>(std::move(steps))); }
};

TEST_F(SelectMaskRoad, OnlyTheSolidRowLetsOnlyTheBlockBePickedWhileThePaletteIsShown) {
    InstallLanguage();
    session.host().SetScreenRect(w32::RECT{0, 0, 1280, 1024});
    LineClass* line = nullptr;
    SolidClass* block = nullptr;
    WhenStarted([&] {
        Chain({
            [&] {
                ASSERT_NE(gCurrentView, nullptr);
                line = Add(new LineClass(Model(60, 420), Model(200, 420)));
                const Pt3D a = Model(260, 220), b = Model(380, 330);
                const Pt3D lo(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z) - 1);
                const Pt3D hi(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z) + 1);
                BodyData* body = nullptr;
                ASSERT_TRUE(KernelMakeBlock(lo, hi, &body).ok());
                block = new SolidClass();
                GEI_SetEntity(block, body, 1);
                DocEntities()->Add(block);
                block->Changed();
                UpdateAllExtents(1);
                w32::InvalidateRect(window_, nullptr, 1);
            },
            [&] { driver().Menu(kSelectionMaskItem); },
            [&] {
                ASSERT_NE(Palette(), nullptr);
                EXPECT_TRUE(Palette()->IsOpen());
                EXPECT_TRUE(qenMenuBar::IsItemChecked(138, 17));
                EXPECT_EQ(Items(Palette()->TypeList()).size(), 20u);
                // The new palette as the real program shows it (tests/app/real_select_mask_road.sh).
                const plat::Image picture = ui::Snapshot(Palette()->GetSysObj());
                SavePicture(picture, "select_mask_palette.png");
                if (const char* real = std::getenv("ZD_SELECT_MASK_REAL_PICTURE"))
                    road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                         picture.Width() * picture.Height() / 50);
                Push(qenSelectMaskDlgC::kAllButton);
            },
            [&] {
                // The row is below the list's visible part: scrolled to, as a user does.
                Palette()->TypeList()->SetTopIndex(static_cast<int16_t>(IndexOf(Palette()->TypeList(), "Solids") - 3));
                ClickRow(Palette()->TypeList(), "Solids");
            },
            [&] {
                for (int32_t type = 0; type < kSelTypeFlags; ++type)
                    EXPECT_EQ(gSelect->filter.typeFlags[type], type == QEN_SOLID ? 1 : 0) << type;
                EXPECT_EQ(SelectedItems(Palette()->TypeList()), std::vector<std::string>{"Solids"});
                gSelect->DeselectAll(1);
            },
            [&] {
                EXPECT_FALSE(gSelect->FilterAccepts(line, &gSelect->filter, 0));
                EXPECT_TRUE(gSelect->FilterAccepts(block, &gSelect->filter, 0));
            },
            // A click on an empty place of the model window makes the frame active again.
            [&] { driver().Move(window_, 500, 120).Click(window_, 500, 120); },
            // Hidden again: everything is pickable.
            [&] { driver().Menu(kSelectionMaskItem); },
            [&] {
                EXPECT_FALSE(Palette()->IsOpen());
                EXPECT_FALSE(qenMenuBar::IsItemChecked(138, 17));
            },
            [&] {
                for (int32_t type = 0; type < kSelTypeFlags; ++type)
                    EXPECT_EQ(gSelect->filter.typeFlags[type], 1) << type;
                EXPECT_TRUE(gSelect->FilterAccepts(line, &gSelect->filter, 0));
            },
            [&] { CloseFrame(); },
        });
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SelectMaskRoad, ListsChoicesLayersColoursAndTheStartUpSetting) {
    InstallLanguage();
    LineClass* line = nullptr;
    CircleClass* circle = nullptr;
    WhenStarted([&] {
        Chain({
            [&] {
                // Everything listed without "ShowUsedOnly".
                driver().Menu(kSelectionMaskItem);
            },
            [&] {
                ASSERT_NE(Palette(), nullptr);
                EXPECT_EQ(Items(Palette()->TypeList()).size(), 20u);
                int32_t layers = 0;
                for (uint16_t n = DocLayers()->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1); n != LAYER_NONE;
                     n = DocLayers()->GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1))
                    ++layers;
                EXPECT_EQ(static_cast<int32_t>(Items(Palette()->LayerList()).size()), layers);
                int32_t named = 0;
                for (int32_t i = 0; i < NamedColorTable::kSlots; ++i)
                    named += gNamedColorTable->At(i).name[0] != '\0' ? 1 : 0;
                EXPECT_EQ(static_cast<int32_t>(Items(Palette()->ColourList()).size()), named + 1);
                EXPECT_EQ(Items(Palette()->ColourList()).back(), "Other");
                // The layout at the built size.
                const Rect16 group = RectOf(Palette(), qenSelectMaskDlgC::kTypeGroup);
                EXPECT_EQ(group.left, 4);
                EXPECT_EQ(group.right, 120);
                EXPECT_EQ(group.bottom, 119);
                const Rect16 none = RectOf(Palette(), qenSelectMaskDlgC::kNoneButton);
                EXPECT_EQ(none.left, 331);
                EXPECT_EQ(none.top, 122);
                const Rect16 list = RectOf(Palette(), qenSelectMaskDlgC::kTypeList);
                EXPECT_EQ(list.left, 7);
                EXPECT_EQ(list.top, 16);
                // None, then one row: only that kind; kinds whose row is not listed keep their
                // flags (all are listed here, so every other flag is off).
                Push(qenSelectMaskDlgC::kNoneButton);
            },
            [&] {
                EXPECT_TRUE(SelectedItems(Palette()->TypeList()).empty());
                EXPECT_FALSE(DocLayers()->IsSelectable(DocLayers()->GetCurrentLayer()));
                ClickRow(Palette()->TypeList(), "Lines");
            },
            [&] {
                EXPECT_EQ(gSelect->filter.typeFlags[QEN_LINE], 1);
                EXPECT_EQ(gSelect->filter.typeFlags[QEN_CIRCLE], 0);
                // A double click selects every row of the list.
                DoubleClickRow(Palette()->LayerList(), 0);
            },
            [&] {
                EXPECT_EQ(SelectedItems(Palette()->LayerList()).size(), Items(Palette()->LayerList()).size());
                EXPECT_TRUE(DocLayers()->IsSelectable(DocLayers()->GetCurrentLayer()));
                // Used only: an empty document lists nothing, row "Other" included.
                w32::SendMessageA(Palette()->FindControl(qenSelectMaskDlgC::kUsedOnlyBox)->GetSysObj(),
                                  w32::BM_CLICK, 0, 0);
            },
            [&] {
                EXPECT_TRUE(SelectMask_ShowUsedOnly());
                EXPECT_TRUE(Items(Palette()->TypeList()).empty());
                EXPECT_TRUE(Items(Palette()->LayerList()).empty());
                EXPECT_TRUE(Items(Palette()->ColourList()).empty());
                // A red line and a circle of a colour no name has, closed as a command closes.
                line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
                line->Header.lineStyle.SetColor(RGB8(255, 0, 0));
                circle = Add(new CircleClass(Pt3D(0, 0, 0), 1));
                circle->Header.lineStyle.SetColor(RGB8(12, 200, 7));
                const bool modified = IsDocumentModified();
                SelectMaskDlgNotify(kSelectMaskTypes | kSelectMaskLayers | kSelectMaskColours);
                EXPECT_EQ(Items(Palette()->TypeList()), (std::vector<std::string>{"Lines", "Circles and arcs"}));
                const std::vector<std::string> colours = Items(Palette()->ColourList());
                ASSERT_EQ(colours.size(), 2u);
                EXPECT_EQ(colours[1], "12,200,7");
                EXPECT_EQ(Items(Palette()->LayerList()).size(), 1u);
                EXPECT_EQ(IsDocumentModified(), modified) << "the new named colour is not a change of the document";
                    // Everything chosen again; then deselecting the colour of the circle makes it
                // unpickable while the red line stays pickable.
                Palette()->SelectAll();
                const int row = IndexOf(Palette()->ColourList(), "12,200,7");
                Palette()->ColourList()->SetItemSelected(static_cast<int16_t>(row), 0);
                qenEvent change(kEvSelChange, kEvGroupList, Palette()->ColourList());
                qenDialog::DispatchEvent(Palette(), qenSelectMaskDlgC::kColourList, &change);
                EXPECT_FALSE(gSelect->FilterAccepts(circle, &gSelect->filter, 0));
                EXPECT_TRUE(gSelect->FilterAccepts(line, &gSelect->filter, 0));
                // The layer deselected: neither can be picked.
                Palette()->LayerList()->SetItemSelected(0, 0);
                qenEvent layerChange(kEvSelChange, kEvGroupList, Palette()->LayerList());
                qenDialog::DispatchEvent(Palette(), qenSelectMaskDlgC::kLayerList, &layerChange);
                EXPECT_FALSE(gSelect->FilterAccepts(line, &gSelect->filter, 0));
                EXPECT_EQ(Items(Palette()->LayerList()).size(), 1u) << "the read did not rebuild the list";
            },
            // Shown at the save: the next start opens it.
            [&] {
                SelectMaskDlgNotify(kSelectMaskSave);
                EXPECT_TRUE(IniFile(DialogsIni(), false).GetBOOL("SelectMaskDlg", "DisplayAtStartup", false));
                SelectMaskDlg_Show(nullptr);
                EXPECT_EQ(Palette(), nullptr);
                gAppContext->slotChecked[16] = 0;
                gBreakFlag = 0;
                SelectMaskDlgNotify(kSelectMaskStartup);
                ASSERT_NE(Palette(), nullptr);
                EXPECT_TRUE(Palette()->IsOpen());
                EXPECT_EQ(gBreakFlag, 1);
                gBreakFlag = 0;
            },
            // Not following changes ("AutoRefresh" FALSE) while listing the used only: a new
            // ellipse-free document change leaves the lists; opening the palette refills them.
            [&] {
                WriteSetting("AutoRefresh", false);
                SelectMaskDlg_Show(gSelect);  // hidden
                SelectMaskDlg_Show(gSelect);  // shown: reads the settings and refills
                const size_t kinds = Items(Palette()->TypeList()).size();
                Add(new LineClass(Pt3D(0, 2, 0), Pt3D(1, 2, 0)));
                Add(new TextClass(Pt3D(0, 0, 0), "T"));
                SelectMaskDlgNotify(kSelectMaskTypes);
                EXPECT_EQ(Items(Palette()->TypeList()).size(), kinds);
                SelectMaskDlg_Show(gSelect);
                SelectMaskDlg_Show(gSelect);
                EXPECT_EQ(Items(Palette()->TypeList()).size(), kinds + 1);
                WriteSetting("AutoRefresh", true);
                WriteSetting("ShowUsedOnly", false);
            },
            [&] { CloseFrame(); },
        });
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SelectMaskRoad, TheEyeDropperPaletteShowsAndStoresItsFlags) {
    InstallLanguage();
    WhenStarted([&] {
        driver().OnIdle([&] {
            Eyedropper_Filter() = EyedropperFilter{1, 0, 1, 0};
            qenEyeDropperFiltersDlgC* palette = Eyedropper_ShowFilterDialog();
            ASSERT_NE(palette, nullptr);
            ASSERT_TRUE(palette->IsOpen());
            const int32_t order[] = {101, 102, 104, 103};
            for (int i = 0; i < 4; ++i) {
                const Rect16 r = RectOf(palette, order[i]);
                EXPECT_EQ(r.top, 1 + 15 * i) << order[i];
                EXPECT_EQ(r.left, 8);
                EXPECT_EQ(r.right, 128);
            }
            auto box = [&](int32_t id) { return dynamic_cast<qenCheckBtnControl*>(palette->FindControl(id)); };
            EXPECT_EQ(box(101)->IsChecked(), 1);
            EXPECT_EQ(box(102)->IsChecked(), 0);
            EXPECT_EQ(box(103)->IsChecked(), 1);
            EXPECT_EQ(box(104)->IsChecked(), 0);
            EXPECT_TRUE(w32::IsWindowEnabled(box(103)->GetSysObj()));
            w32::SendMessageA(box(104)->GetSysObj(), w32::BM_CLICK, 0, 0);
            EXPECT_EQ(Eyedropper_Filter().layer, 1) << "stored at once";
            w32::SendMessageA(box(101)->GetSysObj(), w32::BM_CLICK, 0, 0);
            EXPECT_EQ(Eyedropper_Filter().lineStyle, 0);
            EXPECT_EQ(Eyedropper_ShowFilterDialog(), palette) << "no second palette";
            Eyedropper_DestroyFilterDialog();
            EXPECT_EQ(Eyedropper_Filter().layer, 1) << "the flags outlive the palette";
            Eyedropper_ResetFilter();
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
