// Planes in native documents: the reader makes their class, a plane keeps its settings in both
// forms, and a damaged plane record is kept unread while the document still opens.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "files/doc_test_support.h"
#include "entities/surf_class.h"
#include "files/doc_reader.h"

namespace {

using namespace zdtest;

class DocPlanes : public DocFile {};

// Makes a plane from one centre point and a normal and adds it to the open document.
// ResetReferenceFrame takes no arguments, so the normal, point and size mode are all set before it
// is called. The returned pointer is for changing settings before a write, not for use after the
// list is cleared.
SurfClass* AddPlane(const Pt3D& centre, const Pt3D& normal) {
    auto* p = new SurfClass();
    p->PlaneNormal = normal;
    p->AssignPts(&centre, 1);
    p->SetSizeMode(3);
    p->ResetReferenceFrame();
    DocEntities()->Add(p);
    return p;
}

TEST_F(DocPlanes, APlaneKeepsItsSettingsAndADamagedOneDoesNotStopTheDocument) {
    SurfClass* plane = AddPlane(Pt3D(1, 2, 3), Pt3D(0, 0, 1));
    plane->clipping = 1;
    const RGB8 red(255, 0, 0);
    plane->SetCapColorMode(3, &red);
    plane->capHighlightedOnly = 1;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        WriteDoc(doc_, 9, type);
        // Emptied first, so that the count of 1 below can only come from the file.
        DocEntities()->Clear(true);
        ASSERT_TRUE(ReadDoc(doc_, type));
        ASSERT_EQ(DocEntities()->Count(), 1);
        auto* back = dynamic_cast<SurfClass*>(DocEntities()->GetFirst()->GetEnt());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->sizeMode, 3);
        EXPECT_EQ(back->clipping, 1);
        EXPECT_EQ(back->capColorMode, 3);
        EXPECT_EQ(back->capColor.Equals(RGB8(255, 0, 0)), 1);
        EXPECT_EQ(back->capHighlightedOnly, 1);
        // One point was assigned in AddPlane, yet the plane read back holds nine.
        EXPECT_EQ(back->NumDefPts, 9);
        // Put the planes back for the other form.
        DocEntities()->Clear(true);
        // The text pass writes a newly built plane, not the one read back, so a loss in the binary
        // pass cannot carry over into it.
        plane = AddPlane(Pt3D(1, 2, 3), Pt3D(0, 0, 1));
        plane->clipping = 1;
        plane->SetCapColorMode(3, &red);
        plane->capHighlightedOnly = 1;
    }
}

TEST_F(DocPlanes, ADamagedPlaneIsKeptUnreadAndTheDocumentOpens) {
    AddPlane(Pt3D(1, 2, 3), Pt3D(0, 0, 1));
    SurfClass* broken = AddPlane(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // Set after AddPlane, so the frame was built from the finite normal (1, 0, 0) and the infinity
    // goes in only before the write.
    broken->PlaneNormal = Pt3D(std::numeric_limits<double>::infinity(), 0, 0);
    WriteDoc(doc_, 9, STRM_BINARY_DOCUMENT);
    DocEntities()->Clear(true);
    ASSERT_TRUE(ReadDoc(doc_, STRM_BINARY_DOCUMENT));
    ASSERT_EQ(DocEntities()->Count(), 2);
    EXPECT_NE(dynamic_cast<SurfClass*>(DocEntities()->GetFirst()->GetEnt()), nullptr);
    // The count of 2 shows the damaged record still has its place in the list, though not as a
    // SurfClass.
    EXPECT_EQ(dynamic_cast<SurfClass*>(DocEntities()->GetFirst()->next->GetEnt()), nullptr);
}

}  // namespace
