// The work-plane menu's commands with a scripted input: standard and turned planes ending on
// the scratch or global plane, naming with default and duplicate names, editing and deleting
// named planes.
#include "workplane/cp_plane_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <string>

#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"
#include "document/undo/undo_list.h"
#include "prefs/prefs_store.h"
#include "common/scripted_alerts.h"
#include "workplane/cp_class.h"
#include "workplane/cp_menu.h"
#include "workplane/cp_plane_entities.h"

namespace zdtest {
namespace {

// One answer of the Define Work Plane dialog: OK with a name and a frame, or Cancel.
struct DialogAnswer {
    bool ok = true;
    std::string name;  // typed over the name shown
    // While this is true, x, y and origin are ignored and the dialog hands back the frame it was
    // given.
    bool keepFrame = true;
    Pt3D x, y, origin;
};

// Plays the user's part in the plane commands. Each dialog call logs what it was shown, then takes
// one answer from the front of the queue, so a test must queue as many answers as the command will
// open dialogs.
class ScriptedPlaneInput : public WorkPlaneInput {
public:
    int16_t EditPlane(char* name, int32_t size, Pt3D* x, Pt3D* y, Pt3D* n, Pt3D* origin,
                      int16_t scratch, int16_t edit) override {
        shownNames.push_back(name ? name : "");
        // Packs both flags into one number, given that each is 0 or 1: 0 is a new plane, 1 an edit
        // of a named plane, 3 an edit of the scratch plane (1 * 2 + 1).
        shownFlags.push_back(scratch * 2 + edit);
        // An empty queue counts as Cancel, so a command that reopens the dialog after a refused
        // name comes to an end instead of asking again without limit.
        if (answers.empty())
            return 0;
        const DialogAnswer a = answers.front();
        answers.pop_front();
        if (!a.ok)
            return 0;
        // The name goes in as an argument, not as the format, so a name such as "%s%n" arrives
        // unchanged; one longer than the buffer is cut to fit.
        std::snprintf(name, static_cast<size_t>(size), "%s", a.name.c_str());
        // The normal is derived as x cross y, so an answer need only give two axes: x (0,1,0) and
        // y (0,0,1) yield (1,0,0).
        if (!a.keepFrame) {
            *x = a.x;
            *y = a.y;
            *n = a.x.Cross(a.y);
            *origin = a.origin;
        }
        return 1;
    }
    // Picking three points fails in every test here, which is what makes menu command 6 return 0.
    bool ThreePoints(Pt3D*, Pt3D*, Pt3D*) override { return false; }
    bool BrokenOff() const override { return broken; }
    std::deque<DialogAnswer> answers;
    std::vector<std::string> shownNames;
    std::vector<int> shownFlags;
    bool broken = false;
};

class PlaneCommands : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        // Remembers whether the preferences store was made here, so that TearDown destroys only
        // its own store and leaves one that already existed.
        madeStore_ = gPrefsStore == nullptr;
        if (madeStore_)
            PREFS_CreateStore();
        // This plane belongs to the fixture and is not added to the document, which is why
        // Planes() starts at 0 although a current plane exists.
        gWorkPlane = new CPClass(CPClass::kGlobalPlane);
        before_ = PlaneInput_Install(&input_);
        MSGBOX_Reset();
    }
    void TearDown() override {
        PlaneInput_Install(before_);
        delete gWorkPlane;
        gWorkPlane = nullptr;
        // A store that was there before the test outlives it, so the aerospace setting is put back
        // to false for the tests that follow.
        if (gPrefsStore && gPrefsStore->GeneralGroup())
            gPrefsStore->GeneralGroup()->SetAerospaceViewDefs(false);
        if (madeStore_)
            PREFS_DestroyStore();
        MSGBOX_Reset();
        EntityTest::TearDown();
    }
    static std::string Name(EntData* plane) {
        char name[128] = {};
        plane->GetName(name, sizeof name);
        return name;
    }
    static int Planes() {
        int n = 0;
        // IsType gives back the type asked for on a match, so the comparison adds 1 for a work
        // plane and 0 for other entities.
        for (EntListElement* el = DocEntities()->GetFirst(); el; el = el->GetNext())
            n += el->GetEnt()->IsType(QEN_CPLANE) == QEN_CPLANE;
        return n;
    }
    static double Off(const Pt3D& a, const Pt3D& b) { return (a - b).Length(); }
    // Puts a named plane straight into the document without going through a menu command, so the
    // current plane stays what it was. The returned pointer must not be used once a delete command
    // has removed the plane.
    static CPClass* Named(const char* name, const Pt3D& origin) {
        auto* plane = new CPClass(origin, Pt3D(1, 0, 0), Pt3D(0, 0, 1));
        plane->SetKind(CPClass::kNamedPlane);
        plane->SetName(name);
        DocEntities()->Add(plane);
        return plane;
    }

    ScriptedPlaneInput input_;
    WorkPlaneInput* before_ = nullptr;
    bool madeStore_ = false;
};

TEST_F(PlaneCommands, StandardPlanesEndOnOneScratchPlaneThroughTheOrigin) {
    // The origin is away from zero and X is turned to (0,1,0), so that a kept origin and a
    // replaced frame can be told apart.
    gWorkPlane->SetBaseFrame(Pt3D(5, 5, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1));
    const int32_t undoBefore = gDocument->undo ? gDocument->undo->CountUndo() : 0;
    EXPECT_EQ(WorkPlaneMenu_Command(4), 1);
    CPClass* scratch = GetScratchWorkPlane(0);
    ASSERT_NE(scratch, nullptr);
    // The current plane is an object of its own that carries the id of the document plane it
    // stands for; the tests therefore compare ids, not pointers.
    EXPECT_EQ(gWorkPlane->Header.id, scratch->Header.id);
    EXPECT_EQ(gWorkPlane->GetKind(), CPClass::kScratchPlane);
    EXPECT_LT(Off(gWorkPlane->baseNormal, Pt3D(0, 0, 1)), 1e-12);
    EXPECT_LT(Off(gWorkPlane->baseOrigin, Pt3D(5, 5, 0)), 1e-12) << "the origin stays";
    EXPECT_EQ(gWorkPlane->GetDisplayName(nullptr, 0), 4);
    EXPECT_EQ(WorkPlaneMenu_Command(4), 1);
    EXPECT_EQ(Planes(), 1) << "one scratch plane";

    // The front and side planes; with the aerospace axes the side plane looks along -Y and the
    // front plane along -X.
    struct Case {
        bool aero;
        int16_t item;
        Pt3D x, normal;
        int16_t kind;
    };
    // In each row normal cross x gives (0,0,1), so model Z points up in the plane. The first and
    // third rows expect the same frame under different items, and the display number follows the
    // item, not the frame.
    const Case cases[] = {
        {false, 2, Pt3D(1, 0, 0), Pt3D(0, -1, 0), 2},
        {false, 3, Pt3D(0, 1, 0), Pt3D(1, 0, 0), 3},
        {true, 3, Pt3D(1, 0, 0), Pt3D(0, -1, 0), 3},
        {true, 2, Pt3D(0, -1, 0), Pt3D(-1, 0, 0), 2},
    };
    for (const Case& c : cases) {
        // Set before the command in each pass, because the same item must give a different frame
        // under each setting.
        gPrefsStore->GeneralGroup()->SetAerospaceViewDefs(c.aero);
        EXPECT_EQ(WorkPlaneMenu_Command(c.item), 1);
        EXPECT_LT(Off(gWorkPlane->baseX, c.x), 1e-12) << c.aero << " " << c.item;
        EXPECT_LT(Off(gWorkPlane->baseNormal, c.normal), 1e-12) << c.aero << " " << c.item;
        EXPECT_EQ(gWorkPlane->GetDisplayName(nullptr, 0), c.kind) << c.aero << " " << c.item;
    }
    EXPECT_EQ(Planes(), 1);
    EXPECT_EQ(gDocument->undo ? gDocument->undo->CountUndo() : 0, undoBefore)
        << "plane commands are not undone";
}

TEST_F(PlaneCommands, TheGlobalPlaneIsMadeOnceAndQuarterTurnsComeBack) {
    gWorkPlane->SetBaseFrame(Pt3D(1, 2, 3), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0));
    EXPECT_EQ(WorkPlaneMenu_Command(1), 1);
    CPClass* global = GetGlobalWorkPlane(0);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->GetKind(), CPClass::kGlobalPlane);
    EXPECT_EQ(Name(global), "Kind4667");
    EXPECT_EQ(gDocument->modified, 1) << "a plane made in the document changes it";
    EXPECT_EQ(gWorkPlane->Header.id, global->Header.id);
    EXPECT_EQ(gWorkPlane->GetDisplayName(nullptr, 0), 1);
    EXPECT_EQ(WorkPlaneMenu_Command(1), 1);
    EXPECT_EQ(Planes(), 1);

    // A tilted start; four quarter turns about each axis give it back.
    const Pt3D x0 = Pt3D(1, 1, 0) * std::sqrt(0.5), y0 = Pt3D(-1, 1, 0) * std::sqrt(0.5);
    // Both axes have length 1, since sqrt(0.5) * sqrt(2) = 1, and they are perpendicular, so the
    // frame is accepted; its normal is (0,0,1).
    ASSERT_EQ(WorkPlane_ApplyFrame(Pt3D(2, 0, 1), x0, y0), 1);
    // Four turns of 90 degrees make 360. Each axis starts from the frame the one before it gave
    // back, so a turn that failed to close would also upset the later items.
    for (int16_t item : {30, 31, 32}) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(WorkPlaneMenu_Command(item), 1);
        EXPECT_LT(Off(gWorkPlane->baseX, x0), 1e-12) << item;
        EXPECT_LT(Off(gWorkPlane->baseY, y0), 1e-12) << item;
        EXPECT_LT(Off(gWorkPlane->baseOrigin, Pt3D(2, 0, 1)), 1e-12) << item;
    }
    // One turn about X takes Y to the normal.
    WorkPlaneMenu_Command(30);
    // This fixes the direction of the turn, which the loop above cannot do: four turns the wrong
    // way would also end where they began.
    EXPECT_LT(Off(gWorkPlane->baseY, Pt3D(0, 0, 1)), 1e-12);
}

TEST_F(PlaneCommands, ABadFrameIsRefusedAndABrokenOffCommandAppliesNothing) {
    // X and Y are parallel, so their cross product is zero and there is no normal to build a frame
    // from.
    EXPECT_EQ(WorkPlane_ApplyFrame(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)), 0);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, "Kind859");
    EXPECT_EQ(MSGBOX_Questions()[0].title, "Kind860");
    EXPECT_EQ(Planes(), 0) << "no scratch plane for a refused frame";
    // Three points that make no plane: refused, nothing changes.
    EXPECT_EQ(WorkPlaneMenu_Command(6), 0);
    EXPECT_EQ(Planes(), 0);
    // The result is the same 1 as for a completed command, so only the number of planes shows that
    // nothing was applied.
    input_.broken = true;
    EXPECT_EQ(WorkPlaneMenu_Command(4), 1) << "broken off counts as ended";
    EXPECT_EQ(Planes(), 0) << "and applies nothing";
}

TEST_F(PlaneCommands, NamingTakesDefaultNamesAndRefusesAnyCaseOfANameInUse) {
    gWorkPlane->SetBaseFrame(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    // An empty name typed over the default makes the command use the default it had shown, so both
    // planes can be found under those names below.
    input_.answers = {DialogAnswer{true, "", true, {}, {}, {}},
                      DialogAnswer{true, "", true, {}, {}, {}}};
    EXPECT_EQ(WorkPlaneMenu_Command(11), 0);
    EXPECT_EQ(WorkPlaneMenu_Command(11), 0);
    EXPECT_EQ(input_.shownNames, (std::vector<std::string>{"Kind466601", "Kind466602"}))
        << "the dialog starts on the next default name";
    ASSERT_NE(FindNamedWorkPlane("Kind466601", 0), nullptr);
    CPClass* second = FindNamedWorkPlane("Kind466602", 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(gWorkPlane->Header.id, second->Header.id);
    EXPECT_EQ(gWorkPlane->GetDisplayName(nullptr, 0), 12);
    EXPECT_EQ(gDocument->modified, 1) << "a new named plane changes the document";

    // A name that differs only by case: the message with the name, and the dialog again with
    // that name; then a name with format characters, stored as typed, with the dialog's frame.
    input_.shownNames.clear();
    // The axes give the normal (0,1,0) x (0,0,1) = (1,0,0), which is checked below on the stored
    // plane.
    DialogAnswer typed{true, "%s%n", false, Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 10)};
    // Two answers for one command: the first name clashes with Kind466601 and is refused, and the
    // reopened dialog takes the second.
    input_.answers = {DialogAnswer{true, "kind466601", true, {}, {}, {}}, typed};
    EXPECT_EQ(WorkPlaneMenu_Command(11), 0);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, "The name \"kind466601\" already exists!\nTry Again!");
    EXPECT_EQ(MSGBOX_Questions()[0].title, "Kind5117");
    ASSERT_EQ(input_.shownNames.size(), 2u);
    EXPECT_EQ(input_.shownNames[1], "kind466601") << "the dialog again with the same name";
    CPClass* odd = FindNamedWorkPlane("%s%n", 0);
    ASSERT_NE(odd, nullptr);
    EXPECT_LT(Off(odd->baseOrigin, Pt3D(0, 0, 10)), 1e-12);
    EXPECT_LT(Off(odd->baseNormal, Pt3D(1, 0, 0)), 1e-12);
    EXPECT_EQ(Name(gWorkPlane), "%s%n");

    // Cancel names nothing.
    const int before = Planes();
    input_.answers = {DialogAnswer{false, "", true, {}, {}, {}}};
    EXPECT_EQ(WorkPlaneMenu_Command(11), 0);
    EXPECT_EQ(Planes(), before);
}

TEST_F(PlaneCommands, EditRenamesAndAppliesCancelChangesNothing) {
    CPClass* bench = Named("Bench", Pt3D(0, 0, 10));
    input_.answers = {DialogAnswer{false, "", true, {}, {}, {}}};
    // The lower-case name still reaches "Bench": the lookup ignores case, as the check for
    // duplicate names does.
    WorkPlaneMenu_NamedPlaneCommand(13, "bench");
    EXPECT_EQ(input_.shownFlags.back(), 1) << "an edit of a named plane";
    EXPECT_EQ(Name(bench), "Bench");
    EXPECT_NE(gWorkPlane->Header.id, bench->Header.id) << "Cancel applies nothing";

    input_.answers = {DialogAnswer{true, "Shelf", false, Pt3D(1, 0, 0), Pt3D(0, 1, 0),
                                   Pt3D(0, 0, 20)}};
    WorkPlaneMenu_NamedPlaneCommand(13, "Bench");
    // The same object is renamed and moved in place, so the pointer taken before the edit still
    // holds; the current plane must then show the new origin as well.
    EXPECT_EQ(Name(bench), "Shelf");
    EXPECT_LT(Off(bench->baseOrigin, Pt3D(0, 0, 20)), 1e-12);
    EXPECT_EQ(gWorkPlane->Header.id, bench->Header.id);
    EXPECT_LT(Off(gWorkPlane->baseOrigin, Pt3D(0, 0, 20)), 1e-12);

    // The scratch plane's name cannot be edited.
    ASSERT_EQ(WorkPlaneMenu_Command(4), 1);
    // Cancel is enough here, because the flags are logged before the answer is read.
    input_.answers = {DialogAnswer{false, "", true, {}, {}, {}}};
    WorkPlaneMenu_NamedPlaneCommand(13, "Kind4668");
    EXPECT_EQ(input_.shownFlags.back(), 3);
}

TEST_F(PlaneCommands, DeleteAsksThenFallsBackToTheGlobalScratchOrFirstNamedPlane) {
    CPClass* bench = Named("Bench", Pt3D(0, 0, 10));
    CPClass* wall = Named("Wall", Pt3D(0, 0, 5));
    // Cancel: the plane is made current instead.
    MSGBOX_ScriptAnswer(0);
    WorkPlaneMenu_NamedPlaneCommand(14, "Bench");
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    // The whole text is compared, including the space between the name and its closing quote.
    EXPECT_EQ(MSGBOX_Questions()[0].text, "Kind5115\nKind5116 \"Bench \"");
    EXPECT_EQ(MSGBOX_Questions()[0].title, "Kind5114");
    EXPECT_EQ(gWorkPlane->Header.id, bench->Header.id);
    EXPECT_EQ(Planes(), 2);

    // OK with neither global nor scratch plane: the first named plane left becomes current.
    MSGBOX_ScriptAnswer(1);
    WorkPlaneMenu_NamedPlaneCommand(14, "Bench");
    EXPECT_EQ(Planes(), 1);
    EXPECT_EQ(FindNamedWorkPlane("Bench", 0), nullptr);
    EXPECT_EQ(gWorkPlane->Header.id, wall->Header.id);

    // The only named plane, no global or scratch plane: the current plane stays as it was.
    MSGBOX_ScriptAnswer(1);
    WorkPlaneMenu_NamedPlaneCommand(14, "Wall");
    EXPECT_EQ(Planes(), 0);
    // The current plane keeps Wall's origin after Wall has left the document, because it holds its
    // own frame and does not point into the entity list.
    EXPECT_LT(Off(gWorkPlane->baseOrigin, Pt3D(0, 0, 5)), 1e-12);

    // With a scratch and a global plane the global plane comes first.
    WorkPlaneMenu_Command(4);
    // The scratch plane is made before the global one, so the global plane is not chosen merely
    // for being the older of the two.
    WorkPlaneMenu_Command(1);
    CPClass* roof = Named("Roof", Pt3D(0, 0, 30));
    // Named() leaves the current plane alone, so Roof is made current here; otherwise the global
    // plane would already be current and the last check would prove nothing.
    SetCurrentWorkPlane(roof, 0);
    MSGBOX_ScriptAnswer(1);
    WorkPlaneMenu_NamedPlaneCommand(14, "Roof");
    EXPECT_EQ(gWorkPlane->GetKind(), CPClass::kGlobalPlane);
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

TEST_F(PlaneCommands, APopUpListRunsCommandsThenMakesListedPlanesCurrent) {
    CPClass* bench = Named("Bench", Pt3D(0, 0, 10));
    EXPECT_EQ(WorkPlaneMenu_Select(4), 1) << "a command";
    CPClass* scratch = GetScratchWorkPlane(0);
    ASSERT_NE(scratch, nullptr);
    // The listed planes begin at 18. Bench was created first but comes second, behind the scratch
    // plane that command 4 made current, and with two planes 20 is the first number past the end.
    EXPECT_EQ(WorkPlaneMenu_Select(19), 1) << "the second listed plane";
    EXPECT_EQ(gWorkPlane->Header.id, bench->Header.id);
    EXPECT_EQ(WorkPlaneMenu_Select(18), 1) << "the base plane is listed first";
    EXPECT_EQ(gWorkPlane->Header.id, scratch->Header.id);
    EXPECT_EQ(WorkPlaneMenu_Select(20), 0) << "past the list";
}

}  // namespace
}  // namespace zdtest
