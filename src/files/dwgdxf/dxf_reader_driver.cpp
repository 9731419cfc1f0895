// The DXF and DWG import driver.
#include "files/dwgdxf/dxf_reader_driver.h"

#include <climits>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "curves/curve_kernel.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "drafting/symbol_class.h"
#include "entities/text_class.h"
#include "entities/group_class.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/host_services.h"
#include "files/dwgdxf/db_dumper.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/dwgdxf/import_losses.h"
#include "files/filters/import_frame.h"
#include "files/import_helpers.h"
#include "math/matrix3d.h"
#include "platform/plat/services.h"

namespace {

constexpr double kInchMetres = 0.0254;
constexpr int32_t kYesNoBox = 4;
// The matrix type code of a scale.
constexpr int16_t kScaleMatrixType = 4;

std::string gLogPath;

void Report(const std::string& text) { LOGGER_Assert(text.c_str(), kDxfReaderSource, -1); }

// What the box of a refused drawing says of the reader's reason.
std::string RefusalOf(const drawing::Error& e, const std::string& description) {
    switch (e.code()) {
    case drawing::ErrorCode::PasswordCancelled:
    case drawing::ErrorCode::WrongPassword:
    case drawing::ErrorCode::DecryptionFailed:
        return "it is protected by a password: " + description;
    case drawing::ErrorCode::DamagedFile:
    case drawing::ErrorCode::EndOfFile:
    case drawing::ErrorCode::FileReadError:
    case drawing::ErrorCode::UnsupportedCodePage:
        return "it is damaged: " + description;
    case drawing::ErrorCode::CantOpenFile:
        return "it cannot be opened: " + description;
    case drawing::ErrorCode::UnsupportedVersion:
    case drawing::ErrorCode::NotImplemented:
        return "it is " + description;
    default:
        return "it cannot be read: " + description;
    }
}

// The import log's lines of what the walk left out, and the reader's notes.
void WriteLosses(const std::vector<std::string>& notes) {
    for (const std::string& note : notes)
        MSGLOG_Write("DWG: " + note + "\n");
    const std::string report = DwgImport_LossReport();
    if (!report.empty())
        MSGLOG_Write(report);
}

// The version of a DWG file ("AC1015"), or empty when the file is none.
std::string DwgVersionOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[6] = {};
    if (!in || !in.read(magic, sizeof magic) || std::string(magic, 4) != "AC10")
        return {};
    return std::string(magic, 6);
}

const char* DwgReleaseName(const std::string& version) {
    static const struct { const char* code; const char* release; } kReleases[] = {
        {"AC1012", "R13"}, {"AC1014", "R14"}, {"AC1015", "2000"}, {"AC1018", "2004"},
        {"AC1021", "2007"}, {"AC1024", "2010"}, {"AC1027", "2013"}, {"AC1032", "2018"},
    };
    for (const auto& r : kReleases)
        if (version == r.code)
            return r.release;
    return nullptr;
}

}  // namespace

void DxfReader_Begin() {}

void DxfReader_End() {}

const std::string& DxfReader_LogPath() { return gLogPath; }

void DxfReader_InsUnitsFactor(int32_t insUnits, double* factor) {
    if (!factor)
        return;
    const double metres = 1.0 / kInchMetres;
    const double millimetres = 1.0 / (kInchMetres * 1000.0);
    const char* note = nullptr;
    double f = 1.0;
    switch (insUnits) {
    case 1: f = 1.0; break;
    case 2: f = 12.0; break;
    case 3: f = 63360.0; break;
    case 4: f = millimetres; break;
    case 5: f = 1.0 / (kInchMetres * 100.0); break;
    case 6: f = metres; break;
    case 7: f = metres; note = "Kilometer units are read as meters"; break;
    case 8: f = 1.0; note = "Microinche units are read as inches"; break;
    case 9: f = 1.0 / 1000.0; break;
    case 10: f = 36.0; break;
    case 11: f = metres; note = "Angstrom units are read as meters"; break;
    case 12: f = millimetres; note = "Nanometer units are read as millimeters"; break;
    case 13: f = millimetres; note = "Microns units are read as millimeters"; break;
    case 14: f = 1.0 / (kInchMetres * 10.0); break;
    case 15: f = 1.0 / (kInchMetres / 10.0); break;
    case 16: f = 1.0 / (kInchMetres / 100.0); break;
    case 17: f = metres; note = "Gigameters units are read as meters"; break;
    case 18: f = metres; note = "Astronomical units are read as meters"; break;
    case 19: f = metres; note = "Light Year units are read as meters"; break;
    case 20: f = metres; note = "Parsec units are read as meters"; break;
    default: f = 1.0; break;
    }
    *factor = f;
    if (note)
        MSGLOG_Write(note);
}

double Dxf_DrawingUnitsPerInch(int16_t unitMode) {
    switch (unitMode) {
    case 2: return 1.0 / 12.0;
    case 4: return kInchMetres * 1000.0;
    case 5: return kInchMetres * 100.0;
    case 6: return kInchMetres;
    default: return 1.0;
    }
}

void DxfReader_GetUnitFactor(const drawing::Database& db, int16_t unitMode, double* factor) {
    if (!factor)
        return;
    if (unitMode == -1)
        DxfReader_InsUnitsFactor(db.header().insunits, factor);
    else
        *factor = 1.0 / Dxf_DrawingUnitsPerInch(unitMode);
}

void DxfReader_TrackEmptyLayers(int16_t mode, std::vector<uint16_t>* list) {
    LayerClass* layers = DocLayers();
    if (!layers || !list)
        return;
    // One walk of the document answers for every layer (removing empty layers moves no entity).
    const std::vector<bool> used = layers->LayersWithEntities();
    if (mode == 1) {
        for (uint16_t n = layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1); n != LAYER_NONE;
             n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1))
            if (!used[n])
                list->push_back(n);
        return;
    }
    std::unordered_set<uint16_t> before(list->begin(), list->end());
    std::vector<uint16_t> remove;
    for (uint16_t n = layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1); n != LAYER_NONE;
         n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1))
        if (!before.count(n) && n != layers->GetCurrentLayer() && !used[n])
            remove.push_back(n);
    // Deepest first, so that a parent is never removed before its children were looked at.
    for (auto it = remove.rbegin(); it != remove.rend(); ++it)
        if (layers->FindItem(*it))
            layers->RemoveLayer(*it, 0, 0);
}

void DxfReader_ScaleObject(EntData* entity, double factor) {
    if (!entity)
        return;
    Matrix3D m;
    m.Scale(factor, factor, factor);
    m.SetType(kScaleMatrixType);
    // A symbol instance's members are scaled in its definition: only its points move, or the
    // instance would draw them scaled twice.
    if (auto* instance = dynamic_cast<SymbolClass*>(entity); instance && instance->IsInstance()) {
        if (instance->Pts && instance->NumDefPts > 0)
            TransformPoints(instance->NumDefPts, instance->Pts, &m);
        instance->Changed();
        return;
    }
    entity->Transform(XFORM_ALL_POINTS, &m);
}

namespace {

// A dimension is scaled into inches as a whole, but keeps the sizes of the current defaults it
// was made with (arrows, gaps, text height): the scaling's change of them is taken back.
void ScaleDimension(DimenClass* dimension, double factor) {
    const DimStdDef before = dimension->GetSettings();
    DxfReader_ScaleObject(dimension, factor);
    DimStdDef& s = dimension->SettingsRecord();
    s.ArrowHeight = before.ArrowHeight;
    s.ArrowLength = before.ArrowLength;
    s.ArrowLeader = before.ArrowLeader;
    s.ExtensionOver = before.ExtensionOver;
    s.ExtensionGap = before.ExtensionGap;
    s.TextOffset = before.TextOffset;
    s.NextOffset = before.NextOffset;
    s.FontHeight = before.FontHeight;
    for (int32_t i = 0; i < kDimParts; ++i)
        if (TextClass* part = dimension->GetPart(i))
            part->SetHeight(before.FontHeight, true);
    // A linear dimension's line stands off its points by the scaled distance.
    if (dimension->Kind() >= kDimLinear && dimension->Kind() <= kDimOblique)
        HVPDim::UpdateExtensions(*dimension);
    dimension->Changed();
}

// The steps of an import after the read, for a database in hand; raises the database's Error.
// tracked tells whether emptyBefore holds the layers that were empty before the walk.
bool ImportDatabase(const drawing::Database& db, int16_t unitMode, bool createLayers,
                    bool keepEmptyLayers, bool displayAllLayers, std::vector<uint16_t>* emptyBefore,
                    bool* tracked) {
    if (!DocEntities())
        throw drawing::Error(drawing::ErrorCode::NotApplicable, "There is no document to import into");
    // What the reader recovered from goes to the import log first.
    for (const std::string& note : db.readNotes())
        MSGLOG_Write(note + "\n");
    // The arcs' kernel wires are made when something first asks for them, as the lines' are,
    // and the walk's links are appended through the link manager's index: a drawing's many
    // arcs and its long chains (a polyline's segments, a block's members and instances) cost
    // no more than their count.
    const CircleWiresOnDemand arcWires;
    const LinkMgr::AppendIndex linkIndex;
    // Every entity names its layer and every insert its block: each name is looked for once.
    const ImpLayerNameCache layerNames;
    const ImpSymbolNameIndex symbolNames;
    double factor = 1.0;
    DxfReader_GetUnitFactor(db, unitMode, &factor);
    if (createLayers) {
        DxfReader_TrackEmptyLayers(1, emptyBefore);
        *tracked = true;
    }
    DbDumper walker;
    walker.createLayers = createLayers;
    walker.showAllLayers = displayAllLayers;
    qenList* created = walker.ImportDatabase(db);
    // The walk is complete: every object is given its units and scaled once, then the list
    // joins the document as a whole. A group moves its members with it, so the members of the
    // listed groups (the segments of polylines, in the list too) are scaled through them.
    std::unordered_set<EntData*> scaled;
    for (int32_t i = 0; created && i < created->GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(created->GetItem(i)); e && e->IsType(QEN_GROUP))
            for (EntData* member : static_cast<GroupClass*>(e)->AllLiveMembers())
                scaled.insert(member);
    for (int32_t i = 0; created && i < created->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(created->GetItem(i));
        if (!e || !scaled.insert(e).second)
            continue;
        if (e->IsType(QEN_DIMENSION)) {
            static_cast<DimenClass*>(e)->SetUnits(unitMode);
            ScaleDimension(static_cast<DimenClass*>(e), factor);
            continue;
        }
        // A factor of 1 (a drawing in inches) moves nothing: the objects stay as made.
        if (factor != 1.0)
            DxfReader_ScaleObject(e, factor);
    }
    qenList* list = walker.TakeList();
    ImpResult r = 0;
    ImpAddToDocument(&r, &list, 0, 0);
    ImpDeleteList(&r, list);  // emptied by the append
    if (createLayers && !keepEmptyLayers)
        DxfReader_TrackEmptyLayers(0, emptyBefore);
    return true;
}

}  // namespace

bool DxfReader_ImportDatabase(const drawing::Database& db, int16_t unitMode, bool createLayers,
                              bool keepEmptyLayers, bool displayAllLayers) {
    std::vector<uint16_t> emptyBefore;
    bool tracked = false;
    try {
        return ImportDatabase(db, unitMode, createLayers, keepEmptyLayers, displayAllLayers,
                              &emptyBefore, &tracked);
    } catch (...) {
        if (tracked)
            DxfReader_TrackEmptyLayers(0, &emptyBefore);
        throw;
    }
}

bool DxfReader_Import(const FileSpec& file, int16_t unitMode, bool createLayers,
                      bool keepEmptyLayers, bool displayAllLayers) {
    char pathBuffer[PATH_MAX + 1] = {};
    const std::string path = file.GetFullPath(pathBuffer, sizeof pathBuffer) ? pathBuffer : "";

    // The import log, rewritten by every import, in the program's private temporary folder.
    gLogPath.clear();
    const std::string folder = plat::PrivateTempFolder();
    bool logging = false;
    if (!folder.empty()) {
        gLogPath = folder + "/Import.txt";
        logging = LOGGER_StartLog(gLogPath);
        if (!logging)
            gLogPath.clear();
    }

    MyServices services;
    ExProtocolExtension registry;
    registry.initialize();

    bool done = false;
    bool unknownError = false;
    DwgImport_ResetLosses();
    std::vector<std::string> notes;
    try {
        const std::string dwgVersion = DwgVersionOf(path);
        if (dwgVersion == "AC1012" || dwgVersion == "AC1014" || dwgVersion == "AC1015" || dwgVersion == "AC1018" ||
            dwgVersion == "AC1021" || dwgVersion == "AC1024" || dwgVersion == "AC1027" || dwgVersion == "AC1032") {
            // R13 to R2018: read here, with one line of the log for each entity
            // left out and each kind kept whole.
            std::unique_ptr<drawing::Database> db = drawing::readDwgFile(path, &notes);
            for (const std::string& note : notes) {
                Report("DWG: " + note);
                // An entity the reader could not place is counted with the walk's losses.
                if (note.find("left out") != std::string::npos)
                    DwgImport_NoteLeftOut("entity", "the DWG reader " + std::string("could not place it"));
            }
            if (db)
                done = DxfReader_ImportDatabase(*db, unitMode, createLayers, keepEmptyLayers, displayAllLayers);
        } else if (!dwgVersion.empty()) {
            const char* release = DwgReleaseName(dwgVersion);
            const std::string refusal =
                "a DWG drawing of version " + dwgVersion +
                (release ? std::string(" (release ") + release + ")" : std::string()) +
                ", which the program does not read yet";
            // The import's box names the version.
            throw drawing::Error(drawing::ErrorCode::NotImplemented, refusal);
        } else {
            std::unique_ptr<drawing::Database> db = services.readFile(path);
            if (db)
                done = DxfReader_ImportDatabase(*db, unitMode, createLayers, keepEmptyLayers,
                                                displayAllLayers);
        }
    } catch (const drawing::Error& e) {
        const std::string description =
            e.description().empty() ? services.getErrorDescription(e.code()) : e.description();
        Report(description);
        // The import's box names the reader's reason.
        FILTER_NoteImportRefusal(RefusalOf(e, description));
    } catch (...) {
        Report("Unknown error while importing");
        unknownError = true;
    }

    // Clean-up on every path.
    registry.uninitialize();
    if (logging)
        WriteLosses(notes);
    const bool written = logging && LOGGER_LogWritten();
    if (logging)
        LOGGER_EndLog();

    if (!unknownError && written) {
        // The question names how many of the drawing's entities were left out.
        const int32_t leftOut = DwgImport_LeftOutCount();
        std::string question;
        if (leftOut > 0) {
            IStringRef format(kImportLogLossQuestion);
            char text[512];
            std::snprintf(text, sizeof text, format.Text() ? format.Text() : "%d", static_cast<int>(leftOut));
            question = text;
        } else {
            IStringRef text(kImportLogQuestion);
            question = text.Text() ? text.Text() : "";
        }
        IStringRef title(kImportLogQuestionTitle);
        if (Alerts().RunBox(question.c_str(), title.Text(), kYesNoBox) == kAnswerOk)
            plat::OpenDocument(gLogPath);
    }
    return done;
}
