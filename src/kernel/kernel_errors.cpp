// Error texts of the adapter and the entity checks: the checker (BRepCheck_Analyzer and BRepAlgoAPI_Check on a copy) writes its
// findings as "Error" and "Warning" lines to a log, which decides the verdict.
#include "kernel/kernel_errors.h"

#include <BOPAlgo_CheckResult.hxx>
#include <BRepAlgoAPI_Check.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <cstring>
#include <string>

#include "base/app_folders.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

// ---- error texts --------------------------------------------------------------------------

namespace {

// Both members point to string literals, so the pointers handed out by the lookups stay valid for
// the whole run and need no freeing.
struct ErrorText {
    const char* id;
    const char* text;
};

// The result code is the index, so the rows must stand in the order of the KERR_ values. One row
// too many does not compile, but a missing one does: the last row would then hold null pointers,
// from which KernelResult::Message would build a string.
constexpr ErrorText kErrorTexts[KERR_COUNT_] = {
    {"", ""},
    {"KERNEL_NOT_STARTED", "The modeller is not running."},
    {"KERNEL_NO_BODY", "There is no kernel body to work on."},
    {"KERNEL_BAD_ARGUMENT", "A value given to the modeller is out of range."},
    {"KERNEL_EXCEPTION", "The modeller stopped with an internal error."},
    {"KERNEL_OUT_OF_MEMORY", "There is not enough memory for the modelling operation."},
    {"KERNEL_NOT_DONE", "The modelling operation could not be completed."},
    {"KERNEL_BOOLEAN", "The Boolean operation failed."},
    {"KERNEL_TRANSFORM", "The transform could not be applied to the body."},
    {"KERNEL_COPY", "The body could not be copied."},
    {"KERNEL_MAKE_SHAPE", "The geometry could not be made."},
    {"KERNEL_MESH", "The body could not be faceted."},
    {"KERNEL_CHECK", "The result is not a valid body."},
    {"KERNEL_PROPERTIES", "The properties of the body could not be computed."},
    {"KERNEL_CLASSIFY", "The point could not be classified against the body."},
    {"KERNEL_DISTANCE", "The distance could not be computed."},
    {"KERNEL_NOT_FOUND", "No face, edge or vertex of the body matches."},
    {"KERNEL_HIDDEN_LINE", "The hidden lines could not be computed."},
    {"KERNEL_NO_FACES", "The body has no faces."},
};

} // namespace

// The range is tested before indexing because the code is a plain integer; a negative one or one
// from KERR_COUNT_ upwards gets a fixed id, and 0 gives an empty string.
const char* KernelErrorTextId(int32_t code) {
    if (code < 0 || code >= KERR_COUNT_)
        return "KERNEL_UNKNOWN";
    return kErrorTexts[code].id;
}

const char* KernelErrorText(int32_t code) {
    if (code < 0 || code >= KERR_COUNT_)
        return "The modeller reported an unknown error.";
    return kErrorTexts[code].text;
}

const char* KernelResult::TextId() const {
    return KernelErrorTextId(code);
}

// Joins the general text and the detail into one sentence: "The body could not be faceted." with
// the detail "faceting aborted" becomes "The body could not be faceted: faceting aborted".
std::string KernelResult::Message() const {
    std::string text = KernelErrorText(code);
    if (!detail.empty()) {
        // The text of code 0 is empty, and back() on an empty string is undefined, hence the test
        // before it.
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        text += ": ";
        text += detail;
    }
    return text;
}

// ---- entity checks ------------------------------------------------------------------------

namespace {

// The numeric value of the status picks the name, so the list must follow the declaration order of
// BRepCheck_Status entry by entry; values beyond the list give "unknown finding".
const char* StatusName(BRepCheck_Status s) {
    static const char* const kNames[] = {
        "no error",
        "point not on its curve",
        "point not on its curve on surface",
        "point not on its surface",
        "edge without 3D curve",
        "edge with several 3D curves",
        "bad 3D curve",
        "edge without curve on surface",
        "bad curve on surface",
        "bad curve on closed surface",
        "bad same-range flag",
        "bad same-parameter flag",
        "bad degenerate flag",
        "free edge",
        "bad edge connexity",
        "bad parameter range",
        "empty wire",
        "redundant edge",
        "self-intersecting wire",
        "face without surface",
        "bad wire",
        "redundant wire",
        "intersecting wires",
        "bad nesting of wires",
        "empty shell",
        "redundant face",
        "bad nesting of shells",
        "shell that cannot be oriented",
        "shell not closed",
        "shell not connected",
        "sub-shape not in its shape",
        "bad orientation",
        "bad orientation of a sub-shape",
        "bad polygon on triangulation",
        "tolerance out of range",
        "enclosed region",
        "check failed",
    };
    const int i = static_cast<int>(s);
    if (i < 0 || i >= static_cast<int>(sizeof kNames / sizeof kNames[0]))
        return "unknown finding";
    return kNames[i];
}

// The log says "lump" for a solid and "loop" for a wire, which differs from OCCT's own words.
const char* TypeName(TopAbs_ShapeEnum t) {
    switch (t) {
    case TopAbs_COMPOUND:
        return "compound";
    case TopAbs_COMPSOLID:
        return "compound solid";
    case TopAbs_SOLID:
        return "lump";
    case TopAbs_SHELL:
        return "shell";
    case TopAbs_FACE:
        return "face";
    case TopAbs_WIRE:
        return "loop";
    case TopAbs_EDGE:
        return "edge";
    case TopAbs_VERTEX:
        return "vertex";
    default:
        return "shape";
    }
}

// Unlike StatusName this goes by enumerator and not by position, so the order of the cases is
// free.
const char* CheckStatusName(BOPAlgo_CheckStatus s) {
    switch (s) {
    case BOPAlgo_BadType:
        return "shape of a kind that cannot be checked";
    case BOPAlgo_SelfIntersect:
        return "self-intersection";
    case BOPAlgo_TooSmallEdge:
        return "edge shorter than its tolerance";
    case BOPAlgo_NonRecoverableFace:
        return "face that cannot be rebuilt";
    case BOPAlgo_IncompatibilityOfVertex:
        return "vertex out of tolerance";
    case BOPAlgo_IncompatibilityOfEdge:
        return "edge out of tolerance";
    case BOPAlgo_IncompatibilityOfFace:
        return "face out of tolerance";
    case BOPAlgo_OperationAborted:
        return "check aborted";
    case BOPAlgo_GeomAbs_C0:
        return "geometry with C0 continuity";
    case BOPAlgo_InvalidCurveOnSurface:
        return "curve on surface away from its 3D curve";
    case BOPAlgo_NotValid:
        return "invalid shape";
    default:
        return "unknown problem";
    }
}

// A tolerance finding is logged as a warning, but if it is the analyzer's only finding, RunChecker
// still adds an error for the whole shape.
bool IsWarningStatus(BRepCheck_Status s) {
    return s == BRepCheck_InvalidToleranceValue;
}

// These kinds do not fail the check. GEI_ScanCheckLog searches whole lines for "error", so the
// texts CheckStatusName gives for them must not contain that word.
bool IsWarningCheck(BOPAlgo_CheckStatus s) {
    return s == BOPAlgo_TooSmallEdge || s == BOPAlgo_GeomAbs_C0 ||
           s == BOPAlgo_InvalidCurveOnSurface;
}

// Names a sub-shape of the checked copy in the log: kind, place in kernel order of the copy
// and, when the original carries one, its id.
struct CheckNamer {
    // Numbered from 1 over all kinds of sub-shape together: in a single solid the solid is 1, its
    // shell 2 and the first face 3.
    TopTools_IndexedMapOfShape all;
    const BodyData* body = nullptr;
    // Needed because ids are looked up on the original's shapes while the checkers report shapes
    // of the copy. The hasher ignores orientation, so a reversed face or edge is still found.
    NCollection_DataMap<TopoDS_Shape, TopoDS_Shape, TopTools_ShapeMapHasher> copyToOriginal;

    // Gives for example "face 3 (id 7)", or "face 3" when there is no body, no matching original
    // or no id. A shape that is not in the map gets the number 0.
    std::string Name(const TopoDS_Shape& s) const {
        std::string text = TypeName(s.ShapeType());
        text += ' ';
        text += std::to_string(all.FindIndex(s));
        const TopoDS_Shape* original = copyToOriginal.Seek(s);
        if (body && original) {
            const int32_t id = body->IdOf(*original);
            if (id != -1)
                text += " (id " + std::to_string(id) + ")";
        }
        return text;
    }
};

struct CheckCounts {
    int32_t errors = 0;
    int32_t warnings = 0;
};

// A line reads "Error: face 3 (id 7): self-intersection". GEI_ScanCheckLog looks for the level
// words, so changing them changes the verdict.
void WriteLine(std::FILE* log, const char* level, const std::string& what, const char* finding) {
    std::fprintf(log, "%s: %s: %s\n", level, what.c_str(), finding);
}

void LogStatusList(std::FILE* log, const CheckNamer& namer, const TopoDS_Shape& s,
                   const BRepCheck_ListOfStatus& list, CheckCounts& counts) {
    for (BRepCheck_ListOfStatus::Iterator it(list); it.More(); it.Next()) {
        // Without this skip a status list that says "no error" would be written as an Error line
        // and fail the shape.
        if (it.Value() == BRepCheck_NoError)
            continue;
        const bool warning = IsWarningStatus(it.Value());
        WriteLine(log, warning ? "Warning" : "Error", namer.Name(s), StatusName(it.Value()));
        // The conditional yields the counter itself, so the increment reaches the caller's counts.
        ++(warning ? counts.warnings : counts.errors);
    }
}

// Runs both checkers on `copy` and writes the findings; returns the counts.
CheckCounts RunChecker(const TopoDS_Shape& copy, const CheckNamer& namer, std::FILE* log) {
    CheckCounts counts;
    BRepCheck_Analyzer analyzer(copy, Standard_True);
    // The sub-shapes are walked only when the analyzer rejects the whole; a valid shape gets no
    // lines from this part.
    if (!analyzer.IsValid()) {
        for (int32_t i = 1; i <= namer.all.Extent(); ++i) {
            const TopoDS_Shape& s = namer.all(i);
            Handle(BRepCheck_Result) result;
            try {
                result = analyzer.Result(s);
            } catch (const Standard_Failure&) {
                // A sub-shape whose result cannot be fetched is passed over, so the remaining ones
                // are still logged.
                continue;
            }
            if (result.IsNull())
                continue;
            LogStatusList(log, namer, s, result->Status(), counts);
            // Some findings exist only in relation to a containing shape, such as an edge within a
            // face, so the statuses are also read per context. The same finding can therefore
            // appear several times for one sub-shape.
            for (result->InitContextIterator(); result->MoreShapeInContext();
                 result->NextShapeInContext())
                LogStatusList(log, namer, s, result->StatusOnShape(), counts);
        }
        // Keeps the log in step with the analyzer's verdict: when it rejected the shape but no
        // error line came out, for instance with only a tolerance warning, one error is written
        // for the whole copy.
        if (counts.errors == 0) {
            WriteLine(log, "Error", namer.Name(copy), "invalid shape");
            ++counts.errors;
        }
    }
    const TopAbs_ShapeEnum type = copy.ShapeType();
    // Wires, edges and vertices get the first check only.
    if (type == TopAbs_SOLID || type == TopAbs_SHELL || type == TopAbs_FACE ||
        type == TopAbs_COMPOUND || type == TopAbs_COMPSOLID) {
        // The two flags turn on the tests for small edges and for self-intersection; the
        // constructor runs the check at once.
        BRepAlgoAPI_Check check(copy, Standard_True, Standard_True);
        if (!check.HasErrors()) {
            for (BOPAlgo_ListOfCheckResult::Iterator it(check.Result()); it.More(); it.Next()) {
                const BOPAlgo_CheckResult& r = it.Value();
                const bool warning = IsWarningCheck(r.GetCheckStatus());
                const TopTools_ListOfShape& faulty = r.GetFaultyShapes1();
                // Only the first faulty shape is named, so each result gives one line and one
                // count, even if several shapes take part in it.
                const TopoDS_Shape& what = faulty.IsEmpty() ? r.GetShape1() : faulty.First();
                WriteLine(log, warning ? "Warning" : "Error",
                          what.IsNull() ? std::string("body") : namer.Name(what),
                          CheckStatusName(r.GetCheckStatus()));
                ++(warning ? counts.warnings : counts.errors);
            }
        }
    }
    return counts;
}

int16_t CheckShape(const TopoDS_Shape& shape, const BodyData* body, int16_t* warnings,
                   std::FILE* callerLog) {
    if (warnings)
        *warnings = 0;
    if (shape.IsNull())
        return 0;
    // Declared outside the guarded call because its record of original and copied shapes is needed
    // again below to fill the namer.
    BRepBuilderAPI_Copy copier;
    TopoDS_Shape copy;
    const KernelResult copied = KernelGuard("GEI_CheckEntityLog", KERR_COPY, [&]() {
        // Geometry is copied too, so the checkers work on curves and surfaces of their own; the
        // triangulation is left out.
        copier.Perform(shape, Standard_True, Standard_False);
        if (!copier.IsDone())
            return KernelResult::Failure(KERR_COPY);
        copy = copier.Shape();
        return copy.IsNull() ? KernelResult::Failure(KERR_COPY) : KernelResult::Success();
    });
    if (!copied.ok())
        return 0;

    std::string path;
    FILE_GetTempFilePath(path, "checkEntity.log");
    std::FILE* log = callerLog;
    // Opening with "w+" empties the file; lines left from an earlier check would otherwise count
    // in the scan below.
    if (log == nullptr)
        log = std::fopen(path.c_str(), "w+");
    if (log == nullptr)
        return 1;

    CheckNamer namer;
    namer.body = body;
    CheckCounts counts;
    const KernelResult ran = KernelGuard("GEI_CheckEntityLog", KERR_CHECK, [&]() {
        // The map must be filled before RunChecker, which walks it to find the sub-shapes and
        // takes their numbers from it.
        TopExp::MapShapes(copy, namer.all);
        TopTools_IndexedMapOfShape originals;
        TopExp::MapShapes(shape, originals);
        for (int32_t i = 1; i <= originals.Extent(); ++i) {
            // The copier answers from original to copy; the pair is bound the other way round, as
            // the namer starts from the copy.
            const TopoDS_Shape& c = copier.ModifiedShape(originals(i));
            if (!c.IsNull())
                namer.copyToOriginal.Bind(c, originals(i));
        }
        counts = RunChecker(copy, namer, log);
        return KernelResult::Success();
    });
    // If the checker throws, its counts are never assigned and remain zero, so the error is added
    // here to keep the shape from passing.
    if (!ran.ok()) {
        WriteLine(log, "Error", "body", "the checker stopped with an internal error");
        ++counts.errors;
    }
    int16_t passed = counts.errors == 0 ? 1 : 0;
    if (callerLog == nullptr) {
        // The log must be closed before the scan, which opens the file anew and would miss lines
        // still in the buffer.
        std::fclose(log);
        int16_t w = 0;
        // With the own log the file decides and the counts are replaced; the scan answers 1 for an
        // error, hence the inversion.
        passed = GEI_ScanCheckLog(&w) ? 0 : 1;
        if (warnings)
            *warnings = w;
    } else {
        // A caller's log is flushed but stays open, since the caller owns it. The verdict then
        // comes from the counts, and *warnings remains 0.
        std::fflush(callerLog);
    }
    return passed;
}

} // namespace

int16_t GEI_ScanCheckLog(int16_t* warnings) {
    if (warnings)
        *warnings = 0;
    std::string path;
    FILE_GetTempFilePath(path, "checkEntity.log");
    std::FILE* log = std::fopen(path.c_str(), "r");
    if (log == nullptr)
        return 0;
    char line[512];
    int16_t error = 0;
    // Reading ends at the first error line, so a warning is noted only if it stands before that
    // line.
    while (!error && std::fgets(line, sizeof line, log)) {
        if (std::strstr(line, "Error") || std::strstr(line, "error"))
            error = 1;
        else if (warnings && (std::strstr(line, "Warning") || std::strstr(line, "warning")))
            *warnings = 1;
    }
    std::fclose(log);
    return error;
}

// A null entity counts as failed, with *warnings set to 0.
int16_t GEI_CheckEntityLog(const KernelRef& entity, int16_t* warnings, std::FILE* log) {
    if (warnings)
        *warnings = 0;
    if (entity.IsNull())
        return 0;
    return CheckShape(entity.body->Resolve(entity), entity.body, warnings, log);
}

int16_t GEI_CheckEntityLog(BodyData* body, int16_t* warnings, std::FILE* log) {
    return GEI_CheckEntityLog(KernelRef::Of(body), warnings, log);
}

// Each call writes "checkEntity.log" anew, so afterwards the file holds the findings of the latest
// check.
int16_t GEI_CheckEntity(const KernelRef& entity) {
    int16_t warnings = 0;
    return GEI_CheckEntityLog(entity, &warnings, nullptr);
}

int16_t GEI_CheckEntity(BodyData* body) {
    return GEI_CheckEntity(KernelRef::Of(body));
}
