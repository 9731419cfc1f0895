// The decal entity: defaults by document unit, sizes, refused modes, re-created texture spaces,
// the numbered picture copies, transparent images, copies, undo and stacking over colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "base/document_units.h"
#include "common/test_prefs.h"
#include "decal_fixture.h"
#include "document/undo/undo_list.h"
#include "raytrace/li_shader.h"

namespace zdtest {
namespace {

// The buffer starts zeroed, so a shader that writes no name gives an empty string. Returning
// std::string lets EXPECT_EQ compare text and not pointers.
std::string Prototype(const qenShader& s) {
    char name[64] = {};
    s.GetShaderName(name, sizeof name);
    return name;
}

// Reads a shader argument into a temporary wrapper and returns the handle found there, or 0 when
// the argument cannot be read. The wrapper is of the colour class even for texture space and
// transparency arguments, since only its handle is used. It is marked as not owning before the
// read because it merely borrows the shader and goes away on return.
rt::LiHandle HeldShader(const qenShader& s, const char* argument) {
    qenShader held(kShaderClassColor, nullptr);
    held.SetOwned(0);
    if (!s.GetArgShader(argument, &held))
        return 0;
    return held.GetHandle();
}

// A 24-bit BMP of two pixels (blue 10, green 20, red 30), without alpha.
std::string Bmp24TwoPixels() {
    // The put helper appends the low n bytes of a value, lowest byte first as BMP headers need:
    // put(54, 4) gives the bytes 36 00 00 00 in hexadecimal.
    std::string b = "BM";
    const auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // The file size is 54 header bytes plus 8 pixel bytes. The pixel data starts at offset 54,
    // after a 40-byte information header for a picture 2 wide and 1 high, with one plane and 24
    // bits a pixel.
    put(54 + 8, 4), put(0, 4), put(54, 4), put(40, 4), put(2, 4), put(1, 4), put(1, 2), put(24, 2);
    // No compression, and 8 bytes of pixel data: two pixels of 3 bytes make 6, and the row padding
    // adds 2.
    put(0, 4), put(8, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    for (int i = 0; i < 2; ++i)
        b += std::string("\x0A\x14\x1E", 3);
    b += std::string(2, '\0');  // rows are padded to four bytes
    return b;
}

TEST_F(DecalTest, NewDecalDefaultsFollowTheDocumentUnit) {
    // Expected sizes are in inches. Unit 4 expects ten millimetres, 10 / 25.4 or about 0.394,
    // while the row for unit 2 takes its value from the converter and so checks that the two
    // agree.
    struct Case {
        int16_t unit;
        double size;
    } cases[] = {{1, 1.0}, {4, 10.0 / 25.4}, {2, UnitsToInches(1.0, 2)}};
    for (const Case& c : cases) {
        // The unit is set before the decal is constructed, so that the constructor already sees
        // this row's unit.
        ScopedBasePrefs prefs;
        prefs.unitType = c.unit;
        qenRenderDecal d;
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(d.IsType(QEN_DECAL), QEN_DECAL);
        EXPECT_EQ(d.GetWrapMode(), DECAL_WRAP_PLANAR);
        EXPECT_STREQ(d.GetWrapModeName(), "Planar");
        EXPECT_EQ(d.GetCropMode(), 0);
        EXPECT_EQ(d.GetMaskMode(), 0);
        EXPECT_EQ(d.GetLogoMode(), 0);
        EXPECT_EQ(d.Placement().faceId, -1);
        EXPECT_EQ(d.Placement().lockNormal, 1);
        EXPECT_EQ(d.Placement().autoWrap, 1);
        EXPECT_DOUBLE_EQ(d.GetMaskOpaqueness(), 1.0);
        EXPECT_NEAR(d.GetWidth(), c.size, 1e-12);
        EXPECT_NEAR(d.GetHeight(), c.size, 1e-12);
        // Both decal shaders share the plane texture space; the outer one holds the inner.
        EXPECT_EQ(Prototype(d.TextureSpace()), "arbitrary plane");
        EXPECT_EQ(HeldShader(d.OuterShader(), "decal texture space"), d.TextureSpace().GetHandle());
        EXPECT_EQ(HeldShader(d.InnerShader(), "decal texture space"), d.TextureSpace().GetHandle());
        EXPECT_EQ(HeldShader(d.OuterShader(), "decal colour"), d.InnerShader().GetHandle());
    }
}

TEST_F(DecalTest, SizesAtOrBelowTheLimitBecomeOne) {
    qenRenderDecal d;
    // The limit itself counts as too small: 0.0001 turns into 1, while 0.00011 is kept exactly.
    // Negative sizes take the same path as tiny ones.
    d.SetWidth(0.0001);
    EXPECT_EQ(d.GetWidth(), 1.0);
    d.SetWidth(0.00011);
    EXPECT_EQ(d.GetWidth(), 0.00011);
    d.SetHeight(-3);
    EXPECT_EQ(d.GetHeight(), 1.0);
}

TEST_F(DecalTest, ModesOutsideTheTablesAreRefusedAndChangeNothing) {
    qenRenderDecal d;
    // Setting the opaqueness puts a Factor mask in place first, so the refused calls below have a
    // mode and a shader handle that they could wrongly replace.
    ASSERT_TRUE(d.SetMaskOpaqueness(0.25));
    const rt::LiHandle mask = d.MaskShader().GetHandle();
    // The second argument forces a rebuild, yet a mode without a table row is still refused.
    // SetMaskText must fail as a whole too: the text stays empty and the Factor shader keeps its
    // handle.
    EXPECT_EQ(d.SetMaskMode(DECAL_MASK_TEXT, 1), 0);
    EXPECT_EQ(d.SetMaskText("WARNING"), 0);
    EXPECT_EQ(d.GetMaskMode(), DECAL_MASK_FACTOR);
    EXPECT_EQ(d.MaskShader().GetHandle(), mask);
    EXPECT_STREQ(d.GetMaskText(), "");
    EXPECT_EQ(d.SetLogoMode(DECAL_LOGO_IMAGE_ALPHA, 1), 0);
    EXPECT_EQ(d.SetCropModeByName("Round"), 0);
    EXPECT_EQ(d.GetCropMode(), 0);
    // Names are found without letter case; a name that is no row answers 0.
    EXPECT_EQ(DECAL_WrapModeFromName("sPHERICAL"), DECAL_WRAP_SPHERICAL);
    // The constant DECAL_MASK_TEXT exists, but the table has no row for it, so its name is as
    // unknown as any other word.
    EXPECT_EQ(DECAL_MaskModeFromName("Text"), 0);
    EXPECT_EQ(DECAL_LogoModeName(DECAL_LOGO_IMAGE_ALPHA), nullptr);
    int16_t code = 0;
    // Row 2 is Factor and row 3 is already past the end. Outputs that the caller does not want may
    // be null.
    EXPECT_TRUE(DECAL_GetMaskModeEntry(2, &code, nullptr, nullptr));
    EXPECT_EQ(code, DECAL_MASK_FACTOR);
    EXPECT_FALSE(DECAL_GetMaskModeEntry(3, &code, nullptr, nullptr));
}

TEST_F(DecalTest, SameWrapModeKeepsItsSpaceUnlessForced) {
    qenRenderDecal d;
    ASSERT_TRUE(d.SetWrapMode(DECAL_WRAP_CYLINDRICAL, 0));
    const rt::LiHandle space = d.TextureSpace().GetHandle();
    // The scale serves as a marker. A newly made cylindrical space has 1.0, so reading 3.0 after
    // the unforced call shows that the shader was left alone.
    ASSERT_TRUE(d.TextureSpace().SetArgValue("scale along axis", 3.0));
    EXPECT_TRUE(d.SetWrapMode(DECAL_WRAP_CYLINDRICAL, 0));
    double scale = 0.0;
    ASSERT_TRUE(d.TextureSpace().GetArgAsDouble("scale along axis", &scale));
    EXPECT_EQ(scale, 3.0);
    // Forcing rebuilds the space even for the mode already set, and settings made on the old
    // shader are lost: the scale is back at 1.0.
    EXPECT_TRUE(d.SetWrapMode(DECAL_WRAP_CYLINDRICAL, 1));
    EXPECT_NE(d.TextureSpace().GetHandle(), space);
    EXPECT_EQ(Prototype(d.TextureSpace()), "cylindrical");
    ASSERT_TRUE(d.TextureSpace().GetArgAsDouble("scale along axis", &scale));
    EXPECT_EQ(scale, 1.0);
    // Both decal shaders follow the new space.
    EXPECT_EQ(HeldShader(d.OuterShader(), "decal texture space"), d.TextureSpace().GetHandle());
    EXPECT_EQ(HeldShader(d.InnerShader(), "decal texture space"), d.TextureSpace().GetHandle());
}

TEST_F(DecalTest, StencilCopiesAreNumberedAndReplaced) {
    const std::string stencil = WritePicture("stencil.bmp", 2, 2, [](int, uint8_t* p) { p[0] = p[3] = 255; });
    {
        // Both decals carry the same name, so just the number can keep their files apart. The
        // slash and the colon, which cannot stand in a file name, become underscores. The
        // enclosing block ends their lives before the last check looks at the folder.
        qenRenderDecal a, b;
        a.SetName("Label/one:x");
        b.SetName("Label/one:x");
        ASSERT_EQ(a.SetMaskStencilFile(stencil.c_str()), 1);
        // Setting the stencil again on the same decal must replace its copy: the folder still
        // holds number 0 alone, with no number 1 left over.
        ASSERT_EQ(a.SetMaskStencilFile(stencil.c_str()), 1);
        EXPECT_EQ(TempFiles("Label_one_x_Mask"), std::vector<std::string>{"Label_one_x_Mask0.bmp"});
        ASSERT_EQ(b.SetMaskStencilFile(stencil.c_str()), 1);
        EXPECT_EQ(TempFiles("Label_one_x_Mask"),
                  (std::vector<std::string>{"Label_one_x_Mask0.bmp", "Label_one_x_Mask1.bmp"}));
        EXPECT_EQ(std::filesystem::path(b.MaskCopyPath()).filename(), "Label_one_x_Mask1.bmp");
        char file[256] = {};
        // The shader has to name the numbered copy and not the source picture. GetMaskStencilFile
        // gives just the last component of the source, while StencilSourceName keeps the path as
        // it was passed.
        ASSERT_TRUE(a.MaskShader().GetArgString("file name", file, sizeof file));
        EXPECT_EQ(a.MaskCopyPath(), file);
        EXPECT_STREQ(a.GetMaskStencilFile(), "stencil.bmp");
        EXPECT_EQ(a.StencilSourceName(), stencil);
        // A picture that cannot be read keeps the source name but gives no copy.
        EXPECT_EQ(a.SetLogoImageFile(pictures_.file("missing.bmp").c_str()), 0);
        EXPECT_EQ(a.LogoSourceName(), pictures_.file("missing.bmp"));
    }
    // The decals took their copies with them.
    EXPECT_TRUE(TempFiles("Label_one_x").empty());
}

TEST_F(DecalTest, NumberedCopiesStopAfterAThousandNames) {
    const std::string base = FILE_GetTempFolder() + "Full_Mask";
    // Opening an output stream does not create folders, so without this line the loop would write
    // nothing and number 0 would be free.
    std::filesystem::create_directories(FILE_GetTempFolder());
    for (int i = 0; i < 1000; ++i)
        std::ofstream(base + std::to_string(i) + ".bmp") << "taken";
    // Numbers 0 to 999 are all taken. The search gives up with an empty name and does not go on to
    // 1000.
    EXPECT_EQ(DECAL_CreateNumberedFile(base, ".bmp"), "");
    // No file that existed was opened for writing.
    std::ifstream kept(base + "0.bmp");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "taken");
}

TEST_F(DecalTest, TransparentImageMakesMaskFromAlphaAndKeepsLogo) {
    struct Case {
        const char* name;
        bool alpha;
    } cases[] = {{"with_alpha.bmp", true}, {"plain24.bmp", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string source;
        if (c.alpha) {
            // The first pixel has alpha 200 and the second 0, so a mask that ignored alpha or
            // mixed up the pixels would show.
            source = WritePicture(c.name, 2, 1, [](int i, uint8_t* p) {
                p[0] = 10, p[1] = 20, p[2] = 30, p[3] = i == 0 ? 200 : 0;
            });
        } else {
            source = pictures_.file(c.name);
            std::ofstream(source, std::ios::binary) << Bmp24TwoPixels();
        }
        qenRenderDecal d;
        d.SetName("Clear");
        // One call makes two pictures from the source: a mask from its alpha and the opaqueness,
        // and a logo with its colours.
        ASSERT_EQ(d.SetTransparentImage(source.c_str(), 0.5), 1);
        EXPECT_EQ(d.GetMaskMode(), DECAL_MASK_FACTOR);
        EXPECT_EQ(Prototype(d.MaskShader()), "wrapped mask");
        DecalPicture mask, logo;
        ASSERT_TRUE(DECAL_LoadPicture(d.MaskCopyPath(), &mask));
        ASSERT_TRUE(DECAL_LoadPicture(d.LogoCopyPath(), &logo));
        // Two pixels of four bytes each; asserted before the bytes are indexed.
        ASSERT_EQ(mask.bgra.size(), 8u);
        // The mask value is alpha times opaqueness, with the fraction dropped. Alpha 200 at 0.5
        // gives 100 and alpha 0 gives 0. A picture without alpha counts as fully opaque, so 255 *
        // 0.5 = 127.5 becomes 127 for both pixels.
        const uint8_t firstBlue = c.alpha ? 100 : 127;
        const uint8_t secondBlue = c.alpha ? 0 : 127;
        EXPECT_EQ(mask.bgra[0], firstBlue);
        EXPECT_EQ(mask.bgra[4], secondBlue);
        // The mask value sits in the blue byte alone; green and red are 0 and the mask picture's
        // own alpha is full.
        for (int px = 0; px < 2; ++px) {
            EXPECT_EQ(mask.bgra[px * 4 + 1], 0);
            EXPECT_EQ(mask.bgra[px * 4 + 2], 0);
            EXPECT_EQ(mask.bgra[px * 4 + 3], 255);
        }
        EXPECT_EQ(logo.bgra[0], 10);
        EXPECT_EQ(logo.bgra[2], 30);
        char file[256] = {};
        ASSERT_TRUE(d.MaskShader().GetArgString("file name", file, sizeof file));
        EXPECT_EQ(d.MaskCopyPath(), file);
        // Making the mask is not enough: the inner shader must hold the new mask shader for it to
        // have an effect on the decal.
        EXPECT_EQ(HeldShader(d.InnerShader(), "decal transparency"), d.MaskShader().GetHandle());
    }
    qenRenderDecal d;
    EXPECT_EQ(d.SetTransparentImage(pictures_.file("none.png").c_str(), 1.0), 0);
    EXPECT_TRUE(d.MaskCopyPath().empty());
}

TEST_F(DecalTest, CopyCarriesNamesAndOpaquenessAndSharesThePictureCopies) {
    const std::string stencil = WritePicture("s.bmp", 1, 1, [](int, uint8_t* p) { p[3] = 255; });
    // Allocated by hand so that the test can choose whether the source or its copy is deleted
    // first.
    auto* source = new qenRenderDecal();
    source->SetName("Src");
    ASSERT_TRUE(source->SetMaskStencilFile(stencil.c_str()));
    source->SetLogoSourceName("logo.png");
    // This call switches the decal to the Factor mode, and the next one returns it to the stencil.
    // The field keeps 0.4 through that change, which gives the copy an opaqueness to carry that
    // its current mask mode does not show.
    source->SetMaskOpaqueness(0.4);  // the opaqueness field, in the Factor mode
    source->SetMaskStencilFile(stencil.c_str());
    source->SetWidth(3);
    source->Placement().faceId = 12;
    // Gives both decal shaders their t range, which the copy is then expected to have without an
    // update of its own.
    source->UpdateTextureSpace(Pt3D(0, 0, 1), Pt3D(0, 0, 0));
    const std::string sourceCopy = source->MaskCopyPath();
    {
        // This copy dies before its source, at the end of the block. The picture file has to
        // survive that, because the source still names it.
        qenRenderDecal copy(*source);
        // The tile of the texture space the placement draws over, in both decal shaders.
        for (auto shader : {&qenRenderDecal::OuterShader, &qenRenderDecal::InnerShader}) {
            double tMin = 0, tMax = 0;
            ASSERT_TRUE((copy.*shader)().GetArgAsDouble("t min", &tMin));
            ASSERT_TRUE((copy.*shader)().GetArgAsDouble("t max", &tMax));
            EXPECT_EQ(tMin, -1.0);
            EXPECT_EQ(tMax, 0.0);
        }
        EXPECT_NE(copy.GetId(), source->GetId());
        EXPECT_EQ(copy.StencilSourceName(), stencil);
        EXPECT_EQ(copy.LogoSourceName(), "logo.png");
        EXPECT_DOUBLE_EQ(copy.Opaqueness(), 0.4);
        // Its mask shader names the source's picture copy, which it holds too.
        EXPECT_EQ(copy.MaskCopyPath(), sourceCopy);
        EXPECT_EQ(copy.GetWidth(), 3.0);
        EXPECT_EQ(copy.Placement().faceId, 12);
        EXPECT_EQ(copy.GetMaskMode(), DECAL_MASK_STENCIL);
        EXPECT_STREQ(copy.GetMaskStencilFile(), "s.bmp");
        // Its own shaders, wired as a new decal's.
        EXPECT_NE(copy.MaskShader().GetHandle(), source->MaskShader().GetHandle());
        EXPECT_EQ(HeldShader(copy.InnerShader(), "decal transparency"), copy.MaskShader().GetHandle());
        EXPECT_EQ(HeldShader(copy.OuterShader(), "decal colour"), copy.InnerShader().GetHandle());
    }
    EXPECT_TRUE(std::filesystem::exists(sourceCopy));
    // The file goes with the last decal that names it, whichever that is.
    auto* copy = new qenRenderDecal(*source);
    // Now the other order: the source goes first, and the file must stay until the copy is deleted
    // as well.
    delete source;
    EXPECT_TRUE(std::filesystem::exists(sourceCopy));
    delete copy;
    EXPECT_FALSE(std::filesystem::exists(sourceCopy));
}

// The t range both decal shaders draw over, -1 to 0 for a plane.
std::pair<double, double> DrawnT(const qenShader& s) {
    // 99 lies outside the ranges expected here, so an argument that could not be read is not
    // mistaken for the plane's -1 to 0.
    double lo = 99, hi = 99;
    s.GetArgAsDouble("t min", &lo);
    s.GetArgAsDouble("t max", &hi);
    return {lo, hi};
}

TEST_F(DecalTest, UndoOfTheFullCopyRestoresPlacementAndModes) {
    EntData* carrier = AddCarrier();
    qenRenderDecal* d = AddDecal(carrier, 0.2, 0.3);
    d->SetRotation(15);
    ASSERT_TRUE(d->SetCropTile(0.1, 0.2));
    d->SetWidth(2);
    d->SetHeight(2);
    d->SetLogoSourceName("before.png");
    // Placement and modes reach the decal shaders' t range through this call, so it follows the
    // setters both here and after the edit below.
    d->UpdateTextureSpace(Pt3D(0, 0, 2), Pt3D(0, 0, 0));
    const int32_t id = d->GetId();
    // The handles are kept because undo has to change these shaders in place, not swap in new
    // ones.
    const rt::LiHandle outer = d->OuterShader().GetHandle(), inner = d->InnerShader().GetHandle();
    const std::pair<double, double> planar(-1.0, 0.0);
    ASSERT_EQ(DrawnT(d->OuterShader()), planar);
    // The full copy is recorded while the list is open and before the edits start, since it stores
    // the state that undo returns to.
    DocUndo()->InitList("Edit", 1);
    ASSERT_EQ(d->UndoAction(UNDO_MISC_DATA, 0), 1);
    DocUndo()->CloseList();
    d->Placement().u = 0.9;
    d->SetRotation(40);
    d->SetWrapMode(DECAL_WRAP_SPHERICAL, 0);
    d->SetCropShader("wrapped square");
    d->SetLogoSourceName("after.png");
    d->UpdateTextureSpace(Pt3D(0, 0, 2), Pt3D(0, 0, 0));
    // A band of the sphere above the plane's tile.
    const std::pair<double, double> band = DrawnT(d->OuterShader());
    // If the spherical band equalled the plane's tile, the range checks after undo and redo would
    // pass without proving anything.
    ASSERT_NE(band, planar);
    ASSERT_EQ(DrawnT(d->InnerShader()), band);
    Undo_DoUndo(0);
    // Both decal shaders draw the tile of the restored placement again, from the same handles
    // (a material or a decal stacked above holds them).
    EXPECT_EQ(DrawnT(d->OuterShader()), planar);
    EXPECT_EQ(DrawnT(d->InnerShader()), planar);
    EXPECT_EQ(d->OuterShader().GetHandle(), outer);
    EXPECT_EQ(d->InnerShader().GetHandle(), inner);
    EXPECT_EQ(HeldShader(d->OuterShader(), "decal colour"), inner);
    EXPECT_EQ(d->LogoSourceName(), "before.png");
    EXPECT_EQ(d->Placement().u, 0.2);
    EXPECT_EQ(d->Placement().v, 0.3);
    EXPECT_EQ(d->GetRotation(), 15.0);
    EXPECT_EQ(d->GetWrapMode(), DECAL_WRAP_PLANAR);
    EXPECT_EQ(d->GetCropMode(), DECAL_CROP_TILE);
    EXPECT_EQ(d->GetId(), id);
    // The second value given to SetCropTile, 0.2, is read back here as the "t fuzz" argument. This
    // shows that the tile crop's own arguments return with its mode, after the edit had put a
    // "wrapped square" crop in place.
    double fuzz = 0.0;
    ASSERT_TRUE(d->CropShader().GetArgAsDouble("t fuzz", &fuzz));
    EXPECT_NEAR(fuzz, 0.2, 1e-6);
    EXPECT_EQ(HeldShader(d->OuterShader(), "decal transparency"), d->CropShader().GetHandle());
    EXPECT_EQ(Prototype(d->TextureSpace()), "arbitrary plane");
    // And redo brings the edit back.
    Undo_DoRedo(0);
    EXPECT_EQ(d->Placement().u, 0.9);
    EXPECT_EQ(d->GetWrapMode(), DECAL_WRAP_SPHERICAL);
    EXPECT_EQ(DrawnT(d->OuterShader()), band);
    EXPECT_EQ(DrawnT(d->InnerShader()), band);
    EXPECT_EQ(d->OuterShader().GetHandle(), outer);
    EXPECT_EQ(d->LogoSourceName(), "after.png");
}

// Decals stack on a carrier's colour the way a material applies them: each takes the colour
// shader in place as its base and puts its outer shader there.
TEST_F(DecalTest, StackedDecalsChainTheirBaseColours) {
    qenShaderColor material("plain");
    qenRenderDecal first, second;
    // Walks the decals from the bottom up: each takes the current colour as its base, then its
    // outer shader becomes the current colour for the next. The result is the handle of the
    // topmost shader, or the material's own for an empty list.
    const auto apply = [&](std::vector<qenRenderDecal*> decals) {
        const qenShaderColor* colour = &material;
        for (qenRenderDecal* d : decals) {
            EXPECT_TRUE(d->SetBaseColour(*colour));
            colour = &d->OuterShader();
        }
        return colour->GetHandle();
    };
    // The chain runs from the material to the first decal and from there to the second. Inner and
    // outer shaders of one decal must get the same base.
    const rt::LiHandle installed = apply({&first, &second});
    EXPECT_EQ(HeldShader(first.OuterShader(), "base colour"), material.GetHandle());
    EXPECT_EQ(HeldShader(first.InnerShader(), "base colour"), material.GetHandle());
    EXPECT_EQ(HeldShader(second.OuterShader(), "base colour"), first.OuterShader().GetHandle());
    EXPECT_EQ(HeldShader(second.InnerShader(), "base colour"), first.OuterShader().GetHandle());
    EXPECT_EQ(installed, second.OuterShader().GetHandle());
    // Without the first decal the second sits on the material's own colour again.
    EXPECT_EQ(apply({&second}), second.OuterShader().GetHandle());
    EXPECT_EQ(HeldShader(second.OuterShader(), "base colour"), material.GetHandle());
    // A shader cannot hold itself.
    EXPECT_EQ(first.SetBaseColour(first.OuterShader()), 0);
}

TEST_F(DecalTest, DefaultNameCarriesMaskModeAndSuffix) {
    // The global string table is replaced by one of known content. The loop adds 3643 empty
    // entries, which makes "Decal" the 3644th, the place the default name is taken from.
    delete gIString;
    gIString = new IString();
    for (uint32_t i = 1; i < 3644; ++i)
        gIString->AppendEntry("");
    gIString->AppendEntry("Decal");
    qenRenderDecal d;
    char name[64];
    d.GetDefaultName(name, sizeof name, 0);
    EXPECT_STREQ(name, "Decal");
    // Setting the opaqueness selects the Factor mode, and that mode's name then appears between
    // the base name and the id.
    d.SetMaskOpaqueness(1);
    d.GetDefaultName(name, sizeof name, 1);
    EXPECT_EQ(std::string(name), "DecalFactor_" + std::to_string(d.GetId()));
    const std::string stencil = WritePicture("sign.bmp", 1, 1, [](int, uint8_t* p) { p[3] = 255; });
    d.SetMaskStencilFile(stencil.c_str());
    // A size of 12 leaves room for 11 characters and the terminator, so the name is cut after
    // "DecalStenci", before the last letter of the mode and the suffix.
    d.GetDefaultName(name, 12, 1);
    EXPECT_STREQ(name, "DecalStenci");
}

}  // namespace
}  // namespace zdtest
