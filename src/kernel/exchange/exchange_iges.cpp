// IGES read and write on OCCT's XDE IGES translator (IGESCAFControl): the options through the
// translator's static parameters, the levels as layers, the header and the model's counts.
#include "kernel/exchange/exchange_iges.h"

#include <IFSelect_ReturnStatus.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESData_UndefinedEntity.hxx>
#include <IGESData_IGESWriter.hxx>
#include <IGESData_Protocol.hxx>
#include <IGESSelect_WorkLibrary.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <TCollection_HAsciiString.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <TDocStd_Document.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "kernel/exchange/exchange_xde.h"
#include "kernel/kernel_body.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

// The reader's messages go to the call's log file for the length of one call.
class IgesLog {
public:
    explicit IgesLog(const std::string& logPath) {
        if (logPath.empty())
            return;
        printer_ = new Message_PrinterOStream(logPath.c_str(), false, Message_Trace);
        Message::DefaultMessenger()->AddPrinter(printer_);
    }
    ~IgesLog() {
        if (!printer_.IsNull()) {
            Message::DefaultMessenger()->RemovePrinter(printer_);
            printer_->Close();
        }
    }
    IgesLog(const IgesLog&) = delete;
    IgesLog& operator=(const IgesLog&) = delete;

private:
    Handle(Message_PrinterOStream) printer_;
};

// A text parameter of the translator set for one call and put back after it.
class StaticText {
public:
    StaticText(const char* name, const std::string& value) : name_(name) {
        if (Standard_CString old = Interface_Static::CVal(name))
            old_ = old;
        Interface_Static::SetCVal(name, value.c_str());
    }
    ~StaticText() {
        if (!old_.empty())
            Interface_Static::SetCVal(name_, old_.c_str());
    }
    StaticText(const StaticText&) = delete;
    StaticText& operator=(const StaticText&) = delete;

private:
    const char* name_;
    std::string old_;
};

// An integer parameter of the translator set for one call and put back after it.
class StaticInt {
public:
    StaticInt(const char* name, int value) : name_(name), old_(Interface_Static::IVal(name)) {
        Interface_Static::SetIVal(name, value);
    }
    ~StaticInt() { Interface_Static::SetIVal(name_, old_); }
    StaticInt(const StaticInt&) = delete;
    StaticInt& operator=(const StaticInt&) = delete;

private:
    const char* name_;
    int old_;
};

bool AllDigits(const std::string& s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

void CountModel(const Handle(IGESData_IGESModel)& model, const Handle(Transfer_TransientProcess)& bound,
                IgesStatistics* stats) {
    if (!stats || model.IsNull())
        return;
    *stats = IgesStatistics();
    for (Standard_Integer i = 1; i <= model->NbEntities(); ++i) {
        const Handle(IGESData_IGESEntity) entity = model->Entity(i);
        // An entity the parser could make nothing of, or whose type it does not know (its
        // record damaged), is one the file held but the read cannot have.
        if (entity.IsNull() || entity->IsKind(STANDARD_TYPE(IGESData_UndefinedEntity))) {
            ++stats->unreadable;
            continue;
        }
        const size_t row = static_cast<size_t>(IgesClassOfType(entity->TypeNumber()));
        ++stats->found[row];
        if (bound.IsNull() || bound->IsBound(entity))
            ++stats->converted[row];
    }
}

// The unit of the shapes the translator reads and writes, in metres: millimetres, whatever the
// file's own unit. With shapes in another unit (inches) its surfaces of revolution come out
// wrong: the parameter ranges along their axes, and so the faces on them, are off by the unit's
// factor (a cylinder of a KiCad LED read back at 1/25.4 of its height), in its files and in its
// reading of other writers' files alike.
constexpr double kTranslatorUnit = 0.001;

// The entities of the model whose records the parser found damaged.
int32_t CountUnreadable(IGESCAFControl_Reader& reader) {
    if (reader.WS().IsNull())
        return 0;
    int32_t n = 0;
    const Interface_CheckIterator checks = reader.WS()->ModelCheckList(false);
    for (checks.Start(); checks.More(); checks.Next()) {
        const Handle(Interface_Check)& check = checks.Value();
        if (!check.IsNull() && check->HasFailed())
            ++n;
    }
    return n;
}

KernelResult ReadWith(const char* where, const std::string& logPath, const IgesReadOptions& options,
                      std::vector<ExchangeItem>* items, IgesStatistics* stats,
                      IFSelect_ReturnStatus (*parse)(IGESCAFControl_Reader&, const void*),
                      const void* source, int32_t entries) {
    if (!items)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no list");
    ExchangeItems_Free(*items);
    if (stats)
        *stats = IgesStatistics();
    IgesLog log(logPath);
    // The reader and the document live outside the guard: a fault inside the kernel leaves the
    // guard by a jump, past the frames inside it, and what they hold is let go of here all the
    // same.
    std::optional<IGESCAFControl_Reader> holder;
    Handle(TDocStd_Document) doc;
    const ExchangeXdeRelease release{doc};
    const KernelResult r = KernelGuard(where, KERR_NOT_DONE, [&]() {
        IGESControl_Controller::Init();
        const StaticInt trims("read.surfacecurve.mode", options.surfaceCurveMode);
        IGESCAFControl_Reader& reader = holder.emplace();
        reader.SetColorMode(true);
        reader.SetNameMode(true);
        reader.SetLayerMode(true);
        if (parse(reader, source) != IFSelect_RetDone)
            return KernelResult::Failure(KERR_NOT_DONE, "the file is no IGES file that can be read");
        const Handle(IGESData_IGESModel) model = Handle(IGESData_IGESModel)::DownCast(reader.Model());
        // Entities the parser found damaged, or that the directory lists and the model lacks.
        int32_t unreadable = CountUnreadable(reader);
        if (!model.IsNull())
            unreadable = std::max(unreadable, entries - model->NbEntities());
        if (model.IsNull() || reader.NbRootsForTransfer() <= 0) {
            CountModel(model, new Transfer_TransientProcess(), stats);
            if (stats)
                stats->unreadable = std::max(stats->unreadable, unreadable);
            return KernelResult::Failure(KERR_NOT_DONE, "the IGES file holds nothing to transfer");
        }
        // The translator reads into millimetres; the items are scaled once into inches.
        doc = ExchangeNewXdeDocument(kTranslatorUnit);
        const bool moved = reader.Transfer(doc);
        CountModel(model, reader.WS()->TransferReader()->TransientProcess(), stats);
        // An entity the parser found damaged may also be one it could not make: the larger
        // count of the two.
        if (stats)
            stats->unreadable = std::max(stats->unreadable, unreadable);
        if (!moved)
            return KernelResult::Failure(KERR_NOT_DONE, "the IGES file's entities could not be transferred");
        ExchangeCollectXde(doc, kTranslatorUnit, items);
        if (items->empty())
            return KernelResult::Failure(KERR_NOT_DONE, "the IGES file holds nothing to transfer");
        for (ExchangeItem& item : *items)
            if (AllDigits(item.layer))
                item.layer = "IGES_" + item.layer;
        return KernelResult::Success();
    });
    if (!r.ok())
        ExchangeItems_Free(*items);
    return r;
}

IFSelect_ReturnStatus ParseFile(IGESCAFControl_Reader& reader, const void* source) {
    return reader.ReadFile(static_cast<const std::string*>(source)->c_str());
}

struct Bytes {
    const char* data;
    size_t size;
};

IFSelect_ReturnStatus ParseBytes(IGESCAFControl_Reader& reader, const void* source) {
    const Bytes* b = static_cast<const Bytes*>(source);
    std::istringstream stream(std::string(b->data, b->size));
    return reader.ReadStream("memory.igs", stream);
}

// OCCT's parser keeps the records of the fixed format in 80-column buffers and trusts the
// sections' order; it runs past its buffers on a record of another length or on sections out
// of order. A file with such a record is refused before it is parsed: every line that is not
// empty holds 80 columns, its column 73 names the section (S, G, D, P, T) and the sections
// come in that order. The first bad line's number and what is wrong with it; 0 when all fit.
constexpr size_t kIgesRecordColumns = 80;

size_t FirstBadRecord(std::istream& in, std::string* what, int32_t* entries) {
    static const std::string kSections = "SGDPT";
    std::string line;
    size_t number = 0;
    size_t section = 0;
    size_t directory = 0;  // lines of the directory section: two for each entity
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line.size() != kIgesRecordColumns) {
            *what = "is not 80 columns long";
            return number;
        }
        const size_t at = kSections.find(line[72]);
        if (at == std::string::npos || at < section) {
            *what = "is not in the section order of an IGES file";
            return number;
        }
        section = at;
        directory += line[72] == 'D';
    }
    *entries = static_cast<int32_t>(std::min<size_t>(directory / 2, INT32_MAX));
    return 0;
}

KernelResult BadRecordFailure(size_t line, const std::string& what) {
    return KernelResult::Failure(KERR_NOT_DONE,
                                 "line " + std::to_string(line) + " of the IGES file " + what);
}

// OCCT's writer refuses a model without entities; its start, global and terminate sections
// are still a valid IGES file.
bool WriteEmptyModel(const Handle(IGESData_IGESModel)& model, const std::string& path) {
    IGESData_IGESWriter text(model);
    text.SendModel(IGESSelect_WorkLibrary::DefineProtocol());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const bool printed = out && text.Print(out);
    out.flush();
    return printed && out.good();
}

}  // namespace

IgesEntityClass IgesClassOfType(int type) {
    switch (type) {
    case 186:
    case 514: return IgesEntityClass::Solid;
    case 108:
    case 114:
    case 118:
    case 120:
    case 122:
    case 128:
    case 140:
    case 143:
    case 144:
    case 510: return IgesEntityClass::Surface;
    case 116: return IgesEntityClass::Point;
    case 126:
    case 130:
    case 141:
    case 142: return IgesEntityClass::Curve;
    default: break;
    }
    return type >= 100 && type <= 112 ? IgesEntityClass::Curve : IgesEntityClass::Other;
}

KernelResult IgesReadFile(const std::string& path, const std::string& logPath,
                          std::vector<ExchangeItem>* items) {
    return IgesReadFile(path, logPath, IgesReadOptions(), items, nullptr);
}

KernelResult IgesReadFile(const std::string& path, const std::string& logPath,
                          const IgesReadOptions& options, std::vector<ExchangeItem>* items,
                          IgesStatistics* stats) {
    if (path.empty())
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no file");
    if (::access(path.c_str(), R_OK) != 0)
        return KernelResult::Failure(KERR_NOT_DONE, "the file cannot be opened: " + path);
    int32_t entries = 0;
    {
        std::ifstream in(path, std::ios::binary);
        std::string what;
        if (const size_t line = FirstBadRecord(in, &what, &entries))
            return BadRecordFailure(line, what);
    }
    return ReadWith("IgesReadFile", logPath, options, items, stats, &ParseFile, &path, entries);
}

KernelResult IgesReadBytes(const char* data, size_t size, const std::string& logPath,
                           const IgesReadOptions& options, std::vector<ExchangeItem>* items,
                           IgesStatistics* stats) {
    if (!data && size > 0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no data");
    const Bytes bytes{data ? data : "", size};
    int32_t entries = 0;
    {
        std::istringstream in(std::string(bytes.data, bytes.size));
        std::string what;
        if (const size_t line = FirstBadRecord(in, &what, &entries))
            return BadRecordFailure(line, what);
    }
    return ReadWith("IgesReadBytes", logPath, options, items, stats, &ParseBytes, &bytes, entries);
}

KernelResult IgesWriteFile(const std::string& path, const std::string& logPath,
                           const std::vector<ExchangeItem>& items, const IgesWriteOptions& options,
                           IgesStatistics* stats) {
    if (path.empty())
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no file");
    if (stats)
        *stats = IgesStatistics();
    IgesLog log(logPath);
    std::string temp;
    const KernelResult r = KernelGuard("IgesWriteFile", KERR_NOT_DONE, [&]() {
        IGESControl_Controller::Init();
        // The writer takes its unit and solid form from the parameters when it is made; the
        // shapes go to it in millimetres and it scales them into the file's unit.
        const StaticText unit("write.iges.unit", options.unit);
        const StaticInt brep("write.iges.brep.mode",
                             options.brepMode < 0 ? Interface_Static::IVal("write.iges.brep.mode")
                                                  : options.brepMode);
        const StaticInt trims("write.surfacecurve.mode", options.surfaceCurveMode);
        const StaticInt nurbs("write.convertsurface.mode", options.convertSurface);
        const StaticText author("write.iges.header.author", options.author.empty() ? " " : options.author);
        const StaticText company("write.iges.header.company", options.company.empty() ? " " : options.company);
        const StaticText product("write.iges.header.product", options.product.empty() ? " " : options.product);
        Handle(TDocStd_Document) doc = ExchangeNewXdeDocument(kTranslatorUnit);
        const ExchangeXdeRelease release{doc};
        for (ExchangeItem item : items) {
            // Levels are numbers: "IGES_7" goes back to level 7.
            if (item.layer.rfind("IGES_", 0) == 0 && AllDigits(item.layer.substr(5)))
                item.layer = item.layer.substr(5);
            ExchangeAddToXde(doc, kTranslatorUnit, item);
        }
        IGESCAFControl_Writer writer;
        writer.SetColorMode(true);
        writer.SetNameMode(true);
        writer.SetLayerMode(true);
        if (!items.empty() && !writer.Transfer(doc))
            return KernelResult::Failure(KERR_NOT_DONE, "the model could not be transferred to IGES");
        const Handle(IGESData_IGESModel) model = writer.Model();
        if (model.IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "the IGES model could not be made");
        // The header's author, company and product from the parameters (else the login name).
        model->ApplyStatic();
        const size_t slash = path.rfind('/');
        model->ChangeGlobalSection().SetFileName(
            new TCollection_HAsciiString(path.substr(slash == std::string::npos ? 0 : slash + 1).c_str()));
        temp = ExchangeTempBeside(path);
        if (temp.empty())
            return KernelResult::Failure(KERR_NOT_DONE, "the file cannot be created: " + path);
        if (!(items.empty() ? WriteEmptyModel(model, temp) : writer.Write(temp.c_str())))
            return KernelResult::Failure(KERR_NOT_DONE, "the IGES file could not be written: " + path);
        CountModel(model, Handle(Transfer_TransientProcess)(), stats);
        return KernelResult::Success();
    });
    if (r.ok() && ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return KernelResult::Failure(KERR_NOT_DONE, "the IGES file could not be written: " + path);
    }
    if (!r.ok() && !temp.empty())
        ::unlink(temp.c_str());
    return r;
}
