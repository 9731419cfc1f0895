// The render world: the program's render context and scene (camera, primitives, lights, the
// output and the render settings). The first world constructed starts the renderer and the
// last one destroyed stops it; the application's world lives from start-up to shut-down.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/dpt3d.h"
#include "raytrace/li_types.h"
#include "renderdata/render_settings.h"

class EnvMapSettings;
class qenShader;
class qenShaderLight;
class FaceListClass;
class LightClass;
struct LwPrimitive;
class LwImage;
class EntData;
class IniFile;
struct Pt3D;

// The flags of a new primitive: shadow casting, shadow receiving, two-sided, backdrop.
struct RenderPrimitiveFlags {
    int16_t castShadows = 1;
    int16_t receiveShadows = 1;
    int16_t twoSided = 1;
    int16_t backdrop = 0;
};

// A facet of a tri-facet mesh: vertex indices a, b, c and d (-1 for a triangle), the normal
// indices of a, b and c, and three integers not read here.
struct RenderTriFacet {
    int32_t v[4];
    int32_t n[3];
    int32_t unused[3];
};
// The faces of a facet list: one per facet and one more per quadrilateral.
int32_t RENDER_CountMeshFaces(const RenderTriFacet* facets, int32_t count);

class RenderWorld {
public:
    RenderWorld();
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    RenderSettingsRecord& Settings() { return *settings_; }
    const RenderSettingsRecord& Settings() const { return *settings_; }

    int16_t state = 1;
    std::string presetName;
    int16_t useMaterials = 1;
    double defaultLightScale = 1.0;
    DPt3D eye{10, 10, 10};
    DPt3D target{0, 0, 0};
    DPt3D up{0, 0, 1};
    int32_t renderMode = 1;
    int16_t viewKind = 1;  // 1 perspective, 2 parallel
    double parallelSize = 12.0;
    double fieldOfView = 65.0;
    int16_t shadows = 1;
    std::string outputFileName;  // at most 255 characters
    int16_t outputType = 19;
    int32_t outputWidth = 64;
    int32_t outputHeight = 64;
    int16_t outputSizeChosen = 0;  // the output size was chosen for a file (Render to File)
    int16_t cropOn = 0;
    int32_t crop[4] = {1, 0, 1, 0};  // left, right, top, bottom
    int16_t panFrames = 32;
    double panStart = 0.0, panEnd = 360.0, panInitial = 0.0;
    int16_t tiltFrames = 19;
    double tiltStart = -90.0, tiltEnd = 90.0, tiltInitial = 0.0;
    rt::LiHandle styleShader = 0;

    // ---- camera ----
    int16_t SetViewPoints(const DPt3D& eyePoint, const DPt3D& targetPoint, const DPt3D& upVector);
    int16_t SetViewKind(int16_t kind);
    int16_t SetParallelSize(double size);
    void SetFieldOfView(double degrees);
    void SetClipRange(double nearDistance, double farDistance);

    // ---- primitives (the material is a renderer material, 0 for none) ----
    int16_t AddPrimitive(rt::LiHandle primitive, rt::LiHandle material, int16_t alsoEdges);
    int16_t AddSphere(const Pt3D& centre, double radius, rt::LiHandle material, const RenderPrimitiveFlags& flags);
    int16_t AddCone(const Pt3D& base, const Pt3D& top, double baseRadius, double topRadius, rt::LiHandle material,
                    const RenderPrimitiveFlags& flags);
    int16_t AddCylinder(const Pt3D& base, const Pt3D& top, double radius, rt::LiHandle material,
                        const RenderPrimitiveFlags& flags);
    int16_t AddTorus(const Pt3D& centre, const Pt3D& axis, double major, double minor, rt::LiHandle material,
                     const RenderPrimitiveFlags& flags);
    int16_t AddBlock(const Pt3D& corner, double sx, double sy, double sz, rt::LiHandle material,
                     const RenderPrimitiveFlags& flags);
    int16_t AddBox(const Pt3D& corner, double sx, double sy, double sz, rt::LiHandle material,
                   const RenderPrimitiveFlags& flags) {
        return AddBlock(corner, sx, sy, sz, material, flags);
    }
    int16_t AddTriFacet(const Pt3D* vertices, const Pt3D* normals, rt::LiHandle material,
                        const RenderPrimitiveFlags& flags);
    int16_t AddTriFacetMesh(const RenderTriFacet* facets, int32_t facetCount, const Pt3D* vertices,
                            int32_t vertexCount, const Pt3D* normals, int32_t normalCount, rt::LiHandle material,
                            const RenderPrimitiveFlags& flags);
    const std::vector<rt::LiHandle>& Primitives() const { return primitives_; }
    const std::vector<rt::LiHandle>& Primitives3D() const { return primitives3D_; }

    // ---- lights (the world owns them) ----
    int16_t AddLight(qenShaderLight* light);
    int16_t AddAmbientLight(double intensity, double r, double g, double b, qenShaderLight** out = nullptr);
    int16_t AddDistantLight(double intensity, double r, double g, double b, const Pt3D& location, const Pt3D& to,
                            qenShaderLight** out = nullptr);
    int16_t AddPointLight(double intensity, double r, double g, double b, const Pt3D& location,
                          qenShaderLight** out = nullptr);
    int16_t AddSpotLight(double intensity, double r, double g, double b, const Pt3D& location, const Pt3D& to,
                         double coneAngle, qenShaderLight** out = nullptr);
    // The image file goes through RENDER_FixFileName.
    int16_t AddProjectorLight(double intensity, double r, double g, double b, const char* imageFile,
                              const Pt3D& location, const Pt3D& to, const Pt3D& upVector, double angle,
                              qenShaderLight** out = nullptr);
    // Every entry of the list section names a light section ("Type" its prototype); answers
    // the number of lights added.
    int32_t AddLightsFromIni(const IniFile& ini, const char* listSection, int16_t clearFirst);
    int16_t AddLightFromIni(const IniFile& ini, const char* section, const char* label);
    // A light entity of the document (renderdata/render_world_lights.h); a negative scale takes
    // the world's default light scale.
    int16_t AddLightEntity(LightClass* light, double scale);
    // Lights sampled over a polyline or over the facets of a list. With a geometry slot the
    // light's shape is also shown: the slot keeps a copy that joins the primitives with the
    // material (0: the default look); without one, a primitive left in the slot leaves them.
    int16_t AddLineGoniometricLight(double intensity, double r, double g, double b, const Pt3D* points,
                                    int32_t count, qenShaderLight** out, rt::LiHandle material,
                                    LwPrimitive** geometry, int32_t property);
    int16_t AddAreaGoniometricLight(double intensity, double r, double g, double b, const FaceListClass* faces,
                                    qenShaderLight** out, rt::LiHandle material, LwPrimitive** geometry);
    void PlaceLightGeometry(rt::LiHandle shape, bool shown, rt::LiHandle material, LwPrimitive** geometry);
    const std::vector<std::unique_ptr<qenShaderLight>>& Lights() const { return lights_; }

    // ---- background and foreground ----
    int16_t SetBackgroundShader(const qenShader& shader);
    int16_t SetForegroundShader(const qenShader& shader);
    // The environment of the settings, seen by reflections and refractions through a ray-cube
    // background whose primary and refracted rays see the background shader (null: a plain
    // black one until the model has a background of its own). Null settings clear the
    // environment and keep the ray cube. 0 when the settings make no environment (the
    // environment is then cleared too).
    int16_t SetEnvironment(const EnvMapSettings* settings, const qenShader* background);
    rt::LiHandle Environment() const { return environment_; }

    // ---- output (render_output.cpp) ----
    // At most 255 characters; 0 for a null text.
    int16_t SetOutputFileName(const char* name);
    // Keeps 12, 19-23, 28 and 29 and ignores other codes; answers 1.
    int16_t SetOutputType(int16_t code);
    // Four insets {left, right, top, bottom} switch cropping on; null switches it off.
    void SetCropInsets(const uint32_t* insets);
    // The two lines of text a still render writes into its file (at most 64 characters each;
    // a null text is empty): kept by the world and given to the renderer's image-text controls,
    // which the file drivers that take texts write (a JPEG comment, the PostScript title
    // lines). The getters copy into the buffer (at most size characters, always ended) or,
    // without one, into a shared 65-character buffer, and answer it; when the renderer holds
    // no text (it started again), the world's own is given.
    void SetImageText1(const char* text);
    void SetImageText2(const char* text);
    const char* GetImageText1(char* buffer, int32_t size) const;
    const char* GetImageText2(char* buffer, int32_t size) const;
    // The crop of a render to a file from Render.ini's "ToFile" section: with "DoCrop" TRUE its
    // four insets ("LeftInset", "RightInset", "TopInset", "BottomInset", 0 when missing) become
    // the crop insets; otherwise the crop stays as it is. Answers whether it cropped.
    int16_t LoadFileCrop();
    // LiDriverRefresh of the current driver; 1 on success.
    int16_t RefreshDriver();
    // The timer: elapsed seconds so far (then the start is now and the end cleared); elapsed
    // seconds of the running or finished render; the time left at a percentage done.
    double RestartTimer(uint32_t* hours, uint32_t* minutes, uint32_t* seconds);
    double GetElapsedTime(uint32_t* hours, uint32_t* minutes, uint32_t* seconds) const;
    double GetRemainingTime(double percent, uint32_t* hours, uint32_t* minutes, uint32_t* seconds) const;
    // Renders into the interface's render window (RenderUiHooks::RenderWindow) at its size.
    int16_t RenderToWin();
    // Renders into the holder's image at its size; an empty holder renders nothing.
    int16_t RenderToImage(LwImage& image);
    // Renders into the output file with the driver of the output type.
    int16_t RenderToFile();

    // ---- execution (render_execute.cpp) ----
    // Renders the world into the image (or the current driver's own with intoCurrentDriver).
    // Refused (0, logged) while another render runs.
    int16_t Render(rt::LiHandle* image, int32_t height, int32_t width, int16_t rebuildLights,
                   int16_t intoCurrentDriver);
    // Shadow casters (no backdrop, casting) first; answers how many lead.
    static int32_t SortPrimitivesForShadows(std::vector<rt::LiHandle>& list);
    // A reference list of the world's light shaders with their shadows set; 0 when empty.
    rt::LiHandle BuildLightList(int16_t allowShadows);
    // After a render: the model's edges as lines over the picture, when the model's wireframe
    // settings ask for them.
    rt::LiStatus DrawEdges();

    // ---- interactive re-render (render_execute.cpp) ----
    // Makes the renderer's interactive object for the render choice current, so that the "IIR"
    // style of codes 7 to 10 keeps its compiled scene between renders. 0 when the object of
    // that code already exists (the style can run again as it is), 1 when it was made anew
    // (the scene wants a full render).
    int16_t StartInteractive(int32_t code);
    // Lets the interactive object go; nothing when there is none.
    void EndInteractive();
    // Runs the render style of the last render again into the current driver, with the
    // progress reports and Escape; 0 when there is no style, while a render runs, or when the
    // renderer fails (logged).
    int16_t ExecuteRenderStyle();
    int16_t interactiveOn = 0;          // an interactive object exists
    int32_t interactiveCode = 0;        // the render choice it was made for
    rt::LiHandle interactiveObject = 0;

    // ---- clearing ----
    int16_t ResetWorld();
    int16_t ResetWorldPrimitives();
    int16_t ResetWorldLights();

    rt::LiHandle primitiveList = 0;  // the renderer's list of the last render
    rt::LiHandle lightList = 0;      // the light reference list, kept between renders
    uint32_t timerStart = 0;         // ticks of 1/60 s
    uint32_t timerEnd = 0;           // 0 while running

private:
    std::string imageText_[2];
    std::vector<rt::LiHandle> primitives_;
    std::vector<rt::LiHandle> primitives3D_;
    std::vector<std::unique_ptr<qenShaderLight>> lights_;
    // The sub-shaders of line and area lights (their tables and emitting areas), kept with the
    // lights so that they stay reachable through them.
    std::vector<std::unique_ptr<qenShaderLight>> lightParts_;
    std::unique_ptr<RenderSettingsRecord> settings_;
    rt::LiHandle environment_ = 0;
    std::unique_ptr<qenShader> environmentShader_;
    std::unique_ptr<qenShader> rayCubeShader_;
    std::unique_ptr<qenShader> plainBackground_;
};

// The number of worlds alive.
int16_t RENDER_WorldCount();
// The application's world (null before start-up and after shut-down); made and destroyed by
// RENDER_CreateAppWorld and RENDER_DestroyAppWorld.
RenderWorld* RENDER_AppWorld();
void RENDER_CreateAppWorld();
void RENDER_DestroyAppWorld();
// How often this run started and stopped the renderer (tests).
int32_t RENDER_StartCount();
int32_t RENDER_StopCount();
// The joined "ImagePaths" of Render.ini that the last start gave the renderer ("" for none).
const std::string& RENDER_ImagePaths();
// Pumps what is queued now: a sentinel is posted behind it and the pump ends when it is
// dispatched (through the installed interface hooks).
void RENDER_PumpUntilDone();
// While one exists no render pumps events, nor looks for Escape (which dispatches them): a
// render over a temporary document list must not let a queued command save or close it.
class RenderPumpBlock {
public:
    RenderPumpBlock();
    ~RenderPumpBlock();
    RenderPumpBlock(const RenderPumpBlock&) = delete;
    RenderPumpBlock& operator=(const RenderPumpBlock&) = delete;
};
bool RENDER_PumpBlocked();
// Diagnostics from the renderer into the log.
void RENDER_DiagHandler(uint32_t flags, uint32_t code, uint32_t module);
// A marker line in the renderer's journal when it is open (line break, text, line break).
void RENDER_JournalMarker(const char* text);
bool RENDER_JournalIsOpen();
// True while a render executes; a render asked for meanwhile is refused.
bool RENDER_IsRendering();
// The world being rendered (the application's world when none renders).
RenderWorld* RENDER_RenderingWorld();
// The driver name of an output type ("lidrvbmp" for a code outside the table), copied into the
// buffer when one is given.
const char* RENDER_DriverNameForType(int16_t code, char* buffer, size_t size);
// The progress report of the renderer (frames, percent, times on the status line; other
// reports logged); answers 0. The frame callback: 64 when Escape waits.
uint32_t RENDER_ProgressCallback(uint32_t word, const rt::LiValue* value);
uint32_t RENDER_MovieFrameProgress(uint32_t word, const rt::LiValue* value);
// The frames of the current job and the frames counted so far.
int32_t RENDER_JobFrames();
int32_t RENDER_FrameCounter();
void RENDER_StartJob(int32_t frames);

// For tests: forgets the counters (no world may be alive).
void RENDER_ResetWorldState();
