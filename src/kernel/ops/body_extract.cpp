// Faces as sheets of their own, spline quarters of closed bodies, and the section of two bodies.
#include "kernel/ops/body_extract.h"
#include "kernel/occ_section.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>

#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

// Takes faces out of a body as separate sheets and computes the curves where two bodies meet.
// Plain face sheets are made one at a time and added to the caller's list as they succeed. The
// spline variant converts the body first, gathers its sheets in a private list and hands them over
// only when both exist. The section is computed by the library and chained into wires by
// SectionEdgesToWireBody.
KernelResult KernelExtractFaceSheets(const BodyData* body, std::vector<BodyData*>& sheets) {
    if (body == nullptr || body->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    const int32_t faces = body->Faces().Extent();
    for (int32_t f = 1; f <= faces; ++f) {
        BodyData* sheet = nullptr;
        // A face that fails is skipped without a report, so positions in sheets need not match
        // face numbers.
        if (KernelSheetFromFace(body, f, &sheet).ok() && sheet != nullptr)
            sheets.push_back(sheet);
    }
    return KernelResult::Success();
}

KernelResult KernelExtractSplineFaces(const BodyData* body, std::vector<BodyData*>& sheets) {
    if (body == nullptr || body->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    BodyData* converted = nullptr;
    const KernelResult c = KernelConvertToSpline(body, &converted);
    // A conversion that reports success but gives no body is turned into KERR_NOT_DONE.
    if (!c.ok() || converted == nullptr)
        return c.ok() ? KernelResult::Failure(KERR_NOT_DONE) : c;
    BodyHolder heldConverted(converted);
    // Declared outside the guarded step so that sheets made before a failure can still be deleted
    // below.
    std::vector<BodyData*> made;
    const KernelResult r = KernelGuard("KernelExtractSplineFaces", KERR_MAKE_SHAPE, [&]() {
        ShapeUpgrade_ShapeDivideClosed divide(converted->Shape());
        // One split point cuts a closed direction into two parts; a torus is closed in both
        // directions, hence 2 x 2 = 4 faces.
        divide.SetNbSplitPoints(1);
        divide.Perform();
        const TopoDS_Shape divided = divide.Result();
        std::vector<TopoDS_Face> faces;
        for (TopExp_Explorer x(divided, TopAbs_FACE); x.More(); x.Next())
            faces.push_back(TopoDS::Face(x.Current()));
        if (faces.size() != 4)
            return KernelResult::Failure(KERR_NOT_FOUND, "the body does not give four spline faces");
        BRep_Builder builder;
        for (size_t i : {size_t(0), size_t(2)}) {
            // The geometry is copied and the mesh is not, so the sheets share no surfaces or
            // curves with the converted body, which is only temporary.
            BRepBuilderAPI_Copy copier(faces[i], Standard_True, Standard_False);
            if (!copier.IsDone() || copier.Shape().IsNull())
                return KernelResult::Failure(KERR_MAKE_SHAPE);
            TopoDS_Shell shell;
            builder.MakeShell(shell);
            builder.Add(shell, copier.Shape());
            BodyData* sheet = NewBodyData(shell);
            if (sheet == nullptr)
                return KernelResult::Failure(KERR_OUT_OF_MEMORY);
            made.push_back(sheet);
        }
        return KernelResult::Success();
    });
    if (!r.ok()) {
        for (BodyData* b : made)
            GEI_DeleteAcisEntity(b);
        return r;
    }
    // Reached only with both sheets made; on failure the caller's list is unchanged.
    sheets.insert(sheets.end(), made.begin(), made.end());
    return r;
}

KernelResult KernelSliceBodies(const BodyData* first, const BodyData* second, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (first == nullptr || second == nullptr || first->Shape().IsNull() ||
        second->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelSliceBodies", KERR_MAKE_SHAPE, [&]() {
        // The last argument holds back the computation so that the approximation option can be set
        // before Build.
        BRepAlgoAPI_Section section(first->Shape(), second->Shape(), Standard_False);
        section.Approximation(Standard_True);
        section.Build();
        if (!section.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the bodies could not be sliced");
        return SectionEdgesToWireBody(section.Shape(), out);
    });
}
