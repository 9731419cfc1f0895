// The native document writer and the marks of a partial write.
#include "files/doc_writer.h"

#include <memory>
#include <vector>

#include "base/product_table.h"
#include "base/qen_list.h"
#include "selection_edits/convert_type.h"
#include "document/stream/doc_container.h"
#include "files/doc_reader.h"
#include "files/doc_sections.h"
#include "document/stream/ent_data_stream.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/stream/layer_storage.h"
#include "document/links/link_mgr.h"
#include "files/link_storage.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "solids/solid_record.h"
#include "entities/generic_class.h"
#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/progress_sink.h"
#include "files/file_progress.h"
#include "base/run_state.h"
#include "document/document.h"

namespace {

// The first format version that stores entities of subtype 13 as themselves.
constexpr int16_t kFirstFormatWithSubtype13 = 9;


constexpr int16_t kEndTag = -1;
constexpr int16_t kWriteError = -34;
constexpr uint32_t kTextSaving = 801;
// The message line's word while the document is written.
constexpr uint32_t kTextWriting = 800;
constexpr int16_t kSatBlockTag = 2000;

std::vector<EntData*> gMarked;
bool gWriteMarks = false;  // between MarkEntitiesForWrite's set and its clear

void SetError(int16_t code) {
    gRunState.errorCode = code;
}

bool Failed(DocumentStream* s) { return !s || !s->GetFile() || std::ferror(s->GetFile()); }

void WritePreamble(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    STRM_WriteGroupBegin(s, type, "Background Color");
    for (int i = 0; i < 4; ++i)
        STRM_WriteByte(s, type, 0);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "Zoom Extents");
    STRM_WriteByte(s, type, 0);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "Window width/height");
    STRM_WriteShort(s, type, 0);
    STRM_WriteShort(s, type, 0);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "Auto spin");
    STRM_WriteShort(s, type, 0);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "Ascii ACIS Data");
    STRM_WriteShort(s, type, formatVersion == 6 ? 1 : 0);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "Tutorial File");
    STRM_WriteShort(s, type, 0);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "Master Version");
    STRM_WriteShort(s, type, FILE_SectionLevelFor(formatVersion));
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "Future");
    STRM_WriteShort(s, type, 0);
    STRM_WriteShort(s, type, 0);
    STRM_WriteGroupEnd(s, type);
}

bool WriteSection(DocSection which, DocumentStream* s, uint8_t type, int16_t formatVersion) {
    const DocSectionIO& io = DOC_GetSection(which);
    return !io.write || io.write(s, type, formatVersion);
}

// One entity's record. A record that the reader keeps as a generic entity must end in the kept
// class data; a class that has no record of its own yet writes none, so the empty kept data
// (a length of 4, as the generic entity writes it back) stands in and the document stays
// readable.
int16_t WriteRecord(EntData* e, DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (e->Header.typeCode == QEN_GENERIC || FILE_ReaderMakesClass(e->Header.typeCode))
        return e->WriteBinary(s, type, formatVersion);
    WriteBinaryHeader(s, type, e, formatVersion);
    const int64_t before = ftello(s->GetFile());
    const int16_t result = e->WriteData(s, type, formatVersion);
    if (result > 0 && ftello(s->GetFile()) == before)
        STRM_WriteLong(s, type, 4);
    return result;
}

}  // namespace

int16_t FILE_SectionLevelFor(int16_t formatVersion) {
    if (formatVersion <= 1)
        return 0;
    if (formatVersion <= 5)
        return 1;
    if (formatVersion <= 8)
        return 2;
    return 5;
}

int16_t FILE_TagFor(EntData* e, int16_t formatVersion) {
    if (!e)
        return 0;
    int32_t typeCode = e->Header.typeCode;
    int32_t subtype = e->Header.subtype;
    if (typeCode == QEN_GENERIC) {
        auto* g = dynamic_cast<GenericClass*>(e);
        if (!g || g->wasGeneric)
            return 0;
        typeCode = g->storedType;
        subtype = 0;
    }
    if (formatVersion >= 5)
        return static_cast<int16_t>((typeCode & 0xFF) * 256 + (subtype & 0xFF));
    return static_cast<int16_t>(typeCode & 0xFF);
}

bool FILE_WillWriteEntity(EntData* e, int16_t selectedOnly, int16_t formatVersion) {
    if (!e)
        return false;
    if (e->Header.typeCode == QEN_VIEW && e->Header.subtype < 5)
        return false;
    if (selectedOnly && !e->Header.highlight)
        return false;
    // Programs before target 4 cannot hold a tolerance frame: it is left out.
    if (e->Header.typeCode == QEN_DIMENSION && e->Header.subtype == 104 && formatVersion < 4)
        return false;
    // A solid or kernel surface that a feature used up (the face an extrusion was made from,
    // the inputs of a Boolean) stays hidden in the open document for Undo, but without feature
    // history nothing links it once the model is flattened: the read would drop it and tell the
    // user of "hidden feature inputs" that this program made and hid itself. It is not written.
    if (!ProductTable::HasFeatureBit2() && e->Header.consumed != 0 && !e->Links &&
        (e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE)))
        return false;
    return FILE_TagFor(e, formatVersion) != 0;
}

int32_t FILE_CollectEntitiesForWrite(int16_t formatVersion, EntListClass* list,
                                     std::vector<std::unique_ptr<EntData>>* standIns) {
    if (!list || !DocEntities())
        return 0;
    int32_t n = 0;
    for (EntListElement* node = DocEntities()->GetFirst(); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e)
            continue;
        // Formats before 9 know no entity of subtype 13: its display polyline stands for it,
        // as one line per pair of display points.
        if (formatVersion < kFirstFormatWithSubtype13 && standIns && e->Header.subtype == 13) {
            EntListClass lines;
            ConvertType_DisplayPointsToLines(e, &lines);
            for (EntListElement* l = lines.GetFirst(); l; l = l->GetNext()) {
                EntData* line = l->GetEnt();
                line->Header.highlight = e->Header.highlight;
                standIns->emplace_back(line);
                list->Add(line);
                ++n;
            }
            continue;
        }
        list->Add(e);
        ++n;
    }
    return n;
}

int16_t FILE_WriteDocument(const FileSpec* /*spec*/, int16_t selectedOnly, DocumentStream* s,
                           uint8_t type) {
    if (!s)
        return 0;
    const int16_t formatVersion = GetFileFormatVersion();
    const int16_t level = FILE_SectionLevelFor(formatVersion);
    const int16_t selection = selectedOnly ? 3 : 1;
    GEI_SetSaveSelection(selection);
    WritePreamble(s, type, formatVersion);
    Alerts().ShowMessage(kMessageProgress, FILE_MessageText(kTextWriting).c_str());
    // However the write ends, the running tool's prompt comes back on the message line.
    struct PromptAgain {
        ~PromptAgain() { Alerts().ShowMessage(kMessagePromptAgain, nullptr); }
    } promptAgain;
    // Old formats carry layer table indexes in the entity records: every entity's number is
    // swapped for its index here and given back by the layer section or on any failure below.
    LayerStorage_PrepareFlat(DocLayers(), formatVersion);
    auto fail = [s, type] {
        GEI_DropPreparedBodies();
        LayerStorage_RestoreFlat();
        SetError(kWriteError);
        STRM_CloseFile(s, type);
        return int16_t{0};
    };

    EntListClass list;
    // The lines that stand for entities an old format cannot hold, freed after the write.
    std::vector<std::unique_ptr<EntData>> standIns;
    const int32_t count = FILE_CollectEntitiesForWrite(formatVersion, &list, &standIns);
    const int32_t total = 4 * count;
    // Records of this version carry their bodies as SAB: encode those several at a time first.
    if (SolidRecord_VersionForFormat(formatVersion) >= 11) {
        std::vector<EntData*> writing;
        for (EntListElement* node = list.GetFirst(); node; node = node->GetNext())
            if (FILE_WillWriteEntity(node->GetEnt(), selectedOnly, formatVersion))
                writing.push_back(node->GetEnt());
        GEI_PrepareBodiesForWrite(writing);
    }
    FileProgress progress(kTextSaving, count);
    int32_t visited = 0;
    for (EntListElement* node = list.GetFirst(); node; node = node->GetNext()) {
        if (Failed(s))
            return fail();
        // The message line's spinner turns while a long document is written.
        Progress().Advance(kProgressSpinner);
        progress.Step(visited++);
        EntData* e = node->GetEnt();
        e->Header.linkCount = LinkMgr::CountRecords(e);
        if (!FILE_WillWriteEntity(e, selectedOnly, formatVersion))
            continue;
        STRM_WriteShort(s, type, FILE_TagFor(e, formatVersion));
        // A record that could not be written whole (a body whose kernel data failed) fails
        // the save: nothing is reported as saved that was not.
        if (WriteRecord(e, s, type, formatVersion) <= 0)
            return fail();
    }
    GEI_DropPreparedBodies();
    if (Failed(s))
        return fail();
    STRM_WriteShort(s, type, kEndTag);
    STRM_PatchHeaderTotal(s, type, total);

    // Trailing sections: the links, then those of their owners.
    bool ok = LinkMgr::WriteAll(selectedOnly ? 0 : 1, s, type, formatVersion) != 0;
    ok = WriteSection(DocSection::SavedViews, s, type, formatVersion) && ok;
    ok = LayerStorage_Write(DocLayers(), s, type, formatVersion) != 0 && ok;
    LayerStorage_RestoreFlat();
    if (level >= 4)
        ok = WriteSection(DocSection::PdfOptions, s, type, formatVersion) && ok;
    if (level >= 5)
        ok = WriteSection(DocSection::ViewRecord, s, type, formatVersion) && ok;
    ok = WriteSection(DocSection::LinePatterns, s, type, formatVersion) && ok;
    ok = WriteSection(DocSection::WorkPlane, s, type, formatVersion) && ok;
    if (level >= 1)
        ok = WriteSection(DocSection::PageSetup, s, type, formatVersion) && ok;
    if (level >= 2) {
        ok = WriteSection(DocSection::PenStyles, s, type, formatVersion) && ok;
        ok = WriteSection(DocSection::EquationBlock, s, type, formatVersion) && ok;
    }
    if (level >= 3)
        ok = WriteSection(DocSection::Equations, s, type, formatVersion) && ok;
    if (!ok || Failed(s))
        return fail();
    if (level <= 1) {
        // The kernel data of the solids of old formats, as one SAT text block.
        STRM_WriteShort(s, type, kSatBlockTag);
        const int64_t start = STRM_BeginBlock(s, type);
        int16_t major = 0, minor = 0;
        GEI_SaveVersionForFormat(formatVersion, &major, &minor);
        if (GEI_SaveSolidsSat(s, major, minor, selection) < 0)
            return fail();
        STRM_EndBlock(s, type, start);
        if (Failed(s))
            return fail();
    }
    if (STRM_CloseFile(s, type) != 0) {
        SetError(kWriteError);
        return 0;
    }
    return 1;
}

void MarkEntitiesForWrite(int16_t mode, int16_t set) {
    if (!DocEntities())
        return;
    if (set) {
        gWriteMarks = true;
        gMarked.clear();
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (n->GetEnt() && n->GetEnt()->Header.highlight)
                gMarked.push_back(n->GetEnt());
        if (mode == 3) {
            // Everything a marked entity is built from is written with it.
            for (EntData* e : gMarked)
                LinkMgr::MarkWithParents(e);
        } else {
            for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
                if (n->GetEnt())
                    n->GetEnt()->Header.highlight = 1;
        }
        return;
    }
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (n->GetEnt())
            n->GetEnt()->Header.highlight = 0;
    for (auto it = gMarked.rbegin(); it != gMarked.rend(); ++it)
        if (DocEntities()->Find(*it))
            (*it)->Header.highlight = 1;
    gMarked.clear();
    gWriteMarks = false;
}

void WithoutWriteMarks(const std::function<void()>& action) {
    if (!gWriteMarks || !DocEntities()) {
        action();
        return;
    }
    std::vector<std::pair<EntData*, decltype(EntData::Header.highlight)>> marks;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (EntData* e = n->GetEnt()) {
            marks.emplace_back(e, e->Header.highlight);
            e->Header.highlight = 0;
        }
    // What the write marked and what it remembered stand in the list while it writes.
    for (EntData* e : gMarked)
        e->Header.highlight = 1;
    action();
    for (const auto& [e, mark] : marks)
        e->Header.highlight = mark;
}

int32_t HighlightRenderAttachments(qenList* list) {
    constexpr uint8_t kLinkRenderProps = 87, kLinkRenderDecal = 99;
    int32_t marked = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->Header.deleted != 0 || e->Header.highlight == 0)
            continue;
        // Solids carry their render links on a history result solid, which is never made.
        if (!e->IsType(QEN_ASURFACE) && !e->IsType(QEN_SURFACE))
            continue;
        for (uint8_t kind : {kLinkRenderProps, kLinkRenderDecal}) {
            qenList children;
            LinkMgr::CollectLinked(&children, e, 1, kind);
            for (int32_t i = 0; i < children.GetCount(); ++i) {
                auto* child = static_cast<EntData*>(children.GetItem(i));
                if (!child)
                    continue;
                child->Header.highlight = 1;
                if (list)
                    list->Append(child);
                ++marked;
            }
        }
    }
    return marked;
}
