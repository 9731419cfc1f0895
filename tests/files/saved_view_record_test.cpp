// The saved views and the window's view record in native documents: their bytes against
// hand-made fixtures in both forms, what a read does with the list of saved views and the
// window's view, and damaged or cut records refused without losing the rest of the document.
#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/app_folders.h"
#include "common/test_support.h"
#include "drafting/pict_class.h"
#include "views/saved_view_record.h"
#include "views/view_env.h"
#include "views/view_class.h"
#include "views/view_record.h"
#include "doc_test_support.h"
#include "document/document.h"

namespace {

using zdtest::Bytes;
using zdtest::FixturePath;
using zdtest::ReadFileBytes;
using zdtest::WriteFileBytes;

// Layout of saved_views_v9.bin (see tests/fixtures/document/README.md).
constexpr size_t kFrameSize = 79;                 // entity frame of a view in format 9
// The entity frame follows the two-byte count, so the first record's own block begins at 2 + 79 =
// 81.
constexpr size_t kFirstBlock = 2 + kFrameSize;    // after the count
// The block opens with a four-byte length that counts itself, so the version is at 81 + 4 = 85.
constexpr size_t kFirstVersion = kFirstBlock + 4;
// The version takes two bytes, which puts the two-byte name length at 87 and the first character
// of the name at 89.
constexpr size_t kFirstNameLength = kFirstBlock + 6;

// Each byte goes through uint8_t first, because a plain char of 0x80 or more may be negative and
// would spill sign bits over the higher bytes. There is no bounds check: the caller must make sure
// that at + 3 lies inside the string.
int32_t BigEndian32(const std::string& b, size_t at) {
    return static_cast<int32_t>((uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
                                (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3])));
}

// Overwrites eight bytes in place, highest byte first: i = 0 takes the bits shifted by 56, i = 7
// the lowest eight. The string keeps its length, so the length fields around the value stay right.
void PutDouble(std::string* b, size_t at, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        (*b)[at + i] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
}

// The views code works on globals, so each test starts and ends with an empty list and null
// pointers. That matters at the end too, since gMainView may point to window_, which dies with the
// fixture.
class SavedViews : public zdtest::DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        ResetViews();
    }
    void TearDown() override {
        ResetViews();
        DocFile::TearDown();
    }
    // Emptying the list leaves a main view that is not in the list in place, so the pointers are
    // nulled separately here. Otherwise one test's window or local settings would still be
    // reachable from the next.
    void ResetViews() {
        View_ResetSavedViews();
        gMainView = nullptr;
        gCurrentView = nullptr;
        gCurrentAnalysisSettings = nullptr;
    }

    // The saved view "Front" of the fixture.
    static std::unique_ptr<ViewClass> FrontView() {
        auto v = std::make_unique<ViewClass>();
        v->Header.subtype = VIEW_SUBTYPE_NAMED;
        v->Header.id = 11;
        v->Header.layer = 3;
        v->name = "Front";
        // The rows turn the view a quarter around the x axis. The inverse is the transpose, so -1
        // is at m[1][2] of the matrix and at m[2][1] of the inverse, and a swap of the two would
        // show.
        const double r0[4] = {1, 0, 0, 0}, r1[4] = {0, 0, -1, 0}, r2[4] = {0, 1, 0, 0}, r3[4] = {0, 0, 0, 1};
        const double i1[4] = {0, 0, 1, 0}, i2[4] = {0, -1, 0, 0};
        v->viewMatrix = Matrix3D(r0, r1, r2, r3);
        v->viewInverse = Matrix3D(r0, i1, i2, r3);
        v->eyePt = Pt3D(0, -500, 0);
        v->upPt = Pt3D(0, 0, 1);
        v->viewNorm = Pt3D(0, 1, 0);
        v->viewMin = Pt3D(-50, -40, -1000);
        v->viewMax = Pt3D(50, 40, 1000);
        // The rectangle and the scale belong together: 100 units over 800 pixels and 80 units over
        // 640 pixels both give 8.
        v->SetPixelRect(0, 0, 800, 640);
        v->xScale = v->yScale = 8;
        // Only entry 0 of the history is set for each axis. A read fills all eight entries from
        // the stored window.
        for (int a = 0; a < 3; ++a) {
            v->oldViewMin[a][0] = a == 0 ? -50 : a == 1 ? -40 : -1000;
            v->oldViewMax[a][0] = a == 0 ? 50 : a == 1 ? 40 : 1000;
        }
        v->fieldAngle = 45;
        v->perspDistance = -250;
        return v;
    }

    // The window's view: the fixture's main view.
    void SetUpWindowView() {
        window_.viewMin = Pt3D(-25, -20, -1000);
        window_.viewMax = Pt3D(25, 20, 1000);
        window_.perspDistance = 300;
        window_.SetPixelRect(0, 0, 800, 640);
        window_.SetSubType(VIEW_SUBTYPE_NAMED);
        window_.Header.id = 12;
        window_.Header.layer = 3;
        window_.name = "front";
        window_.xScale = window_.yScale = 16;
        for (int a = 0; a < 3; ++a) {
            window_.oldViewMin[a][0] = a == 0 ? -25 : a == 1 ? -20 : -1000;
            window_.oldViewMax[a][0] = a == 0 ? 25 : a == 1 ? 20 : 1000;
        }
        gMainView = &window_;
    }
    // The window's view back to a new view's fields.
    void ResetWindow() {
        const ViewClass fresh;
        window_.CopyFields(fresh);
    }

    // Writes at format 9 and hands back the raw bytes. A failed write is reported here, but the
    // test goes on with whatever bytes came out.
    std::string WriteGroup(uint8_t type) {
        return Write(type, [](DocumentStream* s) {
            EXPECT_EQ(View_WriteSavedViews(s, s->GetType(), 9), 1);
        });
    }
    // Reads the group from bytes; answers the read's result.
    int16_t ReadGroup(const std::string& bytes, uint8_t type = STRM_BINARY_DOCUMENT, int16_t applyMain = 1) {
        EXPECT_TRUE(WriteFileBytes(path_, bytes));
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path_.c_str(), nullptr, 0);
        EXPECT_NE(s, nullptr);
        if (!s)
            return -1;
        const int16_t result = View_ReadSavedViews(s, type, applyMain);
        STRM_CloseFile(s, type);
        return result;
    }

    // Owned by the fixture and not by gSavedViews, so gMainView may point to it while the list is
    // emptied.
    ViewClass window_;
};

// ---- the group's bytes --------------------------------------------------------------------------

TEST_F(SavedViews, GroupBytesMatchTheHandMadeFixturesInBothForms) {
    const std::string fixture = ReadFileBytes(FixturePath("document/saved_views_v9.bin"));
    const std::string text = ReadFileBytes(FixturePath("document/saved_views_v9.txt"));
    // Stops early on a missing or changed fixture, before the long comparisons below.
    ASSERT_EQ(fixture.size(), 1580u);
    ASSERT_FALSE(text.empty());
    gSavedViews.push_back(FrontView());
    // Not written: a standard view, a deleted and a hidden named view.
    auto standard = FrontView();
    standard->Header.subtype = 3;
    auto deleted = FrontView();
    deleted->Header.deleted = 2;
    auto hidden = FrontView();
    hidden->Header.shown = 0;
    gSavedViews.push_back(std::move(standard));
    gSavedViews.push_back(std::move(deleted));
    gSavedViews.push_back(std::move(hidden));
    SetUpWindowView();
    // One of the four list entries counts. The count stored in the group is one higher, because
    // the main view's record follows the saved views.
    EXPECT_EQ(View_CountSavedViews(), 1);
    EXPECT_EQ(WriteGroup(STRM_BINARY_DOCUMENT), fixture);
    EXPECT_EQ(WriteGroup(STRM_ASCII_DOCUMENT), text);
}

TEST_F(SavedViews, ReadThenWriteKeepsTheBytesInBothForms) {
    const std::string fixture = ReadFileBytes(FixturePath("document/saved_views_v9.bin"));
    // No window: the main view's record keeps everything it read.
    ASSERT_EQ(ReadGroup(fixture), 1);
    EXPECT_EQ(WriteGroup(STRM_BINARY_DOCUMENT), fixture);

    // The text form of the same views reads back to the same bytes in both forms.
    const std::string text = ReadFileBytes(FixturePath("document/saved_views_v9.txt"));
    // Without this the first read's "Front" would still be in the list, the text form's view would
    // be dropped as a duplicate, and the checks below would pass on the old view.
    View_ResetSavedViews();
    ASSERT_EQ(ReadGroup(text, STRM_ASCII_DOCUMENT), 1);
    ASSERT_EQ(gSavedViews.size(), 1u);
    EXPECT_EQ(WriteGroup(STRM_BINARY_DOCUMENT), fixture);
    EXPECT_EQ(WriteGroup(STRM_ASCII_DOCUMENT), text);
}

// The list owns its views through unique_ptr while gMainView and gCurrentView are plain pointers,
// so emptying the list must null those that point to a freed view.
TEST_F(SavedViews, EmptyingTheListLeavesNoViewPointingIntoIt) {
    const std::string fixture = ReadFileBytes(FixturePath("document/saved_views_v9.txt"));
    ASSERT_EQ(ReadGroup(fixture, STRM_ASCII_DOCUMENT), 1);
    ASSERT_FALSE(gSavedViews.empty());
    View_SetMainView(gSavedViews.front().get());
    // Setting the main view also sets the current view, so both pointers are at stake in the
    // reset.
    ASSERT_EQ(gCurrentView, gSavedViews.front().get());
    View_ResetSavedViews();
    EXPECT_EQ(gMainView, nullptr);
    EXPECT_EQ(gCurrentView, nullptr);
    // A main view that is not one of the list stays.
    ViewClass own;
    View_SetMainView(&own);
    View_ResetSavedViews();
    EXPECT_EQ(gMainView, &own);
    // Lets go of the local view before it goes out of scope, since the fixture's own cleanup runs
    // only after the test body has ended.
    View_SetMainView(nullptr);
}

TEST_F(SavedViews, EmptyListStoresCountOneAndAnEmptyNameAsOneZeroByte) {
    // The list is empty and there is no window, so the group consists of the main view's record
    // alone.
    View_MainViewRecord()->name.clear();
    const std::string bytes = WriteGroup(STRM_BINARY_DOCUMENT);
    ASSERT_GT(bytes.size(), kFirstNameLength + 3);
    EXPECT_EQ(bytes.substr(0, 2), Bytes("0001"));
    // Version 1, then a name length of 1, then the terminator: the stored length includes the
    // closing zero byte.
    EXPECT_EQ(bytes.substr(kFirstVersion, 5), Bytes("0001 0001 00"));
    // With a single record the block runs to the end of the file, which shows that the length
    // counts its own four bytes but not the frame before it.
    EXPECT_EQ(static_cast<size_t>(BigEndian32(bytes, kFirstBlock)), bytes.size() - kFirstBlock);
    // A name longer than the field is cut to 254 characters and its terminator.
    View_MainViewRecord()->name = std::string(300, 'x');
    const std::string longName = WriteGroup(STRM_BINARY_DOCUMENT);
    EXPECT_EQ(longName.substr(kFirstNameLength, 2), Bytes("00FF"));
    // The stored name grows from 1 byte to 255, so the whole group grows by 254.
    EXPECT_EQ(longName.size(), bytes.size() + 254);
    View_ResetSavedViews();
    ASSERT_EQ(ReadGroup(longName), 1);
    EXPECT_EQ(View_MainViewRecord()->name, std::string(254, 'x'));
}

// ---- what a read does -----------------------------------------------------------------------------

TEST_F(SavedViews, ReadAddsTheSavedViewsAndAppliesTheMainView) {
    // Half the stored 800 by 640 pixels, so a read that took over the stored rectangle or scale
    // would be caught.
    window_.SetPixelRect(0, 0, 400, 320);
    gMainView = &window_;
    ASSERT_EQ(ReadGroup(ReadFileBytes(FixturePath("document/saved_views_v9.bin"))), 1);
    ASSERT_EQ(gSavedViews.size(), 1u);
    const ViewClass& front = *gSavedViews[0];
    EXPECT_EQ(front.name, "Front");
    EXPECT_EQ(front.GetId(), 11);
    EXPECT_EQ(front.fieldAngle, 45);
    EXPECT_EQ(front.perspDistance, -250);
    EXPECT_EQ(front.eyePt.y, -500);
    // The history is full of the stored window; the pixel rectangle is the window's.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(front.oldViewMin[0][i], -50);
        EXPECT_EQ(front.oldViewMax[1][i], 40);
        EXPECT_EQ(front.oldViewMin[2][i], -1000);
    }
    EXPECT_EQ(front.sMaxX, 400);
    EXPECT_EQ(front.sMaxY, 320);
    // The main view's name "front" makes the saved view the main and current view (no case);
    // the main view's own window is then applied to it, fitted to its pixel rectangle.
    ASSERT_EQ(gMainView, gSavedViews[0].get());
    EXPECT_EQ(gCurrentView, gMainView);
    EXPECT_EQ(gMainView->viewMatrix.m[1][2], -1);
    EXPECT_EQ(gMainView->viewInverse.m[2][1], -1);
    EXPECT_EQ(gMainView->viewMin.x, -25);
    EXPECT_EQ(gMainView->viewMax.y, 20);
    // Recomputed for the real rectangle: 50 units over 400 pixels give 8, where the record holds
    // 16.
    EXPECT_EQ(gMainView->xScale, 8);
    // This is the distance of "Front". The main view's 300 is not applied, since only its window
    // is carried over when a saved view matches.
    EXPECT_EQ(gMainView->perspDistance, -250);
    EXPECT_EQ(window_.viewMin.x, 0);  // the view shown before is left as it was
}

TEST_F(SavedViews, MainViewNamedLikeNoSavedViewOnlyGivesItsWindow) {
    std::string bytes = ReadFileBytes(FixturePath("document/saved_views_v9.bin"));
    // The length 6 takes in the terminator, which a plain literal would lose. Searching from the
    // end and in lower case finds the main view's name and not "Front".
    const size_t mainName = bytes.rfind(std::string("front\0", 6));
    ASSERT_NE(mainName, std::string::npos);
    // The name becomes "bront", which matches no saved view. It keeps its length, so the rest of
    // the record still parses.
    bytes[mainName] = 'b';
    window_.SetPixelRect(0, 0, 400, 320);
    gMainView = &window_;
    ASSERT_EQ(ReadGroup(bytes), 1);
    EXPECT_EQ(window_.viewMatrix.m[1][1], 1);  // camera unchanged
    // A new view's value: neither the main view's 300 nor the -250 of "Front" reaches the window.
    EXPECT_EQ(window_.perspDistance, -100);
    EXPECT_EQ(window_.viewMin.x, -25);
    EXPECT_EQ(window_.viewMax.x, 25);
    // Without applyMain nothing reaches the window.
    ResetWindow();
    View_ResetSavedViews();
    // The saved views are still added when the main view is not applied.
    ASSERT_EQ(ReadGroup(bytes, STRM_BINARY_DOCUMENT, 0), 1);
    EXPECT_EQ(window_.viewMin.x, 0);
    EXPECT_EQ(gSavedViews.size(), 1u);
}

TEST_F(SavedViews, AViewNamedLikeOneInTheListIsDroppedAndTheListsOneStays) {
    auto mine = std::make_unique<ViewClass>();
    mine->name = "Front";
    mine->Header.subtype = VIEW_SUBTYPE_NAMED;
    // The file's view has an angle of 45, so 30 at the end proves which of the two survived.
    mine->fieldAngle = 30;
    gSavedViews.push_back(std::move(mine));
    EXPECT_EQ(View_IsSavedViewNameFree("Front"), 0);
    // The check for a free name tells upper from lower case, unlike the search for the main view's
    // name in a read. "front" and "Front" can therefore both be in the list, though the main
    // view's name matches either.
    EXPECT_EQ(View_IsSavedViewNameFree("FRONT"), 1);  // case counts here
    ASSERT_EQ(ReadGroup(ReadFileBytes(FixturePath("document/saved_views_v9.bin"))), 1);
    ASSERT_EQ(gSavedViews.size(), 1u);
    EXPECT_EQ(gSavedViews[0]->fieldAngle, 30);
}

TEST_F(SavedViews, StoredFieldAngleOutOfRangeBecomesSixty) {
    const std::string fixture = ReadFileBytes(FixturePath("document/saved_views_v9.bin"));
    // The block's length counts itself, so start plus length is the end of the first record. The
    // angle begins 16 bytes before that, with one more eight-byte value after it.
    const size_t angleAt = kFirstBlock + static_cast<size_t>(BigEndian32(fixture, kFirstBlock)) - 16;
    // Both limits are accepted: 1e-6 and 180 are kept while 1e-7 and 200 are replaced. NaN
    // compares false with everything, so a check that only rejects values too small or too large
    // would let it through.
    const struct {
        double stored, read;
    } cases[] = {{0, 60}, {1e-7, 60}, {200, 60}, {-5, 60}, {180, 180}, {1e-6, 1e-6},
                 {std::numeric_limits<double>::quiet_NaN(), 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        std::string bytes = fixture;
        PutDouble(&bytes, angleAt, c.stored);
        // The view of the case before has the same name and would win over the one read now, so
        // the list must be empty for each case.
        View_ResetSavedViews();
        ASSERT_EQ(ReadGroup(bytes), 1);
        ASSERT_EQ(gSavedViews.size(), 1u);
        EXPECT_EQ(gSavedViews[0]->fieldAngle, c.read);
    }
}

// ---- bad input ------------------------------------------------------------------------------------

TEST_F(SavedViews, InvalidCountsAndRawStreams) {
    // The views menus are rebuilt for the empty and the invalid counts, not after a cut group.
    struct MenuWatch : ViewEnvironment {
        int rebuilt = 0;
        void ViewsMenuChanged() override { ++rebuilt; }
    } watch;
    // The earlier environment is kept and put back after the loop, because watch is a local
    // object. The loop uses only EXPECT, so a failed case cannot skip that step.
    ViewEnvironment* before = View_InstallEnv(&watch);
    // The count is a signed 16-bit number with 10000 as its highest accepted value: 0x2710 passes
    // the count check and fails only at the first record, 0x2711 fails at once.
    const struct {
        const char* bytes;
        int16_t result;
        int rebuilt;
    } cases[] = {
        {"0000", 1, 1},      // no records at all
        {"FFFF", 0, 1},      // negative
        {"2711", 0, 1},      // 10001
        {"7FFF", 0, 1},      // far beyond the limit
        {"2710", 0, 0},      // 10000 announced, none there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        View_ResetSavedViews();
        gSavedViews.push_back(FrontView());
        watch.rebuilt = 0;
        EXPECT_EQ(ReadGroup(Bytes(c.bytes)), c.result);
        // The view already in the list must survive, whatever the count says.
        EXPECT_EQ(gSavedViews.size(), 1u);
        EXPECT_EQ(watch.rebuilt, c.rebuilt);
    }
    View_InstallEnv(before);
    WriteFileBytes(path_, Bytes("0002"));
    DocumentStream* s = STRM_OpenFile(STRM_RAW_BINARY, STRM_MODE_READ, path_.c_str(), nullptr, 0);
    ASSERT_NE(s, nullptr);
    // A raw stream gives its own result, 100, apart from success (1) and failure (0). A null
    // stream counts as failure.
    EXPECT_EQ(View_ReadSavedViews(s, STRM_RAW_BINARY, 1), 100);
    STRM_CloseFile(s, STRM_RAW_BINARY);
    EXPECT_EQ(View_ReadSavedViews(nullptr, STRM_BINARY_DOCUMENT, 1), 0);
}

TEST_F(SavedViews, CutOrDamagedGroupsLeaveTheListAndTheWindowAsTheyWere) {
    const std::string fixture = ReadFileBytes(FixturePath("document/saved_views_v9.bin"));
    std::string longName = fixture;
    longName[kFirstNameLength] = 0x01;  // 261 bytes: more than the field holds
    std::string negativeName = fixture;
    // The high byte FF sets the sign bit of the 16-bit length. A check against the upper limit
    // alone would let such a length pass.
    negativeName[kFirstNameLength] = char(0xFF);
    std::string badFrame = fixture;
    badFrame[3] = 9;  // entity frame version 9
    std::string notAView = fixture;
    notAView[2 + 12 + 2] = 9;  // the header says a line
    std::string hugeBlock = fixture;
    // Makes the block claim more than two billion bytes, so the length has to be checked against
    // what the file really holds.
    hugeBlock[kFirstBlock] = 0x7F;
    // In "cut before the main view" and "cut in the main view's last double" the first saved view
    // is complete, yet the list must not gain it. Views may be added only once the whole group has
    // been read.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut in the count", fixture.substr(0, 1)},
        {"cut in the first frame", fixture.substr(0, 40)},
        {"cut in the first name", fixture.substr(0, kFirstNameLength + 4)},
        {"cut in the first matrix", fixture.substr(0, kFirstNameLength + 100)},
        {"cut before the main view", fixture.substr(0, kFirstBlock + BigEndian32(fixture, kFirstBlock))},
        {"cut in the main view's last double", fixture.substr(0, fixture.size() - 3)},
        {"name longer than its field", longName},
        {"negative name length", negativeName},
        {"unknown frame version", badFrame},
        {"record of another type", notAView},
        {"block longer than the file", hugeBlock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        View_ResetSavedViews();
        gSavedViews.push_back(FrontView());
        // Another name than the file's "Front": a view added by mistake would then raise the size
        // to 2 and not vanish as a duplicate.
        gSavedViews[0]->name = "Mine";
        ResetWindow();
        window_.SetPixelRect(0, 0, 400, 320);
        gMainView = &window_;
        EXPECT_EQ(ReadGroup(c.bytes), 0);
        ASSERT_EQ(gSavedViews.size(), 1u);
        EXPECT_EQ(gSavedViews[0]->name, "Mine");
        EXPECT_EQ(window_.viewMin.x, 0);
        // A new view has 1 here and "Front" has 0, so this shows that the camera was not touched
        // either.
        EXPECT_EQ(window_.viewMatrix.m[1][1], 1);
    }
}

TEST_F(SavedViews, ARecordOfAnotherVersionIsSteppedOver) {
    std::string bytes = ReadFileBytes(FixturePath("document/saved_views_v9.bin"));
    // Changes the low byte of the version from 1 to 2. The block length lets the reader jump to
    // the next record without knowing the layout of this one, and the read still succeeds.
    bytes[kFirstVersion + 1] = 2;
    window_.SetPixelRect(0, 0, 400, 320);
    gMainView = &window_;
    ASSERT_EQ(ReadGroup(bytes), 1);
    EXPECT_TRUE(gSavedViews.empty());
    EXPECT_EQ(window_.viewMin.x, -25);  // the main view after it was read
}

// ---- the view entity ------------------------------------------------------------------------------

TEST_F(SavedViews, PerspectiveSwitchAndClone) {
    ViewClass v;
    EXPECT_EQ(v.Header.typeCode, QEN_VIEW);
    EXPECT_EQ(v.IsDisplayable(), 0);
    EXPECT_EQ(v.name, "Kind563");  // the new-view text of the language table
    EXPECT_EQ(v.IsPerspective(), 0);
    EXPECT_EQ(v.GetPerspectiveDistance(), 100);
    v.SetPerspective(1);
    EXPECT_EQ(v.perspDistance, 100);
    // Only the size of the argument is used. The sign stays as the switch has it, so -40 is stored
    // as 40 while perspective is on.
    v.SetPerspectiveDistance(-40);
    EXPECT_EQ(v.perspDistance, 40);
    v.perspDistance = 0;
    // The getter repairs a distance of zero: it answers 100 and also stores -100, so reading the
    // distance can change the view.
    EXPECT_EQ(v.GetPerspectiveDistance(), 100);
    EXPECT_EQ(v.perspDistance, -100);
    v.Header.subtype = 3;
    v.name = "Iso";
    // The caller owns the copy. It becomes a named view even though the source has subtype 3, and
    // it gets an id of its own.
    std::unique_ptr<EntData> copy(v.CloneTransformed(nullptr));
    auto* c = dynamic_cast<ViewClass*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Header.subtype, VIEW_SUBTYPE_NAMED);
    EXPECT_NE(c->GetId(), v.GetId());
    EXPECT_EQ(c->name, "Iso");
}

// ---- the window's view record -----------------------------------------------------------------------

AnalysisDisplaySettings FixtureSettings() {
    AnalysisDisplaySettings a;
    a.SetRange(0, -1.5, 2.5);
    a.SetRange(1, 0, 0.125);
    a.SetRange(4, -3, 88);
    a.SetRange(3, 7, 9);  // not stored
    a.SetCurvatureKind(2);
    a.envMap.ShaderType = 0;
    a.envMap.AttributeNum = 3;
    a.envMap.ThicknessLevel = 4;
    a.envMap.StripesOrientation = 0;
    a.envMap.Red = 10;
    a.envMap.Green = 20;
    a.envMap.Blue = 250;
    a.envMap.Color = 5;
    a.envMap.FileName = 1;
    a.envMap.FileNameStr = "stripes.bmp";
    a.envMap.UseObjectColor = 0;
    return a;
}

TEST_F(SavedViews, ViewRecordMatchesTheFixturesInBothForms) {
    // The picture the record names lies in the texture folder: reading rebuilds the texture.
    zdtest::TempDir root;
    // Points the user root at a temporary folder, so the texture is looked up there and not in the
    // folders of the machine that runs the test.
    FILE_SetUserRoot(root.path().string());
    const std::string textures = FILE_RootFolderPath(FILE_GetUserRoot(), 29);
    std::filesystem::create_directories(textures);
    // The picture is copied under the name the record holds. That name is appended directly to the
    // folder, so the folder's path has to end with a separator.
    std::filesystem::copy_file(
        zdtest::FixturesDir() + "/../../data/ZidudErarez/Textures/EnvMap/ZebraThinV.bmp",
        textures + "stripes.bmp");
    for (auto [type, name] : {std::pair{STRM_BINARY_DOCUMENT, "document/view_record_v1.bin"},
                              std::pair{STRM_ASCII_DOCUMENT, "document/view_record_v1.txt"}}) {
        SCOPED_TRACE(name);
        const std::string fixture = ReadFileBytes(FixturePath(name));
        ASSERT_FALSE(fixture.empty());
        AnalysisDisplaySettings written = FixtureSettings();
        gCurrentAnalysisSettings = &written;
        EXPECT_EQ(Write(type, [](DocumentStream* s) { AnalysisDisplaySettings_WriteCurrent(s, s->GetType()); }),
                  fixture);

        AnalysisDisplaySettings read;
        // Range 3 is not in the record. Values other than the 7 and 9 of the written settings
        // prove that a read leaves it alone.
        read.SetRange(3, -8, 8);
        gCurrentAnalysisSettings = &read;
        ASSERT_TRUE(WriteFileBytes(path_, fixture));
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path_.c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(AnalysisDisplaySettings_ReadCurrent(s, type), 1);
        STRM_CloseFile(s, type);
        double lo = 0, hi = 0;
        read.GetRange(0, &lo, &hi);
        EXPECT_EQ(lo, -1.5);
        EXPECT_EQ(hi, 2.5);
        read.GetRange(2, &lo, &hi);
        // The low value of a range that was never set, unchanged by writing and reading.
        EXPECT_EQ(lo, 1e12);
        read.GetRange(3, &lo, &hi);  // kept
        EXPECT_EQ(lo, -8);
        read.GetRange(4, &lo, &hi);
        EXPECT_EQ(hi, 88);
        EXPECT_EQ(read.GetCurvatureKind(), 2);
        EXPECT_EQ(read.flag, 1);
        EXPECT_EQ(read.envMap.ShaderType, 0);
        EXPECT_EQ(read.envMap.ThicknessLevel, 4);
        EXPECT_EQ(read.envMap.Blue, 250);
        EXPECT_EQ(read.envMap.FileName, 1);
        EXPECT_EQ(read.envMap.FileNameStr, "stripes.bmp");
        EXPECT_EQ(read.envMap.UseObjectColor, 0);
        // Must stop the test when it fails, since the next line uses the texture.
        ASSERT_NE(read.envMap.Texture(), nullptr);
        EXPECT_EQ(read.envMap.Texture()->Width(), 128);
    }
    // The settings were locals of the loop. If an ASSERT leaves the loop early, the fixture's
    // cleanup clears the pointer instead.
    gCurrentAnalysisSettings = nullptr;
    FILE_SetUserRoot("");
}

TEST_F(SavedViews, CutViewRecordChangesNothing) {
    const std::string fixture = ReadFileBytes(FixturePath("document/view_record_v1.bin"));
    // The cuts run from an empty file to one that lacks just its last byte. Even then no field may
    // change, so the record has to be read in full before anything is taken over.
    for (size_t cut : {size_t(0), size_t(1), size_t(40), size_t(71), size_t(80), size_t(100), fixture.size() - 1}) {
        SCOPED_TRACE(cut);
        AnalysisDisplaySettings read;
        ASSERT_TRUE(WriteFileBytes(path_, fixture.substr(0, cut)));
        DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, path_.c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(read.Read(s, STRM_BINARY_DOCUMENT), 0);
        STRM_CloseFile(s, STRM_BINARY_DOCUMENT);
        double lo = 0;
        read.GetRange(0, &lo, nullptr);
        // The fixture holds -1.5 here, so 1e12 shows that not even the first range was taken over.
        EXPECT_EQ(lo, 1e12);
        EXPECT_EQ(read.envMap.ShaderType, 2);
        EXPECT_TRUE(read.envMap.FileNameStr.empty());
    }
}

// ---- in whole documents -----------------------------------------------------------------------------

TEST_F(SavedViews, DocumentsCarryBothSectionsByLevelInBothForms) {
    // The saved views are in all four cases, the window's view record only in those of format 9.
    const struct {
        int16_t format;
        uint8_t type;
        bool viewRecord;
    } cases[] = {{9, STRM_BINARY_DOCUMENT, true}, {9, STRM_ASCII_DOCUMENT, true},
                 {7, STRM_BINARY_DOCUMENT, false}, {4, STRM_BINARY_DOCUMENT, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format * 100 + c.type);
        View_ResetSavedViews();
        ClearDoc();
        // (The test entity's class data reads back only in the binary form.)
        const int32_t entities = c.type == STRM_BINARY_DOCUMENT ? 1 : 0;
        if (entities)
            AddLine();
        gSavedViews.push_back(FrontView());
        AnalysisDisplaySettings settings = FixtureSettings();
        gCurrentAnalysisSettings = &settings;
        const std::string bytes = WriteDoc(doc_, c.format, c.type);
        // The length 12 adds the terminator to the 11 characters, as the binary form stores it. In
        // the text form the name ends with its line.
        const std::string picture = c.type == STRM_BINARY_DOCUMENT ? std::string("stripes.bmp\0", 12) : "stripes.bmp\n";
        EXPECT_EQ(bytes.find(picture) != std::string::npos, c.viewRecord);

        // List, settings and entities are all emptied or replaced, so what is found afterwards can
        // only come from the file.
        View_ResetSavedViews();
        AnalysisDisplaySettings read;
        gCurrentAnalysisSettings = &read;
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, c.type));
        EXPECT_EQ(DocEntities()->Count(), entities);
        ASSERT_EQ(gSavedViews.size(), 1u);
        EXPECT_EQ(gSavedViews[0]->name, "Front");
        EXPECT_EQ(gSavedViews[0]->viewMatrix.m[2][1], 1);
        // Without a view record in the file the new settings stay as they were, with an empty
        // name.
        EXPECT_EQ(read.envMap.FileNameStr, c.viewRecord ? "stripes.bmp" : "");
        gCurrentAnalysisSettings = nullptr;
    }
}

TEST_F(SavedViews, DamagedSectionsInADocumentKeepItsEntities) {
    AddLine();
    gSavedViews.push_back(FrontView());
    const std::string bytes = WriteDoc(doc_, 9);
    // The saved-view group follows the end tag of the one entity record.
    const size_t group = bytes.find(Bytes("FFFF 0002 0005"));
    ASSERT_NE(group, std::string::npos);

    // An invalid count skips the later sections but keeps the entities read.
    std::string badCount = bytes;
    // The count becomes 0x4E02, above the limit of 10000.
    badCount[group + 2] = 0x4E;  // 19970
    ASSERT_TRUE(WriteFileBytes(doc_, badCount));
    View_ResetSavedViews();
    ClearDoc();
    EXPECT_TRUE(ReadDoc(doc_));
    EXPECT_EQ(DocEntities()->Count(), 1);
    EXPECT_TRUE(gSavedViews.empty());

    // A damaged view record of the window (its environment map's name runs past the end)
    // fails the read as a whole, which drops what was read.
    std::string badRecord = bytes;
    const size_t envName = bytes.rfind(Bytes("0000 00000002 0000 54"));  // colour, file-name choice
    ASSERT_NE(envName, std::string::npos);
    // Raises the name's length from 0 to 0x7F00, or 32512 bytes, while the resize below leaves a
    // single byte after it.
    badRecord[envName + 6] = 0x7F;
    badRecord.resize(envName + 9);
    ASSERT_TRUE(WriteFileBytes(doc_, badRecord));
    ClearDoc();
    // Unlike the invalid count above, which still lets the document open, this damage makes the
    // whole read fail.
    EXPECT_FALSE(ReadDoc(doc_));
}

}  // namespace
