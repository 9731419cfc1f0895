// Render spec files and libraries: validity, full names and derived file names kept inside the
// kind's folder, what a rewrite keeps, the preview scene's shapes and view sizes as rendered
// pictures, previews not allowed; libraries of a folder with duplicates, "<None>" specs,
// categories and cursors.
#include "renderdata/render_spec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/win_folders.h"
#include "raytrace/li_image.h"
#include "renderdata/render_material.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_spec_db.h"
#include "renderdata/render_world.h"
#include "spec_fixture.h"

namespace zdtest {
namespace {

// Writes small spec files into a materials folder and checks what spec objects and libraries make
// of them: names, file contents, rendered previews, order and duplicates. The fixture restarts the
// renderer with its own ini file and then holds one render world for the length of the test.
// Preview() runs from ini text through a material spec to raw pixels, so that two descriptions can
// be compared by the pictures they give. The library tests fill the same folder before they build
// a library, and there the numbering of the files decides which of two duplicates is kept.
class RenderSpec : public SpecData {
protected:
    void SetUp() override {
        SpecData::SetUp();
        // A world of the test's own keeps the renderer running while preview worlds come and go.
        rt::LiSystemTerminate();
        RENDER_ResetWorldState();
        // The ini entry must be in place before the world below is made, since a world made
        // earlier could not start with it.
        Write(RENDER_IniPath(), "[LightWorks]\nDeviceConfig=isa=sse2\n");
        world_ = std::make_unique<RenderWorld>();
        materials_ = FolderDir(kSpecKindMaterial);
        userMaterials_ = FILE_RootFolderPath(FILE_GetUserRoot(), kSpecKindMaterial);
    }
    void TearDown() override {
        // The world goes before the base class takes down its set-up. Left to the member's
        // destructor, it would outlive TearDown, as the fixture object is destroyed later.
        world_.reset();
        SpecData::TearDown();
    }
    // Calling this again with the same name replaces the text, which the table loops and Preview()
    // rely on. A spec object has to be made after the call whose text it should read.
    std::string Spec(const std::string& file, const std::string& text) {
        Write(materials_ + file, text);
        return materials_ + file;
    }
    // The preview of a material spec with the given "Preview" entries, as pixel bytes.
    std::vector<uint8_t> Preview(const std::string& entries) {
        // The entries are appended as they stand after the last section header, so each needs its
        // own line end. An empty string leaves an empty [Preview] section.
        const std::string path = Spec("Shape.dsm", "[Material]\nCategory=Test\nName=Shape\n[Color]\nType=plain\ncolour=200,40,40\n"
                                                   "[Preview]\n" + entries);
        qenMaterialSpec spec(path.c_str());
        EXPECT_TRUE(spec.RenderPreview());
        // The 0 asks for the picture already held, without rendering one, so a picture that
        // RenderPreview() failed to make shows up here as invalid.
        const SpecPreviewImage& picture = spec.GetPreviewImage(nullptr, 0);
        EXPECT_TRUE(picture.IsValid());
        // The expectations above do not stop the method, so this return keeps the pixel read below
        // away from an invalid picture. The caller then gets an empty vector.
        if (!picture.IsValid())
            return {};
        EXPECT_EQ(picture.Width(), 64);
        EXPECT_EQ(picture.Height(), 64);
        const uint8_t* data = rt::LiImageData(picture.Handle());
        // The bytes are copied, 64 x 64 x 3 = 12288 of them, because the spec that hands out the
        // picture ends with this method.
        return std::vector<uint8_t>(data, data + 64 * 64 * 3);
    }
    std::string materials_;
    std::string userMaterials_;  // where the made files go
    std::unique_ptr<RenderWorld> world_;
};

TEST_F(RenderSpec, ValidityFullNamesAndPictureFiles) {
    struct Case {
        const char* info;
        // False when the category is absent, empty or too long; the one in the last row has 33
        // characters.
        bool valid;
        // Category and name joined by a point. A category of <None>, in either case, drops out
        // together with the point, so "<None>" and "Chrome" give just "Chrome".
        const char* fullName;
        // The file name takes just the part of the name after the last slash or backslash:
        // "..\..\Chrome" gives Chrome.bmp inside dsi. "x/.." leaves ".." as that part, which gives
        // no file name, shown here as an empty string.
        const char* picture;  // relative to the materials folder, or whole when it starts with '<'
    } cases[] = {
        {"Name=Chrome\n", false, "", ""},
        {"Category=\nName=Chrome\n", false, "", ""},
        {"Category=Metal\nName=Chrome\n", true, "Metal.Chrome", "dsi/MetalChrome.bmp"},
        {"Category=<None>\nName=Chrome\n", true, "Chrome", "dsi/Chrome.bmp"},
        {"Category=<none>\nName=<None>\n", true, "<None>", "<None>.bmp"},
        {"Category=Metal\nName=..\\..\\Chrome\n", true, "Metal...\\..\\Chrome", "dsi/Chrome.bmp"},
        {"Category=Metal\nName=x/..\n", true, "Metal.x/..", ""},
        {"Category=AVeryLongCategoryNameOfMoreThan31\nName=Chrome\n", false, "", ""},
    };
    for (const Case& k : cases) {
        const std::string path = Spec("a.dsm", std::string("[Info]\n") + k.info);
        qenRenderSpec spec(kSpecKindMaterial, path.c_str());
        EXPECT_EQ(spec.IsValid() != 0, k.valid) << k.info;
        if (!k.valid)
            continue;
        EXPECT_STREQ(spec.GetFullName(), k.fullName) << k.info;
        const char* file = spec.FindFileName("bmp", "dsi");
        // Three forms of expectation: none at all, a name compared whole because it has no folder,
        // and a path below the user's materials folder.
        const std::string expected =
            !*k.picture ? std::string() : k.picture[0] == '<' ? std::string(k.picture) : userMaterials_ + k.picture;
        // A null result is turned into an empty string first, so that it can be compared with the
        // rows that expect no file name.
        EXPECT_EQ(file ? std::string(file) : std::string(), expected) << k.info;
    }
}

TEST_F(RenderSpec, WritingKeepsOnlyWhatTheWriterWrites) {
    const std::string path = Spec("b.dsm", "[Info]\nCategory=Sky\nName=Blue\nSysDefined=TRUE\n[Preview]\nImgAllowed=FALSE\n"
                                           "Shape=SPHERE\n[PreviewBackground]\nType=plain\n");
    // The base class is used directly, so the Shape entry and the [PreviewBackground] section,
    // which it does not write, are lost in the rewrite.
    qenRenderSpec spec(kSpecKindBackground, path.c_str());
    ASSERT_TRUE(spec.IsValid());
    EXPECT_EQ(spec.IsSysDefined(), 1);
    EXPECT_EQ(spec.IsImgAllowed(), 0);
    ASSERT_EQ(spec.WriteSpecFile(), 1);
    const std::string text = Read(path);
    // The comparison is exact and covers the blank line before each section and the two-character
    // line ends.
    EXPECT_EQ(text, "\r\n[Info]\r\nCategory=Sky\r\nName=Blue\r\nSysDefined=TRUE\r\n\r\n[Preview]\r\nImgAllowed=FALSE\r\n");
    spec.SetImgAllowed(1);
    spec.SetSysDefined(0);
    // With both flags back at their usual values neither key is written. The null first argument
    // makes the spec write to its own path, which the reads below confirm.
    ASSERT_EQ(spec.WriteSpecFile(nullptr, "Sea", nullptr), 1);
    EXPECT_EQ(Read(path).find("SysDefined"), std::string::npos);
    EXPECT_EQ(Read(path).find("ImgAllowed"), std::string::npos);
    // Neither the spec nor the call names a path, so there is nowhere to write and the result is
    // 0.
    qenRenderSpec noPath(kSpecKindBackground, nullptr);
    EXPECT_EQ(noPath.WriteSpecFile(nullptr, "Sea", "Green"), 0);
}

TEST_F(RenderSpec, PreviewShapesAndViews) {
    const std::vector<uint8_t> box = Preview("Shape=CUBE\n");
    ASSERT_FALSE(box.empty());
    // The box is the default: it appears without a Shape entry and also for one that matches no
    // shape.
    EXPECT_EQ(Preview(""), box);
    EXPECT_EQ(Preview("Shape=XQ\n"), box);
    const std::vector<uint8_t> sphere = Preview("Shape=SPHERE\n");
    const std::vector<uint8_t> cone = Preview("Shape=cone\n");
    const std::vector<uint8_t> cylinder = Preview("Shape=CYLINDER\n");
    EXPECT_EQ(Preview("Shape=sp\n"), sphere) << "the second letter decides, in either case";
    // These differences give the equalities above their weight: if Shape were ignored, the
    // pictures would be the same and the equalities would still hold.
    EXPECT_NE(sphere, box);
    EXPECT_NE(cone, box);
    EXPECT_NE(cylinder, box);
    EXPECT_NE(cone, cylinder);
    EXPECT_NE(sphere, cylinder);
    const std::vector<uint8_t> nothing = Preview("Shape=NIL\n");
    const std::vector<uint8_t> floorOnly = Preview("Shape=NIL\nShowFloor=TRUE\n");
    EXPECT_NE(nothing, floorOnly) << "no object, but the floor";
    // View sizes of 0 or less fall back to 1.6 (parallel) and 6.25 (perspective).
    EXPECT_EQ(Preview("CameraFOV=0\n"), Preview("CameraFOV=1.6\n"));
    EXPECT_EQ(Preview("CameraFOV=-2\nProjectAsOrtho=FALSE\n"), Preview("CameraFOV=6.25\nProjectAsOrtho=FALSE\n"));
    // A valid size has to change the picture, which shows that CameraFOV is read and not merely
    // replaced by its default.
    EXPECT_NE(Preview("CameraFOV=3\n"), box);
}

TEST_F(RenderSpec, PreviewsRenderIntoTheDsiFolderWhenAllowed) {
    const std::string path = Spec("c.dsm", "[Material]\nCategory=Plastic\nName=Red\n[Color]\nType=plain\ncolour=255,0,0\n");
    qenMaterialSpec spec(path.c_str());
    EXPECT_FALSE(spec.GetPreviewImage(nullptr, 0).IsValid()) << "loading renders nothing";
    // The 1 asks for rendering when no picture is held yet. Besides filling the picture it leaves
    // the bmp file checked next.
    EXPECT_TRUE(spec.GetPreviewImage(nullptr, 1).IsValid());
    EXPECT_TRUE(std::filesystem::exists(userMaterials_ + "dsi/PlasticRed.bmp"));
    const std::string tree = std::string(WINF_GetProgramDir()) + "../ZidudErarez/Materials/";
    EXPECT_FALSE(std::filesystem::exists(tree + "dsi/PlasticRed.bmp")) << "nothing is written into the program tree";
    // 0 is the success value here, as the next check finds the file gone.
    EXPECT_EQ(spec.DeletePreviewImage(), 0);
    EXPECT_FALSE(std::filesystem::exists(userMaterials_ + "dsi/PlasticRed.bmp"));
    // A picture the program tree holds is found when the user has none.
    Write(tree + "dsi/PlasticRed.bmp", "x");
    // This works only after the deletion above, since the user's own picture would otherwise be
    // there to find. The file holds a single letter, so the search goes by the file's presence and
    // not by its content.
    EXPECT_STREQ(spec.FindFileName("bmp", "dsi"), (tree + "dsi/PlasticRed.bmp").c_str());

    const std::string denied = Spec("d.dsm", "[Material]\nCategory=Plastic\nName=Blue\n[Preview]\nImgAllowed=FALSE\n");
    // ImgAllowed=FALSE outweighs the request to render: the picture stays invalid and no file is
    // left behind.
    qenMaterialSpec none(denied.c_str());
    EXPECT_FALSE(none.GetPreviewImage(nullptr, 1).IsValid());
    EXPECT_FALSE(std::filesystem::exists(userMaterials_ + "dsi/PlasticBlue.bmp"));
}

TEST_F(RenderSpec, PreviewMaterialsStayInTheMaterialsFolder) {
    // A spec that names a material file outside the folder wears the folder's file of that name.
    Write(root_.path().string() + "/x.dsm", "[Material]\nCategory=Out\nName=Side\n[Color]\nType=plain\ncolour=0,0,255\n");
    // Both files are called x.dsm, so the path the material ends up with is what tells them apart.
    const std::string inside = Spec("x.dsm", "[Material]\nCategory=In\nName=Side\n[Color]\nType=plain\ncolour=0,255,0\n");
    const std::string path = Spec("e.dsm", "[Material]\nCategory=Test\nName=Geom\n[Preview]\nGeomDSMFile=../../x.dsm\n");
    qenMaterialSpec spec(path.c_str());
    qenRenderMaterial material(nullptr);
    IniFile ini(path, false);
    // Called directly with an open ini file, so the choice of material can be checked without
    // rendering. "../../x.dsm" is cut down to x.dsm and looked up in the materials folder.
    ASSERT_EQ(spec._InitPrevMaterial(ini, material), 1);
    EXPECT_STREQ(material.GetPath(), inside.c_str());
}

// ---- libraries ------------------------------------------------------------------------------

class SpecLibrary : public RenderSpec {};

TEST_F(SpecLibrary, EmptyFolderGivesAnEmptyLibrary) {
    qenRenderMaterialDB db(0);
    // Load() is called by hand here to see its result; the libraries made below without an
    // argument are filled as soon as they exist.
    EXPECT_EQ(db.Load(), 0);
    EXPECT_EQ(db.Count(), 0);
    EXPECT_EQ(db.FirstSpec(), nullptr);
    EXPECT_EQ(db.FirstCategory(), nullptr);
}

TEST_F(SpecLibrary, LoadingSortsSkipsAndReports) {
    Spec("1.dsm", "[Material]\nCategory=metal\nName=Gold\n");
    Spec("2.dsm", "[Material]\nCategory=Metal\nName=gold\n");  // listed second: a duplicate
    Spec("3.dsm", "[Material]\nCategory=Wood\nName=Oak\n");
    Spec("4.dsm", "[Material]\nCategory=<None>\nName=Lost\n");
    Spec("5.dsm", "[Material]\nCategory=<None>\nName=<None>\n");
    Spec("6.dsm", "[Material]\nName=NoCategory\n");
    Spec("7.dsm", "[Material]\nCategory=Metal\nName=Brass\n");
    qenRenderMaterialDB db;
    // Files 1, 3, 5 and 7 stay. File 2 differs from file 1 only in case, file 6 has no category,
    // and file 4 has a real name under <None>; <None> is accepted when category and name both are
    // <None>, as in file 5.
    EXPECT_EQ(db.Count(), 4);
    EXPECT_TRUE(Logged("Skipped Duplicate Material (Metal.gold)"));
    EXPECT_TRUE(Logged("Invalid DSM file"));
    std::vector<std::string> names;
    for (qenRenderSpec* s = db.FirstSpec(); s; s = db.NextSpec())
        names.push_back(s->GetFullName());
    // The order is by character code, so '<' comes before the capitals and "metal.Gold" comes
    // after "Wood.Oak". Duplicates and Find() ignore case, unlike this order.
    EXPECT_EQ(names, (std::vector<std::string>{"<None>", "Metal.Brass", "Wood.Oak", "metal.Gold"}));
    EXPECT_EQ(db.Find("METAL", "GOLD"), db.Find("metal", "Gold"));
    EXPECT_EQ(db.Find("<None>", "Lost"), nullptr);
    std::vector<std::string> categories;
    for (const char* c = db.FirstCategory(); c; c = db.NextCategory())
        categories.push_back(c);
    // Brass is filed under "Metal", yet the list shows "metal" from file 1, and <None> is not
    // listed as a category.
    EXPECT_EQ(categories, (std::vector<std::string>{"Wood", "metal"})) << "the first spelling listed stays";
    // Asking again after the end still gives null and does not start over.
    EXPECT_EQ(db.NextCategory(), nullptr);
    EXPECT_FALSE(db.HasCategory("<None>"));
}

TEST_F(SpecLibrary, CategoriesGoWithTheirLastSpecAndCursorsStop) {
    Spec("1.dsm", "[Material]\nCategory=Metal\nName=Gold\n");
    Spec("2.dsm", "[Material]\nCategory=Metal\nName=Brass\n");
    Spec("3.dsm", "[Material]\nCategory=Wood\nName=Oak\n");
    qenRenderMaterialDB db;
    ASSERT_EQ(db.Count(), 3);
    // Removing a spec hands its ownership to the caller, so it stays usable after it has left the
    // library.
    auto gold = db.RemoveSpec(db.Find("Metal", "Gold"));
    ASSERT_TRUE(gold);
    EXPECT_TRUE(db.HasCategory("metal")) << "Brass still has it";
    auto oak = db.RemoveSpec(db.Find("Wood", "Oak"));
    EXPECT_FALSE(db.HasCategory("Wood"));
    EXPECT_EQ(db.RemoveSpec(oak.get()), nullptr) << "no longer in the library";
    // The library takes the spec back, so it now holds Metal.Brass and Wood.Oak, in that order,
    // for the cursor checks below.
    EXPECT_EQ(db.AddSpec(std::move(oak)), 1);

    int32_t cursor = 0;
    // Stepping back from the first spec gives null and leaves the cursor at 0.
    EXPECT_EQ(db.PrevSpec(&cursor), nullptr);
    EXPECT_EQ(cursor, 0);
    int32_t mine = -1;
    // Both calls go to the first spec, one through the library's internal cursor and one through
    // the caller's.
    EXPECT_EQ(db.FirstSpec(), db.FirstSpec(&mine));
    EXPECT_NE(db.NextSpec(&mine), nullptr);
    EXPECT_EQ(db.NextSpec(&mine), nullptr);
    // The failed step above left the caller's cursor past the end, so stepping back gives
    // Wood.Oak. The internal cursor still stood on the first spec, and its next one is Wood.Oak as
    // well.
    EXPECT_EQ(db.NextSpec(), db.PrevSpec(&mine)) << "the internal cursor went its own way";
}

TEST_F(SpecLibrary, RewritingSkipsShippedSpecs) {
    // The [Extra] section is a marker: a rewrite drops it, so a file that still has it was not
    // rewritten.
    const std::string shipped = Spec("1.dsm", "[Material]\nCategory=Metal\nName=Gold\nSysDefined=TRUE\n[Extra]\nKey=1\n");
    const std::string own =
        Spec("2.dsm", "[Material]\nCategory=Metal\nName=Mine\n[Color]\nType=plain\ncolour=10,20,30\n[Extra]\nKey=1\n");
    qenRenderSpecDB db(kSpecKindMaterial, "Plain", 0, 0);
    // These files keep their category and name under [Material], so a plain library finds no
    // usable spec in them.
    EXPECT_EQ(db.Load(), 0) << "plain specs read the Info section";
    qenRenderMaterialDB materials;
    ASSERT_EQ(materials.Count(), 2);
    EXPECT_EQ(materials.WriteDB(), 1);
    EXPECT_NE(Read(shipped).find("[Extra]"), std::string::npos);
    EXPECT_EQ(Read(own).find("[Extra]"), std::string::npos);
    EXPECT_NE(Read(own).find("colour=10,20,30"), std::string::npos) << "a rewrite keeps the material's shaders";
}

}  // namespace
}  // namespace zdtest
