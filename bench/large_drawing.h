// The drawing of the DWG and DXF round trip's benchmark and test: 100,000 entities of the
// active document (lines, arcs, polylines, texts and inserts of 50 symbols) and 50 groups, with
// what they count.
#pragma once

#include <cstdint>
#include <string>

#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "drafting/symbol_class.h"
#include "entities/text_class.h"
#include "files/import_helpers.h"

namespace zdbench {

struct LargeDrawingCounts {
    int32_t lines = 0, arcs = 0, polylines = 0, texts = 0, inserts = 0, groups = 0;
    int32_t entities() const { return lines + arcs + polylines + texts + inserts + groups; }
};

// Adds the drawing to the active document: per 100 entities 40 lines, 20 arcs, 20 polylines
// (two lines and an arc joined, each a group), 10 texts and 10 inserts; 50 symbols (a circle
// each) and 50 groups of two lines make up the rest of the 100,000.
inline LargeDrawingCounts AddLargeDrawing(int32_t entities = 100000) {
    LargeDrawingCounts n;
    ImpResult r = 0;
    for (int s = 0; s < 50; ++s) {
        SymbolClass* symbol = nullptr;
        SymbolClass_CreateDefinition(&symbol, Pt3D(0, 0, 0), ("Block" + std::to_string(s)).c_str());
        auto* circle = new CircleClass(Pt3D(0, 0, 0), 0.25 + 0.01 * s);
        DocEntities()->Add(circle);
        ImpAddToSymbol(&r, symbol, circle);
        symbol->Changed();
        symbol->Header.consumed = 1;  // a definition is hidden; its instances show it
    }
    const int32_t blocks = (entities - 150) / 100;
    for (int32_t b = 0; b < blocks; ++b) {
        const double x = 10.0 * (b % 300), y = 10.0 * (b / 300);
        for (int i = 0; i < 40; ++i, ++n.lines)
            DocEntities()->Add(new LineClass(Pt3D(x + 0.1 * i, y, 0), Pt3D(x + 0.1 * i, y + 1, 0)));
        for (int i = 0; i < 20; ++i, ++n.arcs) {
            auto* arc = new CircleClass(Pt3D(x + 0.2 * i, y + 2, 0), 0.1, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, 120);
            arc->Changed();
            DocEntities()->Add(arc);
        }
        for (int i = 0; i < 20; ++i, ++n.polylines) {
            const double px = x + 0.4 * i, py = y + 3;
            EntData* group = nullptr;
            ImpCreateGroup(&r, nullptr, &group);
            auto* a = new LineClass(Pt3D(px, py, 0), Pt3D(px + 0.2, py, 0));
            auto* bend = new CircleClass(Pt3D(px + 0.2, py + 0.1, 0), 0.1, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 270, 360);
            bend->Changed();
            auto* c = new LineClass(Pt3D(px + 0.3, py + 0.1, 0), Pt3D(px + 0.3, py + 0.3, 0));
            for (EntData* m : {static_cast<EntData*>(a), static_cast<EntData*>(bend), static_cast<EntData*>(c)}) {
                DocEntities()->Add(m);
                ImpAddToGroup(&r, m, group);
            }
            group->Changed();
            DocEntities()->Add(group);
        }
        for (int i = 0; i < 10; ++i, ++n.texts) {
            auto* text = new TextClass(Pt3D(x + i, y + 5, 0), ("T" + std::to_string(b * 10 + i)).c_str());
            text->Changed();
            DocEntities()->Add(text);
        }
        for (int i = 0; i < 10; ++i, ++n.inserts) {
            EntData* instance = nullptr;
            const double scales[3] = {1, 1, 1};
            ImpCreateSymbolInstance(&r, ("Block" + std::to_string((b + i) % 50)).c_str(), Pt3D(x + i, y + 7, 0), scales,
                                    0.0, &instance, nullptr);
            if (instance) {
                DocEntities()->Add(instance);
            } else {
                --n.inserts;
            }
        }
    }
    for (int g = 0; g < 50; ++g, ++n.groups) {
        EntData* group = nullptr;
        ImpCreateGroup(&r, ("Pair" + std::to_string(g)).c_str(), &group);
        for (int i = 0; i < 2; ++i) {
            auto* line = new LineClass(Pt3D(-10.0 - g, i, 0), Pt3D(-10.5 - g, i + 0.5, 1.0 * i));
            DocEntities()->Add(line);
            ImpAddToGroup(&r, line, group);
        }
        group->Changed();
        DocEntities()->Add(group);
    }
    return n;
}

}  // namespace zdbench
