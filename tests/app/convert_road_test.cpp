// File > Convert Files and the picture export in the running program on the headless host, the
// roads that tests/app/real_convert_road.sh takes under Xvfb: a folder of STEP files converted
// to IGES (read back by Open CASCADE), the folder rules on STL names, a failing file, the
// cancelled output folder and a folder of 150 files; File > Export "*.JPG, *.BMP..." as PNG
// equal to the window's picture.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/program_box.h"
#include "common/ui/program_road.h"
#include "dialogs/exchange/convert_files_dlg.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "files/filters/picture_filter.h"
#include "kernel/exchange/exchange_iges.h"
#include "kernel/exchange/exchange_step.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/win_clipboard.h"
#include "shell/window_table.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

using namespace w32;
namespace fs = std::filesystem;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

const char* kAsciiStl =
    "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
    "endloop\nendfacet\nendsolid t\n";

class ConvertRoad : public ProgramRoadTest {
protected:
    ConvertRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    template <class T>
    static T* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<T*>(dialog);
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A STEP file of one block.
    static void WriteBlockStep(const std::string& path, double size) {
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(size, 2, 1), &body).ok());
        auto* solid = new SolidClass();  // the document owns the body through the solid
        GEI_SetEntity(solid, body, 1);
        ExchangeItem item;
        item.body = body;
        ASSERT_TRUE(StepWriteFile(path, dir_->file("w.log"), {item}, StepHeaderValues()).ok());
        delete solid;
    }
    static std::set<int16_t> ModelWindows() {
        std::set<int16_t> ids;
        for (int16_t i = 0; i < gWindowCount; ++i)
            if (gWindows[i] && gWindows[i]->kind == WINDOW_KIND_MODEL)
                ids.insert(gWindows[i]->id);
        return ids;
    }
    static void Pick(qenDialog* dlg, int32_t list, const char* text) {
        auto* l = dynamic_cast<qenListControl*>(dlg->FindControl(list));
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->SelectByText(text)) << text;
        qenEventList e(kEvSelChange, l);
        qenDialog::DispatchEvent(dlg, list, &e);
    }
    static void SetBox(qenDialog* dlg, int32_t id, bool on) {
        auto* box = dynamic_cast<qenCheckBtnControl*>(dlg->FindControl(id));
        ASSERT_NE(box, nullptr);
        box->SetCheck(on ? 1 : 0);
    }
    void PushOk(qenDialog* dlg) {
        HWND ok = dlg->FindControl(kIdOk)->GetSysObj();
        driver().Move(ok, 6, 6).Click(ok, 6, 6);
    }
    void ScriptFolder(const std::string& folder) {
        plat::DialogAnswer a;
        a.kind = plat::DialogKind::BrowseFolder;
        a.path = folder;
        session.dialogs().Script(a);
    }
    // The texts and titles of the program's message boxes pressed since the index.
    std::vector<std::pair<std::string, std::string>> Boxes(size_t from) {
        std::vector<std::pair<std::string, std::string>> out;
        for (size_t i = from; i < shown_.size(); ++i)
            out.emplace_back(shown_[i].text, shown_[i].title);
        return out;
    }
    std::vector<ShownBox> shown_;
    // Opens File > Convert Files, picks the two filters, sets the folder box and the line end,
    // and pushes OK once the answers are queued by `script`; the program's message boxes of
    // the run are pressed (noted in shown_), then `then` runs.
    void Convert(const char* input, const char* output, bool folder, int lineEnd,
                 std::function<void()> script, int boxes, std::function<void()> then) {
        driver().Menu(Cmd(129, 101));
        driver().OnIdle([=, this] {
            auto* dlg = Modal<qenConvertFilesDlgC>();
            ASSERT_NE(dlg, nullptr) << "File > Convert Files shows the dialog";
            Pick(dlg, qenConvertFilesDlgC::kInputFormatList, input);
            Pick(dlg, qenConvertFilesDlgC::kOutputFormatList, output);
            SetBox(dlg, qenConvertFilesDlgC::kFolderBox, folder);
            dynamic_cast<qenDropDownControl*>(dlg->FindControl(qenConvertFilesDlgC::kLineEnd))
                ->SetSelection(static_cast<int16_t>(lineEnd));
            script();
            PushOk(dlg);
            for (int i = 0; i < boxes; ++i)
                driver().OnIdle([this] {
                    shown_.emplace_back();
                    PressProgramBox(kIdOk, &shown_.back())();
                });
            driver().OnIdle(then);
        });
    }
    // A folder without matching files: the summary at once, no output folder asked.
    void EmptyFolderRun(const std::string& empty, std::function<void()> then) {
        const size_t asked = shown_.size();
        const size_t questions = session.dialogs().Questions().size();
        Convert("*.STL", "*.STP, *.STEP", true, 1, [this, empty] { ScriptFolder(empty); }, 1,
                [this, asked, questions, then] {
            const auto boxes = Boxes(asked);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].first, "0 files converted.");
            EXPECT_EQ(boxes[0].second, "Attention");
            size_t folders = 0;
            for (size_t i = questions; i < session.dialogs().Questions().size(); ++i)
                folders += session.dialogs().Questions()[i].kind == plat::DialogKind::BrowseFolder;
            EXPECT_EQ(folders, 1u) << "only the input folder was asked for";
            then();
        });
    }
    // The output folder cancelled after the first import: no summary, nothing written, the
    // windows as they were.
    void CancelledOutputRun(const std::string& in, const std::string& out,
                            const std::set<int16_t>& before) {
        fs::remove(in + "/broken.stl");
        fs::remove(out + "/part.stp");
        const size_t asked = shown_.size();
        Convert("*.STL", "*.STP, *.STEP", true, 1, [this, in] {
            ScriptFolder(in);
            session.dialogs().ScriptCancel(plat::DialogKind::BrowseFolder);
        }, 0, [this, asked, out, before] {
            EXPECT_TRUE(Boxes(asked).empty()) << "no summary";
            EXPECT_TRUE(fs::is_empty(out));
            EXPECT_EQ(ModelWindows(), before);
            driver().Quit();
        });
    }
    // File > Export, "*.JPG, *.BMP...", PNG, the background box, the save dialog (and the
    // message of a failed write), OK; then `then`.
    void ExportPng(const std::string& path, bool ignoreBackground, bool failing,
                   std::function<void()> then) {
        driver().Menu(Cmd(129, 10));
        driver().OnIdle([=, this] {
            auto* dlg = Modal<qenImportExportDlgC>();
            ASSERT_NE(dlg, nullptr);
            Pick(dlg, qenImportExportDlgC::kFormatList, "*.JPG, *.BMP...");
            auto* picture = dynamic_cast<qenPictureFilterC*>(dlg->CurrentFilter());
            ASSERT_NE(picture, nullptr);
            qenDropDownControl* formats = nullptr;
            for (int16_t i = 0; i < dlg->ControlCount(); ++i)
                if (qenControl* c = dlg->ControlAt(i); c->GetId() == qenPictureFilterC::kFormatList &&
                                                       IsWindowVisible(c->GetSysObj()))
                    formats = dynamic_cast<qenDropDownControl*>(c);
            ASSERT_NE(formats, nullptr) << "the shown format list";
            formats->SetSelection(8);
            qenEventList e(kEvSelChange, formats);
            qenDialog::DispatchEvent(dlg, qenPictureFilterC::kFormatList, &e);
            EXPECT_EQ(picture->Format(), "PNG");
            EXPECT_EQ(picture->GetTypeId(), 69);
            EXPECT_FALSE(picture->Hint().empty()) << "PNG shows the hint";
            EXPECT_FALSE(IsWindowEnabled(
                dlg->FindControl(qenImportExportDlgC::kMergeOrSelection)->GetSysObj()))
                << "the whole view is saved: no selection only";
            picture->SetIgnoreBackground(ignoreBackground);
            session.dialogs().ScriptSave(path);
            if (failing)
                session.dialogs().ScriptMessageBox(plat::kIdOk);
            PushOk(dlg);
            driver().OnIdle(then);
        });
    }
    void ExpectColoursBack(const char* what) {
        RGB8 t{}, b{};
        gPrefsStore->ColorGroup()->GetGradientColors(&t, &b);
        EXPECT_TRUE(t.Equals(top_) && b.Equals(bottom_)) << what;
    }
    RGB8 top_{}, bottom_{};
    static TempDir* dir_;
};
TempDir* ConvertRoad::dir_ = nullptr;

// Escape closes the Import, Export and Convert Files windows wherever the keyboard is, also
// on their tabs (the format lists by format and by partner program).
TEST_F(ConvertRoad, EscapeOnATabClosesTheWindow) {
    InstallLanguage();
    struct Case {
        const char* what;
        int item;
        int32_t tabs;
    };
    const Case cases[] = {
        {"Import", 9, qenImportExportDlgC::kTabs},
        {"Export", 10, qenImportExportDlgC::kTabs},
        {"Convert Files, input", 101, qenConvertFilesDlgC::kInputTabs},
        {"Convert Files, output", 101, qenConvertFilesDlgC::kOutputTabs},
    };
    size_t next = 0;
    std::function<void()> step = [&] {
        if (next == std::size(cases)) {
            driver().Quit();
            return;
        }
        const Case c = cases[next++];
        driver().Menu(Cmd(129, c.item));
        driver().OnIdle([&, c] {
            HWND top = Dlg_ModalTop();
            ASSERT_NE(top, nullptr) << c.what;
            qenDialog* dlg = nullptr;
            Win_GetWindowObject(top, &dlg);
            ASSERT_NE(dlg, nullptr) << c.what;
            qenControl* tabs = dlg->FindControl(c.tabs);
            ASSERT_NE(tabs, nullptr) << c.what;
            SetFocus(tabs->GetSysObj());
            driver().Key(VK_ESCAPE);
            driver().OnIdle([&, c] {
                EXPECT_EQ(Dlg_ModalTop(), nullptr) << c.what << " stays open";
                if (HWND left = Dlg_ModalTop()) {
                    qenDialog* open = nullptr;
                    Win_GetWindowObject(left, &open);
                    if (open)
                        open->End(0);
                }
                driver().OnIdle(step);
            });
        });
    };
    WhenStarted([&] { step(); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ConvertRoad, AFolderOfStepFilesBecomesIgesFilesThatOpenCascadeReads) {
    InstallLanguage();
    dir_ = &dir;
    const std::string in = dir.file("in"), out = dir.file("out");
    fs::create_directories(in);
    fs::create_directories(out);
    WhenStarted([&] {
        WriteBlockStep(in + "/short.stp", 3);
        WriteBlockStep(in + "/long.stp", 5);
        Write(in + "/notes.txt", "not a model");
        const std::set<int16_t> before = ModelWindows();
        const size_t asked = shown_.size();
        // LF line ends for the text output.
        Convert("*.STP, *.STEP", "*.IGS, *.IGES", true, 2, [&] {
            ScriptFolder(in);
            ScriptFolder(out);
        }, 1, [&, before, asked] {
            EXPECT_EQ(Modal<qenConvertFilesDlgC>(), nullptr) << "OK ended the dialog";
            EXPECT_EQ(ModelWindows(), before) << "each converted document was closed";
            const auto boxes = Boxes(asked);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].first, "2 files converted.");
            EXPECT_EQ(boxes[0].second, "OK");
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(out))
                names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, (std::vector<std::string>{"long.igs", "short.igs"}));
            for (const char* name : {"short.igs", "long.igs"}) {
                const std::string text = ReadFileBytes(out + "/" + name);
                EXPECT_EQ(text.find('\r'), std::string::npos) << name << ": LF line ends";
                std::vector<ExchangeItem> items;
                EXPECT_TRUE(IgesReadFile(out + "/" + name, dir.file("r.log"), &items).ok());
                EXPECT_FALSE(items.empty()) << name << " holds the block";
                ExchangeItems_Free(items);
            }
            driver().Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ConvertRoad, FolderModeTakesExactExtensionsOnlyAndReportsWhatFails) {
    InstallLanguage();
    dir_ = &dir;
    const std::string in = dir.file("in"), out = dir.file("out"), empty = dir.file("empty");
    for (const std::string& f : {in, out, empty, in + "/sub"})
        fs::create_directories(f);
    WhenStarted([&] {
        Write(in + "/part.stl", kAsciiStl);
        Write(in + "/PART.STL", kAsciiStl);
        Write(in + "/part.old.stl", kAsciiStl);
        Write(in + "/readme", kAsciiStl);
        // A binary file of 84 + 56 bytes: no whole number of facets.
        Write(in + "/broken.stl", std::string(140, '\xC8'));
        Write(in + "/sub/inner.stl", kAsciiStl);
        const std::set<int16_t> before = ModelWindows();
        const size_t asked = shown_.size();
        // broken.stl comes first in the listing: the reader's own word on it, the run's
        // failure box, then the output folder and the summary.
        Convert("*.STL", "*.STP, *.STEP", true, 1, [&] {
            ScriptFolder(in);
            session.dialogs().ScriptMessageBox(plat::kIdOk);
            ScriptFolder(out);
        }, 2, [&, before, asked] {
            EXPECT_EQ(ModelWindows(), before);
            const auto boxes = Boxes(asked);
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[0].first, "This file could not be converted:\nbroken.stl");
            EXPECT_EQ(boxes[0].second, "Attention");
            EXPECT_EQ(boxes[1].first, "1 file converted.");
            EXPECT_EQ(boxes[1].second, "OK");
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(out))
                names.push_back(e.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{"part.stp"});
            EmptyFolderRun(empty, [&, before] { CancelledOutputRun(in, out, before); });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// File > Export, "*.JPG, *.BMP...", PNG, "ignore background" on, the save dialog: the PNG has
// the window's size and its pixels are the window's once the export fitted the view; the
// background colours are as before; a target that cannot be written writes nothing and still puts them back.
TEST_F(ConvertRoad, ThePictureExportSavesTheFittedViewAsTheWindowShowsIt) {
    InstallLanguage();
    const std::string png = dir.file("view.png");
    WhenStarted([&] {
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(20, 10, 5), &body).ok());
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, body, 1);
        DocEntities()->Add(solid);
        gPrefsStore->ColorGroup()->GetGradientColors(&top_, &bottom_);
        // Something of the user's on the clipboard: the export leaves it there.
        SelectDrawWindow(gAppContext->activeWindow, 0);
        ASSERT_TRUE(WINF_CopyRectToClipboard(0, 0, 9, 7));
        PictRaster before;
        ASSERT_TRUE(Win_ClipboardPicture(&before));
        const std::string shown = dir.file("shown.png"), gone = dir.file("folder.png");
        // A target that names a folder cannot be written.
        fs::create_directories(gone);
        ExportPng(png, true, false, [this, png, shown, gone, before] {
            ExpectColoursBack("the gradient colours are back");
            PictRaster after;
            ASSERT_TRUE(Win_ClipboardPicture(&after));
            EXPECT_EQ(after.width, 9);
            EXPECT_TRUE(after.rgba == before.rgba) << "the clipboard holds what it held";
            const plat::Image written = plat::Image::Load(png);
            ASSERT_FALSE(written.IsNull()) << "the PNG was written";
            int16_t w = 0, h = 0;
            Win_GetWindowSize(gAppContext->activeWindow, &w, &h);
            EXPECT_EQ(written.Width(), w);
            EXPECT_EQ(written.Height(), h);
            // White where the block is not: the background was ignored.
            EXPECT_EQ(written.Pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
            EXPECT_EQ(written.Pixel(2, h - 3) & 0xFFFFFF, 0xFFFFFFu);
            // The fitted block spans most of the picture's width or height.
            int left = w, right = -1, top = h, bottom = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((written.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            EXPECT_TRUE(right - left > w / 2 || bottom - top > h / 2)
                << left << " " << right << " " << top << " " << bottom << " fitted";
            // On its own background the picture is the window's, pixel for pixel.
            ExportPng(shown, false, false, [this, shown, gone] {
                const plat::Image written = plat::Image::Load(shown);
                const plat::Image window = ui::SnapshotClient(DocWindow());
                road::SavePicture(window, "ZD_ROAD_PICTURES", "picture_export_window.png");
                ASSERT_FALSE(written.IsNull());
                EXPECT_TRUE(written == window) << "the picture equals the window's picture";
                // A target that cannot be written: nothing written, the colours back.
                ExportPng(gone, true, true, [this, gone] {
                    EXPECT_TRUE(fs::is_directory(gone));
                    ExpectColoursBack("also after a failed write");
                    SetDocumentModified(true);  // the quit asks, and is told not to save
                    QuitWithoutSaving();
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// A folder of 150 files: every one converted, and the window table holds afterwards the
// windows it held before (each converted document was closed after its export).
TEST_F(ConvertRoad, AHundredAndFiftyFilesLeaveTheWindowsAsTheyWere) {
    InstallLanguage();
    dir_ = &dir;
    const std::string in = dir.file("many"), out = dir.file("out");
    fs::create_directories(in);
    fs::create_directories(out);
    for (int i = 0; i < 150; ++i)
        Write(in + "/f" + std::to_string(1000 + i) + ".stl", kAsciiStl);
    WhenStarted([&] {
        const std::set<int16_t> before = ModelWindows();
        Convert("*.STL", "*.STP, *.STEP", true, 1, [&] {
            ScriptFolder(in);
            ScriptFolder(out);
        }, 1, [&, before] {
            ASSERT_EQ(shown_.size(), 1u);
            EXPECT_EQ(shown_[0].text, "150 files converted.");
            EXPECT_EQ(ModelWindows(), before);
            EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 150);
            driver().Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The real road's files: two STEP files of blocks in the folder ZD_CONVERT_REAL_IN names.
TEST_F(ConvertRoad, REAL_WritesTheStepFilesOfTheRealRun) {
    const char* in = std::getenv("ZD_CONVERT_REAL_IN");
    if (!in)
        GTEST_SKIP() << "ZD_CONVERT_REAL_IN names the folder to fill";
    InstallLanguage();
    dir_ = &dir;
    fs::create_directories(in);
    WhenStarted([&] {
        WriteBlockStep(std::string(in) + "/short.stp", 3);
        WriteBlockStep(std::string(in) + "/long.stp", 5);
        driver().Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// Where a picture lies in a larger one: of the offsets whose points on the picture's right half
// (where no palette lies over the real window) all match within the tolerance, the one with
// the fewest pixels off; *off gets their count ((-1, -1) and the picture's size when none).
POINT FindInside(const plat::Image& small, const plat::Image& large, int tolerance, int* off) {
    const int w = small.Width(), h = small.Height();
    POINT best{-1, -1};
    *off = w * h;
    for (int y = 0; y + h <= large.Height(); ++y)
        for (int x = 0; x + w <= large.Width(); ++x) {
            bool same = true;
            for (int k = 0; same && k < 24; ++k) {
                const int px = w / 2 + (w / 2 - 1) * k / 24, py = (h - 1) * k / 24;
                same = road::Near(small.Pixel(px, py), large.Pixel(x + px, y + py), tolerance);
            }
            int count = 0;
            for (int yy = 0; same && yy < h; ++yy)
                for (int xx = 0; xx < w; ++xx)
                    count += !road::Near(small.Pixel(xx, yy), large.Pixel(x + xx, y + yy), tolerance);
            if (same && count < *off) {
                *off = count;
                best = POINT{x, y};
            }
        }
    return best;
}

// What the real road left: IGES files that Open CASCADE reads, and a PNG that is the model
// window's client area of the screen grab taken just after the export.
TEST_F(ConvertRoad, REAL_TheRealRunsFilesAreReadBack) {
    const char* out = std::getenv("ZD_CONVERT_REAL_OUT");
    const char* png = std::getenv("ZD_CONVERT_REAL_PNG");
    const char* grab = std::getenv("ZD_CONVERT_REAL_GRAB");
    if (!out || !png || !grab)
        GTEST_SKIP() << "ZD_CONVERT_REAL_OUT, _PNG and _GRAB name the real run's files";
    InstallLanguage();
    WhenStarted([&] {
        for (const char* name : {"short.igs", "long.igs"}) {
            std::vector<ExchangeItem> items;
            EXPECT_TRUE(IgesReadFile(std::string(out) + "/" + name, dir.file("r.log"), &items).ok())
                << name;
            EXPECT_FALSE(items.empty()) << name;
            ExchangeItems_Free(items);
        }
        const plat::Image picture = plat::Image::Load(png), screen = plat::Image::Load(grab);
        ASSERT_FALSE(picture.IsNull());
        ASSERT_FALSE(screen.IsNull());
        int off = 0;
        const POINT at = FindInside(picture, screen, 6, &off);
        EXPECT_GE(at.x, 0) << "the picture is the window as the screen shows it";
        // The palettes over the real window are not in the picture.
        EXPECT_LE(off, picture.Width() * picture.Height() * 3 / 100);
        std::printf("the %d x %d picture lies at %ld %ld of the grab, %d pixels off\n",
                    picture.Width(), picture.Height(), static_cast<long>(at.x),
                    static_cast<long>(at.y), off);
        driver().Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The keys of the real road (tests/app/real_convert_road.sh): in the Convert dialog Tab to the
// input list, Down five times ("*.STP, *.STEP"), Tab to the output list, Down four times
// ("*.IGS, *.IGES"), Tab to the line end, Down (LF), Tab three times to the folder box, Space, Return;
// the folder dialogs; Return on the summary. File > Import of long.stp (Tab, Down five times,
// Return) and the open dialog. In the Export dialog Tab, Down fourteen times ("*.JPG,
// *.BMP..."), Shift+Tab three times to the format list, Down eight times ("PNG"), Return; the
// save dialog.
TEST_F(ConvertRoad, TheKeysOfTheRealRun) {
    InstallLanguage();
    dir_ = &dir;
    const std::string in = dir.file("in"), out = dir.file("out"), png = dir.file("view.png");
    fs::create_directories(in);
    fs::create_directories(out);
    WhenStarted([&] {
        WriteBlockStep(in + "/short.stp", 3);
        WriteBlockStep(in + "/long.stp", 5);
        driver().Key('F', ui::kAlt).Key('V');
        driver().OnIdle([&] { ASSERT_NE(Modal<qenConvertFilesDlgC>(), nullptr); });
        driver().Key(VK_TAB);
        for (int i = 0; i < 6; ++i)
            driver().Key(VK_DOWN);
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_TAB).Key(VK_DOWN);
        driver().Key(VK_TAB).Key(VK_TAB).Key(VK_TAB).Key(VK_SPACE);
        driver().OnIdle([&] {
            auto* dlg = Modal<qenConvertFilesDlgC>();
            ASSERT_NE(dlg, nullptr);
            ASSERT_NE(dlg->CurrentInput(), nullptr);
            ASSERT_NE(dlg->CurrentOutput(), nullptr);
            EXPECT_EQ(dlg->CurrentInput()->Description(), "*.STP, *.STEP");
            EXPECT_EQ(dlg->CurrentOutput()->Description(), "*.IGS, *.IGES");
            EXPECT_STREQ(dlg->GetLineEnd(nullptr, 0), "\n");
            EXPECT_TRUE(dynamic_cast<qenCheckBtnControl*>(
                            dlg->FindControl(qenConvertFilesDlgC::kFolderBox))->IsChecked());
            const plat::Image picture = ui::Snapshot(dlg->GetSysObj());
            road::SavePicture(picture, "ZD_ROAD_PICTURES", "convert_dialog.png");
            // Each list lies in front of the group box that frames it.
            for (int32_t id : {qenConvertFilesDlgC::kInputFormatList,
                               qenConvertFilesDlgC::kOutputFormatList}) {
                HWND list = dlg->FindControl(id)->GetSysObj();
                RECT lr{}, dr{};
                GetWindowRect(list, &lr);
                GetWindowRect(dlg->GetSysObj(), &dr);
                const plat::Image own = ui::Snapshot(list);
                EXPECT_TRUE(own == Crop(picture, lr.left - dr.left, lr.top - dr.top, own.Width(),
                                        own.Height()))
                    << "list " << id << " is seen in the dialog";
            }
            if (const char* real = std::getenv("ZD_CONVERT_REAL_DIALOG"))
                road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                     picture.Width() * picture.Height() / 50);
            ScriptFolder(in);
            ScriptFolder(out);
        });
        driver().Key(VK_RETURN);
        driver().OnIdle([this] {
            shown_.emplace_back();
            PressProgramBox(kIdOk, &shown_.back())();
        });
        driver().OnIdle([&] {
            ASSERT_EQ(shown_.size(), 1u);
            EXPECT_EQ(shown_[0].text, "2 files converted.");
            EXPECT_TRUE(fs::exists(out + "/short.igs"));
            EXPECT_TRUE(fs::exists(out + "/long.igs"));
        });
        // File > Import of one of the STEP files, so that the picture shows a model.
        driver().Key('F', ui::kAlt).Key('I');
        driver().OnIdle([&] { session.dialogs().ScriptOpen(in + "/long.stp"); });
        driver().Key(VK_TAB);
        for (int i = 0; i < 6; ++i)
            driver().Key(VK_DOWN);
        driver().Key(VK_RETURN);
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] { EXPECT_EQ(Live<SolidClass>().size(), 1u) << "the block came in"; });
        driver().Key('F', ui::kAlt).Key('E');
        driver().Key(VK_TAB);
        for (int i = 0; i < 15; ++i)
            driver().Key(VK_DOWN);
        driver().Key(VK_TAB, ui::kShift).Key(VK_TAB, ui::kShift).Key(VK_TAB, ui::kShift);
        for (int i = 0; i < 8; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([&] {
            auto* dlg = Modal<qenImportExportDlgC>();
            ASSERT_NE(dlg, nullptr);
            auto* picture = dynamic_cast<qenPictureFilterC*>(dlg->CurrentFilter());
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->Format(), "PNG");
            session.dialogs().ScriptSave(png);
        });
        driver().Key(VK_RETURN);
        driver().OnIdle([&] {
            const plat::Image written = plat::Image::Load(png);
            ASSERT_FALSE(written.IsNull());
            EXPECT_TRUE(written == ui::SnapshotClient(DocWindow()));
            road::SavePicture(written, "ZD_ROAD_PICTURES", "picture_export.png");
            SetDocumentModified(true);  // the quit asks, and is told not to save
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
