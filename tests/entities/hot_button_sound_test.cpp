// The hot button and the sound: the button's box and the click that performs its layer and
// view actions, their records (the sound's picture as a bitmap image within its block, and the
// block's end found when it has none or a damaged one), undo, copies and drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/recording_draw.h"
#include "document/stream/document_stream.h"
#include "document/entity_test_support.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/hot_button.h"
#include "entities/sound_class.h"
#include "entities/text_metrics.h"
#include "entities/text_style.h"
#include "math/matrix3d.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace {

using zdtest::DrawEventKind;
using zdtest::EntityTest;
using zdtest::TestDraw_Clear;
using zdtest::TestDraw_EventsOf;

// Eight pixels a character in every font.
class EightPixels : public TextMetrics {
public:
    // A null text measures 0. The default label "HOT" comes to 3 * 8 = 24 pixels, the figure the
    // box and drawing expectations below start from.
    int32_t TextWidth(const TextStyle& /*style*/, const char* text) override {
        return text ? 8 * static_cast<int32_t>(std::strlen(text)) : 0;
    }
};

// Records the view actions a button asks for.
class ViewActions : public ViewEnvironment {
public:
    // Menu items and view commands go to separate vectors, so a case can tell which of the two
    // calls a click made and in what order.
    void ViewsMenuItem(int16_t item) override { items.push_back(item); }
    void ViewCommand(ViewClass* /*view*/, int16_t code) override { commands.push_back(code); }
    std::vector<int16_t> items, commands;
};

// Gives a test a document, fixed text widths, a recording view environment and a current view of
// known scale, so pixel results can be worked out by hand.
class HotButtonTest : public EntityTest {
protected:
    // The document has to exist before a test adds buttons or asks for its layers. The metrics,
    // environment and view installed here are members of this fixture, and the environment they
    // replace is kept in before_ for TearDown.
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        Text_InstallMetrics(&metrics_);
        before_ = View_InstallEnv(&actions_);
        // 400 x 400 pixels over the model square -10..10 seen from the top: the origin is
        // pixel (200, 200).
        view_.SetPixelRect(0, 0, 400, 400);
        // 400 pixels over 20 model units make 20 pixels a unit, with model y running up while
        // pixel y runs down.
        view_.SetViewWindow(-10, -10, 0, 10, 10, 0);
        gCurrentView = &view_;
        // Starts the test with no recorded events, since later checks count them.
        TestDraw_Clear();
    }
    // The globals point at members of this fixture, so they are reset while those members still
    // live and before the base class takes its own part down.
    void TearDown() override {
        gCurrentView = nullptr;
        View_InstallEnv(before_);
        Text_InstallMetrics(nullptr);
        EntityTest::TearDown();
    }
    // Places a button at the model origin, pixel (200, 200), so a click there hits any button made
    // here. The document's entity list gets the pointer, and the tests never delete it themselves.
    static HotButtonClass* AddButton(uint32_t flags, int16_t view = 0, const char* target = "main") {
        auto* b = new HotButtonClass();
        const Pt3D origin(0, 0, 0);
        b->AssignPts(&origin, 1);
        b->Flags = flags;
        b->View = view;
        b->SetTarget(target);
        DocEntities()->Add(b);
        return b;
    }
    // ReadData needs an open stream, which exists during the callback; its result is carried out
    // through the captured variable so that the caller can compare it.
    int16_t ReadRecord(uint8_t type, const std::string& bytes, EntData* e) {
        int16_t result = 0;
        Read(type, bytes, [&](DocumentStream* s) { result = e->ReadData(s, type); });
        return result;
    }

    EightPixels metrics_;
    ViewActions actions_;
    ViewEnvironment* before_ = nullptr;
    ViewClass view_;
};

// With Width left at its default the box follows the label: 24 + 20 = 44 pixels, from 178 to 222
// about the point. A set Width takes the label's place.
TEST_F(HotButtonTest, TheBoxIsTheLabelPlusTwentyOrTheWidthPlusTwentyAboutThePoint) {
    HotButtonClass b;
    EXPECT_STREQ(b.Label, "HOT");
    EXPECT_STREQ(b.Target, "main");
    int16_t r[4];
    EXPECT_FALSE(b.ButtonRect(r, false)) << "no point yet";
    const Pt3D origin(0, 0, 0);
    b.AssignPts(&origin, 1);
    ASSERT_TRUE(b.ButtonRect(r, false));
    EXPECT_EQ(r[2] - r[0], 24 + 20) << "the label's 24 pixels and 10 either side";
    EXPECT_EQ((r[0] + r[2]) / 2, 200);
    EXPECT_EQ(r[1], 190);
    EXPECT_EQ(r[3], 210);
    // The new label would measure 29 * 8 = 232 pixels, so a box of 120 shows that Width decides
    // and the label is ignored.
    b.Width = 100;
    b.SetLabel("A much longer label than that");
    ASSERT_TRUE(b.ButtonRect(r, false));
    EXPECT_EQ(r[2] - r[0], 120);

    // Strictly inside only: the border misses.
    struct Click {
        int16_t x, y;
        int16_t taken;
    } clicks[] = {{259, 200, 1}, {260, 200, 0}, {141, 200, 1}, {140, 200, 0},
                  {200, 209, 1}, {200, 210, 0}, {200, 190, 0}};
    // The box now runs from 140 to 260 across and from 190 to 210 down. So x = 259 and x = 141
    // hit, while 260 and 140 lie on the border and miss.
    for (const Click& c : clicks)
        EXPECT_EQ(b.HandleClick(c.x, c.y), c.taken) << c.x << ", " << c.y;
    // The box is worked out in pixels of the current view, so without one there is nothing to hit
    // and the click is refused.
    gCurrentView = nullptr;
    EXPECT_EQ(b.HandleClick(200, 200), 0) << "no view";
}

// Each case clicks one button and compares the current layer and the recorded calls. Starting from
// main, the next layer is A, while the target is named B, so the two layer actions end in
// different places.
TEST_F(HotButtonTest, TheFirstLayerActionWinsAndTheViewActionsFollow) {
    LayerClass* layers = DocLayers();
    const uint16_t main = layers->GetCurrentLayer();
    const auto a = static_cast<uint16_t>(layers->AddLayer("A", 0));
    const auto b = static_cast<uint16_t>(layers->AddLayer("B", 0));
    // If both names gave the same layer, the cases could not tell the next-layer action from the
    // target one.
    ASSERT_NE(a, b);
    // In these cases views 1, 2 and 3 ask for menu items 3, 4 and 5, view 4 asks for 9, and view 5
    // asks for nothing although the click is still taken.
    struct Case {
        uint32_t flags;
        int16_t view;
        uint16_t layer;
        std::vector<int16_t> items, commands;
    } cases[] = {
        {HOT_NEXT_LAYER | HOT_TARGET_LAYER, 0, a, {}, {}},  // the target ignored
        {HOT_TARGET_LAYER | HOT_STANDARD_VIEW, 2, b, {4}, {}},
        {HOT_STANDARD_VIEW, 1, main, {3}, {}},
        {HOT_STANDARD_VIEW, 4, main, {9}, {}},
        {HOT_STANDARD_VIEW, 5, main, {}, {}},
        {HOT_VIEW_COMMAND | HOT_STANDARD_VIEW, 3, main, {5}, {25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The case before may have left A or B current, and the next-layer action counts from the
        // current layer, so each case begins at main again.
        layers->SetCurrentLayer(main);
        actions_.items.clear();
        actions_.commands.clear();
        HotButtonClass* button = AddButton(c.flags, c.view, "B");
        EXPECT_EQ(HotButton_ClickButtons(200, 200), 1);
        EXPECT_EQ(layers->GetCurrentLayer(), c.layer);
        EXPECT_EQ(actions_.items, c.items);
        EXPECT_EQ(actions_.commands, c.commands);
        // All these buttons sit on the same point. Deleting this one leaves the next case's button
        // alone to take the click, and after the loop leaves none.
        button->SetDeleted(1);
    }
    EXPECT_EQ(HotButton_ClickButtons(200, 200), 0) << "deleted buttons take no clicks";

    // View 2 would record item 4 if the click got through, so the empty list below shows that no
    // action ran as well as that the click was refused.
    HotButtonClass* hidden = AddButton(HOT_STANDARD_VIEW, 2);
    const auto off = static_cast<int16_t>(layers->AddLayer("Off", 0));
    hidden->SetLayer(off, nullptr);
    layers->SetVisible(static_cast<uint16_t>(off), false);
    actions_.items.clear();
    EXPECT_EQ(HotButton_ClickButtons(200, 200), 0) << "a button on a hidden layer";
    EXPECT_TRUE(actions_.items.empty());
    EXPECT_EQ(HotButton_ClickButtons(300, 300), 0);
}

// Writes a button with every field changed from its default, so a field that was not read back
// would show, in both the binary and the ASCII form.
TEST_F(HotButtonTest, TheRecordIs74BytesAndReadsBackOrIsRefused) {
    HotButtonClass b;
    b.SetLabel("Front");
    b.Width = 64;
    b.Flags = HOT_TARGET_LAYER | HOT_STANDARD_VIEW;
    b.View = 2;
    b.SetTarget("Walls");
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(static_cast<int>(type));
        const std::string bytes = Write(type, [&](DocumentStream* s) {
            EXPECT_EQ(b.WriteData(s, type, 9), ENT_RECORD_DONE);
        });
        // The size is fixed in the binary form: 4 bytes ahead of the record and the 74 of the
        // record itself, 78 in all. The ASCII form is checked by its contents alone.
        if (type == STRM_BINARY_DOCUMENT) {
            EXPECT_EQ(bytes.size(), 4u + kHotButtonRecordBytes);
        }
        HotButtonClass back;
        ASSERT_EQ(ReadRecord(type, bytes, &back), ENT_RECORD_DONE);
        EXPECT_STREQ(back.Label, "Front");
        EXPECT_EQ(back.Width, 64);
        EXPECT_EQ(back.Flags, b.Flags);
        EXPECT_EQ(back.View, 2);
        EXPECT_STREQ(back.Target, "Walls");
    }
    std::string other = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        b.WriteData(s, STRM_BINARY_DOCUMENT, 9);
    });
    other[5] = 2;  // format 2
    HotButtonClass refused;
    EXPECT_EQ(ReadRecord(STRM_BINARY_DOCUMENT, other, &refused), ENT_RECORD_DROP);
    // Cutting at 30 bytes leaves 26 of the record's 74, so reading runs out midway. The same
    // object serves both refusals, and its label must still be the default one.
    EXPECT_EQ(ReadRecord(STRM_BINARY_DOCUMENT, other.substr(0, 30), &refused), ENT_RECORD_DROP);
    EXPECT_STREQ(refused.Label, "HOT") << "a refused record changes nothing";
}

// Follows one button through an undo step, a moved copy and drawing. The undo has to bring back
// the label and flags first, because the later parts expect "HOT" and HOT_NEXT_LAYER.
TEST_F(HotButtonTest, UndoCopiesAndDrawing) {
    HotButtonClass* b = AddButton(HOT_NEXT_LAYER);
    UndoList* undo = DocUndo();
    ASSERT_TRUE(undo->InitList("Edit", 1));
    // The state is saved into the open list before the edits below; saved after them, the undo
    // would bring back the changed values.
    b->UndoAction(6, 0);
    undo->CloseList();
    b->SetLabel("Changed");
    b->Flags = HOT_VIEW_COMMAND;
    Undo_DoUndo(0);
    EXPECT_STREQ(b->Label, "HOT");
    EXPECT_EQ(b->Flags, HOT_NEXT_LAYER);

    Matrix3D move;
    move.Translate(2, 0, 0);
    move.SetType(MATRIX_TRANSLATION);
    // Highlighted on purpose, so that the 0 found in the copy shows the mark is cleared and not
    // merely never set.
    b->SetHighlighted(1);
    std::unique_ptr<EntData> copy(b->CloneTransformed(&move));
    auto* c = dynamic_cast<HotButtonClass*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->Pts[0].x, 2.0);
    EXPECT_EQ(c->Flags, HOT_NEXT_LAYER);
    EXPECT_EQ(c->Header.highlight, 0);
    // A button without a point has nothing to transform, so no copy is made and there is nothing
    // to free.
    HotButtonClass pointless;
    EXPECT_EQ(pointless.CloneTransformed(&move), nullptr);

    // One box is drawn in each of these modes, but its recorded value varies and the label appears
    // in modes 1 and 10 alone.
    struct Case {
        int16_t mode;
        int32_t box;
        bool label;
    } cases[] = {{1, 2, true}, {0, 0, false}, {2, 1, false}, {-2, 1, false}, {10, 2, true}};
    for (const Case& m : cases) {
        SCOPED_TRACE(m.mode);
        TestDraw_Clear();
        b->DrawGeometry(m.mode);
        const auto boxes = TestDraw_EventsOf(DrawEventKind::PixelBox);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].value, m.box);
        // Half of the 44-pixel box is 22, so its left edge is 178. The text starts 5 pixels
        // further in, at 183, and 5 below the centre, at 205.
        EXPECT_EQ(boxes[0].rect[0], 200 - 22);
        const auto texts = TestDraw_EventsOf(DrawEventKind::Text);
        ASSERT_EQ(texts.size(), m.label ? 1u : 0u);
        if (m.label) {
            EXPECT_EQ(texts[0].text, "HOT");
            EXPECT_EQ(texts[0].rect[0], 200 - 22 + 5);
            EXPECT_EQ(texts[0].rect[1], 205);
        }
    }
    gCurrentView = nullptr;
    TestDraw_Clear();
    b->DrawGeometry(1);
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::PixelBox).empty()) << "no view, no button";
}

// ---- sounds ------------------------------------------------------------------------------------

// A 2 x 2 bitmap file of 24 bits with the 40-byte or the 12-byte core header; the bottom row
// red, green, the top row blue, white.
std::vector<uint8_t> Bitmap(bool core) {
    // The pixel data follows the 14-byte file header and the info header. With 40 bytes that is
    // offset 54 and 70 bytes in all; with 12 it is offset 26 and 42 bytes.
    const uint32_t header = core ? 12 : 40;
    const uint32_t offset = 14 + header, total = offset + 16;
    std::vector<uint8_t> b;
    // Bitmap files store numbers low byte first, whatever the machine, so they are built byte by
    // byte.
    auto le16 = [&](uint32_t v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); };
    auto le32 = [&](uint32_t v) { le16(v & 0xFFFF); le16(v >> 16); };
    b.push_back('B');
    b.push_back('M');
    le32(total);
    le32(0);
    le32(offset);
    le32(header);
    // The core header keeps width and height in 16 bits, the longer one in 32. The six zero fields
    // complete the latter: 4 + 4 + 4 + 2 + 2 + 24 = 40 bytes.
    if (core) {
        le16(2);
        le16(2);
        le16(1);
        le16(24);
    } else {
        le32(2);
        le32(2);
        le16(1);
        le16(24);
        for (int i = 0; i < 6; ++i)
            le32(0);
    }
    // Pixels are stored blue, green, red, and the bottom row comes first. Two pixels take 6 bytes,
    // padded to 8 because rows end on a multiple of four.
    const uint8_t rows[2][8] = {{0, 0, 255, 0, 255, 0, 0, 0}, {255, 0, 0, 255, 255, 255, 0, 0}};
    for (const auto& row : rows)
        b.insert(b.end(), row, row + 8);
    return b;
}

// Builds on the button fixture for its document and view, and because a button record serves as
// the one that follows a sound.
class SoundTest : public HotButtonTest {
protected:
    // Fills the fields the round trip compares with distinct values. The picture is decoded from a
    // bitmap with the chosen header, so what is held is the decoded form and not the file's bytes.
    SoundClass* AddSound(bool core) {
        auto* s = new SoundClass();
        const Pt3D pts[2] = {{0, 0, 0}, {1, 1, 0}};
        s->AssignPts(pts, 2);
        s->File.SetFolderAndName("/sounds/", "bell.wav");
        s->SecondId = 77;
        s->Kind = 3;
        s->Size = 1234;
        const std::vector<uint8_t> image = Bitmap(core);
        s->Picture = SoundPicture_Decode(image.data(), image.size());
        DocEntities()->Add(s);
        return s;
    }
};

// Writes a sound and then a button to one stream. The button reads back correctly only if the
// sound's reading stopped exactly at the end of its own block.
TEST_F(SoundTest, BothBitmapHeadersRoundTripAndTheRecordAfterIsFound) {
    for (bool core : {false, true}) {
        SCOPED_TRACE(core);
        SoundClass* s = AddSound(core);
        ASSERT_NE(s->Picture, nullptr);
        HotButtonClass after;
        after.SetLabel("next");
        for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
            SCOPED_TRACE(static_cast<int>(type));
            const std::string bytes = Write(type, [&](DocumentStream* st) {
                EXPECT_EQ(s->WriteData(st, type, 9), ENT_RECORD_DONE);
                after.WriteData(st, type, 9);
            });
            if (type == STRM_BINARY_DOCUMENT) {
                // Two 255-character texts, ids, kind, size, the image of 40-byte header, the 0.
                EXPECT_EQ(bytes.size(), 4u + 2 + 510 + 12 + 1 + 4 + (14 + 40 + 16) + 4 +
                                            4 + kHotButtonRecordBytes);
                EXPECT_NE(bytes.find("BM"), std::string::npos);
            }
            SoundClass back;
            HotButtonClass next;
            Read(type, bytes, [&](DocumentStream* st) {
                EXPECT_EQ(back.ReadData(st, type), ENT_RECORD_DONE);
                EXPECT_EQ(next.ReadData(st, type), ENT_RECORD_DONE);
            });
            EXPECT_STREQ(back.File.name, "bell.wav");
            EXPECT_STREQ(back.File.folder, "/sounds/");
            EXPECT_EQ(back.SecondId, 77);
            EXPECT_EQ(back.Kind, 3);
            EXPECT_EQ(back.Size, 1234);
            ASSERT_NE(back.Picture, nullptr);
            EXPECT_EQ(back.Picture->width, 2);
            // Blue's third component is 255, so the components are held red first. Had the bottom
            // row stayed first, this pixel would be red and its third component 0.
            EXPECT_EQ(back.Picture->pixels, s->Picture->pixels);
            // Top row first: blue, white.
            EXPECT_EQ(back.Picture->pixels[2], 255);
            EXPECT_EQ(back.Picture->pixels[3], 255);
            EXPECT_STREQ(next.Label, "next");
        }
    }
}

// A picture that can't be decoded costs the picture but not the sound: the record still reads as
// done with a null Picture, and the following button is still found.
TEST_F(SoundTest, NoPictureOrADamagedOneKeepsTheSoundAndTheNextRecord) {
    SoundClass* s = AddSound(false);
    HotButtonClass after;
    after.SetLabel("next");
    auto writeBoth = [&](SoundClass* sound) {
        return Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* st) {
            sound->WriteData(st, STRM_BINARY_DOCUMENT, 9);
            after.WriteData(st, STRM_BINARY_DOCUMENT, 9);
        });
    };
    const std::string good = writeBoth(s);
    std::string damaged = good;
    const size_t bm = damaged.find("BM");
    ASSERT_NE(bm, std::string::npos);
    // The info header begins 14 bytes into the image with its own size, so this turns 40 into 99.
    damaged[bm + 14] = 99;  // no header of that size
    std::string noMagic = good;
    noMagic[bm] = 'X';
    std::string tooLong = good;
    // The file size sits in the four bytes from bm + 2, low byte first. Setting the third to 0x40
    // adds 0x400000, so a 70-byte image claims to have 4194374.
    tooLong[bm + 4] = 0x40;  // an image longer than its block
    // Done after the good bytes were taken, since the damaged variants are made from them. The
    // record written next lacks just the 70 bytes of the image; the other fields keep their place.
    s->Picture.reset();
    const std::string none = writeBoth(s);
    EXPECT_EQ(none.size(), good.size() - (14 + 40 + 16)) << "no image without a picture";
    const std::string* cases[] = {&damaged, &noMagic, &tooLong, &none};
    for (const std::string* bytes : cases) {
        SoundClass back;
        HotButtonClass next;
        Read(STRM_BINARY_DOCUMENT, *bytes, [&](DocumentStream* st) {
            EXPECT_EQ(back.ReadData(st, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
            EXPECT_EQ(next.ReadData(st, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        });
        EXPECT_EQ(back.Picture, nullptr);
        EXPECT_STREQ(back.File.name, "bell.wav");
        EXPECT_STREQ(next.Label, "next") << "reading goes on at the block's end";
    }
    // These refusals concern the whole record and not its picture: a stream type the sound does
    // not read, and a changed byte in the record's second place, after the 4 leading bytes.
    SoundClass raw;
    EXPECT_EQ(ReadRecord(STRM_RAW_BINARY, good, &raw), ENT_RECORD_DROP);
    std::string other = good;
    other[5] = 2;
    EXPECT_EQ(ReadRecord(STRM_BINARY_DOCUMENT, other, &raw), ENT_RECORD_DROP);
}

// Three holders are followed in turn: the sound, its copy and the undo step. The weak pointer
// watches the picture without being a holder itself, so it can show when the last one lets go.
TEST_F(SoundTest, CopiesShareThePictureWhichGoesWithItsLastUser) {
    SoundClass* s = AddSound(false);
    std::weak_ptr<const SoundPicture> picture = s->Picture;
    Matrix3D move;
    move.Translate(0, 3, 0);
    move.SetType(MATRIX_TRANSLATION);
    std::unique_ptr<EntData> copy(s->CloneTransformed(&move));
    auto* c = dynamic_cast<SoundClass*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Picture, s->Picture) << "shared, not duplicated";
    // The second point starts at y = 1 and the move adds 3. Checking it, and not the first, shows
    // that the transform reaches past the insertion point.
    EXPECT_DOUBLE_EQ(c->Pts[1].y, 4.0) << "both points moved";
    EXPECT_STREQ(c->File.name, "bell.wav");
    EXPECT_EQ(c->Size, 1234);

    // An undo step keeps the picture too, and gives it back.
    UndoList* undo = DocUndo();
    ASSERT_TRUE(undo->InitList("Edit", 1));
    s->UndoAction(6, 0);
    undo->CloseList();
    // The sound gives up its own reference after the undo step has saved one, so the picture that
    // returns must come from that step.
    s->Picture.reset();
    s->Kind = 9;
    Undo_DoUndo(0);
    EXPECT_EQ(s->Kind, 3);
    // Compares pointers, not pixels: the undo gives back the very picture the copy still shares.
    EXPECT_EQ(s->Picture, c->Picture);

    // All three holders have to let go before the check: the sound, the copy, and whatever the
    // undo list still keeps. The sound itself stays in the document.
    s->Picture.reset();
    copy.reset();
    undo->ClearAll();
    EXPECT_TRUE(picture.expired()) << "freed with its last user";
}

// Subtypes 1 and 3 draw picture 152, while 0 and 2 draw 150. The icon has its top left corner at
// the point and is 20 pixels high, from 200 to 220.
TEST_F(SoundTest, TheIconBySubtypeAndThePick) {
    SoundClass* s = AddSound(false);
    struct Case {
        uint8_t subtype;
        int16_t bitmap;
    } cases[] = {{1, 152}, {3, 152}, {2, 150}, {0, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtype);
        s->SetSubType(c.subtype);
        TestDraw_Clear();
        s->DrawGeometry(1);
        const auto pictures = TestDraw_EventsOf(DrawEventKind::PixelPicture);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].value, c.bitmap);
        EXPECT_EQ(pictures[0].rect[0], 200);
        EXPECT_EQ(pictures[0].rect[3], 220);
    }
    // In mode 2 a plain box stands in for the icon, so no picture may be recorded.
    TestDraw_Clear();
    s->DrawGeometry(2);
    ASSERT_EQ(TestDraw_EventsOf(DrawEventKind::PixelBox).size(), 1u);
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::PixelPicture).empty());

    // 20 pixels are one model unit here: the icon spans (0, 0) to (1, -1).
    auto pickAt = [&](double x, double y) {
        Pt3D v(x, y, 0);
        view_.ProjectPoints(1, &v, 0);
        const double half = 20.0 / 400;
        const double box[4] = {v.x - half, v.y - half, v.x + half, v.y + half};
        SelFilter filter;
        SelHit hit;
        return s->HitTest(&filter, box, &hit);
    };
    // This is pixel (210, 210), the middle of the icon. The next two are (260, 210), 40 pixels to
    // the right of it, and (210, 160), 40 above it, both beyond the reach of the pick box.
    EXPECT_EQ(pickAt(0.5, -0.5), 1) << "inside the icon";
    EXPECT_EQ(pickAt(3.0, -0.5), 0);
    EXPECT_EQ(pickAt(0.5, 2.0), 0);
}

}  // namespace
