// IGES files and the document: the filter's options and settings, the translator options they
// give, the reader's conversions, levels, colours and healing with the user's answer, the
// writer's collection, units, solid forms and result, and the filter's forced line-end rewrite.
// Written files are read back through the kernel's exchange and OCCT's plain IGES reader.
#include <algorithm>
#include "model/model_test_support.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "common/recording_progress.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "document/active_view.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "dimensions/dimen_class.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "drafting/hatch_class.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "drafting/poly_class.h"
#include "files/doc_writer.h"
#include "files/file_progress.h"
#include "files/filters/iges_filter.h"
#include "files/iges_files.h"
#include "files/sat_files.h"
#include "files/step_files.h"
#include "files/import_helpers.h"
#include "filter_fakes.h"
#include "kernel/ops/body_extract.h"
#include "kernel/queries/body_queries.h"
#include "kernel/exchange/exchange_iges.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "prefs/prefs_store.h"
#include "solids/solid_class.h"

namespace {

// The tests seed settings files by hand under this section name. It has to be the text the filter
// looks under, or the seeded keys would be missed and the defaults would be compared instead.
constexpr const char* kSection = "*.IGS, *.IGES";
constexpr uint8_t kLinkDimension = 11;  // a dimension on the entity it measures

// Reads in binary mode, so carriage returns reach the line-end checks unchanged. A file that can't
// be opened gives an empty string, which makes a later find() fail the test and not crash it.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The written model's count of a class (solids: the MSBO 186 and its shell 514).
int32_t Written(IgesEntityClass c) {
    // The statistics belong to the last exchange, so a test asks for them straight after its
    // export and before it reads the file back.
    return IgesLastStatistics().found[static_cast<size_t>(c)];
}

class IgesFilesTest : public GeiTest {
protected:
    std::string PathOf(const char* name) const { return Temp().path().string() + "/" + name; }
    // Walks the document's list in order and leaves out deleted entities, which can still stand in
    // it. The counts and the positions such as all[1] therefore describe live entities.
    static std::vector<EntData*> Entities() {
        std::vector<EntData*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (!e->entity->IsDeleted(255))
                out.push_back(e->entity);
        return out;
    }
    static std::vector<EntData*> OfType(int type) {
        std::vector<EntData*> out;
        for (EntData* e : Entities())
            if (e->IsType(0) == type)
                out.push_back(e);
        return out;
    }
    static std::string LayerOf(EntData* entity) {
        // Zero-filled, so a lookup that writes nothing gives an empty name and no stray bytes.
        char buffer[128] = {};
        ImpResult r = 0;
        ImpGetLayerName(&r, entity, buffer, sizeof buffer);
        return buffer;
    }
    static bool LayerShown(const char* name) {
        ImpResult r = 0;
        int16_t number = -1;
        ImpFindLayer(&r, name, &number);
        // The number is tested before the cast: a layer that was not found leaves -1, which would
        // turn into 65535 as an unsigned layer number.
        return number > 0 && DocLayers()->IsVisible(static_cast<uint16_t>(number));
    }
    static double Volume(EntData* entity) {
        double v = 0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(entity), &v), 1);
        return v;
    }
    // The body passes to the new solid through release(), so the caller must not use it again. The
    // returned entity is the last of the document, which holds because the solid has just been
    // appended.
    static EntData* AddSolid(BodyPtr body) {
        EXPECT_EQ(GEI_BuildSolidFromBody(body.release()), 1);
        return DocEntities()->GetLastEnt();
    }
    // An IGES file of the bodies written by the kernel with the brep mode (0 faces, 1 MSBO).
    std::string WriteBodies(const char* name, const std::vector<BodyData*>& bodies, int brepMode) {
        // The items only borrow the bodies. The callers keep them in a BodyPtr, which frees them
        // after the file is written.
        std::vector<ExchangeItem> items;
        for (BodyData* b : bodies) {
            ExchangeItem item;
            item.body = b;
            items.push_back(item);
        }
        IgesWriteOptions options;
        options.brepMode = brepMode;
        const std::string path = PathOf(name);
        // Goes straight to the kernel's exchange, past the filter and the document, so the reader
        // tests don't depend on the document's writer.
        const KernelResult r = IgesWriteFile(path, std::string(), items, options, nullptr);
        EXPECT_TRUE(r.ok()) << r.Message();
        return path;
    }
};

} // namespace

// ---- the filter's options -------------------------------------------------------------------

TEST_F(IgesFilesTest, SettingsDefaultsStorageAndTheOwnerlessLoad) {
    const std::string ini = PathOf("dialogs.ini");
    zdtest::RecordingOwner owner;
    zdtest::RecordingPage page(ini);
    // Never loaded: the constructor's values, trimmed surfaces as NURBS on as the settings'
    // default has it (the option has one default).
    qenIGSFilterC fresh(&owner, &page);
    EXPECT_EQ(fresh.trimmedAsNurbs, 1);
    EXPECT_EQ(fresh.trimCurveOption, -1);

    // Empty settings: the read defaults of both directions.
    qenIGSFilterC importer(&owner, &page), exporter(&owner, &page);
    // The build argument fixes the direction, 1 for import and 0 for export. LoadSettings takes no
    // argument, so it has to come after the build to know which keys to read.
    importer.BuildOptionControls(1);
    importer.LoadSettings();
    exporter.BuildOptionControls(0);
    exporter.LoadSettings();
    EXPECT_EQ(importer.importFlavour, 0);
    EXPECT_EQ(importer.autoHeal, 1);
    EXPECT_EQ(importer.trimCurveOption, -1);
    EXPECT_EQ(exporter.exportFlavour, 0);
    EXPECT_EQ(exporter.writeMsbo, 1);
    EXPECT_EQ(exporter.write2dCurves, 1);
    EXPECT_EQ(exporter.writeSilhouette, 0);
    EXPECT_EQ(exporter.trimmedAsNurbs, 1);
    EXPECT_EQ(exporter.units, 0);

    // -1 is stored unsigned and read back as -1; each direction writes only its keys.
    importer.autoHeal = 0;
    importer.SaveSettings();
    exporter.units = 2;
    exporter.SaveSettings();
    // 4294967295 is 2^32 - 1, the 32-bit pattern of -1. Reading it back has to give -1 again, or
    // the default would turn into an unknown trim-curve choice.
    EXPECT_NE(Slurp(ini).find("TrimCrvOpt=4294967295"), std::string::npos);
    qenIGSFilterC again(&owner, &page);
    again.BuildOptionControls(1);
    again.LoadSettings();
    EXPECT_EQ(again.trimCurveOption, -1);
    EXPECT_EQ(again.autoHeal, 0);
    // The exporter has just stored Units=2 in the same file, so a 0 here can only mean that the
    // key was passed over.
    EXPECT_EQ(again.units, 0) << "the import direction reads no export key";

    // Without an owner nothing is read or written, but LoadSettingsFrom reads all nine keys
    // from the dialogs' settings file.
    std::string dialogs;
    // This path comes from the application's folders and not from the test's own temporary one.
    // The folder may not exist yet, and the file is removed at the end so that its values can't
    // reach a later test.
    ASSERT_NE(FILE_GetIniFilePath(dialogs, 2, 1), nullptr);
    std::filesystem::create_directories(std::filesystem::path(dialogs).parent_path());
    // Names three of the nine keys, each with a value other than its default; trimmedAsNurbs stays
    // out to show that a missing key gives 1. The unnamed stream closes at the end of the
    // statement, so the text is on disk before the load.
    std::ofstream(dialogs) << "[" << kSection << "]\nUnits=3\nAutoHeal=0\nFlavorExport=5\n";
    qenIGSFilterC cam(nullptr, nullptr);
    // With neither owner nor page this load does nothing: units stays 0 although the file already
    // says 3.
    cam.LoadSettings();
    EXPECT_EQ(cam.units, 0);
    cam.LoadSettingsFrom();
    EXPECT_EQ(cam.units, 3);
    EXPECT_EQ(cam.autoHeal, 0);
    EXPECT_EQ(cam.exportFlavour, 5);
    EXPECT_EQ(cam.trimmedAsNurbs, 1);
    EXPECT_EQ(IgesWriteOptionsFor(&cam).unit, "CM");
    std::filesystem::remove(dialogs);
}

TEST_F(IgesFilesTest, ExportPageFollowsTheFlavourAndOkStoresItsControls) {
    zdtest::RecordingOwner owner;
    zdtest::RecordingPage page(PathOf("dialogs.ini"));
    qenIGSFilterC f(&owner, &page);
    ASSERT_EQ(f.BuildOptionControls(0), 1);
    using F = qenIGSFilterC;
    // Returns a copy of the recorded control, for checks only. An unknown id is reported and gives
    // an empty record, so the test goes on without following a null pointer; changes go through
    // page.ById.
    const auto at = [&](int32_t id) {
        zdtest::RecordingPage::Made* m = page.ById(id);
        EXPECT_NE(m, nullptr) << id;
        return m ? *m : zdtest::RecordingPage::Made{};
    };
    EXPECT_EQ(at(F::kFlavourList).items.size(), 7u);
    EXPECT_EQ(at(F::kFlavourList).selected, 0);
    EXPECT_EQ(at(F::kFirstCheck).label, FILE_MessageText(783));
    EXPECT_TRUE(at(F::kFirstCheck).checked) << "MSBO by default";
    EXPECT_TRUE(at(F::kNurbsCheck).shown);
    EXPECT_TRUE(at(F::kFirst2dButton).checked);
    EXPECT_EQ(at(F::kUnitsList).items.size(), 5u);

    // MSBO cleared at once on the generic flavour.
    page.ById(F::kFirstCheck)->checked = false;
    f.OnOptionEvent(F::kFirstCheck, F::kCheckReason);
    EXPECT_EQ(f.writeMsbo, 0);

    // Sets the list's selection before raising the event, since the handler takes the new flavour
    // from the list.
    const auto choose = [&](int32_t flavour) {
        page.ById(F::kFlavourList)->selected = flavour;
        f.OnOptionEvent(F::kFlavourList, F::kListChangeReason);
    };
    // The rows run in order on one filter and are not independent. Pro/E sets the second curve
    // choice, AutoCAD keeps it, Dorrin v3.0 forces it back to the first, and the last two rows
    // inherit that. In another order the expected choices would differ.
    const struct {
        int32_t flavour;
        bool firstShown, nurbsShown, curvesShown;
        uint32_t firstLabel;
        int16_t choice;
    } steps[] = {
        {5, true, true, false, 783, 2},  // Pro/E: the second 2D-curve choice, group hidden
        {1, true, true, true, 783, 2},   // AutoCAD afterwards: shown, the second still on
        {3, false, true, false, 783, 1}, // Dorrin v3.0: no MSBO box, the first choice forced
        {4, true, false, false, 790, 1}, // Dorrin v2.7: the silhouette box, no NURBS box
        {6, false, true, true, 783, 1},  // Alias
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.flavour);
        choose(step.flavour);
        EXPECT_EQ(at(F::kFirstCheck).shown, step.firstShown);
        EXPECT_EQ(at(F::kFirstCheck).label, FILE_MessageText(step.firstLabel));
        EXPECT_EQ(at(F::kNurbsCheck).shown, step.nurbsShown);
        for (int32_t id : {F::kFirst2dButton, F::kSecond2dButton})
            EXPECT_EQ(at(id).shown, step.curvesShown);
        // The stored option and both radio buttons are compared, so a flavour that changes the
        // value without moving the buttons, or the reverse, is noticed.
        EXPECT_EQ(f.write2dCurves, step.choice);
        EXPECT_EQ(at(F::kFirst2dButton).checked, step.choice == 1);
        EXPECT_EQ(at(F::kSecond2dButton).checked, step.choice == 2);
    }

    // Dorrin v2.7: the first box holds the silhouette option; OK stores it there and leaves
    // the MSBO option as it was.
    choose(4);
    EXPECT_FALSE(at(F::kFirstCheck).checked) << "silhouettes off";
    page.ById(F::kFirstCheck)->checked = true;
    page.ById(F::kUnitsList)->selected = 3;
    f.OnOptionEvent(qenFileFilterC::kOkItem, qenFileFilterC::kPushReason);
    EXPECT_EQ(f.exportFlavour, 4);
    EXPECT_EQ(f.writeSilhouette, 1);
    // writeMsbo is still 0 from the click on the generic flavour. A 1 here would mean that the
    // checked silhouette box had been stored in both options.
    EXPECT_EQ(f.writeMsbo, 0);
    EXPECT_EQ(f.units, 3);
    f.SaveSettings();
    EXPECT_NE(Slurp(PathOf("dialogs.ini")).find("WriteSilhouette=1"), std::string::npos);

    ASSERT_EQ(f.HideOptionControls(), 1);
    for (const auto& m : page.made)
        EXPECT_FALSE(m.shown) << m.kind << " " << m.id;
}

TEST_F(IgesFilesTest, TheExportPageTakesTheUnitsOfTheUnitPreference) {
    const std::string ini = PathOf("dialogs.ini");
    // The stored 4 has to lose against the preference. The rows that expect 2, 1 and 0 show this;
    // the metres row expects 4 either way and tests just the mapping.
    std::ofstream(ini) << "[" << kSection << "]\nUnits=4\n";
    zdtest::RecordingOwner owner;
    zdtest::RecordingPage page(ini);
    // The unit type is state shared by the whole process, so it is put back at the end. The loop
    // uses EXPECT, which does not leave the test, so the restore is reached even when a check
    // fails.
    const int16_t before = gPrefsStore->UnitGroup()->GetUnitType();
    const struct {
        int16_t unitType, units;
    } cases[] = {{kUnitMillimeters, 2}, {kUnitFeetInches, 1}, {kUnitInches, 0}, {kUnitMeters, 4}};
    for (const auto& c : cases) {
        gPrefsStore->UnitGroup()->SetUnitType(c.unitType);
        qenIGSFilterC f(&owner, &page);
        f.BuildOptionControls(0);
        EXPECT_EQ(f.units, c.units) << c.unitType;
        // The units list is the last control the export page makes, which is what back() relies
        // on. A control added after it would break this check.
        EXPECT_EQ(page.made.back().selected, c.units);
        // Emptied so that the next filter makes its own controls and back() belongs to it.
        page.made.clear();
    }
    gPrefsStore->UnitGroup()->SetUnitType(before);
}

TEST_F(IgesFilesTest, ImportPageShowsHealingAndTheTrimCurveChoice) {
    const std::string ini = PathOf("dialogs.ini");
    // Each seeded value differs from its default (1, -1 and 0), so a key that was not read shows
    // up at once.
    std::ofstream(ini) << "[" << kSection << "]\nAutoHeal=0\nTrimCrvOpt=3\nFlavorImport=2\n";
    zdtest::RecordingOwner owner;
    zdtest::RecordingPage page(ini);
    qenIGSFilterC f(&owner, &page);
    // There is no LoadSettings call here: building the page reads the seeded settings itself, as
    // the selections below show.
    ASSERT_EQ(f.BuildOptionControls(1), 1);
    using F = qenIGSFilterC;
    EXPECT_EQ(page.ById(F::kFlavourList)->items.size(), 3u);
    EXPECT_EQ(page.ById(F::kFlavourList)->selected, 2);
    // List position and option value are different numbers: position 2 stands for the value 3 and
    // position 1 for 2. That is why selecting 1 below must store 2, and storing the bare position
    // would be wrong.
    EXPECT_EQ(page.ById(F::kTrimCurveList)->selected, 2) << "the entry of the value 3";
    EXPECT_EQ(page.ById(F::kFirstCheck)->label, FILE_MessageText(785));
    EXPECT_FALSE(page.ById(F::kFirstCheck)->checked);
    EXPECT_EQ(page.ById(F::kUnitsList), nullptr) << "no export controls";
    page.ById(F::kTrimCurveList)->selected = 1;
    page.ById(F::kFirstCheck)->checked = true;
    page.ById(F::kFlavourList)->selected = 1;
    // The changed controls reach the filter's fields with the OK event; until then they are just
    // states of the page.
    f.OnOptionEvent(qenFileFilterC::kOkItem, qenFileFilterC::kPushReason);
    EXPECT_EQ(f.trimCurveOption, 2);
    EXPECT_EQ(f.autoHeal, 1);
    EXPECT_EQ(f.importFlavour, 1);
    EXPECT_EQ(IgesReadOptionsFor(&f).surfaceCurveMode, 2);
    // Built again (the dialog shows the filter once more): the controls are made only once.
    const size_t made = page.made.size();
    f.BuildOptionControls(1);
    EXPECT_EQ(page.made.size(), made);

    // Without an owner there is no page to build on, and both calls answer 0 where a real page
    // gives 1.
    qenIGSFilterC ownerless(nullptr, nullptr);
    EXPECT_EQ(ownerless.BuildOptionControls(1), 0);
    EXPECT_EQ(ownerless.HideOptionControls(), 0);
}

TEST_F(IgesFilesTest, TranslatorOptionsOfTheFiltersChoices) {
    // The flavour can overrule the MSBO option. Flavours 3 and 4 give brep mode 0 although msbo is
    // 1. With msbo 0 the result depends on the flavour too: -1 for flavour 1, but 0 for flavour 6.
    const struct {
        int32_t flavour;
        int16_t msbo, curves2d, nurbs, units;
        int brep, surfaceCurve, convert;
        const char* unit;
    } cases[] = {
        {0, 1, 1, 1, 0, 1, 1, 1, "INCH"}, {1, 0, 1, 0, 1, -1, 1, 0, "FT"},
        {2, 1, 0, 1, 2, 1, 0, 1, "MM"},   {3, 1, 1, 1, 3, 0, 0, 1, "CM"},
        {4, 1, 1, 1, 4, 0, 1, 1, "M"},    {5, 1, 0, 1, 7, 1, 1, 1, "INCH"},
        {6, 0, 1, 1, 0, 0, 1, 1, "INCH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flavour);
        qenIGSFilterC f(nullptr, nullptr);
        f.exportFlavour = c.flavour;
        // The options are set directly, with no page, so combinations that the page's own rules
        // would prevent are mapped too.
        f.writeMsbo = c.msbo;
        f.write2dCurves = c.curves2d;
        f.trimmedAsNurbs = c.nurbs;
        f.units = c.units;
        const IgesWriteOptions o = IgesWriteOptionsFor(&f);
        EXPECT_EQ(o.brepMode, c.brep);
        // The 2D-curve option is overruled in both directions: flavour 3 gives 0 although the
        // option is 1, and flavour 5 gives 1 although it is 0. The other rows follow the option.
        EXPECT_EQ(o.surfaceCurveMode, c.surfaceCurve);
        EXPECT_EQ(o.convertSurface, c.convert);
        // Units 0 to 4 map to INCH, FT, MM, CM and M. The 7 in the Pro/E row lies outside the list
        // and falls back to INCH.
        EXPECT_EQ(o.unit, c.unit);
    }
    // 2 and 3 pass through as they are. The default -1 and the unknown value 9 both give mode 0,
    // so a damaged setting can't hand the translator a mode it doesn't know.
    const struct {
        int32_t option;
        int mode;
    } trims[] = {{-1, 0}, {2, 2}, {3, 3}, {9, 0}};
    for (const auto& t : trims) {
        qenIGSFilterC f(nullptr, nullptr);
        f.trimCurveOption = t.option;
        EXPECT_EQ(IgesReadOptionsFor(&f).surfaceCurveMode, t.mode) << t.option;
    }
}

// ---- the reader -----------------------------------------------------------------------------

TEST_F(IgesFilesTest, CurvesAndPointsAreNotHealedAndLandOnShownLevelLayers) {
    // The level layer exists and is hidden before the import.
    ImpResult r = 0;
    // This point carries the level's layer into the document and stays the first entity, so the
    // imported curve and point are at positions 1 and 2.
    EntData* keep = nullptr;
    ImpCreatePoint(&r, Pt3D(9, 9, 9), &keep);
    DocEntities()->Add(keep);
    ImpSetLayer(&r, keep, "IGES_3");
    // Hidden on purpose: an import onto a hidden layer would seem to have brought nothing, so the
    // reader has to show the layer again.
    ImpSetLayerVisible(&r, "IGES_3", 0);
    ASSERT_FALSE(LayerShown("IGES_3"));
    MessageBox_Reset();
    const std::string path = zdtest::FixturePath("iges/mm_curve.igs");
    // A null filter means that the reader takes its own defaults. Healing is on, but the file
    // holds no faces, so there is nothing to join and nothing to ask.
    ASSERT_EQ(IgesRead(FileSpec(path.c_str()), nullptr), 1);  // AutoHeal on by default
    EXPECT_EQ(MessageBox_Count(), 0) << "no heal, no question";
    const std::vector<EntData*> all = Entities();
    // The kept point, the curve and the point of the file. This is an ASSERT because the lines
    // below index into the list.
    ASSERT_EQ(all.size(), 3u);
    EntData* curve = all[1];
    EXPECT_EQ(curve->GetCategory(), ENT_CATEGORY_CURVE);
    EXPECT_EQ(LayerOf(curve), "IGES_3");
    EXPECT_TRUE(LayerShown("IGES_3"));
    RGB8 pen;
    ImpGetPenColor(&r, curve, &pen);
    EXPECT_EQ(pen.red, 255);
    EXPECT_EQ(pen.green, 0);
    EXPECT_EQ(all[2]->IsType(0), QEN_POINT);
    EXPECT_EQ(LayerOf(all[2]), "IGES_5");
    EXPECT_TRUE(IgesLastWasRead());
    EXPECT_EQ(IgesLastStatistics().found[static_cast<size_t>(IgesEntityClass::Curve)], 1);
    EXPECT_EQ(IgesLastStatistics().found[static_cast<size_t>(IgesEntityClass::Point)], 1);
}

TEST_F(IgesFilesTest, FacesJoiningIntoAClosedBodyGiveOneSolid) {
    BodyPtr block = Block(0, 0, 0, 1, 2, 3);
    // Brep mode 0 writes six loose faces with no solid around them, so a solid after the read can
    // come only from the heal.
    const std::string path = WriteBodies("faces.igs", {block.get()}, 0);
    MessageBox_Reset();
    ASSERT_EQ(IgesRead(FileSpec(path.c_str()), nullptr), 1);
    EXPECT_EQ(MessageBox_Count(), 0);
    const std::vector<EntData*> solids = OfType(QEN_SOLID);
    ASSERT_EQ(Entities().size(), 1u);
    ASSERT_EQ(solids.size(), 1u);
    // 1 * 2 * 3 = 6. The volume also shows that the size survives the way through the file's unit,
    // which a count of solids would not.
    EXPECT_NEAR(Volume(solids[0]), 6.0, 1e-6);

    // Without healing each face is a surface of its own.
    qenIGSFilterC noHeal(nullptr, nullptr);
    noHeal.autoHeal = 0;
    ASSERT_EQ(IgesRead(FileSpec(path.c_str()), &noHeal), 1);
    // The block's six faces. Counting surfaces alone makes the check independent of the solid that
    // the first read made.
    EXPECT_EQ(OfType(QEN_ASURFACE).size(), 6u);
}

TEST_F(IgesFilesTest, ClosedSolidsOfTheFileStaySeparateWhenHealing) {
    BodyPtr block = Block(0, 0, 0, 2, 3, 4);
    BodyPtr other = Block(5, 0, 0, 6, 1, 1);
    // Brep mode 1 keeps each block as a closed solid in the file. The heal must not merge them
    // into one body, although one pass handles both.
    const std::string path = WriteBodies("two.igs", {block.get(), other.get()}, 1);
    MessageBox_Reset();
    ASSERT_EQ(IgesRead(FileSpec(path.c_str()), nullptr), 1);  // AutoHeal on
    EXPECT_EQ(MessageBox_Count(), 0);
    const std::vector<EntData*> solids = OfType(QEN_SOLID);
    ASSERT_EQ(solids.size(), 2u);
    // Block takes two opposite corners, so the volumes are 2 * 3 * 4 = 24 and 1 * 1 * 1 = 1. The
    // sum leaves the order of the two solids open.
    EXPECT_NEAR(Volume(solids[0]) + Volume(solids[1]), 25.0, 1e-6);
}

// FreeCAD's IGES of a compound of a block and a cylinder in its default face mode: the heal
// joins the faces, and each closed lump becomes a solid of its own, as the same shapes in STEP.
TEST_F(IgesFilesTest, AHealedCompoundGivesOneSolidForEachClosedLump) {
    const std::string path = zdtest::FixturePath("iges/freecad_block_cylinder.igs");
    MessageBox_Reset();
    ASSERT_EQ(IgesRead(FileSpec(path.c_str()), nullptr), 1);  // AutoHeal on
    EXPECT_EQ(MessageBox_Count(), 0);
    const std::vector<EntData*> solids = OfType(QEN_SOLID);
    ASSERT_EQ(Entities().size(), 2u);
    ASSERT_EQ(solids.size(), 2u);
    // The document measures in inches and the expected sizes are in millimetres, so each volume is
    // multiplied by 25.4 cubed, about 16387.
    const double mm3 = 25.4 * 25.4 * 25.4;
    std::vector<double> volumes = {Volume(solids[0]) * mm3, Volume(solids[1]) * mm3};
    // The order in which the lumps become solids is not part of the check. Sorted, the cylinder
    // with about 226.2 comes before the block with 1000.
    std::sort(volumes.begin(), volumes.end());
    EXPECT_NEAR(volumes[0], M_PI * 9.0 * 8.0, 1e-3);
    EXPECT_NEAR(volumes[1], 1000.0, 1e-3);
}

TEST_F(IgesFilesTest, AFailedHealAsksAndTheAnswerDecides) {
    // Two faces apart from each other never join into a closed body.
    BodyData* a = nullptr;
    BodyData* b = nullptr;
    const Pt3D one[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    const Pt3D two[4] = {Pt3D(5, 0, 0), Pt3D(6, 0, 0), Pt3D(6, 1, 0), Pt3D(5, 1, 0)};
    ASSERT_TRUE(KernelMakePolygonSheet(one, 4, &a).ok());
    ASSERT_TRUE(KernelMakePolygonSheet(two, 4, &b).ok());
    // Ownership is taken as soon as both sheets exist, so an ASSERT that fails further down
    // doesn't leak them.
    BodyPtr ownA(a), ownB(b);
    BodyData* wire = nullptr;
    const Pt3D line[2] = {Pt3D(0, 5, 0), Pt3D(3, 5, 0)};
    // A curve has no part in the heal. It shows that the answer decides about the faces alone.
    ASSERT_TRUE(KernelMakePolylineWire(line, 2, false, &wire).ok());
    BodyPtr ownWire(wire);
    const std::string path = WriteBodies("open.igs", {a, b, wire}, 0);
    // Answer 6 takes the two unjoined faces as surfaces, answer 7 leaves them out. The read
    // returns 1 for both, so a refusal is not a failed import.
    const struct {
        int32_t answer;
        size_t surfaces;
    } cases[] = {{6, 2}, {7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each answer starts from an empty document, or the entities of the first pass would be
        // counted in the second.
        DocEntities()->Clear(true);
        // The recorded questions are cleared first, since exactly one is expected for each read.
        // The scripted answer has to be set before the read, because the question comes up in the
        // middle of it.
        MessageBox_Reset();
        MSGBOX_ScriptAnswer(c.answer);
        ASSERT_EQ(IgesRead(FileSpec(path.c_str()), nullptr), 1);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_EQ(MSGBOX_Questions()[0].text, FILE_MessageText(5113));
        EXPECT_EQ(MSGBOX_Questions()[0].title, FILE_MessageText(833));
        // Solids are counted too, so a face that arrived as a solid by mistake would still be seen
        // under answer 7.
        const size_t surfaces = OfType(QEN_ASURFACE).size() + OfType(QEN_SOLID).size();
        EXPECT_EQ(surfaces, c.surfaces);
        EXPECT_EQ(Entities().size() - surfaces, 1u) << "the curve is taken either way";
    }
}

TEST_F(IgesFilesTest, ARejectedFileIsOneMessageAndNothingChanges) {
    const std::string path = PathOf("broken.igs");
    std::ofstream(path) << "this is no IGES file\n";
    // Something for a failed import to destroy: the reader must find the file unusable before it
    // clears or adds anything.
    AddSolid(Block(0, 0, 0, 1, 1, 1));
    MessageBox_Reset();
    EXPECT_EQ(IgesRead(FileSpec(path.c_str()), nullptr), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(Entities().size(), 1u);
    // Through the filter the answer is the reader's.
    qenIGSFilterC filter(nullptr, nullptr);
    filter.mergeOrSelection = 1;
    const FileSpec spec(path.c_str());
    EXPECT_EQ(filter.Import(&spec), 0);
}

// ---- the writer -----------------------------------------------------------------------------

TEST_F(IgesFilesTest, WriterCollectsEachKindAndLeavesTheDocumentAsItWas) {
    EntData* block = AddSolid(Block(0, 0, 0, 1, 2, 3));
    ImpResult r = 0;
    ImpSetPen(&r, block, RGB8(255, 0, 128));
    ImpSetLayer(&r, block, "IGES_7");
    const Pt3D outline[4] = {Pt3D(0, 0, 5), Pt3D(1, 0, 5), Pt3D(1, 1, 5), Pt3D(0, 1, 5)};
    // An outline of four points that is not closed, so it contributes three edges and not four.
    DocEntities()->Add(new PolyClass(outline, 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    EntData* point = nullptr;
    ImpCreatePoint(&r, Pt3D(7, 8, 9), &point);
    DocEntities()->Add(point);
    EntData* marker = nullptr;
    ImpCreatePoint(&r, Pt3D(-7, 8, 9), &marker);
    // A point of another subtype, which the writer has to skip. Just one of the document's two
    // points may therefore come back as a vertex.
    marker->SetSubType(3);
    DocEntities()->Add(marker);
    const size_t before = Entities().size();
    // Flavour 4 writes the solid as its 12 edges; flavours 3 and 6 as faces (144), 0 as MSBO.
    const struct {
        int32_t flavour;
        int16_t msbo;
        int solids186, surfaces, edges;
    } cases[] = {{0, 1, 1, 6, 3}, {3, 1, 0, 6, 3}, {4, 1, 0, 0, 15}, {6, 1, 0, 6, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flavour);
        qenIGSFilterC filter(nullptr, nullptr);
        filter.exportFlavour = c.flavour;
        filter.writeMsbo = c.msbo;
        filter.units = 2;
        const std::string path = PathOf("kinds.igs");
        ASSERT_EQ(filter.Export(FileSpec(path.c_str())), 1);
        // The writer may make helper entities while it collects. They must be gone after the
        // export, or each one would change the user's document.
        EXPECT_EQ(Entities().size(), before) << "no temporary entities";
        // One solid counts as two entities, the MSBO and its shell, hence 2 where the table says
        // 1.
        EXPECT_EQ(Written(IgesEntityClass::Solid), c.solids186 ? 2 : 0);
        // A lower bound, at least one surface entity for each of the six faces. The test leaves
        // open how many more the translator writes.
        if (c.surfaces)
            EXPECT_GE(Written(IgesEntityClass::Surface), c.surfaces);
        else
            EXPECT_EQ(Written(IgesEntityClass::Surface), 0);
        // IGES stores strings with their length in front, so 2HMM is the two-character text MM. It
        // comes from units = 2.
        EXPECT_NE(Slurp(path).find(",2HMM,"), std::string::npos);
        std::vector<ExchangeItem> items;
        ASSERT_TRUE(IgesReadFile(path, std::string(), &items).ok());
        int edges = 0, vertices = 0;
        bool colour = false;
        for (const ExchangeItem& item : items) {
            // A comparison adds 0 or 1, so these lines count the items of each kind.
            edges += item.kind == ExchangeKind::Edge;
            vertices += item.kind == ExchangeKind::Vertex;
            // Picks the kinds that can stem from the block. Under flavour 4 the outline's sides
            // are edges too, so the layer name below is what tells them from the block's.
            const bool ofTheBlock = c.flavour == 4 ? item.kind == ExchangeKind::Edge
                                                   : item.kind != ExchangeKind::Edge &&
                                                         item.kind != ExchangeKind::Vertex;
            // The exchange gives colours as fractions of 1: a blue of 128 comes back as about
            // 0.502 and a red of 255 as 1. Small tolerances take up the rounding on the way.
            if (ofTheBlock && item.hasColour && item.layer == "IGES_7")
                colour = std::abs(item.colour.b - 128.0 / 255.0) < 1e-3 && item.colour.r > 0.999;
        }
        EXPECT_EQ(edges, c.edges) << "4 outline points give 3 sides";
        EXPECT_EQ(vertices, 1) << "a point of another subtype is not written";
        EXPECT_TRUE(colour) << "the block's colour and level";
        // The items read from the file are the caller's to free, here once in each pass.
        ExchangeItems_Free(items);
    }
}

TEST_F(IgesFilesTest, TheWireframeFlavourWritesASurfaceWithoutAViewAsItsBody) {
    std::vector<BodyData*> sheets;
    BodyData* block = Block(0, 0, 0, 1, 1, 1).release();
    ASSERT_TRUE(KernelExtractFaceSheets(block, sheets).ok());
    // The extracted sheets are bodies of their own, so the block can go before they are used.
    GEI_DeleteAcisEntity(block);
    ASSERT_FALSE(sheets.empty());
    // Starts at 1 because sheet 0 goes on to StepImportFace and becomes the document's surface.
    // The others belong to nobody else and are freed here.
    for (size_t i = 1; i < sheets.size(); ++i)
        GEI_DeleteAcisEntity(sheets[i]);
    EntData* surface = StepImportFace(sheets[0]);
    ASSERT_NE(surface, nullptr);
    // The precondition of the whole test: silhouettes depend on a view, and with none active the
    // writer has to fall back to the surface itself.
    ASSERT_FALSE(Doc_ActiveView().Exists());
    qenIGSFilterC filter(nullptr, nullptr);
    filter.exportFlavour = 4;
    filter.writeSilhouette = 1;
    const std::string path = PathOf("surface.igs");
    ASSERT_EQ(filter.Export(FileSpec(path.c_str())), 1);
    EXPECT_GE(Written(IgesEntityClass::Surface), 1);
    std::vector<ExchangeItem> items;
    ASSERT_TRUE(IgesReadFile(path, std::string(), &items).ok());
    // Exactly one item and no edge beside it: the surface must neither vanish from the file nor go
    // out as wireframe as well.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, ExchangeKind::Face);
    ExchangeItems_Free(items);
}

TEST_F(IgesFilesTest, ADimensionIsWrittenAsTheLinesItExplodesInto) {
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 2.0);
    circle->Changed();
    DocEntities()->Add(circle);
    auto* mark = new CenterMark();
    mark->SetMarkSize(0.25, true);
    // The link is made before Changed(), since the mark gets its geometry from the circle it is
    // linked to. Without the link there would be nothing to measure.
    LinkMgr::AddLink(circle, mark, kLinkDimension, 0, 1);
    ASSERT_EQ(mark->Changed(), 1);
    DocEntities()->Add(mark);
    const size_t before = Entities().size();
    qenIGSFilterC filter(nullptr, nullptr);
    const std::string path = PathOf("mark.igs");
    ASSERT_EQ(filter.Export(FileSpec(path.c_str())), 1);
    // The dimension is exploded only for the export. Parts left behind would double it in the
    // document.
    EXPECT_EQ(Entities().size(), before) << "the exploded parts are gone again";
    std::vector<ExchangeItem> items;
    ASSERT_TRUE(IgesReadFile(path, std::string(), &items).ok());
    int edges = 0;
    for (const ExchangeItem& item : items)
        edges += item.kind == ExchangeKind::Edge;
    EXPECT_EQ(edges, 1 + 6) << "the circle and the mark's cross and extension lines";
    ExchangeItems_Free(items);
    // The test made this link by hand, so it takes it apart while both entities still exist.
    LinkMgr::Unlink(circle, mark);
}

// A hatch goes out as its lines: the square and every hatch segment come back as edges.
TEST_F(IgesFilesTest, AHatchIsWrittenAsItsLines) {
    const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)};
    std::vector<EntData*> square;
    for (int i = 0; i < 4; ++i) {
        // The modulo leads the last side from corner 3 back to corner 0, so the hatch gets a
        // closed boundary.
        auto* side = new LineClass(c[i], c[(i + 1) % 4]);
        side->Changed();
        DocEntities()->Add(side);
        square.push_back(side);
    }
    HatchPattern pattern;
    pattern.SetName("Rows");
    HatchLayer layer;
    layer.layerHeight = 0.5;
    pattern.layers.push_back(layer);
    // There is no Add call for the hatch: making it also puts it in the document, as the edges
    // counted after the export show. The four sides stay the document's, and the vector holds
    // plain pointers to them.
    HatchClass* hatch = HATCH_MakeHatch(square, pattern);
    ASSERT_NE(hatch, nullptr);
    // The hatch keeps its lines as pairs of points, so half the point count is the number of
    // segments. The minimum of 3 keeps the final sum from passing with an almost empty hatch.
    const int32_t segments = hatch->NumDPts / 2;
    ASSERT_GE(segments, 3);
    qenIGSFilterC filter(nullptr, nullptr);
    const std::string path = PathOf("hatch.igs");
    ASSERT_EQ(filter.Export(FileSpec(path.c_str())), 1);
    std::vector<ExchangeItem> items;
    ASSERT_TRUE(IgesReadFile(path, std::string(), &items).ok());
    int edges = 0;
    for (const ExchangeItem& item : items)
        edges += item.kind == ExchangeKind::Edge;
    EXPECT_EQ(edges, 4 + segments) << "the square and the hatch lines";
    ExchangeItems_Free(items);
    LinkMgr::UnlinkEntity(hatch, 0, 0);
}

TEST_F(IgesFilesTest, TheConversionShowsProgressFromFiveItemsOn) {
    const std::string converting = FILE_MessageText(822);
    const auto stepsShown = [&](const std::string& path) {
        // The recorder has to exist before the read and outlive it, since it collects the steps
        // while the conversion runs.
        zdtest::RecordingProgress progress;
        qenIGSFilterC filter(nullptr, nullptr);
        // Healing is off, so the surfaces of the first file raise no question and the conversion
        // is looked at alone.
        filter.autoHeal = 0;
        EXPECT_EQ(IgesRead(FileSpec(path.c_str()), &filter), 1);
        int n = 0;
        // rfind with position 0 tests for a prefix. Whatever follows the message text in a step
        // does not matter, and steps of other stages are not counted.
        for (const std::string& step : progress.shown)
            n += step.rfind(converting, 0) == 0;
        return n;
    };
    EXPECT_EQ(stepsShown(zdtest::FixturePath("iges/four_kinds.igs")), 0) << "four items";
    // Removes what the first read brought in, so the next file holds exactly five items, the
    // smallest number that shows progress.
    DocEntities()->Clear(true);
    ImpResult r = 0;
    for (int i = 0; i < 5; ++i) {
        EntData* point = nullptr;
        ImpCreatePoint(&r, Pt3D(i, 0, 0), &point);
        DocEntities()->Add(point);
    }
    const std::string five = PathOf("five.igs");
    // Mode 2 writes the whole document, while mode 3, used in the next test, writes the selection.
    ASSERT_EQ(IgesWrite(FileSpec(five.c_str()), 2, nullptr), 1);
    EXPECT_EQ(stepsShown(five), 5) << "one step per item";
}

TEST_F(IgesFilesTest, SelectionWithNothingSelectedAndAFailedWrite) {
    AddSolid(Block(0, 0, 0, 1, 1, 1));
    const std::string path = PathOf("none.igs");
    // An empty selection is no error: the call answers 1 and writes a file without solids or
    // surfaces, although the document holds a block.
    ASSERT_EQ(IgesWrite(FileSpec(path.c_str()), 3, nullptr), 1);
    EXPECT_EQ(Written(IgesEntityClass::Solid), 0);
    EXPECT_EQ(Written(IgesEntityClass::Surface), 0);
    EXPECT_FALSE(IgesLastWasRead());
    MessageBox_Reset();
    // The folder does not exist, so the file can't be opened. The user gets one message, and the
    // path must stay without a file.
    const std::string bad = PathOf("no/such/folder/x.igs");
    EXPECT_EQ(IgesWrite(FileSpec(bad.c_str()), 2, nullptr), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST_F(IgesFilesTest, EveryExportIsRewrittenWithTheChosenLineEndAndNoEmptyLine) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        const std::string path = PathOf("ends.igs");
        // Written in binary so the mixture arrives as typed: a line feed, an empty line, a
        // carriage return with line feed, and a last line feed.
        std::ofstream(path, std::ios::binary) << "S      1\n\nG      1\r\nT      1\n";
        qenIGSFilterC filter(nullptr, nullptr);
        ASSERT_EQ(filter.RewriteLineEnds(path, end, 0), 1);
        const std::string e = end;
        // All three lines get the chosen end, the last one included, and the empty line is gone.
        // For a bare carriage return the result is S, G and T records, each closed by one \r.
        EXPECT_EQ(Slurp(path), "S      1" + e + "G      1" + e + "T      1" + e);
    }
}

TEST_F(IgesFilesTest, MergedImportIsOneUndoStep) {
    BodyPtr block = Block(0, 0, 0, 1, 1, 1);
    const std::string path = WriteBodies("solid.igs", {block.get()}, 1);
    AddSolid(Block(10, 10, 10, 11, 11, 11));
    // Counted after the first solid was added, so the difference below belongs to the import
    // alone.
    const int32_t undoBefore = DocUndo()->CountUndo();
    zdtest::RecordingOwner owner;
    zdtest::RecordingPage page(PathOf("dialogs.ini"));
    qenIGSFilterC filter(&owner, &page);
    // With 1 the import merges into the document, so the solid already there has to stay and the
    // total becomes 2.
    filter.mergeOrSelection = 1;
    const FileSpec spec(path.c_str());
    ASSERT_EQ(filter.Import(&spec), 1);
    EXPECT_EQ(Entities().size(), 2u);
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    // A single undo takes the imported solid away and leaves the older one. If the import had
    // opened more steps, the user would have to undo it piece by piece.
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(Entities().size(), 1u);
}
