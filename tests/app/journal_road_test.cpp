// The event journal in the running program on the headless host: Render > record, two lines
// and a block drawn with the palettes, Render > stop; Render > play rebuilds the same
// entities with the same undo history in the cleared document, and a journal with a bad line
// stops where the line is, with a message, keeping what it built. tests/app/real_journal_road.sh
// drives the same road in the real program under Xvfb.
#include <cstdlib>
#include <fstream>
#include <typeinfo>
#include <sstream>

#include "app/program_box.h"
#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "document/undo/undo_list.h"
#include "shell/journal.h"
#include "solidcmds/solid_tools.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
constexpr UINT kRecord = Cmd(202, 11), kStop = Cmd(202, 12), kPlay = Cmd(202, 13);

// What a journal must rebuild: the live entities (type and points) and the undo history.
struct Built {
    std::vector<std::string> entities;
    std::vector<std::string> undo;
    bool operator==(const Built&) const = default;
};

std::string Rounded(double v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(3);
    s << (std::abs(v) < 5e-4 ? 0.0 : v);
    return s.str();
}

Built WhatIsBuilt() {
    Built b;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->IsDeleted(255))
            continue;
        // A block reads back from its file as a plain solid.
        std::string text = dynamic_cast<SolidClass*>(e) ? "solid" : typeid(*e).name();
        Pt3D p;
        for (int32_t i = 0; i < 2 && e->GetPts(&p, i); ++i)
            text += " (" + Rounded(p.x) + " " + Rounded(p.y) + " " + Rounded(p.z) + ")";
        b.entities.push_back(text);
    }
    if (UndoList* undo = DocUndo())
        for (const UndoCommand* cmd = undo->TopUndoCmd(); cmd; cmd = cmd->next)
            b.undo.push_back(cmd->name);
    return b;
}

class JournalRoad : public InchPerPixelRoad {
protected:
    void Line(const Pt3D& from, const Pt3D& to) {
        for (const Pt3D& p : {from, to}) {
            ClickOn(p, "line end");
            driver().Advance(600);
        }
    }
};

TEST_F(JournalRoad, ARecordedJournalRebuildsTheLinesAndTheBlockWithTheirUndoSteps) {
    InstallLanguage();
    const std::string journal = dir.file("work.mj");
    Built recorded;
    ShownBox asked, done, refused;
    WhenStarted([&] {
        session.dialogs().ScriptSave(journal);
        driver().Menu(kRecord).OnIdle([&] { ASSERT_TRUE(Journal_IsRecording()); });
        // The Lines cell's own tool (Single Line), two lines.
        driver().Advance(1000);
        ClickAt(tools_, 15, 109);
        driver().Advance(600);
        Line(Pt3D(-100, -50, 0), Pt3D(100, -50, 0));
        Line(Pt3D(-100, 60, 0), Pt3D(80, 90, 0));
        driver().Key(VK_ESCAPE).Advance(600);
        // Window > Solids, the Block cell, two corners and a height.
        driver().Menu(Cmd(138, kSolidsWindowSlot));
        driver().OnIdle([&] {
            PopUpClass* palette = SolidMenus_Palette();
            ASSERT_NE(palette, nullptr);
            const HWND cells = Win_GetAppWindow(palette->WindowId);
            Note("the Block cell", Screen(cells, 15, 13));
            driver().Advance(600).Click(cells, 15, 13).Advance(600);
            Line(Pt3D(-40, -20, 0), Pt3D(40, 30, 0));
            ClickOn(Pt3D(40, 60, 0), "height");
            driver().Advance(600).Key(VK_ESCAPE).Advance(600);
            driver().Menu(kStop).OnIdle([&] {
                EXPECT_FALSE(Journal_IsRecording());
                recorded = WhatIsBuilt();
                EXPECT_EQ(Live<LineClass>().size(), 2u);
                EXPECT_EQ(Solids().size(), 1u);
                EXPECT_GE(recorded.undo.size(), 3u);
                // Played back into the cleared document.
                session.dialogs().ScriptOpen(journal);
                driver().Menu(kPlay);
                driver().OnIdle(PressProgramBox(kIdOk, &asked));  // delete the drawing
                driver().OnIdle(PressProgramBox(kIdOk, &done));   // playback complete
                driver().Move(Win_FrameWindow(), 5, 5).OnIdle([&] {
                    EXPECT_EQ(asked.text, "Ok to delete current drawing data?");
                    EXPECT_EQ(done.text, "Journal Playback Complete!");
                    EXPECT_EQ(done.title, "Journal");
                    EXPECT_FALSE(Journal_IsPlaying());
                    EXPECT_EQ(WhatIsBuilt(), recorded);
                    // The journal cut after the first line, then a line naming a timer
                    // message: playback stops there with a message, keeping the first line.
                    std::ifstream in(journal);
                    std::string text, l;
                    int lineEnds = 0;
                    while (std::getline(in, l)) {
                        text += l + "\n";
                        // The second click of the first line is its second button release.
                        if (l.find(" 514 ") != std::string::npos && ++lineEnds == 3)
                            break;
                    }
                    text += "1 0 275 7 0  0 0  \n0 0 0 0 0  0 0  \n";
                    std::ofstream(dir.file("cut.mj")) << text;
                    session.dialogs().ScriptOpen(dir.file("cut.mj"));
                    driver().Menu(kPlay);
                    driver().OnIdle(PressProgramBox(kIdOk));
                    driver().OnIdle(PressProgramBox(kIdOk, &refused));
                    driver().Move(Win_FrameWindow(), 5, 5).OnIdle([&] {
                        EXPECT_FALSE(Journal_IsPlaying());
                        EXPECT_NE(refused.text.find("Journal line"), std::string::npos)
                            << refused.text;
                        EXPECT_NE(refused.text.find("275"), std::string::npos);
                        EXPECT_EQ(Live<LineClass>().size(), 1u) << "the first line stays";
                        QuitWithoutSaving();
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The journal the real program recorded under Xvfb (ZD_JOURNAL_REAL_JOURNAL), played here
// from the program's start, gives the document the real program saved after recording it
// (ZD_JOURNAL_REAL_RECORDED) and after playing it in a second start (ZD_JOURNAL_REAL_DOC),
// and the picture the real playback left (ZD_JOURNAL_REAL_PICTURE) where the model is drawn.
TEST_F(JournalRoad, REAL_TheRealProgramsJournalPlaysHereToTheDocumentItsPlaybackSaved) {
    const char* journal = std::getenv("ZD_JOURNAL_REAL_JOURNAL");
    const char* played = std::getenv("ZD_JOURNAL_REAL_DOC");
    const char* recorded = std::getenv("ZD_JOURNAL_REAL_RECORDED");
    if (!journal || !played || !recorded)
        GTEST_SKIP() << "set ZD_JOURNAL_REAL_JOURNAL, ZD_JOURNAL_REAL_DOC and "
                        "ZD_JOURNAL_REAL_RECORDED (tests/app/real_journal_road.sh does)";
    InstallLanguage();
    Built here;
    WhenStarted([&] {
        session.dialogs().ScriptOpen(journal);
        driver().Menu(kPlay);
        driver().OnIdle(PressProgramBox(kIdOk));  // playback complete
        driver().Move(Win_FrameWindow(), 5, 5).OnIdle([&] {
            // The lines and the block in the middle of the model window.
            const plat::Image frame = ui::Snapshot(Win_FrameWindow());
            SavePicture(frame, "journal_played.png");
            CompareWithGrab(frame, "ZD_JOURNAL_REAL_PICTURE", 700, 330, 500, 360, 24, 200);
            here = WhatIsBuilt();
            EXPECT_EQ(Live<LineClass>().size(), 2u);
            EXPECT_EQ(Solids().size(), 1u);
            for (const char* document : {recorded, played}) {
                session.dialogs().ScriptOpen(document);
                driver().Menu(Cmd(129, 2));
                driver().Move(Win_FrameWindow(), 5, 5).OnIdle([&, document] {
                    EXPECT_EQ(WhatIsBuilt().entities, here.entities) << document;
                });
            }
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
