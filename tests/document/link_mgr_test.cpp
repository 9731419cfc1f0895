// Link manager tests: numbering (also through the append index), refusal of self-links, queries
// by kind and selector, the unlink cascade by flag (also over long chains), re-pointing, demotion
// and the link dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "base/app_folders.h"
#include "base/memory.h"
#include "base/qen_list.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "document/document.h"

using namespace zdtest;

namespace {

// An entity's chain: kind, direction, flag, number and the index among all of each record's
// other entity (-1 for one that is not among them).
std::vector<std::vector<int32_t>> Describe(const EntData* e, const std::vector<EntData*>& all) {
    std::vector<std::vector<int32_t>> out;
    for (const LinkRecord* r = e->Links; r; r = r->next) {
        int32_t other = -1;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == r->other)
                other = static_cast<int32_t>(i);
        out.push_back({r->kind, r->direction, r->flag, r->number, other});
    }
    return out;
}

class LinkMgrTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // A new entity of the document list.
    EntData* Add(int32_t type = QEN_LINE, uint8_t subtype = 1) {
        auto* e = new PlainEntity(type, subtype);
        DocEntities()->Add(e);
        return e;
    }
    static int32_t CountRecords(const EntData* e) {
        int32_t n = 0;
        for (const LinkRecord* r = e->Links; r; r = r->next)
            ++n;
        return n;
    }
};

TEST_F(LinkMgrTest, NumbersStartAtZeroAndFollowTheHighest) {
    EntData* p = Add();
    EntData* a = Add();
    EntData* b = Add();
    EntData* c = Add();
    LinkMgr::AddLink(p, a, 11, 0, 1);
    LinkMgr::AddLink(p, b, 11, 0, 1);
    LinkMgr::AddLink(p, c, 11, 7, 1);
    ASSERT_NE(p->Links, nullptr);
    EXPECT_EQ(p->Links->number, 0);
    EXPECT_EQ(p->Links->next->number, 1);
    EXPECT_EQ(p->Links->next->next->number, 7);
    EXPECT_EQ(LinkMgr::NextLinkNumber(p->Links), 8);
    EXPECT_EQ(LinkMgr::NextLinkNumber(nullptr), 0);
    // Both records of a link agree.
    const LinkRecord* down = c->Links;
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->direction, LINK_DIR_TO_PARENT);
    EXPECT_EQ(down->other, p);
    EXPECT_EQ(down->otherId, p->GetId());
    EXPECT_EQ(down->number, 7);
    EXPECT_EQ(down->kind, 11);
}

// Many children at once get the records, numbers and order one AddLink a child gives them:
// from an empty chain, after numbers with a gap, past the highest number a record can hold,
// with the parent itself and a null among the children.
TEST_F(LinkMgrTest, ManyChildrenAtOnceAsOneByOne) {
    struct Case {
        const char* name;
        std::vector<int16_t> before;  // numbers the parent's chain holds already
        int32_t children;
    };
    const Case cases[] = {{"empty", {}, 5}, {"gap", {3, 1, 9}, 4}, {"highest", {32765}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::vector<int32_t>>> results[2];
        for (int way = 0; way < 2; ++way) {
            EntData* parent = Add();
            std::vector<EntData*> all{parent};
            for (int16_t n : c.before) {
                all.push_back(Add());
                LinkMgr::AddLink(parent, all.back(), 91, n, 1);
            }
            std::vector<EntData*> children;
            for (int32_t i = 0; i < c.children; ++i) {
                all.push_back(Add());
                children.push_back(all.back());
            }
            children.insert(children.begin() + 1, parent);
            children.insert(children.begin() + 2, nullptr);
            if (way == 0)
                for (EntData* child : children)
                    LinkMgr::AddLink(parent, child, 92, 0, 1);
            else
                LinkMgr::AddLinks(parent, children, 92, 1);
            for (EntData* e : all)
                results[way].push_back(Describe(e, all));
        }
        EXPECT_EQ(results[1], results[0]);
        EXPECT_EQ(results[1][0].size(), c.before.size() + static_cast<size_t>(c.children));
    }
    LinkMgr::AddLinks(nullptr, {Add()}, 92, 1);  // no parent: nothing
}

// The append index gives every chain the records, numbers and order the walks give it, through
// what changes chains beside appends: cuts of the last record and of one in the middle, a whole
// entity unlinked, a record appended and a chain put back by other code (as undo puts one back),
// explicit numbers past the highest one and the number past the highest a record can hold.
TEST_F(LinkMgrTest, TheAppendIndexAnswersAsTheWalks) {
    // The script: each step changes the chains of a hub (parent of many, child of many) and
    // the state of every entity is kept after it.
    const auto run = [&](bool indexed) {
        std::vector<std::vector<std::vector<std::vector<int32_t>>>> states;
        std::unique_ptr<LinkMgr::AppendIndex> index;
        if (indexed)
            index = std::make_unique<LinkMgr::AppendIndex>();
        EntData* hub = Add();
        std::vector<EntData*> all{hub};
        const auto fresh = [&] {
            all.push_back(Add());
            return all.back();
        };
        const auto keep = [&] {
            std::vector<std::vector<std::vector<int32_t>>> state;
            for (EntData* e : all)
                state.push_back(Describe(e, all));
            states.push_back(state);
        };
        for (int i = 0; i < 40; ++i) {
            LinkMgr::AddLink(hub, fresh(), LINK_INSTANCE, 0, 1);
            LinkMgr::AddLink(fresh(), hub, LINK_GROUP, 0, 1);
        }
        keep();
        LinkMgr::CutLinkPair(hub, LinkMgr::FindRecordFor(hub, all.back()));  // the last record
        LinkMgr::AddLink(hub, fresh(), LINK_INSTANCE, 0, 1);
        keep();
        LinkMgr::CutLinkPair(hub, LinkMgr::FindRecordFor(hub, all[7]));  // one in the middle
        LinkMgr::AddLink(fresh(), hub, LINK_GROUP, 0, 1);
        keep();
        LinkMgr::UnlinkEntity(all[3], 0, 0);
        LinkMgr::AddLink(hub, fresh(), LINK_INSTANCE, 40, 1);  // past the highest
        LinkMgr::AddLink(hub, fresh(), LINK_INSTANCE, 0, 1);
        keep();
        // Other code appends a record of its own, then puts a copy of the chain in its place.
        LinkRecord* last = hub->Links;
        while (last->next)
            last = last->next;
        EntData* x = fresh();
        LinkMgr::AddLink(x, fresh(), 11, 0, 1);
        last->next = LinkMgr::CopyChain(x->Links);
        LinkMgr::AddLink(hub, fresh(), LINK_INSTANCE, 0, 1);
        keep();
        LinkRecord* before = hub->Links;
        hub->Links = LinkMgr::CopyChain(before);
        LinkMgr::FreeChain(before);
        LinkMgr::AddLink(fresh(), hub, LINK_GROUP, 0, 1);
        LinkMgr::AddLinkRecord(hub, fresh(), LINK_GROUP + 256 + 65536, 0, nullptr, 0);
        keep();
        LinkMgr::AddLink(hub, fresh(), LINK_INSTANCE, 32767, 1);
        LinkMgr::AddLink(hub, fresh(), LINK_INSTANCE, 0, 1);
        LinkMgr::AddLink(hub, fresh(), LINK_INSTANCE, 0, 1);
        keep();
        index.reset();
        LinkMgr::AddLink(hub, fresh(), LINK_INSTANCE, 0, 1);  // after the index is gone
        keep();
        return states;
    };
    const auto walked = run(false);
    const auto indexed = run(true);
    ASSERT_EQ(indexed.size(), walked.size());
    for (size_t step = 0; step < walked.size(); ++step)
        EXPECT_EQ(indexed[step], walked[step]) << "step " << step;
    EXPECT_GT(walked.back()[0].size(), 80u);
}

TEST_F(LinkMgrTest, SelfLinksAreRefused) {
    EntData* a = Add();
    LinkMgr::AddLink(a, a, 34, 0, 1);
    LinkMgr::AddLinkRecord(a, a, 34 + 256 + 65536, 0, nullptr, 0);
    EXPECT_EQ(a->Links, nullptr);
    LinkMgr::AddLink(nullptr, a, 34, 0, 1);
    EXPECT_EQ(a->Links, nullptr);
}

TEST_F(LinkMgrTest, PackedRecordsCopyTheirData) {
    EntData* a = Add();
    EntData* b = Add();
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    LinkMgr::AddLinkRecord(a, b, 66 + 2 * 256 + 3 * 65536, 0, bytes, 5);
    ASSERT_NE(a->Links, nullptr);
    EXPECT_EQ(a->Links->kind, 66);
    EXPECT_EQ(a->Links->direction, 2);
    EXPECT_EQ(a->Links->flag, 3);
    ASSERT_EQ(a->Links->dataLength, 5);
    EXPECT_NE(a->Links->data, bytes);
    EXPECT_EQ(a->Links->data[4], 5);
    LinkRecord copy;
    ASSERT_TRUE(LinkMgr::CopyRecord(a->Links, &copy));
    EXPECT_NE(copy.data, a->Links->data);
    EXPECT_EQ(copy.data[0], 1);
    EXPECT_EQ(copy.next, nullptr);
    MemFree(copy.data);
}

TEST_F(LinkMgrTest, ChildAndParentWalksTreatMissingEntitiesDifferently) {
    EntData* p = Add();
    EntData* c = Add();
    EntData* q1 = Add();
    EntData* q2 = Add();
    LinkMgr::AddLink(p, c, 11, 0, 1);
    LinkMgr::AddLink(q1, c, 11, 0, 1);
    LinkMgr::AddLink(q2, c, 11, 0, 1);
    LinkMgr::AddLink(p, q1, 12, 0, 1);
    LinkMgr::AddLink(p, q2, 11, 0, 1);
    // The first record of c (pointing at p) loses its entity; so does p's first record.
    c->Links->other = nullptr;
    p->Links->other = nullptr;
    EntData* out = nullptr;
    // GetChild skips the null record: the first child of kind 11 is now q2.
    EXPECT_TRUE(LinkMgr::GetChild(p->Links, 11, 1, &out));
    EXPECT_EQ(out, q2);
    EXPECT_TRUE(LinkMgr::GetChild(p->Links, LINK_ALL, 1, &out));
    EXPECT_EQ(out, q1);
    // LINK_GetPLink counts it and stops there.
    EXPECT_FALSE(LINK_GetPLink(c->Links, LINK_ALL, 1, &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(LINK_GetPLink(c->Links, LINK_ALL, 2, &out));
    EXPECT_EQ(out, q1);
    EXPECT_TRUE(LINK_GetPLink(c->Links, 11, 3, &out));
    EXPECT_EQ(out, q2);
    EXPECT_FALSE(LINK_GetPLink(c->Links, 12, 1, &out));
    // GetParent skips it as GetChild does: the parents of kind 11 are q1, then q2.
    EXPECT_TRUE(LinkMgr::GetParent(c->Links, 11, 1, &out));
    EXPECT_EQ(out, q1);
    EXPECT_TRUE(LinkMgr::GetParent(c->Links, LINK_ALL, 2, &out));
    EXPECT_EQ(out, q2);
    EXPECT_FALSE(LinkMgr::GetParent(c->Links, LINK_ALL, 3, &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(LinkMgr::GetParent(c->Links, 12, 1, &out));
    // Only records towards parents count: p's chain holds children only.
    EXPECT_FALSE(LinkMgr::GetParent(p->Links, LINK_ALL, 1, &out));
    EXPECT_TRUE(LinkMgr::GetParent(q1->Links, 12, 1, &out));
    EXPECT_EQ(out, p);
    c->Links->other = p;
    p->Links->other = c;
}

TEST_F(LinkMgrTest, SelectorsAndDeletedEntities) {
    EntData* target = Add(QEN_SOLID, 16);
    EntData* feature = Add(QEN_SOLID, 53);
    EntData* dim = Add(QEN_DIMENSION, 1);
    LinkMgr::AddLink(target, feature, 79, 0, 4);
    LinkMgr::AddLink(target, dim, 11, 0, 1);
    EXPECT_EQ(LinkMgr::CountLinked(target, LINK_DIR_TO_CHILD, LINK_ALL), 2);
    EXPECT_EQ(LinkMgr::CountLinked(target, LINK_DIR_TO_CHILD, LINK_ALL_NO_FLAG4), 1);
    EXPECT_EQ(LinkMgr::CountLinked(target, LINK_DIR_TO_CHILD, LINK_FLAG4_ONLY), 1);
    qenList list;
    EXPECT_EQ(LinkMgr::CollectLinked(&list, target, LINK_DIR_TO_CHILD, LINK_ALL_NO_FLAG4), 1);
    EXPECT_EQ(list.GetItem(0), dim);
    EntData* out = nullptr;
    EXPECT_TRUE(GetNthTargetSolid(target, 1, &out, 0));
    EXPECT_EQ(out, feature);
    EXPECT_TRUE(LinkMgr::GetFlag4Parent(feature, 1, &out));
    EXPECT_EQ(out, target);
    // A deleted entity is still reached by the raw walks, not by the matching ones.
    feature->SetDeleted(2);
    EXPECT_TRUE(LinkMgr::GetChild(target->Links, 79, 1, &out));
    EXPECT_EQ(out, feature);
    EXPECT_FALSE(GetNthTargetSolid(target, 1, &out, 0));
    EXPECT_EQ(LinkMgr::CountLinked(target, LINK_DIR_TO_CHILD, LINK_ALL), 1);
    target->SetDeleted(2);
    EXPECT_TRUE(LINK_GetPLink(feature->Links, LINK_ALL, 1, &out));
    EXPECT_FALSE(LinkMgr::GetFlag4Parent(feature, 1, &out));
}

TEST_F(LinkMgrTest, EachCascadeFlagCutsWhatItShould) {
    struct Case {
        uint8_t flag;
        bool childLosesAll;
    };
    for (const Case& c : {Case{1, true}, Case{4, true}, Case{2, false}, Case{3, false}}) {
        SCOPED_TRACE(static_cast<int>(c.flag));
        EntData* parent = Add();
        EntData* child = Add();
        EntData* otherParent = Add();
        EntData* grandChild = Add();
        LinkMgr::AddLink(parent, child, 11, 0, c.flag);
        LinkMgr::AddLink(otherParent, child, 12, 0, 1);
        LinkMgr::AddLink(child, grandChild, 13, 0, 1);
        LinkMgr::UnlinkEntity(parent, 0, 0);
        EXPECT_EQ(parent->Links, nullptr);
        if (c.childLosesAll) {
            EXPECT_EQ(child->Links, nullptr);
            EXPECT_EQ(otherParent->Links, nullptr);
            EXPECT_EQ(grandChild->Links, nullptr);
        } else {
            EXPECT_EQ(CountRecords(child), 2);
            EXPECT_EQ(CountRecords(otherParent), 1);
            EXPECT_EQ(CountRecords(grandChild), 1);
        }
    }
}

TEST_F(LinkMgrTest, UnlinkingAChildCutsOnlyItsParentLinks) {
    EntData* parent = Add();
    EntData* child = Add();
    EntData* sibling = Add();
    LinkMgr::AddLink(parent, child, 11, 0, 1);
    LinkMgr::AddLink(parent, sibling, 11, 0, 1);
    LinkMgr::UnlinkEntity(child, 0, 0);
    EXPECT_EQ(child->Links, nullptr);
    ASSERT_EQ(CountRecords(parent), 1);
    EXPECT_EQ(parent->Links->other, sibling);
}

TEST_F(LinkMgrTest, LongChainsUnlinkWithoutDeepRecursion) {
    // A chain far longer than any call stack would take recursively.
    std::vector<EntData*> chain;
    for (int i = 0; i < 200000; ++i)
        chain.push_back(new PlainEntity());
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        LinkMgr::AddLink(chain[i], chain[i + 1], 11, 0, 1);
    // Propagation over the chain marks every entity once.
    EXPECT_EQ(LinkMgr::PropagateChange(1, chain.front()), 1);
    EXPECT_EQ(chain.back()->IsDirty(255), 1);
    LinkMgr::UnlinkEntity(chain.front(), 0, 0);
    for (EntData* e : chain) {
        EXPECT_EQ(e->Links, nullptr);
        delete e;
    }
}

TEST_F(LinkMgrTest, CyclesUnlinkAndEveryRecordIsFreedOnce) {
    MemoryWatchReset();
    EntData* a = Add();
    EntData* b = Add();
    EntData* c = Add();
    const uint8_t block[8] = {};
    LinkMgr::AddLink(a, b, 11, 0, 1);
    LinkMgr::AddLink(b, c, 11, 0, 4);
    LinkMgr::AddLink(c, a, 11, 0, 1);
    LinkMgr::AddLinkRecord(a, c, 66 + 256 + 65536, 0, block, 8);
    LinkMgr::AddLinkRecord(c, a, 66 + 2 * 256 + 65536, 0, block, 8);
    LinkMgr::UnlinkEntity(b, 0, 0);
    EXPECT_EQ(a->Links, nullptr);
    EXPECT_EQ(b->Links, nullptr);
    EXPECT_EQ(c->Links, nullptr);
}

TEST_F(LinkMgrTest, UnknownFlagsDoNotLeaveDanglingRecords) {
    EntData* a = Add();
    EntData* b = Add();
    LinkMgr::AddLink(a, b, 11, 0, 9);  // a flag no rule knows
    LinkMgr::UnlinkEntity(a, 0, 0);
    EXPECT_EQ(a->Links, nullptr);
    EXPECT_EQ(b->Links, nullptr);  // b no longer points at a
}

TEST_F(LinkMgrTest, LosingAParentDemotesOnlyWithoutUndo) {
    struct Case {
        int32_t type;
        uint8_t kind;
        int16_t saveUndo;
        int16_t demote;
        int expected;
    };
    const Case cases[] = {
        {QEN_SOLID, 50, 0, 1, 16},    {QEN_ASURFACE, 36, 0, 1, 225}, {QEN_SOLID, 50, 1, 1, 50},
        {QEN_SOLID, 50, 0, 0, 50},    {QEN_LINE, 3, 0, 1, 3},
    };
    for (const Case& c : cases) {
        DocUndo()->InitList("Cut", 1);
        EntData* parent = Add();
        EntData* child = Add(c.type, c.kind);
        LinkMgr::AddLink(parent, child, 11, 0, 2);
        LinkMgr::UnlinkEntity(child, c.saveUndo, c.demote);
        EXPECT_EQ(child->IsSubType(255), c.expected);
        DocUndo()->CloseList();
    }
}

TEST_F(LinkMgrTest, ReplacingAnEntityMovesItsLinks) {
    EntData* parent = Add();
    EntData* old = Add();
    EntData* replacement = Add();
    EntData* child = Add();
    EntData* stray = Add();
    LinkMgr::AddLink(parent, old, 11, 0, 1);
    LinkMgr::AddLink(old, child, 12, 0, 1);
    LinkMgr::AddLink(replacement, stray, 13, 0, 1);  // dropped at both ends with a message
    LinkMgr::ReplaceLinkedEntity(old, replacement);
    EXPECT_EQ(old->Links, nullptr);
    EntData* out = nullptr;
    EXPECT_TRUE(LinkMgr::GetChild(parent->Links, 11, 1, &out));
    EXPECT_EQ(out, replacement);
    EXPECT_EQ(parent->Links->otherId, replacement->GetId());
    EXPECT_TRUE(LinkMgr::GetChild(replacement->Links, 12, 1, &out));
    EXPECT_EQ(out, child);
    EXPECT_EQ(LinkMgr::CountLinked(replacement, LINK_DIR_TO_CHILD, 13), 0);
    EXPECT_EQ(replacement->IsDirty(255), 1);  // the re-pointed link marks it changed
    EXPECT_EQ(stray->Links, nullptr);
}

TEST_F(LinkMgrTest, WalksWithCallbacksStopAtTheFirstZero) {
    EntData* p = Add();
    EntData* kids[3] = {Add(), Add(), Add()};
    for (EntData* k : kids)
        LinkMgr::AddLink(p, k, 11, 0, 1);
    std::vector<EntData*> seen;
    LinkMgr::ForEachChild(p->Links, LINK_ALL,
                          [](EntData* e, void* ctx) -> int16_t {
                              auto* v = static_cast<std::vector<EntData*>*>(ctx);
                              v->push_back(e);
                              return v->size() < 2 ? 1 : 0;
                          },
                          &seen);
    EXPECT_EQ(seen, (std::vector<EntData*>{kids[0], kids[1]}));
    EXPECT_EQ(LinkMgr::ForEachParent(kids[2], 11, [](EntData*, void*) -> int16_t { return 0; }, nullptr), 0);
    EntData* out = nullptr;
    LinkRecord* r = LinkMgr::FindNextMatching(p, p->Links, LINK_DIR_TO_CHILD, 11, &out);
    EXPECT_EQ(out, kids[1]);
    EXPECT_EQ(LinkMgr::FindLinkRecord(kids[1], p, 11), r);
    EXPECT_EQ(LinkMgr::FindRecordFor(p, kids[2]), r->next);
    EXPECT_TRUE(LinkMgr::DetachRecord(p, r));
    EXPECT_FALSE(LinkMgr::DetachRecord(p, r));
    EXPECT_TRUE(LinkMgr::RemoveLinkTo(p, kids[1]));
    MemFree(r->data);
    MemFree(r);
}

TEST_F(LinkMgrTest, DumpGoesToTheTemporaryFolder) {
    const std::string root = dir_.path().string() + "/user/";
    FILE_SetUserRoot(root);
    EntData* a = Add();
    EntData* b = Add();
    LinkMgr::AddLink(a, b, 34, 0, 1);
    LinkMgr::AddLinkRecord(a, b, 200 + 256 + 2 * 65536, 0, nullptr, 0);
    LinkMgr::AddLinkRecord(a, b, 126 + 256 + 2 * 65536, 0, nullptr, 0);
    ASSERT_TRUE(LinkMgr::DumpMap("1"));
    const std::string text = ReadFileBytes(root + "temp/Link.Map1");
    EXPECT_NE(text.find("Parent->Child"), std::string::npos);
    EXPECT_NE(text.find("Child->Parent"), std::string::npos);
    EXPECT_NE(text.find("(LINK_GROUP)"), std::string::npos);
    EXPECT_NE(text.find("(200 other)"), std::string::npos);
    EXPECT_NE(text.find("(LINK_LIGHT_CURVE)"), std::string::npos);
    EXPECT_NE(text.find("CURID: "), std::string::npos);
    FILE_SetUserRoot("");
    std::filesystem::remove_all(root);
}

} // namespace

namespace {

// Both records of every link of the entities agree in kind, flag and number.
void ExpectPairsAgree(std::initializer_list<EntData*> entities) {
    for (EntData* e : entities)
        for (const LinkRecord* r = e->Links; r; r = r->next) {
            ASSERT_NE(r->other, nullptr);
            const LinkRecord* back = LinkMgr::FindRecordFor(r->other, e);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->kind, r->kind);
            EXPECT_EQ(back->flag, r->flag);
            EXPECT_EQ(back->number, r->number);
            EXPECT_NE(back->direction, r->direction);
        }
}

EntData* NextFeature(EntData* e) {
    EntData* out = nullptr;
    GetNthTargetSolid(e, 1, &out, 0);
    return out;
}

TEST_F(LinkMgrTest, RemovingAFeatureJoinsItsNeighbours) {
    EntData* target = Add(QEN_SOLID, 100);
    EntData* feature = Add(QEN_SOLID, 79);
    EntData* next = Add(QEN_SOLID, 80);
    LinkMgr::AddLink(target, feature, 79, 0, 4);
    LinkMgr::AddLink(feature, next, 80, 0, 4);
    DocUndo()->InitList("Delete feature", 1);
    EXPECT_EQ(LinkMgr::RemoveFeatureFromChain(feature), 1);
    EXPECT_EQ(feature->Links, nullptr);
    EXPECT_EQ(NextFeature(target), next);
    EXPECT_EQ(target->Links->kind, 80);
    ExpectPairsAgree({target, next});
    DocUndo()->CloseList();
    // Undo gives the chain back.
    Undo_DoUndo(0);
    EXPECT_EQ(NextFeature(target), feature);
    EXPECT_EQ(NextFeature(feature), next);
    ExpectPairsAgree({target, feature, next});
    // The last feature of a chain: result 2.
    EXPECT_EQ(LinkMgr::RemoveFeatureFromChain(next), 2);
    EXPECT_EQ(next->Links, nullptr);
    EXPECT_EQ(NextFeature(feature), nullptr);
}

TEST_F(LinkMgrTest, MovingAFeatureRewiresTheChain) {
    EntData* target = Add(QEN_SOLID, 100);
    EntData* f = Add(QEN_SOLID, 79);
    EntData* n = Add(QEN_SOLID, 80);
    EntData* m = Add(QEN_SOLID, 81);
    LinkMgr::AddLink(target, f, 79, 0, 4);
    LinkMgr::AddLink(f, n, 80, 0, 4);
    LinkMgr::AddLink(n, m, 81, 0, 4);
    EXPECT_EQ(LinkMgr::MoveFeatureInChain(f, n), 1);
    EXPECT_EQ(NextFeature(target), n);
    EXPECT_EQ(NextFeature(n), f);
    EXPECT_EQ(NextFeature(f), m);
    EXPECT_EQ(NextFeature(m), nullptr);
    ExpectPairsAgree({target, f, n, m});
    // The last feature moved behind the first one.
    EXPECT_EQ(LinkMgr::MoveFeatureInChain(m, target), 1);
    EXPECT_EQ(NextFeature(target), m);
    EXPECT_EQ(NextFeature(m), n);
    EXPECT_EQ(NextFeature(n), f);
    EXPECT_EQ(NextFeature(f), nullptr);
    ExpectPairsAgree({target, f, n, m});
}

TEST_F(LinkMgrTest, ResultsAreReplacedInOrder) {
    EntData* owner = Add();
    EntData* old1 = Add();
    EntData* old2 = Add();
    EntData* old3 = Add();
    EntData* user = Add();
    for (EntData* c : {old1, old2, old3})
        LinkMgr::AddLink(owner, c, 24, 0, 1);
    LinkMgr::AddLink(old3, user, 11, 0, 1);
    qenList fresh;
    auto* n1 = new PlainEntity();
    auto* n2 = new PlainEntity();
    fresh.Append(n1);
    fresh.Append(n2);
    LinkMgr::ReplaceResultsInOrder(owner, &fresh, 24);
    EntData* out = nullptr;
    EXPECT_TRUE(LinkMgr::GetChild(owner->Links, 24, 1, &out));
    EXPECT_EQ(out, n1);
    EXPECT_TRUE(LinkMgr::GetChild(owner->Links, 24, 2, &out));
    EXPECT_EQ(out, n2);
    EXPECT_FALSE(LinkMgr::GetChild(owner->Links, 24, 3, &out));
    EXPECT_EQ(old1->IsDeleted(255), 2);
    EXPECT_EQ(old3->IsDeleted(255), 1);
    EXPECT_EQ(user->IsDeleted(255), 2);  // a dependant of the dropped result
    EXPECT_EQ(old3->Links, nullptr);
    EXPECT_NE(DocEntities()->Find(n2), nullptr);
}

TEST_F(LinkMgrTest, AllocationFailuresLeaveNoPartialLink) {
    EntData* a = Add();
    EntData* b = Add();
    MemSetFailAfter(1);  // the first record is made, the second is not
    LinkMgr::AddLink(a, b, 11, 0, 1);
    MemSetFailAfter(-1);
    EXPECT_EQ(a->Links, nullptr);
    EXPECT_EQ(b->Links, nullptr);
    LinkMgr::AddLink(a, b, 11, 0, 1);
    const uint8_t block[4] = {1, 2, 3, 4};
    LinkMgr::AddLinkRecord(a, b, 66 + 256 + 65536, 0, block, 4);
    // A chain copy that runs out of memory half way leaves nothing behind.
    MemSetFailAfter(2);
    EXPECT_EQ(LinkMgr::CopyChain(a->Links), nullptr);
    MemSetFailAfter(-1);
    LinkRecord* copy = LinkMgr::CopyChain(a->Links);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->next->data[3], 4);
    LinkMgr::FreeChain(copy);
}

} // namespace
