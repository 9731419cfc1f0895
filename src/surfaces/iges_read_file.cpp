// IGES files read into kernel surfaces that stay outside the document.
#include "surfaces/iges_read_file.h"

#include <new>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/qen_list.h"
#include "kernel/exchange_iges.h"
#include "kernel/body_queries.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"

int16_t IgesRead_File(const FileSpec& spec, qenList* out) {
    if (out == nullptr)
        return 0;
    std::string log;
    FILE_GetTempFilePath(log, "IGSRead.LOG");
    std::vector<ExchangeItem> items;
    const KernelResult r = IgesReadFile(std::string(spec.folder) + spec.name, log, &items);
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return 0;
    }
    for (ExchangeItem& item : items) {
        if (item.kind != ExchangeKind::Face && item.kind != ExchangeKind::Body)
            continue;
        if (item.kind == ExchangeKind::Body && KernelIsClosedBody(item.body))
            continue;
        auto* surface = new (std::nothrow) ASurfClass();
        if (surface == nullptr)
            break;
        GEI_SetEntity(surface, item.body, 0);
        item.body = nullptr;
        surface->SetSubType(ASURF_KIND_SPLINE_DATA);
        out->Append(surface);
    }
    ExchangeItems_Free(items);
    return 1;
}
