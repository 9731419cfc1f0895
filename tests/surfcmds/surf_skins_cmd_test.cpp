// Ruled, Skin and branched surfaces: the profile collector's refusals and limits, the fields
// each surface takes from the options and counts, the links in pick order, and the Advanced
// Skin Options dialog.
#include <gtest/gtest.h>

#include <vector>

#include "platform/w32/user.h"
#include "surfcmds/surf_skin_options.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "surfcmds/surfcmds_fixture.h"

namespace zdtest {
namespace {

// The tests follow a surface from the picks to its record. The collector turns the global
// selection into a list of inputs or refuses it with a message; the Make functions check their
// input and add the surface in an undo step; the New functions give back a bare record, which the
// test frees itself. SurfCmd_SkinOptions holds the options they share: the skin functions read it
// and the dialog writes it on OK, so a test sets it before the call it is meant for.
class SurfSkinsCmdTest : public SurfCmdTest {
protected:
    // This makes the list without a selection and without the collector's checks, so what a test
    // sees comes from the function it calls next. The order is kept, and the link tests compare
    // against it.
    static SurfInputs Inputs(const std::vector<EntData*>& entities) {
        SurfInputs out;
        for (EntData* e : entities)
            out.push_back({e, false});
        return out;
    }
    // The links go first, because the profiles would otherwise stay linked to a surface that is
    // already deleted. It is meant for records from the New functions, which the test owns.
    static void Free(ASurfClass* s) {
        LinkMgr::UnlinkEntity(s, 0, 0);
        delete s;
    }
};

TEST_F(SurfSkinsCmdTest, RuledLinksTwoLinesInPickOrderAndOneProfileIsSilentlyNothing) {
    EntData* a = Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    EntData* b = Line(Pt3D(0, 1, 1), Pt3D(2, 1, 1));
    // A single profile is not enough for a ruled surface, and the command ends without a message,
    // a step or a new entity.
    Select({a});
    const int32_t depth = UndoDepth(), count = Entities();
    EXPECT_EQ(SurfCmd_MakeRuled(), nullptr);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_EQ(Entities(), count);
    // The picks are in the opposite order to the making of the lines, so links that followed the
    // document order would fail the comparison below.
    Select({b, a});
    ASurfClass* s = SurfCmd_MakeRuled();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->IsSubType(255), kSurfKindRuled);
    EXPECT_EQ(Parents(s, LINK_RULED_SURF), (std::vector<EntData*>{b, a}));
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(s->Dimension[i], 1.0) << i;
    EXPECT_EQ(s->OptionValue[1], 0);
    EXPECT_EQ(s->KindValue2, 1);
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(4709));
    // The lines are 2 long and sqrt(2) apart, which gives about 2.83 for a surface without a
    // twist. The low bound only shows that the links yield a surface of real extent.
    EXPECT_GT(Area(s), 1.0);
}

TEST_F(SurfSkinsCmdTest, ClosedProfilesInOnePlaneAreRefusedAndParallelOnesSkinned) {
    struct Case {
        const char* what;
        double height;
        bool accepted;
    };
    for (const Case& c : {Case{"concentric in one plane", 0.0, false},
                          Case{"one unit apart", 1.0, true}}) {
        // Without the reset, the text and title read below could come from an earlier message.
        MSGBOX_Reset();
        EntData* inner = Circle(Pt3D(0, 0, 0), 1);
        EntData* outer = Circle(Pt3D(0, 0, c.height), 2);
        Select({inner, outer});
        SurfInputs profiles;
        EXPECT_EQ(SurfCmd_CollectProfiles(&profiles, kProfilesChecked), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(MessageBox_LastText(), Text(1513));
            EXPECT_EQ(MessageBox_LastTitle(), Text(1515));
            // A refused pair leaves no profiles to skin, so the rest of the loop is for the
            // accepted case.
            continue;
        }
        SurfInputs guides;
        ASurfClass* s = SurfCmd_MakeSkin(0, profiles, guides);
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->IsSubType(255), kSurfKindSkin);
        EXPECT_EQ(UndoName(), Text(1442));
    }
    // The same circles collected unchecked (the branched sets) pass.
    EntData* a = Circle(Pt3D(5, 0, 0), 1);
    EntData* b = Circle(Pt3D(5, 0, 0), 2);
    Select({a, b});
    SurfInputs profiles;
    // The radii 1 and 2 in one plane are the same arrangement that the checked mode refused above,
    // so only the mode makes the difference.
    EXPECT_TRUE(SurfCmd_CollectProfiles(&profiles, kProfilesUnchecked));
}

TEST_F(SurfSkinsCmdTest, MoreThanFiftyPicksAreRefusedBeforeAnyEdgeCurveIsMade) {
    ASurfClass* sheet = RuledSheet(Pt3D(0, 5, 0), Pt3D(1, 5, 0), Pt3D(0, 5, 1), Pt3D(1, 5, 1));
    // An edge curve made from a picked edge would be a child of the sheet, so this count shows
    // whether the collector got as far as making one.
    const int32_t sheetChildren = Children(sheet);
    std::vector<EntData*> lines;
    for (int i = 0; i < 50; ++i)
        lines.push_back(Line(Pt3D(0, 0, i), Pt3D(1, 0, i)));
    // First exactly 50 lines, which is still allowed, then the same lines and one edge, which
    // makes 51.
    for (int extra : {0, 1}) {
        MSGBOX_Reset();
        // Select replaces the earlier selection; otherwise the second round would hold more than
        // 51 picks.
        Select(lines);
        if (extra)
            SelectEdge(sheet, EdgeIdOf(sheet, 0));
        // The count is taken before the collector runs, so the check below does not depend on what
        // it does to the selection.
        const int32_t picked = gSelect->GetCount();
        SurfInputs profiles;
        const bool taken = SurfCmd_CollectProfiles(&profiles, kProfilesChecked);
        EXPECT_EQ(picked, 50 + extra);
        EXPECT_EQ(taken, extra == 0) << picked;
        if (extra) {
            EXPECT_EQ(MessageBox_LastText(), Text(1512));
            // The edge is the last pick, so a collector that counted while it converted would also
            // have to stop in time. The limit has to be tested before a pick changes the document.
            EXPECT_EQ(Children(sheet), sheetChildren) << "no edge curve was made";
        } else {
            EXPECT_EQ(profiles.size(), 50u);
            EXPECT_EQ(MessageBox_Count(), 0);
        }
    }
}

TEST_F(SurfSkinsCmdTest, SkinRecordsTakeTheOptionsAndCounts) {
    EntData* c1 = Circle(Pt3D(0, 0, 0), 1);
    EntData* c2 = Circle(Pt3D(0, 0, 1), 1.5);
    EntData* c3 = Circle(Pt3D(0, 0, 2), 1);
    EntData* g1 = Line(Pt3D(1, 0, 0), Pt3D(1, 0, 2));
    EntData* g2 = Line(Pt3D(-1, 0, 0), Pt3D(-1, 0, 2));
    // Each case pairs the options and inputs with the values expected in the record: closedFlag
    // for OptionValue[1], firstCount for OptionValue[0], and start, end and tolerance for
    // Dimension[4] to Dimension[6].
    struct Case {
        const char* what;
        SurfSkinOptions options;
        int16_t subMode;
        std::vector<EntData*> profiles, guides;
        int16_t closedFlag, firstCount;
        double start, end, tolerance;
    };
    SurfSkinOptions closed;
    closed.closed = true;
    SurfSkinOptions draft;
    draft.draft = true;
    draft.startDraft = 5;
    draft.endDraft = -3;
    const double plain = kSurfaceDefaultTolerance;
    // Closing needs three profiles, so with two the flag stays 0 although the option is on. Draft
    // angles are stored with 360 added: 5 becomes 365 and -3 becomes 357, while 0 stands for
    // drafts that are off. Guides raise the tolerance from the default to 10.
    const Case cases[] = {
        {"closed through three", closed, 0, {c1, c2, c3}, {}, 2, 0, 0, 0, plain},
        {"closed through two", closed, 0, {c1, c2}, {}, 0, 0, 0, 0, plain},
        {"drafts of 5 and -3 degrees", draft, 0, {c1, c2}, {}, 0, 0, 365.0, 357.0, plain},
        {"with guides", SurfSkinOptions(), 1, {c1, c3}, {g1, g2}, 0, 1, 0, 0, 10.0},
    };
    for (const Case& c : cases) {
        // SurfCmd_NewSkin takes no options as an argument but reads them from here, so they must
        // be set before the call.
        SurfCmd_SkinOptions() = c.options;
        ASurfClass* s = SurfCmd_NewSkin(c.subMode, Inputs(c.profiles), Inputs(c.guides));
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->OptionValue[1], c.closedFlag) << c.what;
        EXPECT_EQ(s->OptionValue[0], c.firstCount) << c.what;
        EXPECT_DOUBLE_EQ(s->Dimension[4], c.start) << c.what;
        EXPECT_DOUBLE_EQ(s->Dimension[5], c.end) << c.what;
        EXPECT_DOUBLE_EQ(s->Dimension[6], c.tolerance) << c.what;
        EXPECT_DOUBLE_EQ(s->Dimension[0], c.options.arcLength ? 1.0 : 0.0) << c.what;
        EXPECT_DOUBLE_EQ(s->Dimension[3], c.options.simplify ? 1.0 : 0.0) << c.what;
        // The arc length option is stored twice, in Dimension[0] and in KindValue2, and the two
        // have to agree.
        EXPECT_EQ(s->KindValue2, c.options.arcLength ? 1 : 0) << c.what;
        EXPECT_EQ(Parents(s, LINK_SURFACE_SKIN), c.profiles) << c.what;
        // Guides have a link type of their own, so they never mix with the profiles. For the cases
        // without guides this list must be empty.
        EXPECT_EQ(Parents(s, LINK_SURFACE_GUIDECURVE), c.guides) << c.what;
        // The cases share the circles, so each record is removed before the next one links to
        // them.
        Free(s);
    }
}

TEST_F(SurfSkinsCmdTest, DraftWithLinesAtBothEndsIsRefused) {
    EntData* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EntData* b = Line(Pt3D(0, 0, 1), Pt3D(1, 0, 1));
    // The lines are handed over directly, not through the collector, so the refusal has to come
    // from SurfCmd_MakeSkin itself, before it opens an undo step.
    SurfCmd_SkinOptions().draft = true;
    SurfInputs profiles = Inputs({a, b}), guides;
    const int32_t depth = UndoDepth(), count = Entities();
    EXPECT_EQ(SurfCmd_MakeSkin(0, profiles, guides), nullptr);
    EXPECT_EQ(MessageBox_LastText(), Text(4031));
    EXPECT_EQ(MessageBox_LastTitle(), Text(1515));
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_EQ(Entities(), count);
}

TEST_F(SurfSkinsCmdTest, BranchedRecordCountsItsThreeSets) {
    std::vector<EntData*> lines;
    for (int i = 0; i < 4; ++i)
        lines.push_back(Line(Pt3D(0, i, 0), Pt3D(1, i, 0)));
    // The sets have 2, 1 and 1 lines. The links run through them in one sequence, so the links
    // alone do not show where a set ends, and the record has to carry the counts.
    const SurfInputs sets[3] = {Inputs({lines[0], lines[1]}), Inputs({lines[2]}),
                                Inputs({lines[3]})};
    ASurfClass* s = SurfCmd_NewBranched(sets);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->IsSubType(255), kSurfKindBranched);
    EXPECT_EQ(s->OptionValue[0], 2);
    EXPECT_EQ(s->OptionValue[1], 2);
    EXPECT_DOUBLE_EQ(s->Dimension[0], 1.0);
    EXPECT_DOUBLE_EQ(s->Dimension[1], 1.0);
    EXPECT_EQ(Parents(s, LINK_BRANCHED_SURF), lines);
    Free(s);
}

TEST_F(SurfSkinsCmdTest, OptionsDialogTakesItsValuesOnOkAndNothingOnCancel) {
    // Simplify is not touched in the dialog and must come out on after both answers. The start
    // angle of 4 shows that the dialog opens with the current options.
    SurfSkinOptions before;
    before.simplify = true;
    before.startDraft = 4;
    ASSERT_TRUE(Win_RegisterDialogClasses());
    using D = qenAdvSkinOptsDlgC;
    for (bool ok : {false, true}) {
        SurfCmd_SkinOptions() = before;
        D dialog(0, 0, 1);
        D* d = &dialog;
        ASSERT_NE(d->GetSysObj(), nullptr);
        std::string shown;
        // The step runs once the dialog is waiting for input. It captures the dialog as a pointer
        // and the text by reference, which holds because session.Run returns before either goes
        // out of scope.
        driver().OnIdle([&shown, d, ok] {
            char text[32] = {};
            d->GetItemText(D::kStartDraft, text, sizeof text);
            shown = text;
            d->SetItemText(D::kStartDraft, "7");
            d->SetItemText(D::kEndDraft, "2");
            if (auto* box = dynamic_cast<qenCheckBtnControl*>(d->FindControl(D::kClosed)))
                box->SetCheck(1);
            // The angles are taken while the take-off angles are on.
            if (auto* box = dynamic_cast<qenCheckBtnControl*>(d->FindControl(D::kDraft)))
                box->SetCheck(1);
            qenEventPushBtn press(kEvPushed);
            d->HandleItem(ok ? kIdOk : kIdCancel, &press);
        });
        // The variable starts with the opposite of the expected answer, so a run that never sets
        // it fails the check.
        bool answered = !ok;
        ASSERT_TRUE(session.Run([&] { answered = SurfCmd_RunSkinOptions(dialog); }));
        const SurfSkinOptions& now = SurfCmd_SkinOptions();
        EXPECT_EQ(shown, "4.0");
        EXPECT_EQ(answered, ok);
        // OK takes the typed 7 and 2; after Cancel the 4 and 0 from before are still there.
        EXPECT_DOUBLE_EQ(now.startDraft, ok ? 7.0 : 4.0) << ok;
        EXPECT_DOUBLE_EQ(now.endDraft, ok ? 2.0 : 0.0) << ok;
        EXPECT_EQ(now.closed, ok) << ok;
        EXPECT_EQ(now.draft, ok) << ok;
        EXPECT_TRUE(now.simplify);
    }
}

// The two variants' layout, the closed box that turns arc length and no twist off (keeping
// their states for OK), the take-off angles read only while they are on, and OK withheld for
// angles the commands cannot keep.
TEST_F(SurfSkinsCmdTest, TheSkinOptionsDialogByVariant) {
    ASSERT_TRUE(Win_RegisterDialogClasses());
    using D = qenAdvSkinOptsDlgC;
    auto rect = [](qenDialog& d, int32_t id) {
        Rect16 r{};
        d.GetItemRect(id, &r);
        return std::vector<int>{r.left, r.top, r.right, r.bottom};
    };
    using V = std::vector<int>;
    auto box = [](qenDialog& d, int32_t id) {
        return dynamic_cast<qenCheckBtnControl*>(d.FindControl(id));
    };
    // The state is set first and the event sent second, as the dialog's reaction to the box comes
    // through HandleItem and reads the new state.
    auto click = [&](qenDialog& d, int32_t id, int16_t state) {
        box(d, id)->SetCheck(state);
        qenEventCheckBtn e(kEvCheckClicked, d.FindControl(id));
        d.HandleItem(id, &e);
    };
    auto enabled = [](qenDialog& d, int32_t id) {
        return w32::IsWindowEnabled(d.FindControl(id)->GetSysObj()) != 0;
    };
    // These dialogs are made but not run, so the event that normally comes when they appear is
    // sent by hand. The fields that start grey are checked after it.
    auto show = [](qenDialog& d) {
        qenEventDlg e(kEvDlgShown);
        d.HandleItem(kIdDialog, &e);
    };
    auto push = [](qenDialog& d, int32_t id) {
        qenEventPushBtn e(kEvPushed, d.FindControl(id));
        d.HandleItem(id, &e);
    };
    // Arc length is on and no twist off, so a dialog that gave both boxes the same state after
    // closed is unchecked would be noticed.
    SurfSkinOptions given;
    given.arcLength = true;
    given.noTwist = false;
    given.startDraft = 3;
    given.endDraft = 5;
    {
        D d(0, 0, 0);
        // The check boxes are rows 15 high: closed starts at 19, normals five rows lower at 94 and
        // draft at 109. The angle fields below them are 21 high, from 124 and 145.
        EXPECT_EQ(rect(d, D::kClosed), (V{16, 19, 206, 34}));
        EXPECT_EQ(rect(d, D::kNormals), (V{16, 94, 206, 109}));
        EXPECT_EQ(rect(d, D::kDraft), (V{16, 109, 206, 124}));
        EXPECT_EQ(rect(d, D::kStartDraft), (V{116, 124, 196, 145}));
        EXPECT_EQ(rect(d, D::kEndLabel), (V{26, 145, 106, 166}));
        EXPECT_EQ(rect(d, kIdOk), (V{28, 198, 103, 221}));
        d.SetOptions(given);
        show(d);
        // The given options have the draft off, so the angle cannot be edited yet.
        EXPECT_FALSE(enabled(d, D::kStartDraft));
        // Closed: 103 and 104 go off and grey; OK keeps what they held.
        click(d, D::kNoTwist, 1);
        // No twist was checked just before, so it is on when closed takes it over. OK must return
        // that state and not the one first given.
        click(d, D::kClosed, 1);
        EXPECT_FALSE(box(d, D::kArcLength)->IsChecked());
        EXPECT_FALSE(enabled(d, D::kArcLength));
        EXPECT_FALSE(enabled(d, D::kNoTwist));
        // The angles: 15 typed with 108 checked.
        click(d, D::kDraft, 1);
        EXPECT_TRUE(enabled(d, D::kStartDraft));
        d.SetItemText(D::kStartDraft, "15");
        // The first two lie just outside or well outside the range of -360 to 360; the others are
        // not numbers. Each must grey OK by itself, while the start angle stays valid at 15.
        for (const char* bad : {"400", "-361", "nonsense", ""}) {
            d.SetItemText(D::kEndDraft, bad);
            qenEventEdit e(kEvTextChange, d.FindControl(D::kEndDraft));
            d.HandleItem(D::kEndDraft, &e);
            EXPECT_FALSE(enabled(d, kIdOk)) << bad;
            // The event goes straight to the handler and so gets past the grey button, which means
            // that the handler has to refuse the angle as well.
            push(d, kIdOk);
            EXPECT_FALSE(d.IsEnded() && d.GetResult() == 1) << bad;
        }
        // The limit itself is allowed: -360 is accepted where -361 was not.
        d.SetItemText(D::kEndDraft, "-360");
        qenEventEdit e(kEvTextChange, d.FindControl(D::kEndDraft));
        d.HandleItem(D::kEndDraft, &e);
        EXPECT_TRUE(enabled(d, kIdOk));
        push(d, kIdOk);
        const SurfSkinOptions& o = d.GetOptions();
        EXPECT_TRUE(o.closed);
        EXPECT_TRUE(o.arcLength);
        // The box was unchecked on screen when OK came, so this value can only come from the state
        // kept when closed was checked.
        EXPECT_TRUE(o.noTwist);
        EXPECT_TRUE(o.draft);
        EXPECT_DOUBLE_EQ(o.startDraft, 15.0);
        EXPECT_DOUBLE_EQ(o.endDraft, -360.0);
        // Unchecking closed gives the boxes back with their states.
    }
    {
        D d(0, 0, 0);
        d.SetOptions(given);
        show(d);
        click(d, D::kClosed, 1);
        // Arc length comes back checked and no twist unchecked, the states they had before closed
        // was checked.
        click(d, D::kClosed, 0);
        EXPECT_TRUE(enabled(d, D::kArcLength));
        EXPECT_TRUE(box(d, D::kArcLength)->IsChecked());
        EXPECT_FALSE(box(d, D::kNoTwist)->IsChecked());
        // Angles off: the caller's angles stay.
        d.SetItemText(D::kStartDraft, "99");
        // 99 would be a valid angle, so it is dropped only because the draft is off, and the given
        // 3 stays.
        push(d, kIdOk);
        EXPECT_DOUBLE_EQ(d.GetOptions().startDraft, 3.0);
        EXPECT_FALSE(d.GetOptions().closed);
    }
    {
        // Variant 1: 15 lower, no closed box, every row from 106 one higher; closed stays off.
        D d(1, 0, 0);
        EXPECT_EQ(d.FindControl(D::kClosed), nullptr);
        EXPECT_EQ(rect(d, D::kSimplify), (V{16, 19, 206, 34}));
        // The missing row moves the start angle from 124 to 109 and the buttons from 198 to 183,
        // while simplify takes the place of the closed box at 19.
        EXPECT_EQ(rect(d, D::kStartDraft), (V{116, 109, 196, 130}));
        EXPECT_EQ(rect(d, kIdCancel), (V{115, 183, 190, 206}));
        SurfSkinOptions closed = given;
        closed.closed = true;
        d.SetOptions(closed);
        show(d);
        push(d, kIdOk);
        // The caller passed closed as on, but this variant has no box to show or clear it, so OK
        // must turn it off.
        EXPECT_FALSE(d.GetOptions().closed);
    }
}

TEST_F(SurfSkinsCmdTest, AControlTapOpensTheOptionsOfTheRunningSubMode) {
    ASSERT_TRUE(Win_RegisterDialogClasses());
    const AppHook16 hook = SurfCmd_SkinOptionsHook(1);
    // The hook's only argument does not carry the sub-mode, so each sub-mode has a function of its
    // own.
    EXPECT_NE(hook, SurfCmd_SkinOptionsHook(0));
    gAppContext->SetCallback2(hook);
    // Without a tap the hook only puts itself back.
    gAppContext->inputCells[kCellCtrl] = 0;
    // The hook has to be installed again by the call itself; otherwise the next tap would find no
    // hook.
    EXPECT_EQ(hook(0), 1);
    EXPECT_EQ(gAppContext->GetCallback2(), hook);
    // A tap: the dialog of the sub-mode opens; with guides it offers no closed option.
    SurfSkinOptions before;
    before.noTwist = false;
    SurfCmd_SkinOptions() = before;
    // Both start with the values that fail, so the test cannot pass if the idle step never runs.
    bool seen = false, closedOffered = true;
    driver().OnIdle([&] {
        w32::HWND w = w32::FindWindowA(nullptr, "Advanced Skin Options");
        qenDialog* d = nullptr;
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(Win_GetWindowObject(w, &d));
        ASSERT_NE(d, nullptr);
        seen = true;
        closedOffered = d->FindControl(qenAdvSkinOptsDlgC::kClosed) != nullptr;
        // The box is changed before Cancel, so a dialog that wrote its values at once would show
        // up in the options afterwards.
        if (auto* box =
                dynamic_cast<qenCheckBtnControl*>(d->FindControl(qenAdvSkinOptsDlgC::kNoTwist)))
            box->SetCheck(1);
        qenEventPushBtn press(kEvPushed);
        d->HandleItem(kIdCancel, &press);
    });
    // The tap is set last, after the answer to the dialog is waiting, because the hook does not
    // return until the dialog is closed.
    gAppContext->inputCells[kCellCtrl] = -1;
    ASSERT_TRUE(session.Run([hook] { EXPECT_EQ(hook(0), 1); }));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(closedOffered);
    EXPECT_FALSE(SurfCmd_SkinOptions().noTwist) << "Cancel keeps the options";
    // The hook must also be back in place after the dialog, so that a further tap in the same
    // command opens it again.
    EXPECT_EQ(gAppContext->GetCallback2(), hook);
}

}  // namespace
}  // namespace zdtest
