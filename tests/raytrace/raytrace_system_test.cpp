// The renderer's system calls and shader database: start order, modules, controls,
// callbacks, files and the journal; shaders, their arguments, enquiries, reference lists and
// materials; stale and foreign handles.
#include "raytrace_fixture.h"

#include "common/test_support.h"

#include <cstring>
#include <string>

namespace rttest {
namespace {

// Checks the renderer's call interface by the statuses, handles and values it gives back; no test
// here renders a picture. Controls, callbacks, the module list and the tone list are set by calls
// that take no object handle, so they belong to the running system and later calls in a test see
// what earlier ones left. Shaders, materials, reference lists and files are reached through
// handles instead, where 0 means nothing was made or found and a destroyed handle must answer
// kLiBadHandle.
class System : public Renderer {};

// Terminates first so that the calls before LiSystemInitialise meet a stopped system. The accepted
// order is initialise, install modules, start.
TEST_F(System, StartOrderAndModules) {
    LiSystemTerminate();
    EXPECT_EQ(LiSystemStart(), kLiNotStarted);
    EXPECT_EQ(LiInstallModule(LiEntryMemory), kLiNotStarted);
    ASSERT_EQ(LiSystemInitialise(), 0u);
    EXPECT_EQ(LiInstallModule(nullptr), kLiBadArgument);
    // LiEntryMemory is in the list twice on purpose: the repeat answers kLiOk, yet the four
    // installs leave three names, in the order of first installation.
    for (LiModuleEntry e : {LiEntryMemory, LiEntryDriver, LiEntryMemory, LiEntryRayTraceCore})
        EXPECT_EQ(LiInstallModule(e), kLiOk);
    EXPECT_EQ(LiInstalledModules(), (std::vector<std::string>{"Memory", "Driver", "RayTraceCore"}));
    // The name is looked up by number alone, so it works for DriverJPG, which this test hasn't
    // installed. An unknown number gives an empty string, not null.
    EXPECT_STREQ(LiModuleString(LiEntryDriverJPG()->number), "DriverJPG");
    EXPECT_STREQ(LiModuleString(9999), "");
    // A device string the library refuses leaves the system unstarted.
    ASSERT_EQ(LiControlSet(kLiControlDeviceConfig, LiValue::Text("isa=sse2,threads=x")), kLiOk);
    EXPECT_EQ(LiSystemStart(), kLiBadArgument);
    LiHandle driver = 0;
    // The failed start shows in later calls too: looking up a driver still answers kLiNotStarted.
    EXPECT_EQ(LiDriverFindFromName("lidrvimg", &driver), kLiNotStarted);
    // Replacing the device string is enough to try again; neither the initialise call nor the
    // module installs are repeated.
    ASSERT_EQ(LiControlSet(kLiControlDeviceConfig, LiValue::Text("isa=sse2")), kLiOk);
    EXPECT_EQ(LiSystemStart(), kLiOk);
    EXPECT_EQ(LiSystemStart(), kLiOk);  // again after more modules
    LiSystemTerminate();
    EXPECT_TRUE(LiInstalledModules().empty());
}

TEST_F(System, ControlsKeepTheirValues) {
    // A writable array, because the test overwrites it after the set; "changed" fits easily in its
    // 21 bytes.
    char text[] = "Kitchen, first floor";
    ASSERT_EQ(LiControlSet(kLiControlImageText1, LiValue::Text(text)), kLiOk);
    std::strcpy(text, "changed");  // the control holds its own copy
    LiValue v;
    ASSERT_EQ(LiControlGet(kLiControlImageText1, &v), kLiOk);
    EXPECT_EQ(v.type, kLiString);
    EXPECT_STREQ(v.s, "Kitchen, first floor");
    // An id outside the table round-trips with its own kind.
    ASSERT_EQ(LiControlSet(0x7A0001, LiValue::Float(2.5f)), kLiOk);
    ASSERT_EQ(LiControlGet(0x7A0001, &v), kLiOk);
    EXPECT_EQ(v.type, kLiFloat);
    EXPECT_EQ(v.f, 2.5f);
    // A control of the table with another kind is refused and keeps its value.
    EXPECT_EQ(LiControlSet(kLiControlImageText1, LiValue::Int(3)), kLiWrongType);
    ASSERT_EQ(LiControlGet(kLiControlImageText1, &v), kLiOk);
    EXPECT_STREQ(v.s, "Kitchen, first floor");
    EXPECT_EQ(LiControlSet(kLiControlWidth, LiValue::Int(640)), kLiOk);
    LiValue enumValue;
    enumValue.type = kLiEnum;
    enumValue.i = 480;
    EXPECT_EQ(LiControlSet(kLiControlHeight, enumValue), kLiOk);  // the integer kinds mix
    // Never set, so not found, unlike its neighbour 0x7A0001, which became readable once a value
    // was stored.
    EXPECT_EQ(LiControlGet(0x7A0002, &v), kLiNotFound);
    EXPECT_EQ(LiControlGet(kLiControlWidth, nullptr), kLiBadArgument);
    // Every control the table names has a kind of the renderer's data types.
    for (const LiControlInfo& c : kLiControls)
        EXPECT_TRUE(c.type == kLiUInt32 || c.type == kLiFloat || c.type == kLiBoolean ||
                    c.type == kLiString || c.type == kLiPointer || c.type == kLiBitField)
            << std::hex << c.id;
}

TEST_F(System, CallbacksAreKeptAndRemoved) {
    // Static, so the lambda can count without capturing anything.
    static int seen = 0;
    LiCallback progress{nullptr, [](uint32_t, const LiValue&) -> uint32_t { return ++seen; }};
    ASSERT_EQ(LiCallBackSet(kLiCallbackProgress, progress), kLiOk);
    LiCallback back = LiCallBackGet(kLiCallbackProgress);
    ASSERT_TRUE(back.report);
    // The counter is incremented before it is returned, so 1 means this is the first call: setting
    // and getting the callback did not run it.
    EXPECT_EQ(back.report(0, LiValue()), 1u);
    EXPECT_FALSE(LiCallBackGet(kLiCallbackFrame).report);
    // An empty callback is how one is removed; getting it afterwards gives an empty report, the
    // same answer as for the frame callback that was not set.
    ASSERT_EQ(LiCallBackSet(kLiCallbackProgress, {}), kLiOk);
    EXPECT_FALSE(LiCallBackGet(kLiCallbackProgress).report);
}

TEST_F(System, FilesAndTheJournal) {
    zdtest::TempDir dir;
    // Mode 1 does not create a file that is missing, while mode 2, used for the journal below,
    // does.
    EXPECT_EQ(LiFileOpen(dir.file("missing.txt").c_str(), 1), 0u);
    EXPECT_EQ(LiFileOpen(dir.file("x.txt").c_str(), 7), 0u);  // no such mode
    EXPECT_EQ(LiFileOpen(nullptr, 2), 0u);
    const std::string path = dir.file("journal.txt");
    LiHandle journal = LiFileOpen(path.c_str(), 2);
    ASSERT_NE(journal, 0u);
    ASSERT_EQ(LiControlSet(kLiControlJournalFile, LiValue::Handle(journal)), kLiOk);
    // The file is set before journalling is switched on, so there is somewhere to write from the
    // first recorded call.
    ASSERT_EQ(LiControlSet(kLiControlJournalOn, LiValue::Flags(1)), kLiOk);
    LiHandle sphere = LiPrimitiveCreateSphere({0, 0, 0}, 1);
    ASSERT_EQ(LiFileWriteMarker(journal, "# BEGIN: RenderToImage()"), kLiOk);
    LiHandle light = LiShaderCreate(kLiClassLight, "distant");
    LiShaderDestroy(light);
    ASSERT_EQ(LiControlSet(kLiControlJournalOn, LiValue::Flags(0)), kLiOk);
    LiPrimitiveDestroy(sphere);
    LiPrimitiveCreateSphere({0, 0, 0}, 1);  // the journal is off: not written
    ASSERT_EQ(LiFileClose(journal), kLiOk);
    // Closing ends the handle's life, so a second close and a late marker are both refused and
    // cannot alter the text compared below.
    EXPECT_EQ(LiFileClose(journal), kLiBadHandle);
    EXPECT_EQ(LiFileWriteMarker(journal, "late"), kLiBadHandle);
    const std::string text = zdtest::ReadFileBytes(path);
    // The whole file is compared, so one extra line fails the test. Of the three LiControlSet
    // calls only one leaves a line, and the one that switches the journal off leaves none. The
    // marker is written as given, after a blank line. The class is printed in decimal: 327688 is
    // 0x50008. The light's handle is known only at run time, so it is spliced in.
    EXPECT_EQ(text,
              "LiControlSet(0x10006, 39)\n"
              "LiPrimitiveCreateSphere()\n"
              "\n# BEGIN: RenderToImage()\n"
              "LiShaderCreate(327688, \"distant\")\n"
              "LiShaderDestroy(" + std::to_string(light) + ")\n");
}

TEST_F(System, StaleHandlesStayRefusedWhileSlotsAreReused) {
    LiHandle first = LiShaderCreate(kLiClassColour, "plain");
    ASSERT_EQ(LiShaderDestroy(first), kLiOk);
    // Each round frees what it made, inviting the same slot to be used again. If a handle told
    // reuses apart by a small counter, 20000 rounds would wrap one of up to 14 bits (16384 values)
    // and bring the first handle back.
    for (int i = 0; i < 20000; ++i) {
        LiHandle h = LiShaderCreate(kLiClassColour, "plain");
        ASSERT_NE(h, first);
        ASSERT_EQ(LiShaderDestroy(h), kLiOk);
    }
    LiValue v;
    EXPECT_EQ(LiShaderGetArg(first, "colour", &v), kLiBadHandle);
}

TEST_F(System, ShadersFromTheDatabase) {
    EXPECT_EQ(LiShaderCreate(kLiClassLight, "no such light"), 0u);
    // "plain" exists for the colour class, but a name counts only within its class, so this class
    // number gives no shader.
    EXPECT_EQ(LiShaderCreate(0x50000 + 13, "plain"), 0u);
    EXPECT_EQ(LiShaderCreate(kLiClassColour, nullptr), 0u);
    int32_t count = 0;
    const char* const* names = nullptr;
    ASSERT_EQ(LiShaderGetPrototypes(kLiClassLight, &count, &names), kLiOk);
    std::vector<std::string> lights(names, names + count);
    EXPECT_EQ(lights, (std::vector<std::string>{"ambient", "distant", "point", "spot", "projector",
                                                "goniometric", "line goniometric", "area goniometric",
                                                "area", "sun"}));
    EXPECT_EQ(LiShaderGetPrototypes(0x50000 + 12, &count, &names), kLiNotFound);

    LiHandle spot = LiShaderCreate(kLiClassLight, "spot");
    ASSERT_NE(spot, 0u);
    uint32_t cls = 0;
    const char* prototype = nullptr;
    int32_t argCount = 0;
    const char* const* argNames = nullptr;
    ASSERT_EQ(LiShaderEnquire(spot, &cls, &prototype, &argCount, &argNames), kLiOk);
    EXPECT_EQ(cls, kLiClassLight);
    EXPECT_STREQ(prototype, "spot");
    // Only a lower bound, so the prototype may gain arguments; "intensity" must stay first.
    ASSERT_GE(argCount, 5);
    EXPECT_STREQ(argNames[0], "intensity");

    struct Set {
        const char* name;
        LiValue value;
        LiStatus expected;
    } sets[] = {
        {"cone angle", LiValue::Float(30), kLiOk},
        {"cone angle", LiValue::Double(30), kLiWrongType},
        {"location", LiValue::Triple(kLiPoint, 1, 2, 3), kLiOk},
        {"location", LiValue::Triple(kLiColour, 1, 2, 3), kLiWrongType},
        {"shadows", LiValue::Bool(true), kLiOk},
        {"no such argument", LiValue::Float(1), kLiNotFound},
    };
    // The rows run in order on one shader, so each refused value follows an accepted one for the
    // same argument. Kinds must match exactly: a double is not narrowed to float, and a colour is
    // no point although both hold three numbers.
    for (const Set& s : sets)
        EXPECT_EQ(LiShaderSetArg(spot, s.name, s.value), s.expected) << s.name;
    LiValue v;
    // The type is still kLiPoint, so the refused colour did not replace the stored location.
    ASSERT_EQ(LiShaderGetArg(spot, "location", &v), kLiOk);
    EXPECT_EQ(v.type, kLiPoint);
    EXPECT_EQ(v.v[2], 3.0f);

    // A copy has the values and goes its own way.
    LiHandle copy = LiShaderCopy(spot);
    ASSERT_NE(copy, 0u);
    LiShaderSetArg(copy, "cone angle", LiValue::Float(60));
    LiShaderGetArg(spot, "cone angle", &v);
    EXPECT_EQ(v.f, 30.0f);
    LiShaderGetArg(copy, "cone angle", &v);
    EXPECT_EQ(v.f, 60.0f);

    // Prototype and argument enquiries.
    LiHandle proto = LiShaderPrototypeFindFromName(kLiClassLight, "spot");
    ASSERT_NE(proto, 0u);
    // Finding the prototype again gives the same handle, not a fresh one.
    EXPECT_EQ(LiShaderPrototypeFindFromName(kLiClassLight, "spot"), proto);
    LiHandle arg = LiShaderArgFindFromName(proto, "cone angle");
    ASSERT_NE(arg, 0u);
    EXPECT_EQ(LiShaderArgFindFromName(proto, "nothing"), 0u);
    ASSERT_EQ(LiParameterEnquire(arg, kLiEnquireType, &v), kLiOk);
    EXPECT_EQ(v.u, static_cast<uint32_t>(kLiFloat));
    ASSERT_EQ(LiParameterEnquire(arg, kLiEnquireDefault, &v), kLiOk);
    // The default belongs to the prototype: it stays 45 although the spot made from it was set to
    // 30, which the enquiry on the shader itself reports.
    EXPECT_EQ(v.f, 45.0f);
    ASSERT_EQ(LiShaderParameterEnquire(spot, "cone angle", kLiEnquireValue, &v), kLiOk);
    EXPECT_EQ(v.f, 30.0f);
    EXPECT_EQ(LiParameterEnquire(proto, kLiEnquireType, &v), kLiBadHandle);  // a prototype is no argument
}

TEST_F(System, ReferenceListsAndMaterials) {
    LiHandle a = LiShaderCreate(kLiClassLight, "ambient");
    LiHandle b = LiShaderCreate(kLiClassLight, "point");
    // Each shader is first wrapped in a list of its own; appending joins the two, and the result
    // is used as the handle of the whole list.
    LiHandle list = LiShaderReferenceAppend(LiShaderReferenceCreate(a), LiShaderReferenceCreate(b));
    ASSERT_NE(list, 0u);
    ASSERT_EQ(LiShaderReferenceDestroy(list, 1), kLiOk);  // and the shaders' handles
    EXPECT_EQ(LiShaderDestroy(a), kLiBadHandle);
    EXPECT_EQ(LiShaderDestroy(b), kLiBadHandle);
    EXPECT_EQ(LiShaderReferenceDestroy(list, 0), kLiBadHandle);

    // With 0 as the second argument only the list goes; the shader survives and its owner must
    // still destroy it.
    LiHandle kept = LiShaderCreate(kLiClassLight, "ambient");
    list = LiShaderReferenceCreate(kept);
    ASSERT_EQ(LiShaderReferenceDestroy(list, 0), kLiOk);
    EXPECT_EQ(LiShaderDestroy(kept), kLiOk);

    LiHandle material = LiMaterialCreate();
    EXPECT_EQ(LiMaterialGetShader(material, kLiClassColour), 0u);
    LiHandle colour = LiShaderCreate(kLiClassColour, "plain");
    // No class is passed: the shader's own class decides where it is stored, which is why asking
    // by kLiClassColour finds it. A light has no place in a material and is refused.
    ASSERT_EQ(LiMaterialSetShader(material, colour), kLiOk);
    EXPECT_EQ(LiMaterialGetShader(material, kLiClassColour), colour);
    EXPECT_EQ(LiMaterialSetShader(material, LiShaderCreate(kLiClassLight, "ambient")), kLiWrongType);
    EXPECT_EQ(LiMaterialSetShader(colour, colour), kLiBadHandle);  // a shader is no material
    EXPECT_EQ(LiMaterialDestroy(material), kLiOk);
    EXPECT_EQ(LiMaterialDestroy(material), kLiBadHandle);
    // The shader outlives the material that held it, so destroying the material does not destroy
    // its shaders.
    EXPECT_EQ(LiShaderDestroy(colour), kLiOk);
}

TEST_F(System, TheToneListIsKeptAndAnsweredBack) {
    EXPECT_EQ(LiToneListGet(), 0u);
    LiHandle tone = LiShaderCreateOpaque(kLiClassForeground, "tone");
    LiHandle list = LiShaderReferenceCreate(tone);
    ASSERT_EQ(LiToneListSet(list), kLiOk);
    EXPECT_EQ(LiToneListGet(), list);
    // Letting go of the list (as a document's clean-up does) leaves no stale handle behind.
    ASSERT_EQ(LiShaderReferenceDestroy(list, 1), kLiOk);
    EXPECT_EQ(LiToneListGet(), 0u);
    // A destroyed list can't be set again, but 0 is accepted and means no list.
    EXPECT_EQ(LiToneListSet(list), kLiBadHandle);
    EXPECT_EQ(LiToneListSet(0), kLiOk);
}

}  // namespace
}  // namespace rttest
