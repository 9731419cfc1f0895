// Undo history tests: commands and their menu texts, the modified mark, each action kind's
// undo and redo, layer-state saves, purged entities, and a randomized edit-undo-redo run.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "document/active_view.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "recording_doc_events.h"
#include "document/document.h"

using namespace zdtest;

namespace {

// An entity with a state block of its own (an integer) recorded through its undo operation.
class StateEntity : public PlainEntity {
public:
    // The value that UNDO_MISC_DATA records. Tests change it directly after the recording, so the
    // history has to hold its own copy of the bytes and not a pointer to this field.
    int32_t state = 0;
    // Counts the blocks handed to Free. It is static because Free receives no entity, and SetUp
    // sets it back to 0 for each test.
    static int freed;
    // Routes each kind to the matching recorder of the history. It returns 0 only when there is no
    // history; a kind without a case records nothing and still returns 1.
    int16_t UndoAction(int16_t kind, int32_t argument) override {
        if (!DocUndo())
            return 0;
        switch (kind) {
        case UNDO_PTS: DocUndo()->SavePts(this); break;
        case UNDO_FLAGS: DocUndo()->SaveFlags(this); break;
        case UNDO_REMOVE: DocUndo()->SaveRemove(this, argument); break;
        case UNDO_FLAG: DocUndo()->SaveFlag(this, argument); break;
        case UNDO_MISC_DATA:
            DocUndo()->SaveMiscData(this, &state, sizeof state, &Restore, &Free);
            break;
        default: break;
        }
        return 1;
    }
    // Called on undo and on redo alike, each time with the block that holds the value to put back.
    // A block of any other size is refused and leaves the state untouched.
    static int16_t Restore(EntData* e, void* data, int32_t size) {
        if (size != sizeof(int32_t))
            return 0;
        // The cast holds because only StateEntity passes this function to SaveMiscData.
        std::memcpy(&static_cast<StateEntity*>(e)->state, data, sizeof(int32_t));
        return 1;
    }
    static void Free(void*, int32_t) { ++freed; }
};
int StateEntity::freed = 0;

// Gives each test a new document with an empty history. A test opens a command with InitList,
// calls a recorder, makes its change and closes with CloseList; most recorders must run before the
// change, since they keep the state as it is at that moment. Undo_DoUndo and Undo_DoRedo then move
// whole commands between the two stacks.
class UndoTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        // Clears the mark after the document is made, so that a modified mark seen later comes
        // from the test's own commands.
        SetDocumentModified(false);
        StateEntity::freed = 0;
    }
    // Adds the entity without recording it, so undo never removes it. With the default x the
    // points are (0, 0, 0) and (1, 1, 0), the values the tests expect to return.
    StateEntity* Add(double x = 0) {
        auto* e = new StateEntity();
        const Pt3D pts[2] = {Pt3D(x, 0, 0), Pt3D(x + 1, 1, 0)};
        e->AssignPts(pts, 2);
        DocEntities()->Add(e);
        return e;
    }
    static std::string UndoText() { return DocUndo()->UndoMenuText(); }
    static std::string RedoText() { return DocUndo()->RedoMenuText(); }
};

TEST_F(UndoTest, AnEmptyCommandChangesNeitherMenuNorModifiedMark) {
    StateEntity* e = Add();
    DocUndo()->InitList("Move", 1);
    DocUndo()->SavePts(e);
    DocUndo()->CloseList();
    // The first command was a real one, so the mark is cleared here to see whether the empty
    // command sets it.
    SetDocumentModified(false);
    const std::string before = UndoText();
    EXPECT_EQ(before, "Kind3771 Move\tCtrl+Z");
    RecordingDocEvents events;
    DocUndo()->InitList("Nothing", 1);
    // The interface is told of the open command, whose text it then shows.
    EXPECT_GT(events.undoHistory, 0);
    EXPECT_EQ(UndoText(), "Kind3771 Nothing\tCtrl+Z");
    // Opening has already notified the interface; the count is kept so that the notification from
    // the close can be told apart.
    const int told = events.undoHistory;
    // A command that recorded nothing returns 0 from CloseList and is dropped, so the menu text
    // falls back to the Move command.
    EXPECT_EQ(DocUndo()->CloseList(), 0);
    EXPECT_GT(events.undoHistory, told);
    EXPECT_EQ(UndoText(), before);
    EXPECT_FALSE(IsDocumentModified());
    EXPECT_EQ(events.modified, 0);
    EXPECT_EQ(DocUndo()->CountUndo(), 1);
}

// The items read as the undo word, the command's name and the key: a bare name gets the word
// in front (the redo item then swaps it), and the command's number is not shown.
TEST_F(UndoTest, MenuTextsCarryTheUndoWordTheNameAndTheShortcut) {
    StateEntity* e = Add();
    EXPECT_EQ(DocUndo()->CommandCounter(), 0);
    // With this loop and the command after it, twelve commands of the same name lie on the stack.
    // One undo therefore leaves an identical undo text, taken from the command below.
    for (int i = 0; i < 11; ++i) {
        DocUndo()->InitList("Kind3771 thing", 1);
        DocUndo()->SaveFlags(e);
        DocUndo()->CloseList();
    }
    DocUndo()->InitList("Kind3771 thing", 1);
    DocUndo()->SaveFlags(e);
    DocUndo()->CloseList();
    EXPECT_EQ(UndoText(), "Kind3771 thing\tCtrl+Z");
    EXPECT_TRUE(IsDocumentModified());
    Undo_DoUndo(0);
    // Text 3771 is replaced by text 3985 in the redo text.
    EXPECT_EQ(RedoText(), "Kind3985 thing\tCtrl+Y");
    EXPECT_EQ(UndoText(), "Kind3771 thing\tCtrl+Z");
    // A new command empties the redo stack and shows the plain Redo text.
    DocUndo()->InitList("Other", 1);
    // Opening the command is enough to empty the redo stack; it has not been closed yet. As it
    // records nothing, its close then leaves no entry behind.
    EXPECT_TRUE(DocUndo()->IsRedoEmpty());
    EXPECT_EQ(RedoText(), "Kind3984\tCtrl+Y");
    DocUndo()->CloseList();
    DocUndo()->InitList("Insert Part", 1);
    DocUndo()->SaveFlags(e);
    DocUndo()->CloseList();
    EXPECT_EQ(UndoText(), "Kind3771 Insert Part\tCtrl+Z");
    Undo_DoUndo(0);
    EXPECT_EQ(RedoText(), "Kind3985 Insert Part\tCtrl+Y");
    DocUndo()->ClearAll();
    EXPECT_EQ(UndoText(), "Kind1618\tCtrl+Z");
}

TEST_F(UndoTest, NamesAreCutTo49Characters) {
    const std::string longName(80, 'n');
    DocUndo()->InitList(longName.c_str(), 1);
    // The command is still open here, so TopUndoCmd also returns a command that has not been
    // closed.
    EXPECT_EQ(std::strlen(DocUndo()->TopUndoCmd()->name), 49u);
}

TEST_F(UndoTest, RollBackAndNonRedoableCommandsLeaveNoRedo) {
    StateEntity* e = Add();
    // Two ways to end without a redo entry: a redoable command undone as a roll-back (argument 1),
    // and a command opened as not redoable and undone normally (argument 0).
    for (int16_t redoable : {int16_t(1), int16_t(0)}) {
        DocUndo()->InitList("A", redoable);
        DocUndo()->SavePts(e);
        e->SetPts(0, Pt3D(5, 5, 5));
        DocUndo()->CloseList();
        Undo_DoUndo(redoable ? 1 : 0);
        EXPECT_TRUE(DocUndo()->IsRedoEmpty());
        EXPECT_TRUE(DocUndo()->IsUndoEmpty());
        EXPECT_EQ(e->Pts[0].x, 0);
    }
}

// Aborting the open command undoes it alone: a second abort (a nested roll-back) and the
// owner's later close leave the command before it as it was.
TEST_F(UndoTest, AbortOpenTakesOnlyTheOpenCommand) {
    StateEntity* e = Add();
    DocUndo()->InitList("Earlier", 1);
    DocUndo()->SavePts(e);
    e->SetPts(0, Pt3D(3, 0, 0));
    DocUndo()->CloseList();
    // The number identifies the command, so the test can check later that it is the same one and
    // not merely that one command is left.
    const int16_t earlier = DocUndo()->TopUndoCmd()->number;
    // Nothing open: nothing aborted.
    EXPECT_FALSE(DocUndo()->AbortOpen());
    EXPECT_EQ(DocUndo()->CountUndo(), 1);

    DocUndo()->InitList("Step", 1);
    DocUndo()->SavePts(e);
    e->SetPts(0, Pt3D(7, 0, 0));
    // The first point's x goes 0, 3, 7; the abort takes it back to 3, the value at the start of
    // Step, and not to 0.
    EXPECT_TRUE(DocUndo()->AbortOpen());
    EXPECT_EQ(e->Pts[0].x, 3);
    EXPECT_FALSE(DocUndo()->AbortOpen());
    // The owner still closes the command it opened. That close must find nothing to do and return
    // 0, without closing or dropping Earlier.
    EXPECT_EQ(DocUndo()->CloseList(), 0);
    EXPECT_EQ(e->Pts[0].x, 3);
    ASSERT_EQ(DocUndo()->CountUndo(), 1);
    EXPECT_EQ(DocUndo()->TopUndoCmd()->number, earlier);
    EXPECT_TRUE(DocUndo()->IsRedoEmpty());
    // The close was taken: the next command opens and closes as usual.
    DocUndo()->InitList("Next", 1);
    DocUndo()->SavePts(e);
    e->SetPts(0, Pt3D(9, 0, 0));
    EXPECT_EQ(DocUndo()->CloseList(), 1);
    EXPECT_EQ(DocUndo()->CountUndo(), 2);
    Undo_DoUndo(0);
    Undo_DoUndo(0);
    EXPECT_EQ(e->Pts[0].x, 0);
}

TEST_F(UndoTest, PointsSwapOnUndoAndRedo) {
    StateEntity* e = Add();
    DocUndo()->InitList("Move", 1);
    DocUndo()->SavePts(e);
    e->SetPts(1, Pt3D(9, 9, 9));
    DocUndo()->CloseList();
    Undo_DoUndo(0);
    // The action exchanges the stored and the current points: x goes 1, 9, then back to 1 on undo
    // and to 9 on redo, with one record serving both directions.
    EXPECT_EQ(e->Pts[1].x, 1);
    Undo_DoRedo(0);
    EXPECT_EQ(e->Pts[1].x, 9);
    // Redo puts the command back on the undo stack, so it can be undone again.
    EXPECT_EQ(DocUndo()->CountUndo(), 1);
}

TEST_F(UndoTest, UnchangedPointsAreNotDrawnAgain) {
    StateEntity* e = Add();
    DocUndo()->InitList("Nudge", 1);
    DocUndo()->SavePts(e);
    // The move of 1e-8 is smaller than the tolerance of 1e-6, so the undo takes the points as
    // unchanged: it neither writes them nor draws the entity.
    e->SetPts(0, Pt3D(1e-8, 0, 0));
    DocUndo()->CloseList();
    // The drawing log is emptied just before the undo, so any event in it comes from the undo
    // itself.
    TestDraw_Clear();
    Undo_DoUndo(0);
    EXPECT_EQ(e->Pts[0].x, 1e-8);  // nothing restored: within 1e-6
    EXPECT_TRUE(TestDraw_Events().empty());
    // A real change is drawn.
    DocUndo()->InitList("Move", 1);
    DocUndo()->SavePts(e);
    e->SetPts(0, Pt3D(3, 0, 0));
    DocUndo()->CloseList();
    TestDraw_Clear();
    Undo_DoUndo(0);
    EXPECT_FALSE(TestDraw_Events().empty());
}

TEST_F(UndoTest, TransformsRecordOnceAndInvert) {
    StateEntity* e = Add();
    DocUndo()->InitList("Move", 1);
    Matrix3D move;
    move.Translate(10, 0, 0);
    // SaveXform takes only the entity, so the command needs its matrix first.
    DocUndo()->SetCommandTransform(move);
    EXPECT_TRUE(DocUndo()->SaveXform(e));
    // The second call succeeds but adds no action. Two actions would apply the inverse twice and
    // take the point from 10 to -10.
    EXPECT_TRUE(DocUndo()->SaveXform(e));
    EXPECT_EQ(DocUndo()->TopUndoCmd()->CountActions(), 1);
    // The recorder does not move the entity; the caller applies the same matrix that it gave the
    // command.
    e->Transform(XFORM_ALL_POINTS, &move);
    DocUndo()->CloseList();
    EXPECT_EQ(e->Pts[0].x, 10);
    Undo_DoUndo(0);
    EXPECT_DOUBLE_EQ(e->Pts[0].x, 0);
    Undo_DoRedo(0);
    EXPECT_DOUBLE_EQ(e->Pts[0].x, 10);
    Undo_DoUndo(0);
    EXPECT_DOUBLE_EQ(e->Pts[0].x, 0);
}

TEST_F(UndoTest, FlagModesUndoAndRedo) {
    struct Case {
        int32_t mode;
        // A pointer to member chooses the header byte that the mode changes, so one loop can serve
        // all the modes.
        uint8_t FlagData::*field;
        uint8_t before;
        uint8_t after;
    };
    // Each row gives the value set by hand, then the one expected after the mode. Mode 1 takes
    // deleted from 0 to 2, while modes 2 and 5 switch consumed on and off.
    const Case cases[] = {
        {1, &FlagData::deleted, 0, 2}, {2, &FlagData::consumed, 0, 1},
        {3, &FlagData::shown, 1, 0},   {4, &FlagData::shown, 0, 1},
        {5, &FlagData::consumed, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        StateEntity* e = Add();
        e->Header.*c.field = c.before;
        DocUndo()->InitList("Flag", 1);
        // For these modes SaveFlag makes the change as well as recording it, which the next line
        // checks before any undo.
        DocUndo()->SaveFlag(e, c.mode);
        EXPECT_EQ(e->Header.*c.field, c.after);
        DocUndo()->CloseList();
        Undo_DoUndo(0);
        EXPECT_EQ(e->Header.*c.field, c.before);
        Undo_DoRedo(0);
        EXPECT_EQ(e->Header.*c.field, c.after);
    }
}

TEST_F(UndoTest, SubtypeAndLayerChangesAreRedone) {
    StateEntity* e = Add();
    const auto walls = static_cast<int16_t>(DocLayers()->AddLayer("Walls", 0));
    const int16_t oldLayer = e->Header.layer;
    DocUndo()->InitList("Change", 1);
    // With modes 10 and 11 the caller makes the change after the recording. The layer must
    // likewise be recorded before SetLayer, or the undo would return to the new layer.
    DocUndo()->SaveFlag(e, 10);
    e->SetSubType(42);
    DocUndo()->SaveFlag(e, 11);
    e->SetLayer(walls, e);
    DocUndo()->CloseList();
    Undo_DoUndo(0);
    // Passing 255 reads the subtype back: 1 after the undo and 42 after the redo.
    EXPECT_EQ(e->IsSubType(255), 1);
    EXPECT_EQ(e->Header.layer, oldLayer);
    Undo_DoRedo(0);
    EXPECT_EQ(e->IsSubType(255), 42);
    EXPECT_EQ(e->Header.layer, walls);
}

TEST_F(UndoTest, StateBlocksAreRedoneAndFreedOnce) {
    StateEntity* e = Add();
    e->state = 1;
    DocUndo()->InitList("Edit", 1);
    e->UndoAction(UNDO_MISC_DATA, 0);
    e->state = 2;
    DocUndo()->CloseList();
    // Each step catches the current value before it restores the stored one, so state goes 2, 1,
    // 2, 1 from a single recorded block.
    Undo_DoUndo(0);
    EXPECT_EQ(e->state, 1);
    Undo_DoRedo(0);
    EXPECT_EQ(e->state, 2);
    Undo_DoUndo(0);
    EXPECT_EQ(e->state, 1);
    EXPECT_EQ(StateEntity::freed, 0);  // restored blocks are not freed through the class
    DocUndo()->ClearAll();
    EXPECT_EQ(StateEntity::freed, 1);  // the block caught at the last undo is discarded unused
    // A block never performed is freed once when discarded.
    DocUndo()->InitList("Edit", 1);
    e->UndoAction(UNDO_MISC_DATA, 0);
    DocUndo()->CloseList();
    // This block was never restored, so discarding its command passes it to Free once, and the
    // count goes from 1 to 2.
    DocUndo()->ClearAll();
    EXPECT_EQ(StateEntity::freed, 2);
}

TEST_F(UndoTest, UndoOfANewEntityDeletesItsDependants) {
    StateEntity* base = Add();
    StateEntity* feature = Add();
    StateEntity* dim = Add();
    DocUndo()->InitList("Make", 1);
    // Builds a chain from base to feature to dim. Only base is recorded below, so the other two
    // can be reached on undo through these links alone.
    LinkMgr::AddLink(base, feature, 79, 0, 4);
    LinkMgr::AddLink(feature, dim, 11, 0, 1);
    DocUndo()->SaveRemove(base, 0);
    DocUndo()->CloseList();
    Undo_DoUndo(0);
    // The undo marks all three as deleted with value 2 and keeps them in memory, which is what
    // lets the redo bring them back.
    EXPECT_EQ(base->IsDeleted(255), 2);
    EXPECT_EQ(feature->IsDeleted(255), 2);
    EXPECT_EQ(dim->IsDeleted(255), 2);
    Undo_DoRedo(0);
    EXPECT_EQ(base->IsDeleted(255), 0);
    EXPECT_EQ(feature->IsDeleted(255), 0);
    EXPECT_EQ(dim->IsDeleted(255), 0);
}

TEST_F(UndoTest, LinksComeBackIncludingAnEmptyChain) {
    StateEntity* a = Add();
    StateEntity* b = Add();
    DocUndo()->InitList("Link", 1);
    // Both entities have no links yet. The empty chain must be recorded as a state of its own, or
    // the undo would have nothing to put back and the new link would stay.
    DocUndo()->SaveLinks(a);
    DocUndo()->SaveLinks(b);
    DocUndo()->SaveLinks(a);  // once per command
    EXPECT_EQ(DocUndo()->TopUndoCmd()->CountActions(), 2);
    LinkMgr::AddLink(a, b, 11, 0, 1);
    DocUndo()->CloseList();
    Undo_DoUndo(0);
    EXPECT_EQ(a->Links, nullptr);
    EXPECT_EQ(b->Links, nullptr);
    Undo_DoRedo(0);
    EntData* out = nullptr;
    EXPECT_TRUE(LinkMgr::GetChild(a->Links, 11, 1, &out));
    EXPECT_EQ(out, b);
}

// Every record of every entity in the list, each answered on the other entity by the same link
// the other way round; the first one that is not, else empty.
std::string OneSidedLink() {
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        for (const LinkRecord* r = e->Links; r; r = r->next) {
            bool answered = false;
            // A record whose other entity is null never enters this loop, so it is reported as
            // one-sided. An answer must agree in kind and number, and have the opposite direction.
            for (const LinkRecord* p = r->other ? r->other->Links : nullptr; p && !answered;
                 p = p->next)
                answered = p->other == e && p->kind == r->kind && p->number == r->number &&
                           p->direction != r->direction;
            if (!answered)
                return "entity " + std::to_string(e->GetId()) + " kind " +
                       std::to_string(r->kind) + " number " + std::to_string(r->number);
        }
    }
    return {};
}

// Only one end of a changed link is recorded (as when a command records the entity it copies
// but not the new copy): undo and redo still leave both ends agreeing, and the entities can
// then go in any order.
TEST_F(UndoTest, LinksRecordedAtOneEndComeBackAtBothEnds) {
    struct Case {
        const char* name;
        bool linkNew;  // a link to a new entity is made, else an existing link is cut
        bool recordedAtParent;
        bool copyOfCopy;  // the new entity is recorded after its link, then linked on
    };
    for (const Case c : {Case{"to a new entity", true, true, false},
                         Case{"to a new entity recorded later", true, true, true},
                         Case{"cut, parent", false, true, false},
                         Case{"cut, child", false, false, false}}) {
        SCOPED_TRACE(c.name);
        // The history is emptied before the list, so that no command from the previous case refers
        // to entities the list has given up.
        DocUndo()->ClearAll();
        DocEntities()->Clear(true);
        StateEntity* parent = Add();
        StateEntity* kept = Add();
        // This link takes no part in the edit. It shares the parent's chain, so restoring that
        // chain must not lose it or leave it one-sided.
        LinkMgr::AddLink(parent, kept, 17, 0, 1);
        // In the cases that link a new entity, the child is made later, inside the command, so
        // that its creation can be undone with the link.
        StateEntity* child = c.linkNew ? nullptr : Add();
        if (child)
            LinkMgr::AddLink(parent, child, 34, 0, 2);
        DocUndo()->InitList("Edit", 1);
        DocUndo()->SaveLinks(c.recordedAtParent ? parent : child);
        if (c.linkNew) {
            child = Add();
            DocUndo()->SaveRemove(child, 0);
            LinkMgr::AddLink(parent, child, 66, 0, 1);
            if (c.copyOfCopy) {
                // By now the child's chain already holds the link to the parent. Restoring this
                // record alone would bring that link back, so the undo has to remove it at both
                // ends all the same.
                DocUndo()->SaveLinks(child);
                StateEntity* further = Add();
                DocUndo()->SaveRemove(further, 0);
                LinkMgr::AddLink(child, further, 66, 0, 1);
            }
        } else {
            LinkMgr::Unlink(parent, child);
        }
        DocUndo()->CloseList();
        // Counts the child's links to a parent after the edit: 1 if a link was made, 0 if one was
        // cut. Each undo must give the opposite, 1 - before, and each redo must give before again.
        const int before = LinkMgr::CountLinked(child, LINK_DIR_TO_PARENT, LINK_ALL);
        // The second turn works on what the first undo and redo stored, so an end lost in an
        // exchange shows up here.
        for (int turn = 0; turn < 2; ++turn) {
            Undo_DoUndo(0);
            EXPECT_EQ(OneSidedLink(), "") << "undo " << turn;
            EXPECT_EQ(LinkMgr::CountLinked(child, LINK_DIR_TO_PARENT, LINK_ALL), 1 - before);
            EXPECT_EQ(LinkMgr::CountLinked(kept, LINK_DIR_TO_PARENT, LINK_ALL), 1);
            Undo_DoRedo(0);
            EXPECT_EQ(OneSidedLink(), "") << "redo " << turn;
            EXPECT_EQ(LinkMgr::CountLinked(child, LINK_DIR_TO_PARENT, LINK_ALL), before);
        }
        Undo_DoUndo(0);
        if (!OneSidedLink().empty())
            continue;  // (already reported; deleting now would leave a pointer to freed memory)
        // The parent goes first: nothing may be left pointing at it.
        DocEntities()->Remove(DocEntities()->Find(parent));
        delete parent;
        EXPECT_EQ(OneSidedLink(), "");
        EXPECT_EQ(child->Links, nullptr);
        EXPECT_EQ(kept->Links, nullptr);
    }
}

TEST_F(UndoTest, UndoOfALayerStateSave) {
    const uint16_t formerCurrent = DocLayers()->GetCurrentLayer();
    const auto hidden = static_cast<uint16_t>(DocLayers()->AddLayer("Off", 0));
    // The layer is hidden before the recording, so an undo that simply showed every layer would
    // fail the last check.
    DocLayers()->SetVisible(hidden, false);
    DocUndo()->InitList("Layers", 1);
    DocUndo()->SaveLayerState();
    const auto one = static_cast<int16_t>(DocLayers()->AddLayer("New1", 0));
    const auto two = static_cast<int16_t>(DocLayers()->AddLayer("New2", 0));
    // The saved state covers the layers that existed when it was taken. Each layer added
    // afterwards is recorded separately, so that the undo removes it.
    DocUndo()->SaveLayerRemove(one);
    DocUndo()->SaveLayerRemove(two);
    DocLayers()->SelectCurrentLayer(static_cast<uint16_t>(two), 1);  // hides every other layer
    DocUndo()->CloseList();
    Undo_DoUndo(0);
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), formerCurrent);
    EXPECT_FALSE(DocLayers()->FindItem(static_cast<uint16_t>(one)));
    EXPECT_FALSE(DocLayers()->FindItem(static_cast<uint16_t>(two)));
    EXPECT_TRUE(DocLayers()->IsVisible(1));
    EXPECT_TRUE(DocLayers()->IsVisible(2));
    EXPECT_FALSE(DocLayers()->IsVisible(hidden));
}

TEST_F(UndoTest, PurgedEntitiesAreForgottenByTheHistory) {
    StateEntity* e = Add();
    StateEntity* other = Add();
    DocUndo()->InitList("Edit", 1);
    DocUndo()->SavePts(e);
    DocUndo()->SaveLinks(other);
    // The history now refers to e in several ways: by its points, by its deleted flag and as the
    // far end of a link on an entity that stays.
    LinkMgr::AddLink(other, e, 11, 0, 2);
    DocUndo()->SaveFlag(e, 1);
    DocUndo()->CloseList();
    e->SetDeleted(1);
    EntList_PurgeMarked(nullptr);  // destroys e
    Undo_DoUndo(0);                // must not touch it
    Undo_DoRedo(0);
    EXPECT_EQ(DocEntities()->Count(), 1);
    // The undo restores the empty chain of other, and the redo must not bring back the link,
    // because its far end no longer exists.
    EXPECT_EQ(other->Links, nullptr);
}

TEST_F(UndoTest, RecordersNeedAnOpenCommand) {
    StateEntity* e = Add();
    // Without an open command a recorder has nowhere to store its action. It must return false and
    // must not start a command of its own.
    EXPECT_FALSE(DocUndo()->SavePts(e));
    EXPECT_FALSE(DocUndo()->SaveFlags(e));
    EXPECT_FALSE(DocUndo()->SaveLinks(e));
    EXPECT_FALSE(DocUndo()->SaveLayerWork(3));
    Undo_DoUndo(0);  // empty stacks: nothing
    Undo_DoRedo(0);
    EXPECT_TRUE(DocUndo()->IsUndoEmpty());
}

// ---- randomized edits -------------------------------------------------------------------------

struct EntitySnapshot {
    // The coordinates lie flat as x, y, z for each point and are compared exactly, without a
    // tolerance.
    std::vector<double> points;
    uint8_t deleted, shown;
    int16_t layer;
    // The links are kept in chain order, so an undo that restores the right links in another order
    // also counts as a difference.
    std::vector<std::tuple<int32_t, int, int, int, int>> links;  // other id, kind, dir, flag, number
    bool operator==(const EntitySnapshot&) const = default;
};

struct DocSnapshot {
    // Keyed by entity id, so the order of the document's list does not matter to the comparison.
    std::map<int32_t, EntitySnapshot> entities;
    uint16_t currentLayer;
    std::vector<std::pair<uint16_t, uint32_t>> layers;  // number, flags
    bool operator==(const DocSnapshot&) const = default;
};

// Copies values and ids, never pointers, so a snapshot stays valid while later edits and undo
// steps change the document. A link without another entity is stored with id -1.
DocSnapshot Snap() {
    DocSnapshot s;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        EntitySnapshot es;
        for (int32_t i = 0; i < e->NumDefPts; ++i) {
            es.points.push_back(e->Pts[i].x);
            es.points.push_back(e->Pts[i].y);
            es.points.push_back(e->Pts[i].z);
        }
        es.deleted = e->Header.deleted;
        es.shown = e->Header.shown;
        es.layer = e->Header.layer;
        for (LinkRecord* r = e->Links; r; r = r->next)
            es.links.emplace_back(r->other ? r->other->GetId() : -1, r->kind, r->direction, r->flag,
                                  r->number);
        s.entities[e->GetId()] = es;
    }
    s.currentLayer = DocLayers()->GetCurrentLayer();
    for (uint16_t n = DocLayers()->GetFirstLayer(255, 1, -1); n != LAYER_NONE;
         n = DocLayers()->GetNextLayer(n, 255, 1, -1))
        s.layers.emplace_back(n, DocLayers()->GetLayerItem(n)->flags);
    return s;
}

TEST_F(UndoTest, RandomEditsUndoToTheStartAndRedoToTheEnd) {
    // The fixed seed repeats the same edits from run to run, so a failure can be reproduced.
    std::mt19937 rng(12345);
    std::vector<StateEntity*> all;
    for (int i = 0; i < 12; ++i)
        all.push_back(Add(i));
    LinkMgr::AddLink(all[0], all[1], 11, 0, 1);
    LinkMgr::AddLink(all[2], all[3], 34, 0, 2);
    // The entities and the two links above were made outside any command, so this is the state
    // that the undo of all commands must reach.
    const DocSnapshot start = Snap();
    // Chooses only among entities that are not deleted and returns null when none is left, which
    // is why the edits below test the result.
    auto pick = [&]() -> StateEntity* {
        std::vector<StateEntity*> live;
        for (StateEntity* e : all)
            if (!e->IsDeleted(255))
                live.push_back(e);
        return live.empty() ? nullptr : live[rng() % live.size()];
    };
    int commands = 0;
    for (int step = 0; step < 400; ++step) {
        const int what = static_cast<int>(rng() % 6);
        DocUndo()->InitList("Edit", 1);
        StateEntity* e = pick();
        switch (what) {
        case 0: {  // add
            auto* n = Add(static_cast<double>(rng() % 100));
            all.push_back(n);
            DocUndo()->SaveRemove(n, 0);
            break;
        }
        case 1:  // delete
            // SaveFlag with mode 1 sets the deleted flag itself, so no further call is needed.
            if (e)
                DocUndo()->SaveFlag(e, 1);
            break;
        case 2:  // move points
            if (e) {
                DocUndo()->SavePts(e);
                e->SetPts(static_cast<int32_t>(rng() % 2),
                          Pt3D(rng() % 50, rng() % 50, rng() % 50));
            }
            break;
        case 3: {  // relink
            StateEntity* f = pick();
            // The two picks can give the same entity, and an entity is not linked to itself. The
            // command then stays empty.
            if (e && f && e != f) {
                DocUndo()->SaveLinks(e);
                DocUndo()->SaveLinks(f);
                if (rng() % 2)
                    LinkMgr::AddLink(e, f, static_cast<uint8_t>(1 + rng() % 120), 0,
                                     static_cast<uint8_t>(rng() % 2 ? 2 : 3));
                else
                    LinkMgr::UnlinkEntity(e, 1, 0);
            }
            break;
        }
        case 4:
        case 5:  // an entity to another layer (new layers are not redone: see the layer-state test)
            if (e) {
                DocUndo()->SaveFlag(e, 11);
                e->SetLayer(static_cast<int16_t>(1 + rng() % 3), e);
            }
            break;
        }
        // CloseList adds 1 for a command that recorded something and 0 for an empty one, so the
        // sum must match the number of commands on the undo stack.
        commands += DocUndo()->CloseList();
    }
    const DocSnapshot end = Snap();
    EXPECT_EQ(DocUndo()->CountUndo(), commands);
    while (!DocUndo()->IsUndoEmpty())
        Undo_DoUndo(0);
    // Entities added by the edits stay in the list as deleted entities.
    DocSnapshot undone = Snap();
    // Entities made by the edits are not in the start snapshot, so they are checked on their own
    // and taken out before the comparison. The rest must match exactly.
    for (auto it = undone.entities.begin(); it != undone.entities.end();) {
        if (!start.entities.count(it->first)) {
            EXPECT_EQ(it->second.deleted, 2);
            EXPECT_TRUE(it->second.links.empty());
            it = undone.entities.erase(it);
        } else {
            ++it;
        }
    }
    EXPECT_TRUE(undone == start);
    while (!DocUndo()->IsRedoEmpty())
        Undo_DoRedo(0);
    EXPECT_TRUE(Snap() == end);
}

// A curve whose copy carries its points back on undo.
class CopyCurve : public PlainEntity {
public:
    // Counts the living copies. Only CloneTransformed adds to it, while the destructor subtracts
    // for every CopyCurve, including one that was not made as a copy.
    static int copies;
    // Ignores the matrix and returns an untransformed copy with points of its own, so later
    // changes to the curve do not reach it.
    EntData* CloneTransformed(const Matrix3D*) override {
        auto* c = new CopyCurve();
        c->AssignPts(Pts, NumDefPts);
        ++copies;
        return c;
    }
    // Takes the points over from the other curve; the test sees the result of this when the undo
    // brings x back from 7 to 1.
    int16_t ClearCache(EntData* other) override {
        AssignPts(other->Pts, other->NumDefPts);
        return Changed();
    }
    ~CopyCurve() override { --copies; }
};
int CopyCurve::copies = 0;

TEST_F(UndoTest, UngroupReplaceLinksAndCurveCopies) {
    StateEntity* group = Add();
    group->SetSubType(7);
    StateEntity* member = Add();
    DocUndo()->InitList("Ungroup", 1);
    // The member was never linked to the group here, so the link found after the undo was made by
    // the action itself, from the two entities recorded.
    DocUndo()->SaveUngroup(group, member);
    DocUndo()->CloseList();
    Undo_DoUndo(0);
    EntData* out = nullptr;
    EXPECT_TRUE(LinkMgr::GetChild(member->Links, LINK_GROUP, 1, &out));
    EXPECT_EQ(out, group);
    // The undo copies the group's subtype, 7, into the member's header and marks the member as
    // consumed with 2.
    EXPECT_EQ(member->Header.groupKind, 7);
    EXPECT_EQ(member->Header.consumed, 2);

    StateEntity* oldOne = Add();
    StateEntity* newOne = Add();
    StateEntity* user = Add();
    LinkMgr::AddLink(oldOne, user, 11, 0, 1);
    DocUndo()->InitList("Replace", 1);
    // Records the pair while oldOne still has its link to user; the next call moves the link to
    // newOne. Undo and redo move it back and forth between the two.
    DocUndo()->SaveReplaceLinks(oldOne, newOne);
    LinkMgr::ReplaceLinkedEntity(oldOne, newOne);
    DocUndo()->CloseList();
    Undo_DoUndo(0);
    EXPECT_TRUE(LinkMgr::GetChild(oldOne->Links, 11, 1, &out));
    EXPECT_EQ(newOne->Links, nullptr);
    Undo_DoRedo(0);
    EXPECT_EQ(oldOne->Links, nullptr);
    EXPECT_TRUE(LinkMgr::GetChild(newOne->Links, 11, 1, &out));

    CopyCurve::copies = 0;  // the counter is process-wide; earlier runs leave theirs behind
    auto* curve = new CopyCurve();
    const Pt3D pts[2] = {Pt3D(1, 2, 3), Pt3D(4, 5, 6)};
    curve->AssignPts(pts, 2);
    DocEntities()->Add(curve);
    DocUndo()->InitList("Trim", 1);
    DocUndo()->SaveACurveCopy(curve);
    // The copy is made at the time of recording, before the point changes, so it holds the former
    // points.
    EXPECT_EQ(CopyCurve::copies, 1);
    curve->SetPts(0, Pt3D(7, 7, 7));
    DocUndo()->CloseList();
    Undo_DoUndo(0);
    EXPECT_EQ(curve->Pts[0].x, 1);
    EXPECT_EQ(CopyCurve::copies, 0);  // the copy is gone after use
    // A copy never used is destroyed with its command.
    DocUndo()->InitList("Trim", 1);
    DocUndo()->SaveACurveCopy(curve);
    DocUndo()->CloseList();
    DocUndo()->ClearAll();
    EXPECT_EQ(CopyCurve::copies, 0);
}

// A view that only keeps its standard-view code.
class CodeView : public ActiveView {
public:
    // Reports a real view, unlike the plain ActiveView used in the last test, so the recorded view
    // code is read from and written to this object.
    bool Exists() const override { return true; }
    uint8_t StandardView() const override { return code; }
    void SetStandardView(uint8_t c) override { code = c; }
    uint8_t code = 0;
};

// Installs a view for the scope and puts the one before back.
struct ViewScope {
    // Keeps the view that the install call returns. Nested scopes end in reverse order, so each
    // one puts back the view it replaced.
    explicit ViewScope(ActiveView* view) : before(Doc_InstallActiveView(view)) {}
    ~ViewScope() { Doc_InstallActiveView(before); }
    ActiveView* before;
};

TEST_F(UndoTest, ViewActionsSwapTheViewCodeAndAskForARepaint) {
    CodeView view;
    // Declared after the view, so the scope ends first and the document never keeps a pointer to a
    // destroyed view.
    ViewScope scope(&view);
    view.code = 3;
    DocUndo()->InitList("View", 1);
    DocUndo()->SaveView();
    view.code = 5;
    DocUndo()->CloseList();
    gDocument->extentsDirty = 0;
    bool repaint = false;
    // Calls the action directly to see the repaint flag that it sets. The command stays on the
    // undo stack, so the same action can be run again.
    DocUndo()->TopUndoCmd()->FirstAction()->Undo(&repaint);
    EXPECT_TRUE(repaint);
    EXPECT_EQ(view.code, 3);
    EXPECT_EQ(gDocument->extentsDirty, 1);
    // The action swaps codes: the first call put 3 into the view and kept 5, so the second puts 5
    // back. One method thus serves as undo and redo.
    DocUndo()->TopUndoCmd()->FirstAction()->Undo(&repaint);
    EXPECT_EQ(view.code, 5);
}

TEST_F(UndoTest, ViewActionsWithoutAViewStillAskForARepaint) {
    ActiveView none;
    ViewScope scope(&none);
    DocUndo()->InitList("View", 1);
    DocUndo()->SaveView();
    DocUndo()->CloseList();
    // Cleared before the step, so the value 1 afterwards shows that the action marks the extents
    // even with no view to change.
    gDocument->extentsDirty = 0;
    bool repaint = false;
    DocUndo()->TopUndoCmd()->FirstAction()->Undo(&repaint);
    EXPECT_TRUE(repaint);
    EXPECT_EQ(gDocument->extentsDirty, 1);
    // A view installed later gets the recorded code (0: none) on the next step.
    CodeView view;
    ViewScope later(&view);
    view.code = 7;
    DocUndo()->TopUndoCmd()->FirstAction()->Undo(&repaint);
    // The code 7 set above is replaced by the 0 recorded while there was no view, so a recording
    // made without one still takes effect.
    EXPECT_EQ(view.code, 0);
}

} // namespace
