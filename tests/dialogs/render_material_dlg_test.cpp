// The render material dialog and its argument pages on a probe prototype with one argument of
// each kind: the class and prototype lists of both modes, the page each argument type gets
// with and without a range (and what the log and the information line say), the range texts,
// the enumeration, flag, integer, real and colour pages' reading and writing (clamped values,
// document units, one write per drag), and OK and Cancel over the private copies.
#include "dialogs/render_material_fixture.h"

namespace zdtest {
namespace {

using namespace matdlg;

// The steps build on one another within a single dialog: the modified flag is cleared before each
// step it is meant to judge, and the Color shader's pointer is kept to compare with after a visit
// to another class.
TEST_F(RenderMaterialDlg, MaterialModeClassesPrototypesAndSlots) {
    auto material = ProbeMaterial();
    D dialog(material.get(), nullptr, nullptr, 0, 0x8000001);
    // The tests that ask Visible or read pixels also show the native window; those that only ask
    // Enabled or read values call Show alone.
    w32::ShowWindow(dialog.GetSysObj(), w32::SW_SHOW);
    Show(&dialog);
    EXPECT_EQ(Items(&dialog, D::kClassList),
              (std::vector<std::string>{"Color", "Displacement", "Reflectance", "Transparency", "TextureSpace"}));
    EXPECT_EQ(dialog.GetCurrentClass(), kShaderClassColor);
    EXPECT_EQ(dialog.GetCurrentPrototype(), "dlgprobe");
    EXPECT_EQ(SelectedText(&dialog, D::kPrototypes), "dlgprobe");
    EXPECT_EQ(SelectedText(&dialog, D::kArguments), "count");
    EXPECT_TRUE(Visible(&dialog, D::kColourTexture));
    // "Use Object Color" switches the working material's colour shader, not the caller's.
    auto* box = dynamic_cast<qenCheckBtnControl*>(dialog.FindControl(D::kColourTexture));
    ASSERT_NE(box, nullptr);
    // The starting state is read rather than assumed, so the toggle below is checked in whichever
    // direction the probe material allows.
    const int16_t was = dialog.WorkingMaterial()->HasColourTexture();
    EXPECT_EQ(box->IsChecked() ? 1 : 0, was);
    dialog.ClearModified();
    // SetCheck comes before the dispatch so that the box already holds its new state when the
    // click is handled.
    box->SetCheck(was ? 0 : 1);
    qenEventCheckBtn clicked(kEvCheckClicked, box);
    qenDialog::DispatchEvent(&dialog, D::kColourTexture, &clicked);
    EXPECT_EQ(dialog.WorkingMaterial()->HasColourTexture(), was ? 0 : 1);
    EXPECT_EQ(material->HasColourTexture(), was);
    EXPECT_EQ(dialog.IsModified(), 1);
    // The same prototype again changes nothing.
    dialog.ClearModified();
    // Comparing the pointer, not just the prototype's name, shows that picking the same prototype
    // did not replace the shader with a fresh one.
    qenShader* before = dialog.GetCurrentShader();
    PickText(&dialog, D::kPrototypes, "dlgprobe");
    EXPECT_EQ(dialog.IsModified(), 0);
    EXPECT_EQ(dialog.GetCurrentShader(), before);
    // A slot without a shader offers its prototypes; choosing one makes it.
    PickText(&dialog, D::kClassList, "Transparency");
    // An empty slot disables the argument list and the page area but keeps the prototype list
    // filled, since picking there is how the slot gets its shader.
    ASSERT_EQ(dialog.GetCurrentShader(), nullptr);
    EXPECT_FALSE(Visible(&dialog, D::kColourTexture));
    EXPECT_FALSE(Enabled(&dialog, D::kArguments));
    EXPECT_FALSE(Enabled(&dialog, D::kPageGroup));
    EXPECT_FALSE(Items(&dialog, D::kPrototypes).empty());
    PickText(&dialog, D::kPrototypes, "plain");
    ASSERT_NE(dialog.GetCurrentShader(), nullptr);
    // The dialog's current shader and the working material's slot must be the same object, so
    // edits made through the pages land in the material that OK applies.
    EXPECT_EQ(dialog.WorkingMaterial()->GetShader(kShaderClassTrans), dialog.GetCurrentShader());
    EXPECT_EQ(dialog.IsModified(), 1);
    // Back to Color: the slot kept its shader.
    PickText(&dialog, D::kClassList, "Color");
    // Switching classes must only change which slot is current. A new object here would mean that
    // edits made earlier under Color had been dropped.
    EXPECT_EQ(dialog.GetCurrentShader(), before);
    EXPECT_EQ(dialog.GetCurrentPrototype(), "dlgprobe");
    // Cancel leaves the caller's material without the new slot.
    Push(&dialog, kIdCancel);
    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_EQ(material->GetShader(kShaderClassTrans), nullptr);
}

// Uses the constructor that takes a shader. It has no material behind it, so there is one class to
// show and nothing to choose in the class list.
TEST_F(RenderMaterialDlg, ShaderModeHasOneDisabledClassAndNoTextureBox) {
    qenShaderBackground shader("graduated");
    D dialog(&shader, nullptr, 0, 0x8000001);
    w32::ShowWindow(dialog.GetSysObj(), w32::SW_SHOW);
    Show(&dialog);
    EXPECT_EQ(Items(&dialog, D::kClassList), std::vector<std::string>{"Background"});
    EXPECT_FALSE(Enabled(&dialog, D::kClassList));
    EXPECT_FALSE(Visible(&dialog, D::kColourTexture));
    EXPECT_EQ(Items(&dialog, D::kArguments), (std::vector<std::string>{"top colour", "bottom colour"}));
    // A shader of no arguments: list 109 shows only the no-argument text, the page area is off.
    PickText(&dialog, D::kPrototypes, "none");
    // The list holds one entry even without arguments: the text itself, which the information line
    // repeats. The list is disabled so that this entry cannot be taken for an argument.
    EXPECT_EQ(Items(&dialog, D::kArguments), std::vector<std::string>{Menu_Text(2854)});
    EXPECT_FALSE(Enabled(&dialog, D::kArguments));
    EXPECT_FALSE(Enabled(&dialog, D::kPageGroup));
    EXPECT_EQ(dialog.InfoText(), Menu_Text(2854));
    EXPECT_EQ(dialog.GetCurrentPage(), nullptr);
}

// Runs all the arguments through one dialog, so it also covers moving from an argument with a page
// to one without, and back.
TEST_F(RenderMaterialDlg, ThePageOfEachArgumentType) {
    auto material = ProbeMaterial();
    D dialog(material.get(), nullptr, nullptr, 0, 0x8000001);
    Show(&dialog);
    struct Case {
        const char* argument;
        const char* page;  // the page's title, or null for none
        // A null here leaves the log unchecked for that case; it does not assert that nothing was
        // logged.
        const char* logged;
        bool beep;
    } cases[] = {
        {"count", "Int", nullptr, false},       {"steps", "Int", nullptr, false},
        {"small", "Int", nullptr, false},       {"ushort", "Int", nullptr, false},
        {"ratio", "Float", nullptr, false},     {"size", "Float", nullptr, false},
        {"mode", "Enum", nullptr, false},       {"flag", "Boolean", nullptr, false},
        {"tint", "Color", nullptr, false},
        {"bare colour", "Color", "Color.dlgprobe.bare colour:COLOR arg without range", false},
        {"box", nullptr, nullptr, true},
        {"bare box", "Point", "Color.dlgprobe.bare box:BOUNDS arg without range", false},
        {"label", "String", "Color.dlgprobe.label:STRING arg without range", false},
        {"place", "Point", nullptr, false},
        {"bare place", nullptr, "Color.dlgprobe.bare place:UNKNOWN arg without range", false},
        {"axis", "Vector", nullptr, false},
        {"space", "Shader", nullptr, false},
        {"base", "Shader", "Color.dlgprobe.base:SHADER arg without range", false},
        {"bare count", nullptr, "Color.dlgprobe.bare count:UNKNOWN arg without range", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // The log is emptied per case, so a count of 1 means that this choice logged the line
        // exactly once.
        log_.clear();
        // The beep counter runs on across cases, so only its growth since this reading is
        // compared.
        const int beeps = w32::MessageBeepCount();
        ChooseArg(&dialog, c.argument);
        ShArgCtlPage* page = dialog.GetCurrentPage();
        char title[64] = {};
        // EXPECT_STREQ treats two null pointers as equal and a null as different from any string,
        // so one line covers both the title and the no-page case.
        EXPECT_STREQ(page ? page->GetTitle(title, sizeof title) : nullptr, c.page);
        if (c.logged)
            EXPECT_EQ(Logged(c.logged), 1);
        EXPECT_EQ(w32::MessageBeepCount() - beeps, c.beep ? 1 : 0);
        // The information text is checked for two arguments without a range, one that gets no page
        // ("bare count") and one that still gets a page ("bare colour"); the text is the same for
        // both.
        const bool ranged = dialog.GetCurrentShader()->HasArgRange(c.argument, 0);
        if (!ranged && (std::string(c.argument) == "bare count" || std::string(c.argument) == "bare colour"))
            EXPECT_EQ(dialog.InfoText(), Menu_Text(2853));
        // The argument list has to stay enabled even when the argument has no page, or the user
        // could not move on to another one.
        EXPECT_TRUE(Enabled(&dialog, D::kArguments));
    }
    // A long name is cut to 63 characters.
    ChooseArg(&dialog, "flag");
    // "flag" is chosen first because the loop ends on "bare count", which leaves no current page
    // to rename.
    ASSERT_NE(dialog.GetCurrentPage(), nullptr);
    dialog.GetCurrentPage()->SetArgName(kLongName.c_str());
    EXPECT_EQ(std::string(dialog.GetCurrentPage()->GetArgName()), kLongName.substr(0, 63));
}

TEST_F(RenderMaterialDlg, TheInformationLineAndRangeTexts) {
    // Either part may be missing, and null counts the same as an empty string: the label and the
    // separator appear only for the parts that are there.
    EXPECT_EQ(D::ComposeInfo("0 to 10", "1 to 5"), Menu_Text(2851) + ": 0 to 10 - Hint: 1 to 5");
    EXPECT_EQ(D::ComposeInfo("0 to 10", ""), Menu_Text(2851) + ": 0 to 10");
    EXPECT_EQ(D::ComposeInfo(nullptr, "1 to 5"), "Hint: 1 to 5");
    EXPECT_EQ(D::ComposeInfo("", nullptr), "");
    // The range alone is longer than the limit, so the result is cut to exactly 511 characters
    // instead of growing with its input.
    EXPECT_EQ(D::ComposeInfo(std::string(2000, 'r').c_str(), "h").size(), 511u);
    // The second argument marks the bound as open, and then only the value's sign matters: 0
    // counts as positive and gives "+", -3 gives "-". With 0 there, as in the range below, the
    // number itself is printed.
    EXPECT_EQ(FormatIntBound(0, 1, true), "+" + Menu_Text(2852));
    EXPECT_EQ(FormatIntBound(-3, 1, true), "-" + Menu_Text(2852));
    EXPECT_EQ(FormatIntRange(-5, 0, 12, 0, true), "-5 to 12");
    // Openness is kept per channel. Only the green flag of the lower bound is set, so its 0
    // becomes the open text while red and blue print their numbers.
    const int16_t open[3] = {0, 1, 0}, closed[3] = {};
    EXPECT_EQ(FormatColourRange(RGB8(0, 0, 0), open, RGB8(255, 128, 255), closed),
              "[0, +" + Menu_Text(2852) + ", 0] to [255, 128, 255]");
    // Loading a page writes its argument back but marks nothing modified.
    auto material = ProbeMaterial();
    D dialog(material.get(), nullptr, nullptr, 0, 0x8000001);
    Show(&dialog);
    dialog.ClearModified();
    // The change count is watched as well as the modified flag, so a load that counted as a change
    // would be noticed even if the flag stayed clear.
    const int32_t changes = dialog.ChangeCount();
    for (const char* name : {"count", "steps", "ratio", "tint", "mode", "flag"})
        ChooseArg(&dialog, name);
    EXPECT_EQ(dialog.IsModified(), 0);
    EXPECT_EQ(dialog.ChangeCount(), changes);
    // The loading mark must be down again once the picks are done; it may not outlast the load
    // that raised it.
    EXPECT_EQ(ShArgPageLoading::IsSet(), 0);
    // The loop ended on "flag", so "count" is chosen again to bring its own range back to the
    // information line.
    ChooseArg(&dialog, "count");
    EXPECT_EQ(dialog.InfoText(), Menu_Text(2851) + ": -5 to 12");
}

TEST_F(RenderMaterialDlg, EnumerationAndFlagPagesWriteOnlyChanges) {
    auto material = ProbeMaterial();
    D dialog(material.get(), nullptr, nullptr, 0, 0x8000001);
    Show(&dialog);
    // This is the dialog's own shader, not the caller's. The pointer can be kept through the test
    // because no other prototype is picked.
    qenShader* shader = dialog.GetCurrentShader();
    ChooseArg(&dialog, "mode");
    EXPECT_EQ(Items(&dialog, EnumCtlPage::kList), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(SelectedText(&dialog, EnumCtlPage::kList), "Medium");
    EXPECT_EQ(dialog.InfoText(), Menu_Text(2851) + ": Low, Medium, High");
    const int32_t changes = dialog.ChangeCount();
    Pick(&dialog, EnumCtlPage::kList, 1);
    EXPECT_EQ(dialog.ChangeCount(), changes) << "the current item again writes nothing";
    // A list position is not the stored value: the items stand for 1, 2 and 3, so position 2,
    // "High", writes 3.
    Pick(&dialog, EnumCtlPage::kList, 2);
    int32_t mode = 0;
    EXPECT_TRUE(shader->GetArgLong("mode", &mode));
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(dialog.ChangeCount(), changes + 1);
    // The domain text is cut with "..." within the size.
    const int32_t values[] = {1, 2, 3, 1, 2, 3, 1, 2, 3};
    // The size includes room for the terminator, so 21 allows 20 characters. All nine names would
    // take 55, which forces the cut.
    const std::string cut = FormatEnumDomain(*shader, "mode", values, 9, 21);
    EXPECT_LE(cut.size(), 20u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(FormatEnumDomain(*shader, "mode", values, 3, 256), "Low, Medium, High");
    // With room for only 5 characters, "Low, Medium" (11) does not fit, and this cut ends in "<"
    // rather than in dots.
    const std::string tight = FormatEnumDomain(*shader, "mode", values, 2, 6);
    EXPECT_LE(tight.size(), 5u);
    EXPECT_EQ(tight.back(), '<');

    ChooseArg(&dialog, "flag");
    EXPECT_EQ(dialog.InfoText(), Menu_Text(2851) + ": " + Menu_Text(2857));
    auto* on = dynamic_cast<qenRadioBtnControl*>(dialog.FindControl(BoolCtlPage::kOn));
    // The rest relies on the flag starting on: the first click then repeats the current state and
    // the second one changes it.
    ASSERT_TRUE(on && on->IsChecked());
    const int32_t before = dialog.ChangeCount();
    qenEventRadioBtn again(kEvRadioClicked, on);
    qenDialog::DispatchEvent(&dialog, BoolCtlPage::kOn, &again);
    EXPECT_EQ(dialog.ChangeCount(), before) << "the checked button again writes nothing";
    // The off button is not checked by hand here; the dispatched click alone has to bring about
    // the write.
    qenEventRadioBtn off(kEvRadioClicked, dialog.FindControl(BoolCtlPage::kOff));
    qenDialog::DispatchEvent(&dialog, BoolCtlPage::kOff, &off);
    // Starts at 1 so that the 0 expected below can only have come from the shader.
    int16_t flag = 1;
    EXPECT_TRUE(shader->GetArgFlag("flag", &flag));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(dialog.ChangeCount(), before + 1);
}

// A minus sign is treated by type: an unsigned argument takes the magnitude, so "-7" gives 7,
// while a signed one keeps the sign and is held to its range, so "-70000" gives -100 for "small".
TEST_F(RenderMaterialDlg, IntegerPageClampsAndFollowsTheSlider) {
    auto material = ProbeMaterial();
    D dialog(material.get(), nullptr, nullptr, 0, 0x8000001);
    Show(&dialog);
    qenShader* shader = dialog.GetCurrentShader();
    auto* slider = dynamic_cast<qenSliderControl*>(dialog.FindControl(IntCtlPage::kSlider));
    ASSERT_NE(slider, nullptr);
    struct Case {
        const char* argument;
        const char* typed;
        int64_t written;
    } cases[] = {
        {"steps", "-5", 5},         // unsigned: the magnitude
        {"small", "70000", 30000},  // 16-bit: the range's top
        {"small", "-70000", -100},
        {"ushort", "70000", 65535},
        {"ushort", "-7", 7},
        {"count", "2*4", 8},        // an expression
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.argument) + " " + c.typed);
        ChooseArg(&dialog, c.argument);
        Type(&dialog, IntCtlPage::kEdit, c.typed);
        double value = 0;
        // Reading through a double lets one check serve arguments of different widths and signs;
        // the whole numbers used here are exact in it.
        ASSERT_TRUE(shader->GetArgAsDouble(c.argument, &value));
        EXPECT_EQ(static_cast<int64_t>(value), c.written);
    }
    // A range wider than the slider: its positions are clamped, not cut to 16 bits.
    ChooseArg(&dialog, "wide");
    // Slider positions are 16-bit. Cutting instead of clamping would keep only the low bits, so
    // that a top of 70000, for example, would become 4464.
    EXPECT_EQ(slider->GetPosMin(), 0);
    EXPECT_EQ(slider->GetPosMax(), 65535);
    // Each slider step writes.
    ChooseArg(&dialog, "steps");
    const int32_t changes = dialog.ChangeCount();
    Slide(&dialog, IntCtlPage::kSlider, 2305, 40);
    Slide(&dialog, IntCtlPage::kSlider, 2305, 41);
    // This last call repeats position 41 and adds no write, so three calls make two changes. The
    // real page differs: there the 2310 call is the one that writes.
    Slide(&dialog, IntCtlPage::kSlider, 2310, 41);
    EXPECT_EQ(dialog.ChangeCount(), changes + 2);
    EXPECT_EQ(Text(&dialog, IntCtlPage::kEdit), "41");
    uint32_t steps = 0;
    EXPECT_TRUE(shader->GetArgUnsigned("steps", &steps));
    EXPECT_EQ(steps, 41u);
}

TEST_F(RenderMaterialDlg, RealPageSlidersUnitsAndOneWritePerDrag) {
    ScopedBasePrefs prefs;
    // The unit is set before the dialog is built, so the pages are loaded with metres already in
    // force.
    prefs.unitType = kUnitMeters;
    auto material = ProbeMaterial();
    D dialog(material.get(), nullptr, nullptr, 0, 0x8000001);
    Show(&dialog);
    qenShader* shader = dialog.GetCurrentShader();
    auto* slider = dynamic_cast<qenSliderControl*>(dialog.FindControl(FloatCtlPage::kSlider));
    ASSERT_NE(slider, nullptr);
    // Open at both ends: -1000 to 1000 over 0..140, steps of 7 and 28 positions.
    ChooseArg(&dialog, "free");
    double lo = 0, hi = 0;
    slider->GetValueRange(&lo, &hi);
    EXPECT_EQ(lo, -1000);
    EXPECT_EQ(hi, 1000);
    // One position is 2000 / 140, about 14.29, so the line step of 7 moves the value by 100 and
    // the page step of 28 by 400.
    EXPECT_EQ(slider->GetPosMax() - slider->GetPosMin(), 140);
    EXPECT_EQ(slider->GetLineStep(), 7);
    EXPECT_EQ(slider->GetPageStep(), 28);
    // Lengths in the document's unit, single and double precision alike.
    for (const char* name : {"size", "depth"}) {
        SCOPED_TRACE(name);
        ChooseArg(&dialog, name);
        double shown = 0;
        ASSERT_TRUE(dialog.FindControl(FloatCtlPage::kField)->GetDouble(&shown));
        // The shader holds lengths in inches and the field shows metres: 1 inch appears as 0.0254,
        // and typing 0.0508 has to store 2.
        EXPECT_NEAR(shown, 0.0254, 1e-7);
        Type(&dialog, FloatCtlPage::kField, "0.0508");
        double inches = 0;
        ASSERT_TRUE(shader->GetArgAsDouble(name, &inches));
        EXPECT_NEAR(inches, 2.0, 1e-5);
    }
    // A drag shows in the field and writes once, at its end.
    ChooseArg(&dialog, "ratio");
    const int32_t changes = dialog.ChangeCount();
    for (int p = 20; p <= 60; p += 20)
        Slide(&dialog, FloatCtlPage::kSlider, 2309, p);
    // Positions 20, 40 and 60 have moved the field but not the shader, so a drag does not count as
    // a change at every position it passes.
    EXPECT_EQ(dialog.ChangeCount(), changes);
    double field = 0;
    ASSERT_TRUE(dialog.FindControl(FloatCtlPage::kField)->GetDouble(&field));
    EXPECT_NEAR(field, slider->ValueOfPosition(60), 1e-6);
    // The position is still 60, so it is the end of the drag, not a new value, that causes the
    // write.
    Slide(&dialog, FloatCtlPage::kSlider, 2310, 60);
    EXPECT_EQ(dialog.ChangeCount(), changes + 1);
    double ratio = 0;
    ASSERT_TRUE(shader->GetArgAsDouble("ratio", &ratio));
    EXPECT_NEAR(ratio, field, 1e-6);
    EXPECT_EQ(dialog.InfoText(), Menu_Text(2851) + ": 0 to 10");
}

// The name list, the channel fields, the sliders and the shader's argument all show one colour, so
// a change made through one of them is checked in the others.
TEST_F(RenderMaterialDlg, ColourPageNamesChannelsSwatchAndDrag) {
    auto material = ProbeMaterial();
    D dialog(material.get(), nullptr, nullptr, 0, 0x8000001);
    Show(&dialog);
    qenShader* shader = dialog.GetCurrentShader();
    ChooseArg(&dialog, "tint");
    // The names in byte order.
    const std::vector<std::string> names = Items(&dialog, ColorCtlPage::kNames);
    ASSERT_EQ(names.size(), 256u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // The argument's own colour again writes nothing.
    ASSERT_TRUE(shader->SetArgColour("tint", RGB8(255, 0, 0)));
    // The colour was set directly on the shader, behind the page. Leaving the argument and
    // returning makes the page load it.
    ChooseArg(&dialog, "count");
    ChooseArg(&dialog, "tint");
    // Names are looked up by colour instead of being spelled out, so the test does not depend on
    // the table's wording.
    const std::string red = gNamedColorTable->GetColorName(RGB8(255, 0, 0), 0);
    EXPECT_EQ(SelectedText(&dialog, ColorCtlPage::kNames), red);
    int32_t changes = dialog.ChangeCount();
    PickText(&dialog, ColorCtlPage::kNames, red.c_str());
    EXPECT_EQ(dialog.ChangeCount(), changes);
    // Another name sets the colour, once.
    const std::string blueName = gNamedColorTable->GetColorName(RGB8(0, 0, 255), 0);
    PickText(&dialog, ColorCtlPage::kNames, blueName.c_str());
    EXPECT_EQ(dialog.ChangeCount(), changes + 1);
    RGB8 held;
    ASSERT_TRUE(shader->GetArgColour("tint", &held));
    EXPECT_TRUE(held.Equals(RGB8(0, 0, 255)));
    // A colour not in the table clears the name.
    Type(&dialog, ColorCtlPage::kGreenEdit, "3");
    EXPECT_EQ(SelectedText(&dialog, ColorCtlPage::kNames), "");
    // Typed beyond a channel: clamped, the slider and the field agree.
    Type(&dialog, ColorCtlPage::kRedEdit, "300");
    auto* redSlider = dynamic_cast<qenSliderControl*>(dialog.FindControl(ColorCtlPage::kRedSlider));
    uint16_t pos = 0;
    redSlider->GetPos(&pos);
    EXPECT_EQ(pos, 255);
    EXPECT_EQ(Text(&dialog, ColorCtlPage::kRedEdit), "255");
    ASSERT_TRUE(shader->GetArgColour("tint", &held));
    EXPECT_EQ(held.red, 255);
    // A minus sign is dropped here as on the integer page: "-1" gives 1, not the channel's lower
    // end of 0.
    Type(&dialog, ColorCtlPage::kRedEdit, "-1");
    ASSERT_TRUE(shader->GetArgColour("tint", &held));
    EXPECT_EQ(held.red, 1);
    // A green drag follows in the field and writes once.
    changes = dialog.ChangeCount();
    // Six positions, 0 to 255 in steps of 51, so the last one is exactly the channel's top.
    for (int p = 0; p <= 255; p += 51)
        Slide(&dialog, ColorCtlPage::kGreenSlider, 2309, p);
    EXPECT_EQ(Text(&dialog, ColorCtlPage::kGreenEdit), "255");
    EXPECT_EQ(dialog.ChangeCount(), changes);
    Slide(&dialog, ColorCtlPage::kGreenSlider, 2310, 255);
    EXPECT_EQ(dialog.ChangeCount(), changes + 1);
    ASSERT_TRUE(shader->GetArgColour("tint", &held));
    EXPECT_EQ(held.green, 255);
}

TEST_F(RenderMaterialDlg, TheSwatchIsPaintedOnlyWhileThePageIsActive) {
    auto material = ProbeMaterial();
    D dialog(material.get(), nullptr, nullptr, 0, 0x8000001);
    w32::ShowWindow(dialog.GetSysObj(), w32::SW_SHOW);
    Show(&dialog);
    // Set before "tint" is first chosen, so the page picks the colour up when it loads and no
    // return trip is needed.
    ASSERT_TRUE(dialog.GetCurrentShader()->SetArgColour("tint", RGB8(0, 200, 0)));
    ChooseArg(&dialog, "tint");
    // Painting waits in the message queue, so it has to be pumped before the snapshot; otherwise
    // the picture could still show the earlier state.
    PumpAllPending();
    // Samples the middle of the swatch, away from its edges, and masks off the top byte so that
    // only the three colour channels are compared. Green 200 is 0xC8, hence 0x00C800.
    const auto pixel = [&] {
        const plat::Image img = plat::SnapshotClient(dialog.GetSysObj());
        return img.Pixel((ColorCtlPage::kSwatchLeft + ColorCtlPage::kSwatchRight) / 2,
                         (ColorCtlPage::kSwatchTop + ColorCtlPage::kSwatchBottom) / 2) & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(), 0x00C800u);
    ChooseArg(&dialog, "count");
    PumpAllPending();
    EXPECT_NE(pixel(), 0x00C800u) << "erased when the page went";
    w32::ShowWindow(dialog.GetSysObj(), w32::SW_HIDE);
}

TEST_F(RenderMaterialDlg, OkAppliesThePendingValueAndCancelLeavesTheCallerAlone) {
    // Cancel after changes: the caller's material is as it was, argument by argument.
    auto material = ProbeMaterial();
    qenShader* callerColour = material->GetShader(kShaderClassColor);
    double before = 0;
    ASSERT_TRUE(callerColour->GetArgAsDouble("ratio", &before));
    {
        // Each dialog lives in its own block, so the caller's material is read after the dialog is
        // gone and whatever its destruction does is covered too.
        D dialog(material.get(), nullptr, nullptr, 0, 0x8000001);
        Show(&dialog);
        ChooseArg(&dialog, "ratio");
        Type(&dialog, FloatCtlPage::kField, "7");
        ChooseArg(&dialog, "mode");
        Pick(&dialog, EnumCtlPage::kList, 0);
        Push(&dialog, kIdCancel);
    }
    double after = 0;
    int32_t mode = 0;
    // The shader is fetched from the material again rather than through the earlier pointer, so
    // the check concerns what the slot holds now.
    ASSERT_TRUE(material->GetShader(kShaderClassColor)->GetArgAsDouble("ratio", &after));
    EXPECT_EQ(after, before);
    ASSERT_TRUE(material->GetShader(kShaderClassColor)->GetArgLong("mode", &mode));
    // 2 is "Medium", the starting value; had the pick leaked through, it would be 1, "Low".
    EXPECT_EQ(mode, 2);
    // OK: the value still in the field reaches the material.
    {
        D dialog(material.get(), nullptr, nullptr, 0, 0x8000001);
        Show(&dialog);
        ChooseArg(&dialog, "ratio");
        // The text is put straight into the control instead of through Type, after which the other
        // tests find the value already in the shader. Here it is left pending, and OK has to fetch
        // it.
        w32::SendMessageA(dialog.FindControl(FloatCtlPage::kField)->GetSysObj(), w32::WM_SETTEXT, 0,
                          reinterpret_cast<w32::LPARAM>("6.5"));
        Push(&dialog, kIdOk);
        EXPECT_EQ(dialog.GetResult(), 1);
    }
    ASSERT_TRUE(material->GetShader(kShaderClassColor)->GetArgAsDouble("ratio", &after));
    EXPECT_NEAR(after, 6.5, 1e-6);
    // Shader mode: OK copies into the caller's shader.
    qenShaderBackground background("graduated");
    {
        D dialog(&background, nullptr, 0, 0x8000001);
        Show(&dialog);
        ChooseArg(&dialog, "top colour");
        // Only red is typed, and the check below reads the caller's own object, which shows that
        // OK copied the private shader back.
        Type(&dialog, ColorCtlPage::kRedEdit, "10");
        Push(&dialog, kIdOk);
    }
    RGB8 top;
    ASSERT_TRUE(background.GetArgColour("top colour", &top));
    EXPECT_EQ(top.red, 10);
    // Without a material the dialog edits a new one, and OK writes nothing back.
    D fresh(nullptr, nullptr, nullptr, 0, 0x8000001);
    Show(&fresh);
    // A new material starts with its Color slot empty, yet the prototype list works, and picking
    // "plain" fills that slot in the working material.
    EXPECT_EQ(fresh.GetCurrentShader(), nullptr);
    PickText(&fresh, D::kPrototypes, "plain");
    EXPECT_NE(fresh.WorkingMaterial()->GetShader(kShaderClassColor), nullptr);
    Push(&fresh, kIdOk);
    EXPECT_EQ(fresh.GetResult(), 1);
}

}  // namespace
}  // namespace zdtest
