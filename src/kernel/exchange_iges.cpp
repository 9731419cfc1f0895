// IGES read on OCCT's IGES reader: the roots transferred in inches and split into exchange items.
#include "kernel/exchange_iges.h"

#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>

#include <string>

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

// The reader's output unit set to inches for one call and put back after it.
class InchOutput {
public:
    InchOutput() {
        if (Standard_CString old = Interface_Static::CVal("xstep.cascade.unit"))
            old_ = old;
        Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    }
    ~InchOutput() {
        if (!old_.empty())
            Interface_Static::SetCVal("xstep.cascade.unit", old_.c_str());
    }
    InchOutput(const InchOutput&) = delete;
    InchOutput& operator=(const InchOutput&) = delete;

private:
    std::string old_;
};

void Split(const TopoDS_Shape& shape, std::vector<ExchangeItem>* out) {
    if (shape.IsNull())
        return;
    ExchangeKind kind = ExchangeKind::Body;
    switch (shape.ShapeType()) {
    case TopAbs_COMPOUND:
    case TopAbs_WIRE:
        for (TopoDS_Iterator parts(shape); parts.More(); parts.Next())
            Split(parts.Value(), out);
        return;
    case TopAbs_COMPSOLID:
    case TopAbs_SOLID:
    case TopAbs_SHELL: kind = ExchangeKind::Body; break;
    case TopAbs_FACE: kind = ExchangeKind::Face; break;
    case TopAbs_EDGE: kind = ExchangeKind::Edge; break;
    case TopAbs_VERTEX: kind = ExchangeKind::Vertex; break;
    default: return;
    }
    BodyData* body = NewBodyData(shape);
    if (!body)
        return;
    ExchangeItem item;
    item.kind = kind;
    item.body = body;
    out->push_back(std::move(item));
}

}  // namespace

KernelResult IgesReadFile(const std::string& path, const std::string& logPath,
                          std::vector<ExchangeItem>* items) {
    if (!items)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no list");
    ExchangeItems_Free(*items);
    IgesLog log(logPath);
    const KernelResult r = KernelGuard("IgesReadFile", KERR_NOT_DONE, [&]() {
        IGESControl_Controller::Init();
        InchOutput inches;
        IGESControl_Reader reader;
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
            return KernelResult::Failure(KERR_NOT_DONE, "the IGES file cannot be read");
        reader.TransferRoots();
        if (reader.NbShapes() <= 0)
            return KernelResult::Failure(KERR_NOT_DONE, "the IGES file holds nothing to transfer");
        for (Standard_Integer i = 1; i <= reader.NbShapes(); ++i)
            Split(reader.Shape(i), items);
        return KernelResult::Success();
    });
    if (!r.ok())
        ExchangeItems_Free(*items);
    return r;
}
