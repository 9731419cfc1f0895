// Every text an entity keeps comes back from a saved document as it was, in both forms of the
// document, whatever it holds: a line break, a tab, quotes, characters beyond ASCII, nothing at
// all, or 255 characters (a field narrower than that keeps what fits, and that comes back). The
// entity behind it reads whole too, so no text shifts what follows it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "curves/line_class.h"
#include "doc_test_support.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/bom_attribute.h"
#include "drafting/symbol_class.h"
#include "entities/calculation_class.h"
#include "entities/group_class.h"
#include "entities/hot_button.h"
#include "entities/material_class.h"
#include "entities/sound_class.h"
#include "entities/text_class.h"

namespace {

using zdtest::DocFile;

std::string Held(const char* text) { return text ? text : ""; }

std::string NameOf(EntData* e) {
    char name[1024] = {};
    return Held(e->GetName(name, sizeof name));
}

// One text field of one kind of entity: how an entity holding the text is made, and how the
// text is read off an entity of that kind.
struct Field {
    const char* name;
    int32_t type;
    std::function<EntData*(const std::string&)> make;
    std::function<std::string(EntData*)> get;
};

std::vector<Field> Fields() {
    std::vector<Field> fields = {
        {"text", QEN_TEXT,
         [](const std::string& s) {
             auto* t = new TextClass(Pt3D(1, 2, 0), "x");
             t->SetText(s.c_str());
             return t;
         },
         [](EntData* e) { return Held(static_cast<TextClass*>(e)->GetText()); }},
        {"box text", QEN_TEXT,
         [](const std::string& s) {
             auto* t = new TextClass(Pt3D(1, 2, 0), "box");
             t->SetString(s.c_str());
             return t;
         },
         [](EntData* e) { return Held(static_cast<TextClass*>(e)->GetString()); }},
        {"entity name", QEN_LINE,
         [](const std::string& s) {
             auto* l = new LineClass(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
             l->SetName(s.c_str());
             return l;
         },
         NameOf},
        {"calculation key", QEN_CALCULATION,
         [](const std::string& s) { return new CalculationClass(s.c_str(), "data", "calc"); },
         [](EntData* e) { return static_cast<CalculationClass*>(e)->key.value_or(""); }},
        {"calculation data", QEN_CALCULATION,
         [](const std::string& s) { return new CalculationClass("key", s.c_str(), "calc"); },
         [](EntData* e) { return static_cast<CalculationClass*>(e)->data.value_or(""); }},
        {"hot button label", QEN_HOTBUTTON,
         [](const std::string& s) {
             auto* h = new HotButtonClass();
             h->SetLabel(s.c_str());
             h->SetTarget("target");
             return h;
         },
         [](EntData* e) { return Held(static_cast<HotButtonClass*>(e)->Label); }},
        {"hot button target", QEN_HOTBUTTON,
         [](const std::string& s) {
             auto* h = new HotButtonClass();
             h->SetLabel("label");
             h->SetTarget(s.c_str());
             return h;
         },
         [](EntData* e) { return Held(static_cast<HotButtonClass*>(e)->Target); }},
        {"material name", QEN_MATERIAL,
         [](const std::string& s) {
             auto* m = new MaterialClass();
             std::snprintf(m->material.name, sizeof m->material.name, "%s", s.c_str());
             return m;
         },
         [](EntData* e) { return Held(static_cast<MaterialClass*>(e)->material.name); }},
        {"sound file", QEN_SOUND,
         [](const std::string& s) {
             auto* sound = new SoundClass();
             std::snprintf(sound->File.name, sizeof sound->File.name, "%s", s.c_str());
             std::snprintf(sound->File.folder, sizeof sound->File.folder, "/sounds/");
             return sound;
         },
         [](EntData* e) { return Held(static_cast<SoundClass*>(e)->File.name); }},
        {"symbol name", QEN_SYMBOL,
         [](const std::string& s) {
             SymbolClass* definition = nullptr;
             SymbolClass_CreateDefinition(&definition, Pt3D(0, 0, 0), "symbol");
             definition->SetSymbolName(s.c_str());
             return definition;
         },
         [](EntData* e) { return Held(static_cast<SymbolClass*>(e)->SymbolName()); }},
        {"BOM attribute name and field", QEN_ATTRIBUTE,
         [](const std::string& s) {
             auto* a = new AttributeClass();
             // Names are kept to the record's width, as the field names the attribute takes.
             a->Name = s.substr(0, kBomNameChars);
             a->AddField(s.substr(0, kBomNameChars).c_str(), kBomString);
             a->Fields[0].text = s;
             return a;
         },
         [](EntData* e) {
             auto* a = static_cast<AttributeClass*>(e);
             return a->Name + "|" + (a->Count > 0 ? a->Fields[0].name + "|" + a->Fields[0].text : "");
         }},
        {"group name and texts", QEN_GROUP,
         [](const std::string& s) {
             auto* g = new GroupClass();
             g->SetSubType(1);
             std::snprintf(g->groupName, sizeof g->groupName, "%s", s.c_str());
             g->SetExtraText(1, s.c_str());
             g->SetExtraText(2, (s + "2").c_str());
             // A member, so that the group is no empty one the read drops.
             auto* member = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
             DocEntities()->Add(g);
             DocEntities()->Add(member);
             LinkMgr::AddLink(member, g, LINK_GROUP, 0, 1);
             return g;
         },
         [](EntData* e) {
             auto* g = static_cast<GroupClass*>(e);
             return Held(g->groupName) + "|" + Held(g->extraText1) + "|" + Held(g->extraText2);
         }},
    };
    return fields;
}

class DocStrings : public DocFile {
protected:
    // The first entity of the type in the document.
    static EntData* FirstOf(int32_t type) {
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (n->GetEnt()->IsType(type) && !n->GetEnt()->IsDeleted(255))
                return n->GetEnt();
        return nullptr;
    }
};

TEST_F(DocStrings, EveryTextOfEveryKindReadsBackAsItWasInBothForms) {
    const std::vector<std::string> values = {
        "first line\nsecond line", "first line\r\nsecond line", "a\ttab", "a \"quoted\" 'text'",
        "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 \xE6\xB8\xAC\xE8\xA9\xA6", "", std::string(255, 'w'),
        "\n", "\x01" "starts like a counted text"};
    for (const Field& f : Fields()) {
        for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
            for (const std::string& value : values) {
                SCOPED_TRACE(testing::Message() << f.name << ", " << (type == STRM_ASCII_DOCUMENT ? "ASCII" : "binary")
                                                << ", \"" << value.substr(0, 24) << "\"");
                ClearDoc();
                EntData* e = f.make(value);
                ASSERT_NE(e, nullptr);
                // A maker that puts the entity into the document itself (a symbol definition).
                bool in = false;
                for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
                    in = in || n->GetEnt() == e;
                if (!in)
                    DocEntities()->Add(e);
                const std::string held = f.get(e);
                // A line behind it, which must read whole as well.
                auto* after = new LineClass(Pt3D(4, 5, 6), Pt3D(7, 8, 9));
                after->SetName("after");
                DocEntities()->Add(after);
                WriteDoc(doc_, 9, type);
                ClearDoc();
                ASSERT_TRUE(ReadDoc(doc_, type)) << FILE_ReadDamage();
                EXPECT_EQ(FILE_ReadDamage(), "");
                EntData* back = FirstOf(f.type);
                ASSERT_NE(back, nullptr);
                EXPECT_EQ(f.get(back), held);
                EntData* line = nullptr;
                for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
                    if (NameOf(n->GetEnt()) == "after")
                        line = n->GetEnt();
                ASSERT_NE(line, nullptr) << "the entity behind the text was not read";
                EXPECT_EQ(line->Pts[1].z, 9.0);
            }
        }
    }
}

}  // namespace
