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
#include "document/link_mgr.h"
#include "recording_doc_events.h"

using namespace zdtest;

namespace {

// An entity with a state block of its own (an integer) recorded through its undo operation.
class StateEntity : public PlainEntity {
public:
    int32_t state = 0;
    static int freed;
    int16_t UndoAction(int16_t kind, int32_t argument) override {
        if (!gUndo)
            return 0;
        switch (kind) {
        case UNDO_PTS: gUndo->SavePts(this); break;
        case UNDO_FLAGS: gUndo->SaveFlags(this); break;
        case UNDO_REMOVE: gUndo->SaveRemove(this, argument); break;
        case UNDO_FLAG: gUndo->SaveFlag(this, argument); break;
        case UNDO_MISC_DATA:
            gUndo->SaveMiscData(this, &state, sizeof state, &Restore, &Free);
            break;
        default: break;
        }
        return 1;
    }
    static int16_t Restore(EntData* e, void* data, int32_t size) {
        if (size != sizeof(int32_t))
            return 0;
        std::memcpy(&static_cast<StateEntity*>(e)->state, data, sizeof(int32_t));
        return 1;
    }
    static void Free(void*, int32_t) { ++freed; }
};
int StateEntity::freed = 0;

class UndoTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        SetDocumentModified(false);
        StateEntity::freed = 0;
    }
    StateEntity* Add(double x = 0) {
        auto* e = new StateEntity();
        const Pt3D pts[2] = {Pt3D(x, 0, 0), Pt3D(x + 1, 1, 0)};
        e->AssignPts(pts, 2);
        gEntList->Add(e);
        return e;
    }
    static std::string UndoText() { return gUndo->UndoMenuText(); }
    static std::string RedoText() { return gUndo->RedoMenuText(); }
};

TEST_F(UndoTest, AnEmptyCommandChangesNeitherMenuNorModifiedMark) {
    StateEntity* e = Add();
    gUndo->InitList("Move", 1);
    gUndo->SavePts(e);
    gUndo->CloseList();
    SetDocumentModified(false);
    const std::string before = UndoText();
    EXPECT_EQ(before, "Move1\tCtrl+Z");
    RecordingDocEvents events;
    gUndo->InitList("Nothing", 1);
    // The interface is told of the open command, whose text it then shows.
    EXPECT_GT(events.undoHistory, 0);
    EXPECT_EQ(UndoText(), "Nothing2\tCtrl+Z");
    const int told = events.undoHistory;
    EXPECT_EQ(gUndo->CloseList(), 0);
    EXPECT_GT(events.undoHistory, told);
    EXPECT_EQ(UndoText(), before);
    EXPECT_FALSE(IsDocumentModified());
    EXPECT_EQ(events.modified, 0);
    EXPECT_EQ(gUndo->CountUndo(), 1);
}

TEST_F(UndoTest, MenuTextsCarryNameNumberAndShortcut) {
    StateEntity* e = Add();
    EXPECT_EQ(gUndo->CommandCounter(), 0);
    for (int i = 0; i < 11; ++i) {
        gUndo->InitList("Kind3771 thing", 1);
        gUndo->SaveFlags(e);
        gUndo->CloseList();
    }
    gUndo->InitList("Kind3771 thing", 1);
    gUndo->SaveFlags(e);
    gUndo->CloseList();
    EXPECT_EQ(UndoText(), "Kind3771 thing12\tCtrl+Z");
    EXPECT_TRUE(IsDocumentModified());
    Undo_DoUndo(0);
    // Text 3771 is replaced by text 3985 in the redo text.
    EXPECT_EQ(RedoText(), "Kind3985 thing12\tCtrl+Y");
    EXPECT_EQ(UndoText(), "Kind3771 thing11\tCtrl+Z");
    // A new command empties the redo stack and shows the plain Redo text.
    gUndo->InitList("Other", 1);
    EXPECT_TRUE(gUndo->IsRedoEmpty());
    EXPECT_EQ(RedoText(), "Kind3984\tCtrl+Y");
    gUndo->CloseList();
    gUndo->ClearAll();
    EXPECT_EQ(UndoText(), "Kind1618\tCtrl+Z");
}

TEST_F(UndoTest, NamesAreCutTo49Characters) {
    const std::string longName(80, 'n');
    gUndo->InitList(longName.c_str(), 1);
    EXPECT_EQ(std::strlen(gUndo->TopUndoCmd()->name), 49u);
}

TEST_F(UndoTest, RollBackAndNonRedoableCommandsLeaveNoRedo) {
    StateEntity* e = Add();
    for (int16_t redoable : {int16_t(1), int16_t(0)}) {
        gUndo->InitList("A", redoable);
        gUndo->SavePts(e);
        e->SetPts(0, Pt3D(5, 5, 5));
        gUndo->CloseList();
        Undo_DoUndo(redoable ? 1 : 0);
        EXPECT_TRUE(gUndo->IsRedoEmpty());
        EXPECT_TRUE(gUndo->IsUndoEmpty());
        EXPECT_EQ(e->Pts[0].x, 0);
    }
}

TEST_F(UndoTest, PointsSwapOnUndoAndRedo) {
    StateEntity* e = Add();
    gUndo->InitList("Move", 1);
    gUndo->SavePts(e);
    e->SetPts(1, Pt3D(9, 9, 9));
    gUndo->CloseList();
    Undo_DoUndo(0);
    EXPECT_EQ(e->Pts[1].x, 1);
    Undo_DoRedo(0);
    EXPECT_EQ(e->Pts[1].x, 9);
    EXPECT_EQ(gUndo->CountUndo(), 1);
}

TEST_F(UndoTest, UnchangedPointsAreNotDrawnAgain) {
    StateEntity* e = Add();
    gUndo->InitList("Nudge", 1);
    gUndo->SavePts(e);
    e->SetPts(0, Pt3D(1e-8, 0, 0));
    gUndo->CloseList();
    TestDraw_Clear();
    Undo_DoUndo(0);
    EXPECT_EQ(e->Pts[0].x, 1e-8);  // nothing restored: within 1e-6
    EXPECT_TRUE(TestDraw_Events().empty());
    // A real change is drawn.
    gUndo->InitList("Move", 1);
    gUndo->SavePts(e);
    e->SetPts(0, Pt3D(3, 0, 0));
    gUndo->CloseList();
    TestDraw_Clear();
    Undo_DoUndo(0);
    EXPECT_FALSE(TestDraw_Events().empty());
}

TEST_F(UndoTest, TransformsRecordOnceAndInvert) {
    StateEntity* e = Add();
    gUndo->InitList("Move", 1);
    Matrix3D move;
    move.Translate(10, 0, 0);
    gUndo->SetCommandTransform(move);
    EXPECT_TRUE(gUndo->SaveXform(e));
    EXPECT_TRUE(gUndo->SaveXform(e));
    EXPECT_EQ(gUndo->TopUndoCmd()->CountActions(), 1);
    e->Transform(XFORM_ALL_POINTS, &move);
    gUndo->CloseList();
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
        uint8_t FlagData::*field;
        uint8_t before;
        uint8_t after;
    };
    const Case cases[] = {
        {1, &FlagData::deleted, 0, 2}, {2, &FlagData::consumed, 0, 1},
        {3, &FlagData::shown, 1, 0},   {4, &FlagData::shown, 0, 1},
        {5, &FlagData::consumed, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        StateEntity* e = Add();
        e->Header.*c.field = c.before;
        gUndo->InitList("Flag", 1);
        gUndo->SaveFlag(e, c.mode);
        EXPECT_EQ(e->Header.*c.field, c.after);
        gUndo->CloseList();
        Undo_DoUndo(0);
        EXPECT_EQ(e->Header.*c.field, c.before);
        Undo_DoRedo(0);
        EXPECT_EQ(e->Header.*c.field, c.after);
    }
}

TEST_F(UndoTest, SubtypeAndLayerChangesAreRedone) {
    StateEntity* e = Add();
    const auto walls = static_cast<int16_t>(gLayers->AddLayer("Walls", 0));
    const int16_t oldLayer = e->Header.layer;
    gUndo->InitList("Change", 1);
    gUndo->SaveFlag(e, 10);
    e->SetSubType(42);
    gUndo->SaveFlag(e, 11);
    e->SetLayer(walls, e);
    gUndo->CloseList();
    Undo_DoUndo(0);
    EXPECT_EQ(e->IsSubType(255), 1);
    EXPECT_EQ(e->Header.layer, oldLayer);
    Undo_DoRedo(0);
    EXPECT_EQ(e->IsSubType(255), 42);
    EXPECT_EQ(e->Header.layer, walls);
}

TEST_F(UndoTest, StateBlocksAreRedoneAndFreedOnce) {
    StateEntity* e = Add();
    e->state = 1;
    gUndo->InitList("Edit", 1);
    e->UndoAction(UNDO_MISC_DATA, 0);
    e->state = 2;
    gUndo->CloseList();
    Undo_DoUndo(0);
    EXPECT_EQ(e->state, 1);
    Undo_DoRedo(0);
    EXPECT_EQ(e->state, 2);
    Undo_DoUndo(0);
    EXPECT_EQ(e->state, 1);
    EXPECT_EQ(StateEntity::freed, 0);  // restored blocks are not freed through the class
    gUndo->ClearAll();
    EXPECT_EQ(StateEntity::freed, 1);  // the block caught at the last undo is discarded unused
    // A block never performed is freed once when discarded.
    gUndo->InitList("Edit", 1);
    e->UndoAction(UNDO_MISC_DATA, 0);
    gUndo->CloseList();
    gUndo->ClearAll();
    EXPECT_EQ(StateEntity::freed, 2);
}

TEST_F(UndoTest, UndoOfANewEntityDeletesItsDependants) {
    StateEntity* base = Add();
    StateEntity* feature = Add();
    StateEntity* dim = Add();
    gUndo->InitList("Make", 1);
    LinkMgr::AddLink(base, feature, 79, 0, 4);
    LinkMgr::AddLink(feature, dim, 11, 0, 1);
    gUndo->SaveRemove(base, 0);
    gUndo->CloseList();
    Undo_DoUndo(0);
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
    gUndo->InitList("Link", 1);
    gUndo->SaveLinks(a);
    gUndo->SaveLinks(b);
    gUndo->SaveLinks(a);  // once per command
    EXPECT_EQ(gUndo->TopUndoCmd()->CountActions(), 2);
    LinkMgr::AddLink(a, b, 11, 0, 1);
    gUndo->CloseList();
    Undo_DoUndo(0);
    EXPECT_EQ(a->Links, nullptr);
    EXPECT_EQ(b->Links, nullptr);
    Undo_DoRedo(0);
    EntData* out = nullptr;
    EXPECT_TRUE(LinkMgr::GetChild(a->Links, 11, 1, &out));
    EXPECT_EQ(out, b);
}

TEST_F(UndoTest, UndoOfALayerStateSave) {
    const uint16_t formerCurrent = gLayers->GetCurrentLayer();
    const auto hidden = static_cast<uint16_t>(gLayers->AddLayer("Off", 0));
    gLayers->SetVisible(hidden, false);
    gUndo->InitList("Layers", 1);
    gUndo->SaveLayerState();
    const auto one = static_cast<int16_t>(gLayers->AddLayer("New1", 0));
    const auto two = static_cast<int16_t>(gLayers->AddLayer("New2", 0));
    gUndo->SaveLayerRemove(one);
    gUndo->SaveLayerRemove(two);
    gLayers->SelectCurrentLayer(static_cast<uint16_t>(two), 1);  // hides every other layer
    gUndo->CloseList();
    Undo_DoUndo(0);
    EXPECT_EQ(gLayers->GetCurrentLayer(), formerCurrent);
    EXPECT_FALSE(gLayers->FindItem(static_cast<uint16_t>(one)));
    EXPECT_FALSE(gLayers->FindItem(static_cast<uint16_t>(two)));
    EXPECT_TRUE(gLayers->IsVisible(1));
    EXPECT_TRUE(gLayers->IsVisible(2));
    EXPECT_FALSE(gLayers->IsVisible(hidden));
}

TEST_F(UndoTest, PurgedEntitiesAreForgottenByTheHistory) {
    StateEntity* e = Add();
    StateEntity* other = Add();
    gUndo->InitList("Edit", 1);
    gUndo->SavePts(e);
    gUndo->SaveLinks(other);
    LinkMgr::AddLink(other, e, 11, 0, 2);
    gUndo->SaveFlag(e, 1);
    gUndo->CloseList();
    e->SetDeleted(1);
    EntList_PurgeMarked(nullptr);  // destroys e
    Undo_DoUndo(0);                // must not touch it
    Undo_DoRedo(0);
    EXPECT_EQ(gEntList->Count(), 1);
    EXPECT_EQ(other->Links, nullptr);
}

TEST_F(UndoTest, RecordersNeedAnOpenCommand) {
    StateEntity* e = Add();
    EXPECT_FALSE(gUndo->SavePts(e));
    EXPECT_FALSE(gUndo->SaveFlags(e));
    EXPECT_FALSE(gUndo->SaveLinks(e));
    EXPECT_FALSE(gUndo->SaveLayerWork(3));
    Undo_DoUndo(0);  // empty stacks: nothing
    Undo_DoRedo(0);
    EXPECT_TRUE(gUndo->IsUndoEmpty());
}

// ---- randomized edits -------------------------------------------------------------------------

struct EntitySnapshot {
    std::vector<double> points;
    uint8_t deleted, shown;
    int16_t layer;
    std::vector<std::tuple<int32_t, int, int, int, int>> links;  // other id, kind, dir, flag, number
    bool operator==(const EntitySnapshot&) const = default;
};

struct DocSnapshot {
    std::map<int32_t, EntitySnapshot> entities;
    uint16_t currentLayer;
    std::vector<std::pair<uint16_t, uint32_t>> layers;  // number, flags
    bool operator==(const DocSnapshot&) const = default;
};

DocSnapshot Snap() {
    DocSnapshot s;
    for (EntListElement* n = gEntList->GetFirst(); n; n = n->GetNext()) {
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
    s.currentLayer = gLayers->GetCurrentLayer();
    for (uint16_t n = gLayers->GetFirstLayer(255, 1, -1); n != LAYER_NONE;
         n = gLayers->GetNextLayer(n, 255, 1, -1))
        s.layers.emplace_back(n, gLayers->GetLayerItem(n)->flags);
    return s;
}

TEST_F(UndoTest, RandomEditsUndoToTheStartAndRedoToTheEnd) {
    std::mt19937 rng(12345);
    std::vector<StateEntity*> all;
    for (int i = 0; i < 12; ++i)
        all.push_back(Add(i));
    LinkMgr::AddLink(all[0], all[1], 11, 0, 1);
    LinkMgr::AddLink(all[2], all[3], 34, 0, 2);
    const DocSnapshot start = Snap();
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
        gUndo->InitList("Edit", 1);
        StateEntity* e = pick();
        switch (what) {
        case 0: {  // add
            auto* n = Add(static_cast<double>(rng() % 100));
            all.push_back(n);
            gUndo->SaveRemove(n, 0);
            break;
        }
        case 1:  // delete
            if (e)
                gUndo->SaveFlag(e, 1);
            break;
        case 2:  // move points
            if (e) {
                gUndo->SavePts(e);
                e->SetPts(static_cast<int32_t>(rng() % 2),
                          Pt3D(rng() % 50, rng() % 50, rng() % 50));
            }
            break;
        case 3: {  // relink
            StateEntity* f = pick();
            if (e && f && e != f) {
                gUndo->SaveLinks(e);
                gUndo->SaveLinks(f);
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
                gUndo->SaveFlag(e, 11);
                e->SetLayer(static_cast<int16_t>(1 + rng() % 3), e);
            }
            break;
        }
        commands += gUndo->CloseList();
    }
    const DocSnapshot end = Snap();
    EXPECT_EQ(gUndo->CountUndo(), commands);
    while (!gUndo->IsUndoEmpty())
        Undo_DoUndo(0);
    // Entities added by the edits stay in the list as deleted entities.
    DocSnapshot undone = Snap();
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
    while (!gUndo->IsRedoEmpty())
        Undo_DoRedo(0);
    EXPECT_TRUE(Snap() == end);
}

// A curve whose copy carries its points back on undo.
class CopyCurve : public PlainEntity {
public:
    static int copies;
    EntData* CloneTransformed(const Matrix3D*) override {
        auto* c = new CopyCurve();
        c->AssignPts(Pts, NumDefPts);
        ++copies;
        return c;
    }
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
    gUndo->InitList("Ungroup", 1);
    gUndo->SaveUngroup(group, member);
    gUndo->CloseList();
    Undo_DoUndo(0);
    EntData* out = nullptr;
    EXPECT_TRUE(LinkMgr::GetChild(member->Links, LINK_GROUP, 1, &out));
    EXPECT_EQ(out, group);
    EXPECT_EQ(member->Header.groupKind, 7);
    EXPECT_EQ(member->Header.consumed, 2);

    StateEntity* oldOne = Add();
    StateEntity* newOne = Add();
    StateEntity* user = Add();
    LinkMgr::AddLink(oldOne, user, 11, 0, 1);
    gUndo->InitList("Replace", 1);
    gUndo->SaveReplaceLinks(oldOne, newOne);
    LinkMgr::ReplaceLinkedEntity(oldOne, newOne);
    gUndo->CloseList();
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
    gEntList->Add(curve);
    gUndo->InitList("Trim", 1);
    gUndo->SaveACurveCopy(curve);
    EXPECT_EQ(CopyCurve::copies, 1);
    curve->SetPts(0, Pt3D(7, 7, 7));
    gUndo->CloseList();
    Undo_DoUndo(0);
    EXPECT_EQ(curve->Pts[0].x, 1);
    EXPECT_EQ(CopyCurve::copies, 0);  // the copy is gone after use
    // A copy never used is destroyed with its command.
    gUndo->InitList("Trim", 1);
    gUndo->SaveACurveCopy(curve);
    gUndo->CloseList();
    gUndo->ClearAll();
    EXPECT_EQ(CopyCurve::copies, 0);
}

// A view that only keeps its standard-view code.
class CodeView : public ActiveView {
public:
    bool Exists() const override { return true; }
    uint8_t StandardView() const override { return code; }
    void SetStandardView(uint8_t c) override { code = c; }
    uint8_t code = 0;
};

// Installs a view for the scope and puts the one before back.
struct ViewScope {
    explicit ViewScope(ActiveView* view) : before(Doc_InstallActiveView(view)) {}
    ~ViewScope() { Doc_InstallActiveView(before); }
    ActiveView* before;
};

TEST_F(UndoTest, ViewActionsSwapTheViewCodeAndAskForARepaint) {
    CodeView view;
    ViewScope scope(&view);
    view.code = 3;
    gUndo->InitList("View", 1);
    gUndo->SaveView();
    view.code = 5;
    gUndo->CloseList();
    gDocument->extentsDirty = 0;
    bool repaint = false;
    gUndo->TopUndoCmd()->FirstAction()->Undo(&repaint);
    EXPECT_TRUE(repaint);
    EXPECT_EQ(view.code, 3);
    EXPECT_EQ(gDocument->extentsDirty, 1);
    gUndo->TopUndoCmd()->FirstAction()->Undo(&repaint);
    EXPECT_EQ(view.code, 5);
}

TEST_F(UndoTest, ViewActionsWithoutAViewStillAskForARepaint) {
    ActiveView none;
    ViewScope scope(&none);
    gUndo->InitList("View", 1);
    gUndo->SaveView();
    gUndo->CloseList();
    gDocument->extentsDirty = 0;
    bool repaint = false;
    gUndo->TopUndoCmd()->FirstAction()->Undo(&repaint);
    EXPECT_TRUE(repaint);
    EXPECT_EQ(gDocument->extentsDirty, 1);
    // A view installed later gets the recorded code (0: none) on the next step.
    CodeView view;
    ViewScope later(&view);
    view.code = 7;
    gUndo->TopUndoCmd()->FirstAction()->Undo(&repaint);
    EXPECT_EQ(view.code, 0);
}

} // namespace
