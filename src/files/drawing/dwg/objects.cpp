// The layouts of the non-graphical DWG objects, R13 to R2000, each one routine for reading and
// writing (the stream's kReading tells which), and the common data of every object.
#include "files/drawing/dwg/objects.h"

#include <cstring>
#include <set>

#include "files/drawing/dwg/entity_layouts.h"
#include "files/drawing/dwg/header_vars.h"
#include "files/drawing/dwg/layout_context.h"
#include "files/drawing/text_codec.h"

namespace drawing::dwg {

namespace {

std::string Hex(uint64_t v) { return hexHandle(v); }

// ---- colours --------------------------------------------------------------------------------

// The colour of a record or object. R13 to R2000 hold its index alone (negative for a layer that
// is off); R2004 and later an index of 0, the colour word (its high byte the method: 0xC0 by
// layer, 0xC1 by block, 0xC2 a true colour in the low bytes, 0xC3 an index in the low byte) and
// a flag byte announcing the colour's name (1) and its book's (2), which the exchange format
// joins as "BOOK$COLOR". An older writer's index in place of the 0 stands for the colour. negative
// tells whether the index was negative (its value stands as the colour).
template <class IO> void RecordColor(IO& io, Color& color, bool* negative = nullptr) {
    // Set before the direction is known, so the flag has a definite value on writing too, where
    // nothing below touches it.
    if (negative)
        *negative = false;
    if constexpr (IO::kReading) {
        int index = io.readBS();
        uint32_t value = 0;
        std::string name, book;
        if (io.version() >= Version::R2004) {
            // The word, the names byte and the texts it announces are consumed whatever the index
            // was; the stream would fall out of step if a non-zero index skipped them.
            value = static_cast<uint32_t>(io.readBL());
            const uint8_t names = io.readRC();
            if (names & 1)
                name = io.readTV();
            if (names & 2)
                book = io.readTV();
        }
        // The sign is a separate fact from the colour: -7 sets negative and goes on as index 7.
        if (index < 0) {
            if (negative)
                *negative = true;
            index = -index;
        }
        // Checked after the sign is dropped, so -300 is refused like 300. 256 itself still passes.
        if (index > 256)
            io.fail("a colour index of " + std::to_string(index));
        // Before R2004 the index is the whole colour, so a 0 goes to fromIndex as well. From R2004
        // on a 0 hands the decision to the colour word.
        if (io.version() < Version::R2004 || index != 0) {
            color = Color::fromIndex(index);
        } else {
            // The high byte picks the case and the low bytes hold its value: 0xC2102030 becomes
            // the true colour 0x102030, 0xC3000005 the index 5. An index of 0 under 0xC3 is taken
            // as by block.
            switch (value >> 24) {
            case 0xC1: color = Color::byBlock(); break;
            case 0xC2: color = Color::fromTrueColorValue(value & 0xFFFFFF); break;
            case 0xC3: color = (value & 0xFF) ? Color::fromIndex(static_cast<int>(value & 0xFF)) : Color::byBlock(); break;
            default: color = Color::byLayer(); break;  // 0xC0, and the "none" of 0xC8
            }
        }
        // Attached last, because the branches above assign a whole new colour and would wipe a
        // name set earlier. A book that comes without a colour name is dropped.
        if (!name.empty())
            color.setName(book.empty() ? name : book + "$" + name);
    } else {
        // Only the index fits here: a true colour is reduced to what index() gives and its name is
        // left out. The sign is not used on writing either; LayerLayout stores the off state in
        // its own bit.
        if (io.version() < Version::R2004) {
            io.writeBS(static_cast<int16_t>(color.index()));
            return;
        }
        io.writeBS(0);
        // By layer and by block are tested first, so the last branch is left with plain indices.
        // Index 5 gives 0xC3000005, the true colour 0x102030 gives 0xC2102030.
        const uint32_t value = color.isByLayer()   ? 0xC0000000u
                               : color.isByBlock() ? 0xC1000000u
                               : color.isTrueColor() ? 0xC2000000u | color.trueColorValue()
                                                     : 0xC3000000u | static_cast<uint32_t>(color.index());
        io.writeBL(static_cast<int32_t>(value));
        const std::string& full = color.name();
        // Split at the first dollar sign: "BOOK$RED" gives the book BOOK and the name RED, while
        // "RED" alone is all name and has no book.
        const size_t dollar = full.find('$');
        const std::string name = dollar == std::string::npos ? full : full.substr(dollar + 1);
        const std::string book = dollar == std::string::npos ? std::string() : full.substr(0, dollar);
        // A name and a book together give 3. The name must go out before the book, since the
        // reader takes them in that order.
        io.writeRC(static_cast<uint8_t>((name.empty() ? 0 : 1) | (book.empty() ? 0 : 2)));
        if (!name.empty())
            io.writeTV(name);
        if (!book.empty())
            io.writeTV(book);
    }
}

// ---- table records -------------------------------------------------------------------------

template <class IO> void EntryCommon(Ctx<IO>& c, SymbolTableRecord& r) {
    // The start of every table record: the layouts of all nine record kinds call this before they
    // touch a field of their own. It works on copies of the name and flags and puts them back only
    // when reading, so a record being written is not changed here.
    std::string name = r.name();
    c.d.TV(name);
    // Starts from the record's flags, so bits that have no place in this common part are carried
    // through unchanged.
    int16_t flags = r.flags;
    FlagBit(c.d, flags, SymbolTableRecord::kReferenced);
    int16_t xrefIndex = 0;  // the external reference's index + 1
    // Read past and written as 0; the slot has to be there because the dependent bit follows it.
    c.d.BS(xrefIndex);
    FlagBit(c.d, flags, SymbolTableRecord::kXrefDependent);
    if constexpr (IO::kReading) {
        r.setName(std::move(name));
        r.flags = flags;
    }
}

// Holds the place of a handle the records do not keep: null on writing, dropped on reading.
// Handles are matched by position alone, so each layout must call this exactly where its handle
// part begins. The number given to ref is the handle's code: 2 soft owner, 3 hard owner, 4 soft
// pointer, 5 hard pointer.
template <class IO> void XrefHandle(Ctx<IO>& c) {
    Handle xref = kNullHandle;  // the external reference's block
    c.ref(xref, 5);
}

// Fields go through c.d and handles through c.ref, which are two separate streams. Moving a field
// past a handle in this code changes nothing in the file, but the order among the fields and the
// order among the handles are both the file's own and must stay.
template <class IO> void BlockLayout(Ctx<IO>& c, BlockRecord& b) {
    EntryCommon(c, b);
    FlagBit(c.d, b.blockFlags, BlockRecord::kAnonymous);
    FlagBit(c.d, b.blockFlags, BlockRecord::kHasAttributes);
    FlagBit(c.d, b.blockFlags, BlockRecord::kXref);
    FlagBit(c.d, b.blockFlags, BlockRecord::kXrefOverlay);
    if (c.r2000()) {
        bool loaded = false;
        c.d.B(loaded);
    }
    // R2004 and later list the block's entities (their count here, the list in the handles).
    const bool xref = b.blockFlags & (BlockRecord::kXref | BlockRecord::kXrefOverlay);
    // Filled from the block when writing. When reading it stays empty until the handle part below
    // brings in ownedCount handles.
    std::vector<Handle> owned;
    if constexpr (!IO::kReading)
        owned = b.entities;
    // Stays 0 for an external reference and before R2004, which matches the branches further down
    // that then take no list.
    size_t ownedCount = 0;
    if (c.r2004() && !xref) {
        int32_t n = 0;
        ownedCount = c.count(n, owned.size(), true);
    }
    c.d.BD3(b.origin);
    c.d.TV(b.xrefPath);
    size_t inserts = 0;
    if (c.r2000()) {
        // One non-zero byte for each insert handle, then a zero.
        if constexpr (IO::kReading) {
            // The bytes serve as a tally: 1, 1, 1, 0 means three inserts, and so three handles to
            // take from the handle stream later.
            while (c.d.readRC() != 0)
                ++inserts;
        } else {
            // The closing zero alone says there are no inserts. The variable inserts stays 0 with
            // it, so the handle part below writes none either.
            c.d.writeRC(0);
        }
        c.d.TV(b.description);
        // The size is needed ahead of the bytes, and when reading it is replaced by the file's
        // value, which is then checked against the 8 bits a byte takes before the preview is
        // filled.
        int32_t previewSize = static_cast<int32_t>(b.preview.size());
        c.d.BL(previewSize);
        if constexpr (IO::kReading)
            c.d.Bytes(b.preview, c.d.checkCount(previewSize, 8, "preview bytes"));
        else
            c.d.Bytes(b.preview, b.preview.size());
    }
    if (c.r2007()) {
        // R2007 and later: the block's units, whether it explodes and whether it scales
        // uniformly.
        c.d.BS(b.insertUnits);
        c.d.B(b.explodable);
        // The pattern used throughout for a member whose type differs from the file's: copy to a
        // local of the file's type, transfer, copy back. On writing the copy back restores the
        // same value.
        uint8_t uniform = b.scaleUniformly ? 1 : 0;
        c.d.RC(uniform);
        b.scaleUniformly = uniform != 0;
    }
    XrefHandle(c);
    c.ref(b.blockBegin, 3);
    // On writing these are the ends given to encodeObject. Without an out they are null.
    Handle first = c.out ? c.out->firstEntity : kNullHandle, last = c.out ? c.out->lastEntity : kNullHandle;
    if (!xref && c.r2004()) {
        c.refs(owned, ownedCount, 4);
        // From R2004 the ends come from the list, so whoever uses out finds firstEntity and
        // lastEntity filled in both forms of the file. On writing this also replaces the ends that
        // were passed in.
        first = owned.empty() ? kNullHandle : owned.front();
        last = owned.empty() ? kNullHandle : owned.back();
        if (c.out)
            c.out->owned = owned;
    } else if (!xref) {
        // Before R2004 the file names just the two ends of the block's entities, and b.entities is
        // not filled here.
        c.ref(first, 4);
        c.ref(last, 4);
    }
    c.ref(b.blockEnd, 3);
    if (c.r2000()) {
        // The inserts of the block follow from the entities; their list is not kept.
        std::vector<Handle> insertIds;
        // The tally came from the data stream but the handles lie in the handle stream, so it is
        // checked against that one, at 8 bits for the shortest handle.
        if constexpr (IO::kReading)
            c.h.checkCount(static_cast<int64_t>(inserts), 8, "insert handles");
        // The handles are taken although they are not kept, because the layout's handle comes
        // right behind them.
        c.refs(insertIds, inserts, 4);
        c.ref(b.layout, 5);
    }
    if (c.out) {
        c.out->firstEntity = first;
        c.out->lastEntity = last;
    }
}

template <class IO> void LayerLayout(Ctx<IO>& c, Layer& l) {
    EntryCommon(c, l);
    // Must follow EntryCommon: on reading that call has just stored the referenced and dependent
    // bits in l.flags, and an earlier copy would overwrite them at the end.
    int16_t flags = l.flags;
    bool off = l.off;
    // R13 and R14 keep the states as separate bits in this order and have neither the plot flag
    // nor the line weight, so those two members are left as they are.
    if (!c.r2000()) {
        FlagBit(c.d, flags, Layer::kFrozen);
        c.d.B(off);
        FlagBit(c.d, flags, Layer::kFrozenInNewViewports);
        FlagBit(c.d, flags, Layer::kLocked);
    } else {
        // 1 frozen, 2 off, 4 frozen in new viewports, 8 locked, 16 plotted, the line weight's
        // index from bit 5 on.
        int16_t v = static_cast<int16_t>((l.isFrozen() ? 1 : 0) | (off ? 2 : 0) |
                                         ((flags & Layer::kFrozenInNewViewports) ? 4 : 0) |
                                         (l.isLocked() ? 8 : 0) | (l.plottable ? 16 : 0) |
                                         (lineWeightIndex(l.lineWeight) << 5));
        // A frozen, plotted layer whose line weight has index 5 gives 1 + 16 + (5 << 5) = 177.
        // Read back, 177 & 1 is frozen, 177 & 16 is plotted and 177 >> 5 is 5 again.
        c.d.BS(v);
        if constexpr (IO::kReading) {
            // The three bits are cleared before they are set from v, so a default in the record
            // cannot survive a file that says otherwise. The other flags pass through.
            flags = static_cast<int16_t>((flags & ~(Layer::kFrozen | Layer::kFrozenInNewViewports | Layer::kLocked)) |
                                         ((v & 1) ? Layer::kFrozen : 0) | ((v & 4) ? Layer::kFrozenInNewViewports : 0) |
                                         ((v & 8) ? Layer::kLocked : 0));
            off = v & 2;
            l.plottable = v & 16;
            // The mask keeps five bits, so the index lies between 0 and 31 even when v is negative
            // and the shift brings in ones from the left.
            l.lineWeight = lineWeightOfIndex((v >> 5) & 0x1F);
        }
    }
    // A negative colour is a layer that is off.
    bool negative = false;
    RecordColor(c.d, l.color, &negative);
    if constexpr (IO::kReading) {
        l.flags = flags;
        // Either sign is enough: the off bit read above or a negative colour index.
        l.off = off || negative;
    }
    XrefHandle(c);
    // The handles a version adds stand between the external reference and the line type, so the
    // tests have to run in this order for the line type to be found.
    if (c.r2000())
        c.ref(l.plotStyle, 5);
    if (c.r2007())
        c.ref(l.material, 5);
    c.ref(l.linetype, 5);
}

template <class IO> void StyleLayout(Ctx<IO>& c, TextStyle& s) {
    EntryCommon(c, s);
    FlagBit(c.d, s.flags, TextStyle::kVertical);
    FlagBit(c.d, s.flags, TextStyle::kShapeFile);
    c.d.BD(s.fixedHeight);
    c.d.BD(s.widthFactor);
    c.d.BD(s.obliqueAngle);
    // The file has a single byte for these flags, so just their low eight bits are stored.
    uint8_t generation = static_cast<uint8_t>(s.generationFlags);
    c.d.RC(generation);
    s.generationFlags = generation;
    c.d.BD(s.lastHeight);
    c.d.TV(s.fontFile);
    c.d.TV(s.bigFontFile);
    XrefHandle(c);
}

// The strings area of a line type: R13 to R2004 keep 256 bytes, in which a text dash's text
// starts at the offset its shape number gives; R2007 and later 512 bytes of UTF-16 texts, and
// only when a dash holds a text.
constexpr size_t kStringsArea = 256;
constexpr size_t kStringsAreaUnicode = 512;

// The dashes and their texts lie apart in the file, which makes two passes necessary. Writing
// gathers the texts in the area while the dashes go out, each carrying its text's offset as its
// shape number, then writes the area. Reading takes the dashes first, then the area, and turns the
// offsets into texts in a second loop.
template <class IO> void LtypeLayout(Ctx<IO>& c, Linetype& t) {
    EntryCommon(c, t);
    c.d.TV(t.description);
    c.d.BD(t.patternLength);
    uint8_t alignment = static_cast<uint8_t>(t.alignment);
    c.d.RC(alignment);
    t.alignment = alignment;
    uint8_t n = static_cast<uint8_t>(t.dashes.size());
    c.d.RC(n);
    // The least a dash can take is 6 * 2 + 64 * 2 = 140 bits: two bits for a short form of a
    // bit-coded value and 64 for each raw offset coordinate. Checking against it stops a false
    // count before the dashes are created.
    if constexpr (IO::kReading)
        t.dashes.assign(c.d.checkCount(n, 6 * 2 + 64 * 2, "dashes"), {});
    const bool unicode = c.r2007();
    const size_t areaSize = unicode ? kStringsAreaUnicode : kStringsArea;
    // Zeroed, which gives the texts their terminators: the writer just steps over the bytes behind
    // a text.
    Bytes area(areaSize, 0);
    size_t areaUsed = 0;
    for (Linetype::Dash& dash : t.dashes) {
        c.d.BD(dash.length);
        int16_t shape = dash.shapeNumber;
        if constexpr (!IO::kReading) {
            if (unicode && !dash.text.empty()) {
                const std::vector<uint16_t> units = utf8ToUtf16(dash.text);
                // The text must fit with its two-byte terminator: two units need 2 * 2 + 2 = 6
                // bytes.
                if (areaUsed + 2 * units.size() + 2 <= areaSize) {
                    shape = static_cast<int16_t>(areaUsed);
                    for (uint16_t u : units) {
                        // Low byte first, as the reading loop below puts the units together.
                        area[areaUsed++] = static_cast<uint8_t>(u);
                        area[areaUsed++] = static_cast<uint8_t>(u >> 8);
                    }
                    // Steps over the terminator: "AB" at offset 0 fills bytes 0 to 3, bytes 4 and
                    // 5 stay zero and the next text starts at 6.
                    areaUsed += 2;
                }
            } else if (!unicode && !dash.text.empty() && areaUsed + dash.text.size() < kStringsArea) {
                shape = static_cast<int16_t>(areaUsed);
                const std::string bytes = encodeText(dash.text, c.d.codePage(), Unmappable::Escape);
                // Measured again on the encoded bytes, because an escape for a character outside
                // the code page can be longer than its UTF-8 form.
                if (areaUsed + bytes.size() < kStringsArea) {
                    std::memcpy(area.data() + areaUsed, bytes.data(), bytes.size());
                    // One more for the zero that ends the text: "ABC" at offset 0 puts the next
                    // text at 4.
                    areaUsed += bytes.size() + 1;
                }
            }
        }
        c.d.BS(shape);
        // On writing this may replace a shape number with an offset. That is harmless to the
        // caller, since encodeObject hands in a clone.
        dash.shapeNumber = shape;
        c.d.RD(dash.offset.x);
        c.d.RD(dash.offset.y);
        c.d.BD(dash.scale);
        c.d.BD(dash.rotation);
        c.d.BS(dash.shapeFlags);
    }
    // Decided after the dash loop because on reading the flags are known just then. Before R2007
    // the area is there even when no dash has a text.
    bool hasText = !unicode;
    for (const Linetype::Dash& dash : t.dashes)
        hasText = hasText || (dash.shapeFlags & Linetype::Dash::kText);
    if (hasText)
        c.d.Bytes(area, areaSize);
    for (Linetype::Dash& dash : t.dashes) {
        if constexpr (IO::kReading) {
            if (unicode && (dash.shapeFlags & Linetype::Dash::kText)) {
                // Taken as unsigned, so a negative shape number becomes a large offset and fails
                // the range test: -2 turns into 65534.
                const size_t at = static_cast<uint16_t>(dash.shapeNumber);
                // The units lie on even offsets, so an odd one cannot be the start of a text.
                if (at >= areaSize || (at & 1))
                    c.d.fail("a line-type text beyond its strings area");
                std::vector<uint16_t> units;
                // Stops at a zero unit or at the end of the area, so a text without a terminator
                // cannot run past it. The bytes 41 00 42 00 00 00 give "AB".
                for (size_t k = at; k + 1 < areaSize && (area[k] | area[k + 1]); k += 2)
                    units.push_back(static_cast<uint16_t>(area[k] | (area[k + 1] << 8)));
                dash.text = utf16ToUtf8(units);
                // The number was an offset into an area that is now gone, so it is cleared once
                // the text has been taken out.
                dash.shapeNumber = 0;
            } else if (dash.shapeFlags & Linetype::Dash::kText) {
                const size_t at = static_cast<uint16_t>(dash.shapeNumber);
                if (at >= kStringsArea)
                    c.d.fail("a line-type text beyond its strings area");
                size_t end = at;
                // A text that fills the area to its last byte has no zero behind it, hence the
                // bound.
                while (end < kStringsArea && area[end])
                    ++end;
                dash.text = decodeText(std::string_view(reinterpret_cast<const char*>(area.data()) + at, end - at),
                                       c.d.codePage());
                dash.shapeNumber = 0;
            }
        }
    }
    XrefHandle(c);
    // The styles need a loop of their own: their handles follow the external reference's, one for
    // each dash in the order of the dashes, including dashes without a text.
    for (Linetype::Dash& dash : t.dashes)
        c.ref(dash.style, 5);
}

// Four single bits of the mode in rising order, 1, 2, 4 and 8, shared by the view and viewport
// records.
template <class IO> void ViewMode(IO& io, int16_t& mode) {
    for (int i = 0; i < 4; ++i)
        FlagBit(io, mode, static_cast<int16_t>(1 << i));
}

// R2007 and later: the default lighting of a view or viewport (kept by the program's
// defaults: the records hold no lighting).
template <class IO> void DefaultLighting(Ctx<IO>& c) {
    if (!c.r2007())
        return;
    // These values are what gets written. On reading they are overwritten and dropped, which keeps
    // the fields behind them in place.
    bool useDefault = true;
    uint8_t lightingType = 1;
    double brightness = 0.0, contrast = 0.0;
    int16_t ambient = 250;
    c.d.B(useDefault);
    c.d.RC(lightingType);
    c.d.BD(brightness);
    c.d.BD(contrast);
    c.d.CMC(ambient);
}

template <class IO> void ViewLayout(Ctx<IO>& c, View& v) {
    EntryCommon(c, v);
    c.d.BD(v.height);
    c.d.BD(v.width);
    c.d.RD2(v.center);
    c.d.BD3(v.target);
    c.d.BD3(v.viewDirection);
    c.d.BD(v.twist);
    c.d.BD(v.lensLength);
    c.d.BD(v.frontClip);
    c.d.BD(v.backClip);
    ViewMode(c.d, v.viewMode);
    if (c.r2000()) {
        uint8_t render = static_cast<uint8_t>(v.renderMode);
        c.d.RC(render);
        v.renderMode = render;
    }
    DefaultLighting(c);
    FlagBit(c.d, v.flags, 1);  // a paper-space view
    if (c.r2000()) {
        c.d.B(v.ucsAssociated);
        // This bit decides twice: here for the coordinate system's fields and further down for its
        // two handles. Both tests must agree, or the handles behind them are read from the wrong
        // place.
        if (v.ucsAssociated) {
            // The axes of an unrotated system, written as they stand because the view keeps no
            // values for them; on reading they are filled and dropped.
            Point3 origin, x{1, 0, 0}, y{0, 1, 0};
            double elevation = 0;
            int16_t ortho = 0;
            c.d.BD3(origin), c.d.BD3(x), c.d.BD3(y), c.d.BD(elevation), c.d.BS(ortho);
        }
    }
    if (c.r2007()) {
        bool cameraPlottable = false;
        c.d.B(cameraPlottable);
    }
    XrefHandle(c);
    if (c.r2000() && v.ucsAssociated) {
        Handle base = kNullHandle, named = kNullHandle;
        c.ref(base, 5);
        c.ref(named, 5);
    }
    if (c.r2007()) {
        // The background, the visual style, the sun and the live section.
        Handle background = kNullHandle, style = kNullHandle, sun = kNullHandle, section = kNullHandle;
        // All four are null on writing and dropped on reading.
        c.ref(background, 4);
        c.ref(style, 5);
        c.ref(sun, 3);
        c.ref(section, 4);
    }
}

template <class IO> void UcsLayout(Ctx<IO>& c, Ucs& u) {
    EntryCommon(c, u);
    c.d.BD3(u.origin);
    c.d.BD3(u.xAxis);
    c.d.BD3(u.yAxis);
    if (c.r2000()) {
        c.d.BD(u.elevation);
        c.d.BS(u.orthoType);
        int16_t orthographicType = 0;
        c.d.BS(orthographicType);
    }
    XrefHandle(c);
    if (c.r2000()) {
        // The record has no member for this second handle, so it goes out null and is dropped on
        // reading, while baseUcs is kept.
        Handle named = kNullHandle;
        c.ref(u.baseUcs, 5);
        c.ref(named, 5);
    }
}

template <class IO> void VportLayout(Ctx<IO>& c, ViewportRecord& v) {
    EntryCommon(c, v);
    c.d.BD(v.viewHeight);
    // The file holds the view's width; the record its ratio to the height.
    double width = v.aspectRatio * v.viewHeight;
    c.d.BD(width);
    // A height of 10 and a width of 15 give the ratio 1.5, and writing multiplies back to 15. The
    // height has to be transferred first; a height of zero gives a ratio of 0 instead of a
    // division by zero.
    if constexpr (IO::kReading)
        v.aspectRatio = v.viewHeight != 0 ? width / v.viewHeight : 0.0;
    c.d.RD2(v.viewCenter);
    c.d.BD3(v.viewTarget);
    c.d.BD3(v.viewDirection);
    c.d.BD(v.viewTwist);
    c.d.BD(v.lensLength);
    c.d.BD(v.frontClip);
    c.d.BD(v.backClip);
    ViewMode(c.d, v.viewMode);
    if (c.r2000()) {
        uint8_t render = static_cast<uint8_t>(v.renderMode);
        c.d.RC(render);
        v.renderMode = render;
    }
    DefaultLighting(c);
    c.d.RD2(v.lowerLeft);
    c.d.RD2(v.upperRight);
    FlagBit(c.d, v.viewMode, 8);  // UCSFOLLOW
    c.d.BS(v.circleSides);
    // Not kept in the record: the initial values are what a written file gets.
    bool fastZoom = true, icon0 = false, icon1 = false;
    c.d.B(fastZoom);
    c.d.B(icon0);
    c.d.B(icon1);
    c.d.B(v.gridOn);
    c.d.RD2(v.gridSpacing);
    c.d.B(v.snapOn);
    // The file has one bit for the style, so any value other than 0 becomes 1, in the record as
    // well.
    bool snapStyle = v.snapStyle != 0;
    c.d.B(snapStyle);
    v.snapStyle = snapStyle ? 1 : 0;
    c.d.BS(v.snapIsoPair);
    c.d.BD(v.snapRotation);
    c.d.RD2(v.snapBase);
    c.d.RD2(v.snapSpacing);
    if (c.r2000()) {
        bool unknown = false, ucsPerViewport = false;
        double elevation = 0;
        int16_t ortho = 0;
        c.d.B(unknown);
        c.d.B(ucsPerViewport);
        // The origin and axes are kept, while the elevation and the orthographic type behind them
        // go through locals and are written as 0.
        c.d.BD3(v.ucsOrigin);
        c.d.BD3(v.ucsXAxis);
        c.d.BD3(v.ucsYAxis);
        c.d.BD(elevation);
        c.d.BS(ortho);
    }
    if (c.r2007()) {
        // The grid's display flags and its major lines.
        int16_t gridFlags = 0, gridMajor = 5;
        c.d.BS(gridFlags);
        c.d.BS(gridMajor);
    }
    XrefHandle(c);
    if (c.r2007()) {
        Handle background = kNullHandle, style = kNullHandle, sun = kNullHandle;
        c.ref(background, 4);
        c.ref(style, 5);
        c.ref(sun, 3);
    }
    if (c.r2000()) {
        Handle base = kNullHandle, named = kNullHandle;
        c.ref(base, 5);
        c.ref(named, 5);
    }
}

template <class IO> void AppidLayout(Ctx<IO>& c, RegApp& a) {
    EntryCommon(c, a);
    // Written as 0 and dropped on reading.
    uint8_t unknown = 0;
    c.d.RC(unknown);
    XrefHandle(c);
}

// ---- dimension styles ----------------------------------------------------------------------

enum class DimCode : uint8_t { B, RC, BS, BD, T, CMC };
// One step of a dimension style's layout: which variable comes next and in which form it is
// stored. The tables below are walked front to back, so their order is the order in the file;
// moving or adding an entry shifts everything after it.
struct DimField {
    DimVar var;
    DimCode code;
};
using V = DimVar;
using D = DimCode;

// The order of R13 and R14. The arrow blocks are texts here, their names, and several of the small
// settings take a byte that are bit shorts from R2000 on.
constexpr DimField kDimR13[] = {
    {V::Dimtol, D::B}, {V::Dimlim, D::B}, {V::Dimtih, D::B}, {V::Dimtoh, D::B}, {V::Dimse1, D::B},
    {V::Dimse2, D::B}, {V::Dimalt, D::B}, {V::Dimtofl, D::B}, {V::Dimsah, D::B}, {V::Dimtix, D::B},
    {V::Dimsoxd, D::B}, {V::Dimaltd, D::RC}, {V::Dimzin, D::RC}, {V::Dimsd1, D::B}, {V::Dimsd2, D::B},
    {V::Dimtolj, D::RC}, {V::Dimjust, D::RC}, {V::Dimfit, D::RC}, {V::Dimupt, D::B}, {V::Dimtzin, D::RC},
    {V::Dimaltz, D::RC}, {V::Dimalttz, D::RC}, {V::Dimtad, D::RC}, {V::Dimunit, D::BS}, {V::Dimaunit, D::BS},
    {V::Dimdec, D::BS}, {V::Dimtdec, D::BS}, {V::Dimaltu, D::BS}, {V::Dimalttd, D::BS}, {V::Dimscale, D::BD},
    {V::Dimasz, D::BD}, {V::Dimexo, D::BD}, {V::Dimdli, D::BD}, {V::Dimexe, D::BD}, {V::Dimrnd, D::BD},
    {V::Dimdle, D::BD}, {V::Dimtp, D::BD}, {V::Dimtm, D::BD}, {V::Dimtxt, D::BD}, {V::Dimcen, D::BD},
    {V::Dimtsz, D::BD}, {V::Dimaltf, D::BD}, {V::Dimlfac, D::BD}, {V::Dimtvp, D::BD}, {V::Dimtfac, D::BD},
    {V::Dimgap, D::BD}, {V::Dimpost, D::T}, {V::Dimapost, D::T}, {V::Dimblk, D::T}, {V::Dimblk1, D::T},
    {V::Dimblk2, D::T}, {V::Dimclrd, D::CMC}, {V::Dimclre, D::CMC}, {V::Dimclrt, D::CMC},
};

// The order of R2000 and later. The arrow blocks are missing because they are now handles, which
// DimstyleLayout moves. Dimfit and Dimunit are gone too, while Dimatfit, Dimtmove, Dimlunit and
// Dimfrac appear.
constexpr DimField kDimR2000[] = {
    {V::Dimpost, D::T}, {V::Dimapost, D::T}, {V::Dimscale, D::BD}, {V::Dimasz, D::BD}, {V::Dimexo, D::BD},
    {V::Dimdli, D::BD}, {V::Dimexe, D::BD}, {V::Dimrnd, D::BD}, {V::Dimdle, D::BD}, {V::Dimtp, D::BD},
    {V::Dimtm, D::BD}, {V::Dimtol, D::B}, {V::Dimlim, D::B}, {V::Dimtih, D::B}, {V::Dimtoh, D::B},
    {V::Dimse1, D::B}, {V::Dimse2, D::B}, {V::Dimtad, D::BS}, {V::Dimzin, D::BS}, {V::Dimazin, D::BS},
    {V::Dimtxt, D::BD}, {V::Dimcen, D::BD}, {V::Dimtsz, D::BD}, {V::Dimaltf, D::BD}, {V::Dimlfac, D::BD},
    {V::Dimtvp, D::BD}, {V::Dimtfac, D::BD}, {V::Dimgap, D::BD}, {V::Dimaltrnd, D::BD}, {V::Dimalt, D::B},
    {V::Dimaltd, D::BS}, {V::Dimtofl, D::B}, {V::Dimsah, D::B}, {V::Dimtix, D::B}, {V::Dimsoxd, D::B},
    {V::Dimclrd, D::CMC}, {V::Dimclre, D::CMC}, {V::Dimclrt, D::CMC}, {V::Dimadec, D::BS}, {V::Dimdec, D::BS},
    {V::Dimtdec, D::BS}, {V::Dimaltu, D::BS}, {V::Dimalttd, D::BS}, {V::Dimaunit, D::BS}, {V::Dimfrac, D::BS},
    {V::Dimlunit, D::BS}, {V::Dimdsep, D::BS}, {V::Dimtmove, D::BS}, {V::Dimjust, D::BS}, {V::Dimsd1, D::B},
    {V::Dimsd2, D::B}, {V::Dimtolj, D::BS}, {V::Dimtzin, D::BS}, {V::Dimaltz, D::BS}, {V::Dimalttz, D::BS},
    {V::Dimupt, D::B}, {V::Dimatfit, D::BS}, {V::Dimlwd, D::BS}, {V::Dimlwe, D::BS},
};

// Fetches the variable, transfers it in the form the table names and stores it back. On writing
// the store returns what was sent, and goes to the clone that encodeObject made.
template <class IO> void DimField1(IO& io, DimVars& vars, const DimField& f, DecodedObject* out) {
    switch (f.code) {
    case D::B: {
        bool b = vars.integer(f.var) != 0;
        io.B(b);
        vars.setInteger(f.var, b ? 1 : 0);
        break;
    }
    case D::RC: {
        uint8_t v = static_cast<uint8_t>(vars.integer(f.var));
        io.RC(v);
        vars.setInteger(f.var, v);
        break;
    }
    case D::BS:
    // Here a colour is its index alone, held like any other integer variable; it differs from a
    // bit short just in the call that transfers it.
    case D::CMC: {
        int16_t v = static_cast<int16_t>(vars.integer(f.var));
        if (f.code == D::CMC)
            io.CMC(v);
        else
            io.BS(v);
        vars.setInteger(f.var, v);
        break;
    }
    case D::BD: {
        double v = vars.real(f.var);
        io.BD(v);
        vars.setReal(f.var, v);
        break;
    }
    case D::T: {
        // The variable's own group code tells an arrow block, whose value is a handle, from a real
        // text such as Dimpost. Its name therefore cannot be fetched from or stored in vars as
        // text and goes to out->blockNames instead.
        const bool isBlock = groupTypeOf(dimVarInfo(f.var).code) == GroupType::Handle;
        std::string v = isBlock ? std::string() : vars.text(f.var);
        io.T(v);
        if (isBlock) {
            // R13 and R14 name the arrow blocks; the reader finds them once the blocks are in.
            if (out && !v.empty())
                out->blockNames.push_back({f.var, v});
        } else {
            vars.setText(f.var, v);
        }
        break;
    }
    }
}

// The table gives the order of the plain variables; what it cannot express, the fields of later
// versions and the handles, is spelled out after it.
template <class IO> void DimstyleLayout(Ctx<IO>& c, DimStyle& s) {
    EntryCommon(c, s);
    if (c.r2000())
        for (const DimField& f : kDimR2000)
            DimField1(c.d, s.vars, f, c.out);
    else
        for (const DimField& f : kDimR13)
            DimField1(c.d, s.vars, f, c.out);
    if (c.r2007()) {
        // R2007 and later: the text fill, the fixed extension lines and the jog angle; R2010
        // and later the text direction and the sub-unit suffixes. The database keeps none of
        // them: they are read past.
        int16_t fill = 0, fillColor = 0;
        // The jog angle's default is a quarter of pi, 45 degrees in radians.
        double fixedLength = 1.0, jog = 0.7853981633974483;
        bool fixedOn = false;
        c.d.BS(fill);
        c.d.CMC(fillColor);
        c.d.BD(fixedLength);
        c.d.B(fixedOn);
        c.d.BD(jog);
        if (c.r2010()) {
            bool direction = false;
            double altFactor = 0.0, factor = 0.0;
            std::string altSuffix, suffix;
            c.d.B(direction);
            c.d.BD(altFactor);
            c.d.T(altSuffix);
            c.d.BD(factor);
            c.d.T(suffix);
        }
    }
    bool unknown = false;
    c.d.B(unknown);
    XrefHandle(c);
    // The variables are reached by key and not by reference, so each handle is copied out,
    // transferred and put back. The order of the calls is the order of the handles.
    auto handleVar = [&](DimVar v) {
        Handle x = s.vars.handle(v);
        c.ref(x, 5);
        s.vars.setHandle(v, x);
    };
    handleVar(V::Dimtxsty);
    // The counterpart of the names in the R13 table: from R2000 the arrow blocks are given
    // directly by handle and need no later search.
    if (c.r2000()) {
        handleVar(V::Dimldrblk);
        handleVar(V::Dimblk);
        handleVar(V::Dimblk1);
        handleVar(V::Dimblk2);
    }
    if (c.r2007()) {
        // The line types of the dimension line and of the two extension lines.
        Handle dimLinetype = kNullHandle, ext1 = kNullHandle, ext2 = kNullHandle;
        c.ref(dimLinetype, 5);
        c.ref(ext1, 5);
        c.ref(ext2, 5);
    }
}

// ---- objects -------------------------------------------------------------------------------

template <class IO> void DictionaryLayout(Ctx<IO>& c, Dictionary& dict, bool withDefault) {
    int32_t n = 0;
    const size_t count = c.count(n, dict.size(), true);
    if (c.r14()) {
        uint8_t unknown = 0;
        c.d.RC(unknown);
    }
    if (c.r2000()) {
        int16_t cloning = dict.mergeStyle;
        c.d.BS(cloning);
        dict.mergeStyle = cloning;
        // Has to be settled before the values are transferred, because it chooses their handle
        // code, 3 for a hard owner and 2 for a soft one.
        uint8_t hard = dict.hardOwner ? 1 : 0;
        c.d.RC(hard);
        dict.hardOwner = hard != 0;
    }
    // The keys and the values lie in different streams, so they are moved as two parallel lists
    // and paired by index: the third key belongs to the third handle.
    std::vector<std::string> keys;
    std::vector<Handle> values;
    if constexpr (IO::kReading) {
        // The keys lie in the strings stream from R2007 on.
        (c.d.strings() ? *c.d.strings() : c.d).checkCount(static_cast<int64_t>(count), 2, "dictionary keys");
        // Sized only after the count has passed the check, so a false count fails instead of
        // asking for memory.
        keys.resize(count);
    } else {
        for (const Dictionary::Entry& e : dict.entries()) {
            keys.push_back(e.key);
            values.push_back(e.value);
        }
    }
    for (std::string& k : keys)
        c.d.TV(k);
    c.refs(values, count, dict.hardOwner ? 3 : 2);
    if constexpr (IO::kReading) {
        for (size_t i = 0; i < count; ++i) {
            // An entry is found by its key, so one without a key is refused and the whole object
            // with it.
            if (keys[i].empty())
                c.d.fail("a dictionary entry without a key");
            // Duplicate-record cloning: a key met twice keeps its first place and takes the
            // later value.
            dict.setAt(keys[i], values[i]);
        }
    }
    if (withDefault) {
        // The cast holds because withDefault is passed as true for just one kind, for which
        // MakeObject creates, and encodeObject has tested, this very class.
        auto& wd = static_cast<DictionaryWithDefault&>(dict);
        c.ref(wd.defaultEntry, 5);
    }
}

// Xrecord data: each item a code (RS) and its value in the form of its code's kind.
template <class IO> void XrecordData(IO& io, Groups& data, int32_t size);

// The items carry no count: the size in bytes is all that ends the loop, so an item read in the
// wrong form would misplace those after it. The checks on the position exist to catch that.
template <> void XrecordData(BitReader& io, Groups& data, int32_t size) {
    const size_t n = io.checkCount(size, 8, "xrecord data bytes");
    const size_t end = io.position() + n * 8;
    while (io.position() < end) {
        // Widened through an unsigned type, so a code with its top bit set stays positive.
        const int code = static_cast<uint16_t>(io.readRS());
        // A point is stored once under its first code with three coordinates, and is split here
        // into three groups: 10 becomes 10, 20 and 30, and 1010 becomes 1010, 1020 and 1030.
        if ((code >= 10 && code <= 17) || (code >= 1010 && code <= 1013)) {
            const double x = io.readRD(), y = io.readRD(), z = io.readRD();
            data.push_back(GroupValue::real(code, x));
            data.push_back(GroupValue::real(code + 10, y));
            data.push_back(GroupValue::real(code + 20, z));
            continue;
        }
        // Caught before groupTypeOf is asked: these codes take one byte here, and the writer makes
        // the same exception.
        if (code >= 280 && code <= 299) {
            data.push_back(GroupValue::integer(code, io.readRC()));
            continue;
        }
        switch (groupTypeOf(code)) {
        case GroupType::String: {
            // Both forms start with a 16-bit length, but it counts two-byte units here and single
            // bytes before R2007, and the older form has one more byte behind it.
            if (io.version() >= Version::R2007) {
                // R2007 and later: the count of UTF-16 units and the units.
                const size_t len = io.checkCount(static_cast<uint16_t>(io.readRS()), 16, "xrecord text units");
                std::vector<uint16_t> units(len);
                for (uint16_t& u : units)
                    u = static_cast<uint16_t>(io.readRS());
                // Zeros at the end count as padding and are removed; a zero in the middle stays.
                while (!units.empty() && units.back() == 0)
                    units.pop_back();
                data.push_back(GroupValue::text(code, utf16ToUtf8(units)));
                break;
            }
            const size_t len = io.checkCount(static_cast<uint16_t>(io.readRS()), 8, "xrecord text bytes");
            // Passed over: the text is decoded with the drawing's code page.
            io.readRC();  // the code page
            std::string s(len, '\0');
            for (char& ch : s)
                ch = static_cast<char>(io.readRC());
            while (!s.empty() && s.back() == '\0')
                s.pop_back();
            // The bytes are turned into text first, and then the escapes that stand for characters
            // outside the code page are resolved.
            data.push_back(GroupValue::text(code, decodeEscapes(decodeText(s, io.codePage()))));
            break;
        }
        case GroupType::Double: data.push_back(GroupValue::real(code, io.readRD())); break;
        case GroupType::Int16: data.push_back(GroupValue::integer(code, io.readRS())); break;
        case GroupType::Int32: data.push_back(GroupValue::integer(code, io.readRL())); break;
        case GroupType::Bool: data.push_back(GroupValue::integer(code, io.readRC())); break;
        case GroupType::Int64:
        case GroupType::Handle: {
            // Eight raw bytes with the lowest first: 34 12 and six zeros give 0x1234. A handle is
            // stored in full here, unlike the coded handles of the handle stream.
            uint64_t v = 0;
            for (int i = 0; i < 8; ++i)
                v |= static_cast<uint64_t>(io.readRC()) << (8 * i);
            if (groupTypeOf(code) == GroupType::Handle)
                data.push_back(GroupValue::handle(code, v));
            else
                data.push_back(GroupValue::integer(code, static_cast<int64_t>(v)));
            break;
        }
        case GroupType::Binary: {
            // The length is one byte, so a binary item holds at most 255 bytes.
            const size_t len = io.readRC();
            Bytes b;
            io.Bytes(b, len);
            data.push_back(GroupValue::binary(code, std::move(b)));
            break;
        }
        default:
            io.fail("an xrecord group of the unknown code " + std::to_string(code));
        }
        // Stops at the item that went too far. Points and the one-byte codes skip this test with
        // their continue and are caught by the test behind the loop.
        if (io.position() > end)
            io.fail("an xrecord group runs past the xrecord's data");
    }
    if (io.position() != end)
        io.fail("the xrecord's data does not end where its size says");
}

template <> void XrecordData(BitWriter& out, Groups& data, int32_t) {
    // The items go into a writer of their own because their size in bytes has to stand in front of
    // them and is known only at the end.
    BitWriter io(out.version());
    for (size_t i = 0; i < data.size(); ++i) {
        const GroupValue& g = data[i];
        const int code = g.code();
        io.writeRS(static_cast<int16_t>(code));
        if ((code >= 10 && code <= 17) || (code >= 1010 && code <= 1013)) {
            io.writeRD(g.asDouble());
            // The two groups behind the first are the y and z that the reader split off, so they
            // are written with it and skipped. Where the data ends early the missing coordinates
            // are 0.
            io.writeRD(i + 1 < data.size() ? data[i + 1].asDouble() : 0.0);
            io.writeRD(i + 2 < data.size() ? data[i + 2].asDouble() : 0.0);
            i += 2;
            continue;
        }
        if (code >= 280 && code <= 299) {
            io.writeRC(static_cast<uint8_t>(g.asInt()));
            continue;
        }
        switch (groupTypeOf(code)) {
        case GroupType::String: {
            if (out.version() >= Version::R2007) {
                const std::vector<uint16_t> units = utf8ToUtf16(g.asString());
                io.writeRS(static_cast<int16_t>(units.size()));
                for (uint16_t u : units)
                    io.writeRS(static_cast<int16_t>(u));
                break;
            }
            // Encoded before its length is written, as the length counts the bytes that really
            // follow, escapes included.
            const std::string s = encodeText(g.asString(), out.codePage(), Unmappable::Escape);
            io.writeRS(static_cast<int16_t>(s.size()));
            // The code page byte, which the reader passes over.
            io.writeRC(30);
            for (char ch : s)
                io.writeRC(static_cast<uint8_t>(ch));
            break;
        }
        case GroupType::Double: io.writeRD(g.asDouble()); break;
        case GroupType::Int16: io.writeRS(static_cast<int16_t>(g.asInt())); break;
        case GroupType::Int32: io.writeRL(static_cast<int32_t>(g.asInt())); break;
        case GroupType::Bool: io.writeRC(static_cast<uint8_t>(g.asInt())); break;
        case GroupType::Int64:
        case GroupType::Handle: {
            const uint64_t v = groupTypeOf(code) == GroupType::Handle ? g.asHandle() : static_cast<uint64_t>(g.asInt());
            for (int k = 0; k < 8; ++k)
                io.writeRC(static_cast<uint8_t>(v >> (8 * k)));
            break;
        }
        case GroupType::Binary: {
            const Bytes& b = g.asBytes();
            // The length has to fit in one byte, so of 300 bytes the first 255 are written, in the
            // count and in the loop alike.
            io.writeRC(static_cast<uint8_t>(std::min<size_t>(b.size(), 255)));
            for (size_t k = 0; k < b.size() && k < 255; ++k)
                io.writeRC(b[k]);
            break;
        }
        default:
            // Refused, because without a known form the reader could not tell where the group
            // ends.
            throw Error(ErrorCode::InvalidInput, "DWG: an xrecord group of the code " + std::to_string(code) +
                                                     " has no form in the file");
        }
    }
    // The size is exact because all the items are made of whole bytes and leave no part of a byte
    // over.
    out.writeBL(static_cast<int32_t>(io.bytes().size()));
    out.append(io);
}

template <class IO> void XrecordLayout(Ctx<IO>& c, Xrecord& x) {
    // When reading, the size comes off the stream first and bounds the data. When writing, the
    // routine works out and writes the size itself, so the 0 is ignored.
    if constexpr (IO::kReading)
        XrecordData(c.d, x.data, c.d.readBL());
    else
        XrecordData(c.d, x.data, 0);
    if (c.r2000())
        c.d.BS(x.cloningFlag);
    // The handles the data refers to follow to the end of the object.
    if constexpr (IO::kReading) {
        // Nothing counts these handles, so they are taken until less than the shortest handle, 8
        // bits, is left; the rest is padding. They are dropped, and none are written.
        while (c.h.bitsLeft() >= 8) {
            Handle ignored = kNullHandle;
            c.ref(ignored, 4);
        }
    }
}

template <class IO> void GroupLayout(Ctx<IO>& c, Group& g) {
    c.d.TV(g.description);
    // The file has bit shorts for these two yes-or-no settings, so any value other than 0 read
    // here counts as yes.
    int16_t unnamed = g.unnamed ? 1 : 0, selectable = g.selectable ? 1 : 0;
    c.d.BS(unnamed);
    c.d.BS(selectable);
    g.unnamed = unnamed != 0;
    g.selectable = selectable != 0;
    int32_t n = 0;
    const size_t count = c.count(n, g.entities.size(), true);
    c.refs(g.entities, count, 5);
}

template <class IO> void MlineStyleLayout(Ctx<IO>& c, MlineStyle& m) {
    c.d.TV(m.name);
    c.d.TV(m.description);
    c.d.BS(m.flags);
    RecordColor(c.d, m.fillColor);
    c.d.BD(m.startAngle);
    c.d.BD(m.endAngle);
    uint8_t n = static_cast<uint8_t>(m.elements.size());
    c.d.RC(n);
    // The least an element can take is taken as three two-bit short forms, 6 bits.
    if constexpr (IO::kReading)
        m.elements.assign(c.d.checkCount(n, 2 + 2 + 2, "multiline elements"), {});
    for (size_t i = 0; i < m.elements.size(); ++i) {
        MlineStyle::Element& e = m.elements[i];
        c.d.BD(e.offset);
        RecordColor(c.d, e.color);
        // The handle lies in the handle stream, so nothing takes the index's place among the
        // fields.
        if (c.r2018()) {
            // R2018 and later name the line type by its handle.
            c.ref(e.linetype, 5);
            continue;
        }
        // The line type by its index in the line-type table (0x7FFF by layer, 0x7FFE by block).
        int16_t index = 0x7FFF;
        c.d.BS(index);
        // An index means nothing until the line-type table is known, so it is left in out for the
        // caller. One is added for each element in order, so the third index belongs to the third
        // element.
        if (c.out)
            c.out->linetypeIndices.push_back(index);
    }
}

template <class IO> void DictionaryVarLayout(Ctx<IO>& c, DictionaryVar& v) {
    uint8_t schema = static_cast<uint8_t>(v.schema);
    c.d.RC(schema);
    v.schema = schema;
    c.d.TV(v.value);
}

// The plot settings and the layout proper form one unbroken run of fields, followed by the
// handles. A field added for a version has to stand at its exact place in that run, behind the
// test for its version.
template <class IO> void LayoutLayout(Ctx<IO>& c, Layout& l) {
    // The plot settings.
    c.d.TV(l.pageSetupName);
    c.d.TV(l.plotConfigFile);
    c.d.BS(l.plotLayoutFlags);
    c.d.BD(l.marginLeft);
    c.d.BD(l.marginBottom);
    c.d.BD(l.marginRight);
    c.d.BD(l.marginTop);
    c.d.BD(l.paperWidth);
    c.d.BD(l.paperHeight);
    c.d.TV(l.paperSizeName);
    c.d.BD2(l.plotOrigin);
    c.d.BS(l.paperUnits);
    c.d.BS(l.plotRotation);
    c.d.BS(l.plotType);
    c.d.BD2(l.windowMin);
    c.d.BD2(l.windowMax);
    // R2004 and later name the plot view by its handle (below).
    if (!c.r2004())
        c.d.TV(l.plotViewName);
    c.d.BD(l.scaleNumerator);
    c.d.BD(l.scaleDenominator);
    c.d.TV(l.currentStyleSheet);
    c.d.BS(l.standardScaleType);
    c.d.BD(l.scaleFactor);
    c.d.BD2(l.paperImageOrigin);
    // R2004 and later: the shade plot's mode, resolution level and custom resolution.
    if (c.r2004()) {
        c.d.BS(l.shadePlotMode);
        c.d.BS(l.shadePlotResolution);
        c.d.BS(l.shadePlotDpi);
    }
    // The layout.
    c.d.TV(l.layoutName);
    c.d.BS(l.tabOrder);
    c.d.BS(l.layoutFlags);
    c.d.BD3(l.ucsOrigin);
    c.d.RD2(l.limMin);
    c.d.RD2(l.limMax);
    c.d.BD3(l.insertionBase);
    c.d.BD3(l.ucsXAxis);
    c.d.BD3(l.ucsYAxis);
    c.d.BD(l.elevation);
    c.d.BS(l.ucsOrthoType);
    c.d.BD3(l.extMin);
    c.d.BD3(l.extMax);
    // R2004 and later: the layout's viewports (their count here, the list in the handles) and
    // the plot view by its handle. The reader resolves the view to its name and checks the list
    // against the viewports of the layout's block, which own them; the writer gives both.
    std::vector<Handle> viewports;
    Handle plotView = kNullHandle;
    // encodeObject has had LayoutLinks fill these in. They stay empty for a layout that belongs to
    // no database.
    if constexpr (!IO::kReading) {
        if (c.out) {
            viewports = c.out->layoutViewports;
            plotView = c.out->plotView;
        }
    }
    // Stays 0 before R2004, so the refs call at the end of the handles then moves nothing.
    size_t viewportCount = 0;
    if (c.r2004()) {
        int32_t n = 0;
        viewportCount = c.count(n, viewports.size(), true);
        c.ref(plotView, 5);
    }
    if (c.r2007()) {
        Handle visualStyle = kNullHandle;
        c.ref(visualStyle, 4);
    }
    c.ref(l.blockRecord, 4);
    c.ref(l.lastActiveViewport, 4);
    c.ref(l.baseUcs, 5);
    c.ref(l.ucs, 5);
    // The list is last among the handles although its count stands in the data, so the handles in
    // between have to be taken first.
    c.refs(viewports, viewportCount, 4);
    if constexpr (IO::kReading) {
        if (c.out) {
            c.out->layoutViewports = std::move(viewports);
            c.out->plotView = plotView;
        }
    }
}

// ---- the common data -----------------------------------------------------------------------

// The kinds by their fixed type or their class's record name.
enum class Kind : uint8_t {
    // The kind decides the way an object takes: None is kept as raw bits, Entity goes to
    // decodeEntity, Control to ControlLayout and the rest to KindLayout. A new kind needs a case
    // in KindOfType, MakeObject and KindLayout, and a branch in encodeObject.
    None, Entity, Control, Block, Layer, Style, Ltype, View, Ucs, Vport, Appid, Dimstyle,
    Dictionary, DictionaryWithDefault, Xrecord, Group, MlineStyle, Placeholder, DictionaryVar, Layout,
};

// The gaps are deliberate: 0x2A between the two ranges is the dictionary, and 0x09 has no name in
// FixedTypeName.
bool IsEntityType(int16_t t) {
    return (t >= 0x01 && t <= 0x29 && t != 0x09) || (t >= 0x2B && t <= 0x2F) || t == 0x4A || t == 0x4D ||
           t == 0x4E || t == type::kProxyEntity;
}

// Fixed types are settled by number. From kFirstClass on, the number means something just within
// this drawing and is looked up among its classes, where the first match counts. cls then points
// into the caller's list, which must outlive it, and is set even for a kind of None so that the
// object can be named.
Kind KindOfType(int16_t t, const std::vector<DwgClass>& classes, const DwgClass** cls) {
    *cls = nullptr;
    switch (t) {
    case type::kDictionary: return Kind::Dictionary;
    case type::kBlockControl: case type::kLayerControl: case type::kStyleControl: case type::kLtypeControl:
    case type::kViewControl: case type::kUcsControl: case type::kVportControl: case type::kAppidControl:
    case type::kDimstyleControl:
        return Kind::Control;
    case type::kBlockHeader: return Kind::Block;
    case type::kLayer: return Kind::Layer;
    case type::kStyle: return Kind::Style;
    case type::kLtype: return Kind::Ltype;
    case type::kView: return Kind::View;
    case type::kUcs: return Kind::Ucs;
    case type::kVport: return Kind::Vport;
    case type::kAppid: return Kind::Appid;
    case type::kDimstyle: return Kind::Dimstyle;
    case type::kGroup: return Kind::Group;
    case type::kMlineStyle: return Kind::MlineStyle;
    case type::kXrecord: return Kind::Xrecord;
    case type::kPlaceholder: return Kind::Placeholder;
    case type::kLayout: return Kind::Layout;
    default: break;
    }
    if (t >= type::kFirstClass) {
        for (const DwgClass& c : classes)
            if (c.number == t) {
                *cls = &c;
                // Tested before the names, so a class marked as an entity goes to decodeEntity
                // whatever it is called.
                if (c.itemClassId == 0x1F2)
                    return Kind::Entity;
                const std::string& n = c.dxfName;
                if (n == "DICTIONARYWDFLT" || n == "ACDBDICTIONARYWDFLT") return Kind::DictionaryWithDefault;
                if (n == "XRECORD") return Kind::Xrecord;
                if (n == "ACDBPLACEHOLDER") return Kind::Placeholder;
                if (n == "LAYOUT") return Kind::Layout;
                if (n == "DICTIONARYVAR") return Kind::DictionaryVar;
                if (n == "GROUP") return Kind::Group;
                if (n == "MLINESTYLE") return Kind::MlineStyle;
                if (n == "DICTIONARY") return Kind::Dictionary;
                return Kind::None;
            }
        return Kind::None;
    }
    return IsEntityType(t) ? Kind::Entity : Kind::None;
}

// To be called with control types only, since any other number falls through to the dimension
// styles. DecodeObjectData calls it after the kind has turned out to be Control.
TableKind TableOfControl(int16_t t) {
    switch (t) {
    case type::kBlockControl: return TableKind::Block;
    case type::kLayerControl: return TableKind::Layer;
    case type::kStyleControl: return TableKind::TextStyle;
    case type::kLtypeControl: return TableKind::Linetype;
    case type::kViewControl: return TableKind::View;
    case type::kUcsControl: return TableKind::Ucs;
    case type::kVportControl: return TableKind::Viewport;
    case type::kAppidControl: return TableKind::RegApp;
    default: return TableKind::DimStyle;
    }
}

// The inverse of TableOfControl; a table added to one has to be added to the other.
int16_t ControlOfTable(TableKind k) {
    switch (k) {
    case TableKind::Block: return type::kBlockControl;
    case TableKind::Layer: return type::kLayerControl;
    case TableKind::TextStyle: return type::kStyleControl;
    case TableKind::Linetype: return type::kLtypeControl;
    case TableKind::View: return type::kViewControl;
    case TableKind::Ucs: return type::kUcsControl;
    case TableKind::Viewport: return type::kVportControl;
    case TableKind::RegApp: return type::kAppidControl;
    default: return type::kDimstyleControl;
    }
}

// The names of the fixed types kept whole.
const char* FixedTypeName(int16_t t) {
    // Indexed by the type number itself, so the position of a name is its meaning: 19 is LINE and
    // 42, or 0x2A, is DICTIONARY. The empty text at 9 keeps the later names in place.
    static const char* names[] = {
        "UNUSED", "TEXT", "ATTRIB", "ATTDEF", "BLOCK", "ENDBLK", "SEQEND", "INSERT", "MINSERT", "", "VERTEX",
        "VERTEX", "VERTEX", "VERTEX", "VERTEX", "POLYLINE", "POLYLINE", "ARC", "CIRCLE", "LINE", "DIMENSION",
        "DIMENSION", "DIMENSION", "DIMENSION", "DIMENSION", "DIMENSION", "DIMENSION", "POINT", "3DFACE",
        "POLYLINE", "POLYLINE", "SOLID", "TRACE", "SHAPE", "VIEWPORT", "ELLIPSE", "SPLINE", "REGION",
        "3DSOLID", "BODY", "RAY", "XLINE", "DICTIONARY", "OLEFRAME", "MTEXT", "LEADER", "TOLERANCE", "MLINE",
    };
    if (t >= 0 && t < static_cast<int16_t>(std::size(names)))
        return names[t];
    switch (t) {
    case type::kVpEntHdrControl: return "VP_ENT_HDR_CONTROL";
    case type::kVpEntHdr: return "VP_ENT_HDR";
    case 0x4A: return "OLE2FRAME";
    case 0x4B: return "DUMMY";
    case 0x4C: return "LONG_TRANSACTION";
    case 0x4D: return "LWPOLYLINE";
    case 0x4E: return "HATCH";
    case 0x51: return "VBA_PROJECT";
    case type::kProxyEntity: return "ACAD_PROXY_ENTITY";
    case type::kProxyObject: return "ACAD_PROXY_OBJECT";
    // An empty name tells the caller to make one up from the number, such as DWG_TYPE_80.
    default: return "";
    }
}

// The layout of a kind, both directions; false for a kind without one.
template <class IO> bool KindLayout(Ctx<IO>& c, Kind kind, Object& o) {
    // The object must be of the class that MakeObject pairs with the kind, as the casts depend on
    // it.
    switch (kind) {
    case Kind::Block: BlockLayout(c, cast<BlockRecord>(o)); return true;
    case Kind::Layer: LayerLayout(c, cast<Layer>(o)); return true;
    case Kind::Style: StyleLayout(c, cast<TextStyle>(o)); return true;
    case Kind::Ltype: LtypeLayout(c, cast<Linetype>(o)); return true;
    case Kind::View: ViewLayout(c, cast<View>(o)); return true;
    case Kind::Ucs: UcsLayout(c, cast<Ucs>(o)); return true;
    case Kind::Vport: VportLayout(c, cast<ViewportRecord>(o)); return true;
    case Kind::Appid: AppidLayout(c, cast<RegApp>(o)); return true;
    case Kind::Dimstyle: DimstyleLayout(c, cast<DimStyle>(o)); return true;
    case Kind::Dictionary: DictionaryLayout(c, cast<Dictionary>(o), false); return true;
    case Kind::DictionaryWithDefault: DictionaryLayout(c, cast<Dictionary>(o), true); return true;
    case Kind::Xrecord: XrecordLayout(c, cast<Xrecord>(o)); return true;
    case Kind::Group: GroupLayout(c, cast<Group>(o)); return true;
    case Kind::MlineStyle: MlineStyleLayout(c, cast<MlineStyle>(o)); return true;
    // A placeholder has nothing beyond the common data, so there is nothing to transfer.
    case Kind::Placeholder: return true;
    case Kind::DictionaryVar: DictionaryVarLayout(c, cast<DictionaryVar>(o)); return true;
    case Kind::Layout: LayoutLayout(c, cast<Layout>(o)); return true;
    default: return false;
    }
}

// Gives null for None, Entity and Control. DecodeObjectData has returned for all three before it
// uses the result.
std::unique_ptr<Object> MakeObject(Kind kind) {
    switch (kind) {
    case Kind::Block: return std::make_unique<BlockRecord>();
    case Kind::Layer: return std::make_unique<Layer>();
    case Kind::Style: return std::make_unique<TextStyle>();
    case Kind::Ltype: return std::make_unique<Linetype>();
    case Kind::View: return std::make_unique<View>();
    case Kind::Ucs: return std::make_unique<Ucs>();
    case Kind::Vport: return std::make_unique<ViewportRecord>();
    case Kind::Appid: return std::make_unique<RegApp>();
    case Kind::Dimstyle: return std::make_unique<DimStyle>();
    case Kind::Dictionary: return std::make_unique<Dictionary>();
    case Kind::DictionaryWithDefault: return std::make_unique<DictionaryWithDefault>();
    case Kind::Xrecord: return std::make_unique<Xrecord>();
    case Kind::Group: return std::make_unique<Group>();
    case Kind::MlineStyle: return std::make_unique<MlineStyle>();
    case Kind::Placeholder: return std::make_unique<Placeholder>();
    case Kind::DictionaryVar: return std::make_unique<DictionaryVar>();
    case Kind::Layout: return std::make_unique<Layout>();
    default: return nullptr;
    }
}

// A control object: its entries, and the block control's and line-type control's two records
// outside the count.
template <class IO> void ControlLayout(Ctx<IO>& c, int16_t t, std::vector<Handle>& entries, size_t& extra) {
    int32_t n = 0;
    // In entries the counted records come first and the last extra handles are those outside the
    // count: five entries with an extra of 2 write a count of 3. When reading both start empty.
    const size_t count = c.count(n, entries.size() - extra, true);
    if (t == type::kDimstyleControl && c.r2000()) {
        // R2000 counts further hard-owner handles of the dimension styles.
        uint8_t more = 0;
        // Written as 0, with no handles to match. On reading the handles have to be taken, because
        // the records' handles follow them.
        c.d.RC(more);
        std::vector<Handle> ignored;
        if constexpr (IO::kReading)
            c.h.checkCount(more, 8, "dimension-style handles");
        c.refs(ignored, more, 3);
    }
    std::vector<Handle> list(entries.begin(), entries.begin() + static_cast<ptrdiff_t>(entries.size() - extra));
    c.refs(list, count, 2);
    std::vector<Handle> more;
    if (t == type::kBlockControl || t == type::kLtypeControl) {
        more.assign(entries.end() - static_cast<ptrdiff_t>(extra), entries.end());
        // The file has exactly two places here, so a missing record is written as null. On reading
        // this makes the two places to be filled.
        more.resize(2, kNullHandle);
        for (Handle& h : more)
            c.ref(h, 3);
    }
    if constexpr (IO::kReading) {
        // Leaves entries in the same arrangement that writing expects, with extra telling how many
        // stand at the end.
        extra = more.size();
        entries = std::move(list);
        entries.insert(entries.end(), more.begin(), more.end());
    }
}

}  // namespace

// ---- classes -------------------------------------------------------------------------------

template <class IO> void ClassLayoutT(IO& io, DwgClass& c) {
    io.BS(c.number);
    io.BS(c.proxyFlags);
    io.TV(c.application);
    io.TV(c.cppName);
    io.TV(c.dxfName);
    io.B(c.wasZombie);
    io.BS(c.itemClassId);
    if (io.version() >= Version::R2004) {
        // The count of the class's objects, the version and maintenance version of the program
        // that made it, two words of nothing (R2007 and later keep the same).
        int32_t counts[5] = {0, 0, 0, 0, 0};
        // Five zeros on writing; on reading the values are taken and dropped so that the next
        // class starts at the right bit.
        for (int32_t& v : counts)
            io.BL(v);
    }
}
// These two overloads are the way into the template from outside, and they create it for both
// streams.
void classLayout(BitReader& io, DwgClass& c) { ClassLayoutT(io, c); }
void classLayout(BitWriter& io, DwgClass& c) { ClassLayoutT(io, c); }

// ---- reading -------------------------------------------------------------------------------

namespace {
DecodedObject DecodeObjectData(const uint8_t* data, size_t size, Handle mapHandle, Version version,
                               const std::vector<DwgClass>& classes, int codePage);
}  // namespace

DecodedObject decodeObject(const uint8_t* data, size_t size, Handle mapHandle, Version version,
                           const std::vector<DwgClass>& classes, int codePage) {
    // Every error of the object names it (a handle's code is checked where the object's
    // handle is not known).
    const std::string where = "DWG object " + Hex(mapHandle);
    try {
        return DecodeObjectData(data, size, mapHandle, version, classes, codePage);
    } catch (const Error& e) {
        // The readers are built with the same text as a prefix, so an error raised by one of them
        // already names the object and is passed on unchanged.
        if (e.description().find(where) != std::string::npos)
            throw;
        throw Error(e.code(), where + ": " + e.description());
    }
}

namespace {

// Goes through an object in the order of the file: sizes and type, its own handle, the extended
// data, then the common data and the fields of its kind. Once the sizes are known the bytes are
// split among separate bounded readers for the data, the strings and the handles. Entities and
// unknown kinds leave before the common data is read.
DecodedObject DecodeObjectData(const uint8_t* data, size_t size, Handle mapHandle, Version version,
                               const std::vector<DwgClass>& classes, int codePage) {
    const std::string where = "DWG object " + Hex(mapHandle);
    BitReader d(data, size, version, where);
    d.setCodePage(codePage);
    DecodedObject out;
    // R2010 and later: the size of the handle stream, which closes the object.
    uint64_t handleBits = 0;
    if (version >= Version::R2010) {
        handleBits = d.readUMC();
        // Tested before the subtraction below, which would otherwise start the handles ahead of
        // the object.
        if (handleBits > size * 8 - d.position())
            d.fail("its handle stream (" + std::to_string(handleBits) + " bits) is larger than the object");
    }
    out.type = d.readObjectType();
    // The bit at which the handles start. R2010 and later derive it: 100 bytes with 120 bits of
    // handles give 800 - 120 = 680. R2000 to R2007 store it here, and R13 and R14 store it behind
    // the extended data, so it stays 0 for them until then.
    int32_t bitSize = 0;
    if (version >= Version::R2010)
        bitSize = static_cast<int32_t>(size * 8 - handleBits);
    else if (version >= Version::R2000)
        bitSize = d.readRL();
    // R2007 and later: the strings stream ends the data; the three streams are checked
    // against the object's size before any of them is read.
    std::unique_ptr<BitReader> strings;
    if (version >= Version::R2007) {
        if (bitSize < 0 || static_cast<size_t>(bitSize) > size * 8 || static_cast<size_t>(bitSize) <= d.position())
            d.fail("its size in bits (" + std::to_string(bitSize) + ") leaves the object's data");
        const StringStream ss = locateStringStream(data, size, d.position(), static_cast<size_t>(bitSize), where);
        strings = std::make_unique<BitReader>(data, size, ss.begin, ss.end, version, where + " (strings)");
        strings->setCodePage(codePage);
        // The data reader is rebuilt to end where the strings begin, so a field that runs too far
        // cannot read text as data. The code page and the link to the strings have to be set again
        // on the new reader.
        BitReader limited(data, size, d.position(), ss.dataEnd, version, where);
        limited.setCodePage(codePage);
        d = limited;
        d.setStrings(strings.get());
    }
    const HandleRef self = d.readH();
    // Proves that the object map led to the right place: bytes that start elsewhere would rarely
    // yield this handle.
    if (self.value != mapHandle)
        d.fail("the object's own handle " + Hex(self.value) + " differs from the object map's");
    // From here on the handle counts as confirmed; it is also the base for the handles stored
    // relative to the object.
    out.handle = mapHandle;
    // Extended data: per application a size, the application's handle and the bytes.
    for (int16_t eedSize = d.readBS(); eedSize != 0; eedSize = d.readBS()) {
        RawXData x;
        x.application = d.readH().value;
        // The size is read as a signed short, so it is widened through an unsigned type to keep
        // sizes above 32767. It covers the bytes alone and not the application's handle in front
        // of them.
        d.Bytes(x.bytes, d.checkCount(static_cast<uint16_t>(eedSize), 8, "extended data bytes"));
        out.xdata.push_back(std::move(x));
    }
    const DwgClass* cls = nullptr;
    const Kind kind = KindOfType(out.type, classes, &cls);
    // Moves out away, so it may only be used to return at once. The size in bits goes to group 90
    // and all the object's bytes, its type and handles included, to group 310.
    auto keepWhole = [&] {
        // Kept as its raw bits with its class name.
        const std::string name = cls ? cls->dxfName : FixedTypeName(out.type);
        auto g = std::make_unique<GenericObject>(name.empty() ? "DWG_TYPE_" + std::to_string(out.type) : name,
                                                 cls ? cls->cppName : std::string());
        g->rawGroups.push_back(GroupValue::integer(90, static_cast<int64_t>(size * 8)));
        g->rawGroups.push_back(GroupValue::binary(310, Bytes(data, data + size)));
        out.object = std::move(g);
        out.isEntity = kind == Kind::Entity;
        return std::move(out);
    };
    if (kind == Kind::Entity) {
        const std::string name = cls ? cls->dxfName : FixedTypeName(out.type);
        // decodeEntity carries on from this position and reads the entity's common data itself.
        // For R13 and R14 bitSize is still 0 at this point.
        decodeEntity(d, data, size, bitSize, out, cls, name.empty() ? "DWG_TYPE_" + std::to_string(out.type) : name);
        return out;
    }
    if (kind == Kind::None)
        return keepWhole();
    if (version < Version::R2000)
        bitSize = d.readRL();
    // Needed even where R2007 and later were checked above, since reading has moved on: the
    // handles must not start before the point reached.
    if (bitSize < 0 || static_cast<size_t>(bitSize) > size * 8 || static_cast<size_t>(bitSize) < d.position())
        d.fail("its size in bits (" + std::to_string(bitSize) + ") leaves the object's data");
    const int32_t reactors = d.readBL();
    // The version is tested first so that the bit is taken only where it exists. Before R2004 the
    // result is false and the dictionary's handle is read, null or not.
    const bool noDictionary = version >= Version::R2004 && d.readB();
    // R2013 and later: whether the object has data in the data store (kept there).
    if (version >= Version::R2013)
        d.readB();
    // From R2007 the data ends where the strings begin, which is the end d was given above;
    // earlier it runs up to the handles.
    const size_t dataEnd = version >= Version::R2007 ? d.end() : static_cast<size_t>(bitSize);
    // A reader bounded to the object's own fields, so that a layout cannot stray into the strings
    // or the handles.
    BitReader d2(data, size, d.position(), dataEnd, version, where);
    d2.setCodePage(codePage);
    d2.setStrings(d.strings());
    BitReader h(data, size, static_cast<size_t>(bitSize), size * 8, version, where + " (handles)");
    Ctx<BitReader> c{d2, h, mapHandle, &out};
    // The owner, the reactors and the extension dictionary open the handles.
    out.owner = h.readH().absolute(mapHandle);
    std::vector<Handle> reactorIds;
    // The count came from the data, but it is checked against the handle stream, where its handles
    // lie.
    c.refs(reactorIds, h.checkCount(reactors, 8, "reactors"), 4);
    Handle xdic = kNullHandle;
    if (!noDictionary)
        c.ref(xdic, 3);
    if (kind == Kind::Control) {
        out.isControl = true;
        out.table = TableOfControl(out.type);
        size_t extra = 0;
        // The records' handles are left in out.entries; the table created below gets none of them
        // here.
        ControlLayout(c, out.type, out.entries, extra);
        auto table = std::make_unique<SymbolTable>(out.table);
        table->reactors = std::move(reactorIds);
        table->extensionDictionary = xdic;
        out.object = std::move(table);
        return out;
    }
    out.object = MakeObject(kind);
    out.object->reactors = std::move(reactorIds);
    out.object->extensionDictionary = xdic;
    KindLayout(c, kind, *out.object);
    if (d2.position() > dataEnd)
        d2.fail("the object's data runs into its handles");
    return out;
}

}  // namespace

// ---- writing -------------------------------------------------------------------------------

namespace {
// What a layout's R2004 fields name: the viewports of its block in the block's order, and its
// plot view by name.
void LayoutLinks(const Database& db, const Layout& layout, DecodedObject& links) {
    // A layout whose block cannot be opened gets an empty list. Erased viewports are passed over,
    // so the count and the handles cover those still in the block.
    if (const auto* block = db.tryOpen<BlockRecord>(layout.blockRecord))
        for (Handle e : block->entities)
            if (const auto* vp = db.tryOpen<Viewport>(e); vp && !vp->isErased())
                links.layoutViewports.push_back(e);
    if (!layout.plotViewName.empty())
        links.plotView = db.findRecord(TableKind::View, layout.plotViewName);
}
}  // namespace

// Settles the kind and type number, then fills separate writers for the parts of the object and
// lets FrameObject join them. The common data goes out here and must match, field by field, the
// order in which DecodeObjectData reads it.
Bytes encodeObject(const Object& object, Version version, int codePage, const std::vector<DwgClass>& classes,
                   Handle handle, const std::vector<RawXData>* xdata, Handle firstEntity, Handle lastEntity) {
    // The layouts serve both directions and store values back into what they are given, so they
    // work on a clone and the caller's object stays untouched.
    std::unique_ptr<Object> copy = object.clone();
    Kind kind = Kind::None;
    int16_t t = 0;
    const std::string dxf = object.dxfName();
    // The first match decides, so a dictionary with a default has to be tested before the plain
    // dictionary it derives from. Kinds that have no fixed number leave t at 0 and get it from the
    // drawing's classes below.
    if (object.isKindOf<SymbolTable>()) {
        kind = Kind::Control;
        t = ControlOfTable(cast<SymbolTable>(object).kind());
    } else if (object.isKindOf<BlockRecord>()) kind = Kind::Block, t = type::kBlockHeader;
    else if (object.isKindOf<Layer>()) kind = Kind::Layer, t = type::kLayer;
    else if (object.isKindOf<TextStyle>()) kind = Kind::Style, t = type::kStyle;
    else if (object.isKindOf<Linetype>()) kind = Kind::Ltype, t = type::kLtype;
    else if (object.isKindOf<View>()) kind = Kind::View, t = type::kView;
    else if (object.isKindOf<Ucs>()) kind = Kind::Ucs, t = type::kUcs;
    else if (object.isKindOf<ViewportRecord>()) kind = Kind::Vport, t = type::kVport;
    else if (object.isKindOf<RegApp>()) kind = Kind::Appid, t = type::kAppid;
    else if (object.isKindOf<DimStyle>()) kind = Kind::Dimstyle, t = type::kDimstyle;
    else if (object.isKindOf<Group>()) kind = Kind::Group, t = type::kGroup;
    else if (object.isKindOf<MlineStyle>()) kind = Kind::MlineStyle, t = type::kMlineStyle;
    else if (object.isKindOf<DictionaryWithDefault>()) kind = Kind::DictionaryWithDefault;
    else if (object.isKindOf<Dictionary>()) kind = Kind::Dictionary, t = type::kDictionary;
    else if (object.isKindOf<Xrecord>()) kind = Kind::Xrecord;
    else if (object.isKindOf<Placeholder>()) kind = Kind::Placeholder;
    else if (object.isKindOf<DictionaryVar>()) kind = Kind::DictionaryVar;
    else if (object.isKindOf<Layout>()) kind = Kind::Layout;
    if (kind == Kind::None)
        throw Error(ErrorCode::NotImplemented, "DWG: objects of the kind " + dxf + " are not written yet");
    // The number of such a kind depends on the drawing, so it is looked up by name. A dictionary
    // with a default may be declared under either of its two names, the same pair that KindOfType
    // accepts.
    if (t == 0) {
        for (const DwgClass& c : classes)
            if (c.dxfName == dxf || (dxf == "ACDBDICTIONARYWDFLT" && c.dxfName == "DICTIONARYWDFLT"))
                t = c.number;
        if (t == 0)
            throw Error(ErrorCode::InvalidInput, "DWG: the drawing declares no class for " + dxf);
    }
    // A handle that was passed in takes precedence over the object's own.
    const Handle self = handle ? handle : object.handle();
    // The parts are kept apart because sizes that are known only at the end have to be placed
    // between them.
    BitWriter pre(version), body(version), h(version), strings(version);
    pre.setCodePage(codePage);
    body.setCodePage(codePage);
    body.setStrings(&strings);
    pre.writeObjectType(t);
    BitWriter afterSize(version);
    afterSize.setCodePage(codePage);
    afterSize.writeH({0, self});
    WriteExtendedData(afterSize, xdata);
    body.writeBL(static_cast<int32_t>(object.reactors.size()));
    // From R2004 a missing dictionary costs one bit and no handle. Before that the handle is
    // always written, null when there is none.
    const bool noDictionary = object.extensionDictionary == kNullHandle && version >= Version::R2004;
    if (version >= Version::R2004)
        body.writeB(noDictionary);
    if (version >= Version::R2013)
        body.writeB(false);  // no data in the data store
    // Owner, reactors, dictionary: the reader takes them by position in this order, ahead of all
    // handles of the kind itself.
    h.writeH({4, object.owner});
    for (Handle r : object.reactors)
        h.writeH({4, r});
    if (!noDictionary)
        h.writeH({3, object.extensionDictionary});
    DecodedObject links;
    links.firstEntity = firstEntity;
    links.lastEntity = lastEntity;
    if (kind == Kind::Layout && object.database())
        LayoutLinks(*object.database(), cast<Layout>(object), links);
    // Only blocks and layouts get the links; for the other kinds out is null, and layouts that
    // report findings through it skip that step.
    Ctx<BitWriter> c{body, h, self, kind == Kind::Block || kind == Kind::Layout ? &links : nullptr};
    if (kind == Kind::Control) {
        // Model and paper space, ByLayer and ByBlock stand outside the count, after the entries.
        const auto& table = cast<SymbolTable>(object);
        std::vector<Handle> entries, last;
        for (Handle r : table.recordIds()) {
            // Without a database, or with a record that cannot be opened, the name is unknown and
            // the handle is counted among the ordinary entries.
            const auto* rec = object.database() ? object.database()->tryOpen<SymbolTableRecord>(r) : nullptr;
            // The names are compared without regard to case, and they matter only in the block and
            // line-type tables: a layer called ByLayer stays in the count.
            const bool apart = rec && (equalsNoCase(rec->name(), table.kind() == TableKind::Block ? "*Model_Space" : "ByLayer") ||
                                       equalsNoCase(rec->name(), table.kind() == TableKind::Block ? "*Paper_Space" : "ByBlock"));
            (apart && (t == type::kBlockControl || t == type::kLtypeControl) ? last : entries).push_back(r);
        }
        // The records outside the count are put at the end, where ControlLayout splits them off
        // again by this number.
        size_t extra = last.size();
        entries.insert(entries.end(), last.begin(), last.end());
        ControlLayout(c, t, entries, extra);
    } else {
        KindLayout(c, kind, *copy);
    }
    return FrameObject(version, pre, afterSize, body, h, &strings);
}

}  // namespace drawing::dwg
