// Symbols in native documents: a definition with its member and an instance saved and reopened
// in both forms keep their links, fields and placement; a document whose symbols contain each
// other opens, and drawing, measuring and picking it come to an end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curves/line_class.h"
#include "doc_test_support.h"
#include "document/document.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "drafting/symbol_class.h"
#include "files/import_helpers.h"
#include "base/qen_list.h"
#include "math/matrix3d.h"

namespace {

using zdtest::DocFile;

std::vector<EntData*> Entities() {
    std::vector<EntData*> out;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        out.push_back(n->GetEnt());
    return out;
}

class DocSymbols : public DocFile {
protected:
    SymbolClass* Definition(const char* name, const Pt3D& base, const Pt3D& to) {
        SymbolClass* d = nullptr;
        SymbolClass_CreateDefinition(&d, base, name);
        auto* line = new LineClass(base, to);
        line->Header.layer = SYMBOL_HIDDEN_LAYER;
        line->Header.shown = 0;
        DocEntities()->Add(line);
        LinkMgr::AddLink(line, d, LINK_SYMBOL, 0, 3);
        d->Header.layer = SYMBOL_HIDDEN_LAYER;
        d->Header.shown = 0;
        return d;
    }
    SymbolClass* Place(SymbolClass* d, const Pt3D& at, double angle) {
        const double scale[3] = {1, 1, 1};
        const double rotation[3] = {0, 0, angle};
        SymbolClass* s = SymbolClass_NewInstance(d, 1, &at, 0, scale, rotation);
        DocEntities()->Add(s);
        s->Changed();
        return s;
    }
};

TEST_F(DocSymbols, ADefinitionAndAnInstanceSaveAndReopen) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        ClearDoc();
        SymbolClass* d = Definition("Flange", Pt3D(10, 0, 0), Pt3D(12, 0, 0));
        Place(d, Pt3D(0, 0, 0), 90);
        const std::string first = WriteDoc(doc_, 9, type);
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, type));
        const std::vector<EntData*> read = Entities();
        ASSERT_EQ(read.size(), 3u);
        auto* definition = dynamic_cast<SymbolClass*>(read[0]);
        auto* instance = dynamic_cast<SymbolClass*>(read[2]);
        ASSERT_NE(definition, nullptr);
        ASSERT_NE(instance, nullptr);
        EXPECT_TRUE(definition->IsDefinition());
        EXPECT_EQ(definition->Header.shown, 0);
        EXPECT_STREQ(definition->SymbolName(), "Flange");
        EXPECT_EQ(definition->Members(), std::vector<EntData*>{read[1]});
        SymbolClass* of = nullptr;
        ASSERT_TRUE(SymbolClass::GetInstanceOf(instance, &of));
        EXPECT_EQ(of, definition);
        instance->Changed();
        const Pt3D tip(12, 0, 0);
        const Pt3D placed = TransformPoint(&tip, &instance->transform);
        EXPECT_NEAR(placed.x, 0.0, 1e-9);
        EXPECT_NEAR(placed.y, 2.0, 1e-9);
        EXPECT_EQ(WriteDoc(dir_.file("again.zd"), 9, type), first);
    }
}

TEST_F(DocSymbols, SymbolsThatContainEachOtherOpenAndEveryWalkEnds) {
    SymbolClass* a = Definition("A", Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    SymbolClass* b = Definition("B", Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    SymbolClass* aInB = Place(a, Pt3D(3, 0, 0), 0);
    SymbolClass* bInA = Place(b, Pt3D(0, 3, 0), 0);
    LinkMgr::AddLink(aInB, b, LINK_SYMBOL, 0, 3);
    LinkMgr::AddLink(bInA, a, LINK_SYMBOL, 0, 3);
    Place(a, Pt3D(50, 0, 0), 0);
    WriteDoc(doc_, 9, STRM_BINARY_DOCUMENT);
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_, STRM_BINARY_DOCUMENT));
    std::vector<SymbolClass*> instances;
    for (EntData* e : Entities())
        if (auto* s = dynamic_cast<SymbolClass*>(e); s && s->IsInstance())
            instances.push_back(s);
    ASSERT_EQ(instances.size(), 3u);
    SymbolClass* top = instances.back();
    top->Changed();
    ASSERT_NE(top->Extents, nullptr);
    EXPECT_NEAR(top->Extents->modelMin.x, 50.0, 1e-9);
    EXPECT_LT(top->Extents->modelMax.x, 1e4);
    TestDraw_Clear();
    top->DrawGeometry(1);
    EXPECT_FALSE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
    SelFilter filter{};
    const double box[4] = {-1e5, -1e5, 1e5, 1e5};
    SelHit hit;
    EXPECT_EQ(top->HitTest(&filter, box, &hit), 1);
}

TEST_F(DocSymbols, TheImportersMakeDefinitionsMembersAndPlacedInstances) {
    EntData* made = nullptr;
    ImpResult r = 1;
    ImpCreateSymbol(&r, Pt3D(1, 0, 0), "Imported", &made);
    ASSERT_EQ(r, 0);
    auto* definition = dynamic_cast<SymbolClass*>(made);
    ASSERT_NE(definition, nullptr);
    EXPECT_TRUE(definition->IsDefinition());
    EXPECT_EQ(definition->Header.consumed, 1);
    auto* line = new LineClass(Pt3D(1, 0, 0), Pt3D(3, 0, 0));
    ImpAddToSymbol(&r, definition, line);
    EXPECT_EQ(definition->Members(), std::vector<EntData*>{line});
    EXPECT_EQ(ImpAddToSymbol(&r, definition, definition), -1);
    qenList list;
    list.Append(definition);
    list.Append(line);
    const double scales[3] = {0, -2, 1};
    EntData* placed = nullptr;
    ImpCreateSymbolInstance(&r, "Imported", Pt3D(5, 5, 0), scales, -3.141592653589793 / 2, &placed,
                            &list);
    auto* instance = dynamic_cast<SymbolClass*>(placed);
    ASSERT_NE(instance, nullptr);
    SymbolClass* of = nullptr;
    ASSERT_TRUE(SymbolClass::GetInstanceOf(instance, &of));
    EXPECT_EQ(of, definition);
    EXPECT_DOUBLE_EQ(instance->scale.x, 1);
    EXPECT_DOUBLE_EQ(instance->scale.y, 2);
    EXPECT_EQ(instance->mirrorKind, 2);
    EXPECT_NEAR(instance->GetAngle(), 270, 1e-9);
    // No definition of that name: the instance keeps the name itself.
    ImpCreateSymbolInstance(&r, "Missing", Pt3D(0, 0, 0), nullptr, 0, &placed, &list);
    auto* orphan = dynamic_cast<SymbolClass*>(placed);
    ASSERT_NE(orphan, nullptr);
    EXPECT_FALSE(SymbolClass::GetInstanceOf(orphan, nullptr));
    EXPECT_STREQ(orphan->SymbolName(), "Missing");
    for (EntData* e : {static_cast<EntData*>(instance), static_cast<EntData*>(orphan),
                       static_cast<EntData*>(line), static_cast<EntData*>(definition)}) {
        LinkMgr::UnlinkEntity(e, 0, 0);
        delete e;
    }
}

}  // namespace
