// The TABLES section of DXF files: each table and its records, one field routine per kind of
// record; a record whose name the table has already (the several *ACTIVE viewports of a split
// screen) is kept as an object of its own with its groups.
#include <cstdlib>

#include "files/drawing/dxf_reader_records.h"

namespace drawing::dxf {

// ---- tables ---------------------------------------------------------------------------------

void Reader::readTables(Record& r) {
    if (!nextRecord(r))
        endsInside("the TABLES section");
    while (true) {
        if (r.name == "ENDSEC")
            return;
        if (r.name == "TABLE") {
            readTable(r);  // leaves the record after ENDTAB in r
            continue;
        }
        if (!nextRecord(r))
            endsInside("the TABLES section");
    }
}

void Reader::readTable(Record& r) {
    std::string name;
    for (const Field& g : r.groups)
        if (g.code == 2) {
            name = TrimName(g.value.asString());
            break;
        }
    const std::optional<TableKind> kind = TableKindOf(name);
    Handle table = kNullHandle;
    if (kind) {
        AtRecord(*this, r, [&] {
            if (db_->tableId(*kind)) {
                table = db_->tableId(*kind);
                return;
            }
            auto probe = std::make_unique<SymbolTable>(*kind);
            Common c;
            for (const Field& g : r.groups)
                if (!readObjectGroup(*probe, g, c) && g.code != 2 && g.code != 70)
                    keep(*probe, g);
            checkSelf(*probe, c, r);
            SymbolTable& t = db_->addTable(*kind, c.handle);
            t.reactors = probe->reactors;
            t.extensionDictionary = probe->extensionDictionary;
            t.rawGroups = probe->rawGroups;
            table = t.handle();
        });
    }
    while (nextRecord(r)) {
        if (r.name == "ENDTAB") {
            if (!nextRecord(r))
                endsInside("the TABLES section");
            return;
        }
        if (r.name == "ENDSEC" || r.name == "TABLE")
            failAt(r.where, ErrorCode::DamagedFile, "the table " + name + " has no ENDTAB");
        if (kind)
            AtRecord(*this, r, [&] { readTableRecord(*kind, table, r); });
        else
            AtRecord(*this, r, [&] {
                auto o = std::make_unique<GenericObject>(r.name, "");
                Common c;
                for (const Field& g : r.groups)
                    if (g.code == 100 || !readObjectGroup(*o, g, c))
                        keep(*o, g);
                checkSelf(*o, c, r);
                db_->add(std::move(o), c.owner, c.handle);
            });
    }
    endsInside("the table " + name);
}

void Reader::readTableRecord(TableKind kind, Handle table, const Record& r) {
    std::string name;
    for (const Field& g : r.groups)
        if (g.code == 2) {
            name = g.value.asString();
            break;
        }
    if (kind == TableKind::Block)
        name = BlockName(name);
    std::unique_ptr<Object> object = makeRecord(kind, name);
    auto& record = static_cast<SymbolTableRecord&>(*object);
    Common c;
    const size_t xstart = readXData(record, r);
    bool tagSeen = false;
    std::vector<DimBlockName> arrows;  // taken over once the record is in its table
    for (size_t i = 0; i < xstart; ++i) {
        const Field& g = r.groups[i];
        if (g.code == 2 && !tagSeen) {
            tagSeen = true;
            continue;
        }
        bool taken = true;
        switch (kind) {
        case TableKind::Block: {
            auto& b = static_cast<BlockRecord&>(record);
            if (g.code == 70)
                b.insertUnits = static_cast<int16_t>(g.value.asInt());
            else if (g.code == 280)
                b.explodable = g.value.asInt() != 0;
            else if (g.code == 281)
                b.scaleUniformly = g.value.asInt() != 0;
            else if (g.code == 340)
                b.layout = handleOf(g);
            else if (g.code == 310) {
                const Bytes& chunk = g.value.asBytes();
                b.preview.insert(b.preview.end(), chunk.begin(), chunk.end());
            } else
                taken = false;
            break;
        }
        case TableKind::Layer: {
            auto& l = static_cast<Layer&>(record);
            if (g.code == 70)
                l.flags = static_cast<int16_t>(g.value.asInt());
            else if (g.code == 62) {
                const int64_t v = g.value.asInt();
                if (v == 0 || std::llabs(v) > 256) {
                    taken = false;
                } else {
                    l.off = v < 0;
                    if (!l.color.isTrueColor())
                        l.color = Color::fromIndex(static_cast<int>(std::llabs(v)));
                }
            } else if (g.code == 420) {
                l.color = Color::fromTrueColorValue(static_cast<uint32_t>(g.value.asInt()) & 0xFFFFFF);
            } else if (g.code == 430)
                l.color.setName(g.value.asString());
            else if (g.code == 6)
                l.linetype = linetypeByName(g.value.asString());
            else if (g.code == 290)
                l.plottable = g.value.asInt() != 0;
            else if (g.code == 370)
                l.lineWeight = static_cast<int16_t>(g.value.asInt());
            else if (g.code == 390)
                l.plotStyle = handleOf(g);
            else if (g.code == 347)
                l.material = handleOf(g);
            else
                taken = false;
            break;
        }
        case TableKind::Linetype: {
            auto& l = static_cast<Linetype&>(record);
            Linetype::Dash* d = l.dashes.empty() ? nullptr : &l.dashes.back();
            switch (g.code) {
            case 70: l.flags = static_cast<int16_t>(g.value.asInt()); break;
            case 3: l.description = g.value.asString(); break;
            case 72: l.alignment = static_cast<int16_t>(g.value.asInt()); break;
            case 73: break;  // the count: the dashes that follow are what counts (FreeCAD counts
                             // one dash of ByLayer and gives none)
            case 40: l.patternLength = g.value.asDouble(); break;
            case 49: l.dashes.push_back({}); l.dashes.back().length = g.value.asDouble(); break;
            default:
                if (!d) {
                    taken = false;
                } else if (g.code == 74) {
                    d->shapeFlags = static_cast<int16_t>(g.value.asInt());
                } else if (g.code == 75) {
                    d->shapeNumber = static_cast<int16_t>(g.value.asInt());
                } else if (g.code == 340) {
                    d->style = handleOf(g);
                } else if (g.code == 46) {
                    d->scale = g.value.asDouble();
                } else if (g.code == 50) {
                    d->rotation = g.value.asDouble();
                } else if (g.code == 44) {
                    d->offset.x = g.value.asDouble();
                } else if (g.code == 45) {
                    d->offset.y = g.value.asDouble();
                } else if (g.code == 9) {
                    d->text = g.value.asString();
                } else {
                    taken = false;
                }
            }
            break;
        }
        case TableKind::TextStyle: {
            auto& s = static_cast<TextStyle&>(record);
            switch (g.code) {
            case 70: s.flags = static_cast<int16_t>(g.value.asInt()); break;
            case 40: s.fixedHeight = g.value.asDouble(); break;
            case 41: s.widthFactor = g.value.asDouble(); break;
            case 50: s.obliqueAngle = g.value.asDouble() * kDegrees; break;
            case 71: s.generationFlags = static_cast<int16_t>(g.value.asInt()); break;
            case 42: s.lastHeight = g.value.asDouble(); break;
            case 3: s.fontFile = g.value.asString(); break;
            case 4: s.bigFontFile = g.value.asString(); break;
            default: taken = false;
            }
            break;
        }
        case TableKind::DimStyle: {
            auto& s = static_cast<DimStyle&>(record);
            if (g.code == 105) {
                c.handle = handleOf(g);
            } else if (g.code == 70) {
                s.flags = static_cast<int16_t>(g.value.asInt());
            } else if (g.code == 5 || g.code == 6 || g.code == 7) {
                // The arrow blocks by name, in the form before R2000.
                const DimVar var = g.code == 5 ? DimVar::Dimblk : g.code == 6 ? DimVar::Dimblk1 : DimVar::Dimblk2;
                const std::string blockName = decodeText(g.raw);
                if (!blockName.empty())
                    arrows.push_back({&s, var, blockName, g.code});
            } else if (auto var = dimVarByCode(g.code)) {
                if (groupTypeOf(g.code) != GroupType::Handle) {
                    s.vars.set(*var, g.value);
                } else if (!g.value.holdsText()) {
                    s.vars.set(*var, GroupValue::handle(g.code, handleOf(g)));
                } else if (g.code == 340) {
                    // libdxfrw writes the text style's name where its handle belongs, as the
                    // common readers take it.
                    s.vars.set(*var, GroupValue::handle(g.code, textStyleByName(g.value.asString())));
                } else if (!g.value.asString().empty()) {
                    arrows.push_back({&s, *var, g.value.asString(), 0});
                }
            } else {
                taken = false;
            }
            break;
        }
        case TableKind::RegApp:
            if (g.code == 70)
                record.flags = static_cast<int16_t>(g.value.asInt());
            else
                taken = false;
            break;
        case TableKind::Viewport: {
            auto& v = static_cast<ViewportRecord&>(record);
            switch (g.code) {
            case 70: v.flags = static_cast<int16_t>(g.value.asInt()); break;
            case 40: v.viewHeight = g.value.asDouble(); break;
            case 41: v.aspectRatio = g.value.asDouble(); break;
            case 42: v.lensLength = g.value.asDouble(); break;
            case 43: v.frontClip = g.value.asDouble(); break;
            case 44: v.backClip = g.value.asDouble(); break;
            case 50: v.snapRotation = g.value.asDouble() * kDegrees; break;
            case 51: v.viewTwist = g.value.asDouble() * kDegrees; break;
            case 71: v.viewMode = static_cast<int16_t>(g.value.asInt()); break;
            case 72: v.circleSides = static_cast<int16_t>(g.value.asInt()); break;
            case 75: v.snapOn = g.value.asInt() != 0; break;
            case 76: v.gridOn = g.value.asInt() != 0; break;
            case 77: v.snapStyle = static_cast<int16_t>(g.value.asInt()); break;
            case 78: v.snapIsoPair = static_cast<int16_t>(g.value.asInt()); break;
            case 281: v.renderMode = static_cast<int16_t>(g.value.asInt()); break;
            default:
                taken = SetPoint2(v.lowerLeft, g, 10) || SetPoint2(v.upperRight, g, 11) ||
                        SetPoint2(v.viewCenter, g, 12) || SetPoint2(v.snapBase, g, 13) ||
                        SetPoint2(v.snapSpacing, g, 14) || SetPoint2(v.gridSpacing, g, 15) ||
                        SetPoint(v.viewDirection, g, 16) || SetPoint(v.viewTarget, g, 17) ||
                        SetPoint(v.ucsOrigin, g, 110) || SetPoint(v.ucsXAxis, g, 111) ||
                        SetPoint(v.ucsYAxis, g, 112);
            }
            break;
        }
        case TableKind::View: {
            auto& v = static_cast<View&>(record);
            switch (g.code) {
            case 70: v.flags = static_cast<int16_t>(g.value.asInt()); break;
            case 40: v.height = g.value.asDouble(); break;
            case 41: v.width = g.value.asDouble(); break;
            case 42: v.lensLength = g.value.asDouble(); break;
            case 43: v.frontClip = g.value.asDouble(); break;
            case 44: v.backClip = g.value.asDouble(); break;
            case 50: v.twist = g.value.asDouble() * kDegrees; break;
            case 71: v.viewMode = static_cast<int16_t>(g.value.asInt()); break;
            case 72: v.ucsAssociated = g.value.asInt() != 0; break;
            case 281: v.renderMode = static_cast<int16_t>(g.value.asInt()); break;
            default:
                taken = SetPoint2(v.center, g, 10) || SetPoint(v.viewDirection, g, 11) ||
                        SetPoint(v.target, g, 12);
            }
            break;
        }
        case TableKind::Ucs: {
            auto& u = static_cast<Ucs&>(record);
            switch (g.code) {
            case 70: u.flags = static_cast<int16_t>(g.value.asInt()); break;
            case 79: u.orthoType = static_cast<int16_t>(g.value.asInt()); break;
            case 146: u.elevation = g.value.asDouble(); break;
            case 346: u.baseUcs = handleOf(g); break;
            default:
                taken = SetPoint(u.origin, g, 10) || SetPoint(u.xAxis, g, 11) || SetPoint(u.yAxis, g, 12);
            }
            break;
        }
        }
        if (taken)
            continue;
        if (kind == TableKind::DimStyle && g.code == 5)
            continue;
        if (!readObjectGroup(record, g, c))
            keep(record, g);
    }
    checkSelf(record, c, r);
    if (kind == TableKind::TextStyle) {
        // The TrueType font of a style, in the extended data of ACAD.
        auto& s = static_cast<TextStyle&>(record);
        if (const Groups* x = s.xdataFor("ACAD")) {
            if (const GroupValue* face = findGroup(*x, 1000))
                s.typeface = face->asString();
            if (const GroupValue* bits = findGroup(*x, 1071)) {
                const auto v = static_cast<uint32_t>(bits->asInt());
                s.italic = v & 0x1000000;
                s.bold = v & 0x2000000;
                s.charSet = static_cast<int16_t>((v >> 8) & 0xFF);
                s.pitchAndFamily = static_cast<int16_t>(v & 0xFF);
            }
        }
    }
    // A name the table has (the several *ACTIVE viewports of a split screen) or an empty name
    // is kept as an object of its own with the record's groups.
    const SymbolTable& t = db_->table(kind);
    const bool nameless = name.empty() && !(kind == TableKind::TextStyle && (record.flags & TextStyle::kShapeFile));
    if (nameless || t.has(name)) {
        auto o = std::make_unique<GenericObject>(r.name, "");
        Common gc;
        for (const Field& g : r.groups)
            if (g.code == 100 || !readObjectGroup(*o, g, gc))
                keep(*o, g);
        Handle h = gc.handle;
        if (kind == TableKind::DimStyle)
            for (const Field& g : r.groups)
                if (g.code == 105)
                    h = handleOf(g);
        db_->add(std::move(o), table, h);
        return;
    }
    db_->addRecord(std::unique_ptr<SymbolTableRecord>(static_cast<SymbolTableRecord*>(object.release())),
                   c.handle);
    dimBlockNames_.insert(dimBlockNames_.end(), arrows.begin(), arrows.end());
}

}  // namespace drawing::dxf
