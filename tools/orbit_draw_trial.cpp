// A standalone trial of ways to draw the moving frame of the orbit check on Mesa (llvmpipe): as
// many triangles and line segments as the program's moving frames draw on the check's model
// (500 spheres, about 157,000 triangles, about 34,000 segments), drawn as the program draws
// them (EGL surfaceless, a frame buffer object read back each frame, interleaved 20-byte
// vertices in a buffer object, the facing triangles' indices from memory in one
// glMultiDrawElementsBaseVertex, the segments as one indexed GL_LINES draw from memory),
// against a variant. Prints the frames per second over the seconds given, the time of each
// step of a frame and a hash of the last picture (with 0 seconds one frame, with -N seconds N
// frames, for comparing the variants' pixels). With mesa_glthread=true in the environment Mesa's own thread takes the
// calls. The program draws its lines "plain" unless anti-aliasing is on in its render options
// (off by default, as in the orbit check); "smooth" lines cost llvmpipe about twice as much.
// "split2", "split3", ...: the frame drawn on that many contexts of one share group at once,
// each on a thread of its own (llvmpipe works out the vertices and bins the triangles on the
// thread that calls it, one context at a time), and put together by depth so that the picture
// is the single context's (its hash equal); see the variants' comments below. TRIAL_DUMP,
// TRIAL_PIXEL, TRIAL_DEPTH_CHECK and TRIAL_DEPTH_SELFTEST look into the pictures and depths.
//   g++ -O2 -std=c++20 tools/orbit_draw_trial.cpp -o /tmp/orbit_draw_trial -lEGL -lGL -pthread
//   LIBGL_ALWAYS_SOFTWARE=1 /tmp/orbit_draw_trial [ff|glsl|lines] [smooth|plain|nolines] [seconds] [uploads|strips|handover|reads|finish|splitN|cpu|less|resolve|int, several joined by commas]
#define EGL_NO_X11
#define MESA_EGL_NO_X11_HEADERS
#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <condition_variable>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Vertex {
    float p[3];
    int16_t n[3];
    int16_t pad;
};
static_assert(sizeof(Vertex) == 20);

// One sphere: `rings` x `segments` quads made of two triangles (poles degenerate ones left
// out), about 314 triangles at 12 x 14.
void Sphere(float cx, float cy, float cz, float r, int rings, int segments,
            std::vector<Vertex>& v, std::vector<uint32_t>& idx, std::vector<float>& turns) {
    const uint32_t base = 0;
    const size_t first = v.size();
    for (int i = 0; i <= rings; ++i) {
        const double th = M_PI * i / rings;
        for (int j = 0; j <= segments; ++j) {
            const double ph = 2 * M_PI * j / segments;
            const double n[3] = {std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
            Vertex x{};
            for (int k = 0; k < 3; ++k) {
                x.p[k] = static_cast<float>((k == 0 ? cx : k == 1 ? cy : cz) + r * n[k]);
                x.n[k] = static_cast<int16_t>(std::lround(n[k] * 32767));
            }
            v.push_back(x);
        }
    }
    auto at = [&](int i, int j) { return static_cast<uint32_t>(i * (segments + 1) + j) + base; };
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
        idx.push_back(a);
        idx.push_back(b);
        idx.push_back(c);
        const float* A = v[first + a].p;
        const float* B = v[first + b].p;
        const float* C = v[first + c].p;
        const double u[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
        const double w[3] = {C[0] - A[0], C[1] - A[1], C[2] - A[2]};
        double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int k = 0; k < 3; ++k)
            turns.push_back(static_cast<float>(l > 0 ? n[k] / l : 0));
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            if (i != 0)
                tri(at(i, j), at(i + 1, j), at(i, j + 1));
            if (i != rings - 1)
                tri(at(i, j + 1), at(i + 1, j), at(i + 1, j + 1));
        }
}

GLuint Compile(GLenum kind, const char* text) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2000];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
    }
    return s;
}

// Per-vertex lighting as the fixed-function state asks it (directional lights, colour
// material for ambient and diffuse, white specular, one-sided), reading that very state.
const char* kLitVertex = R"(#version 120
void main() {
    vec3 n = normalize(gl_NormalMatrix * gl_Normal);
    vec4 c = gl_LightModel.ambient * gl_Color;
    for (int i = 0; i < 2; ++i) {
        vec3 l = normalize(gl_LightSource[i].position.xyz);
        float d = max(dot(n, l), 0.0);
        c += gl_LightSource[i].ambient * gl_Color + d * gl_LightSource[i].diffuse * gl_Color;
        if (d > 0.0) {
            vec3 h = normalize(l + vec3(0.0, 0.0, 1.0));
            c += pow(max(dot(n, h), 0.0), gl_FrontMaterial.shininess) *
                 gl_LightSource[i].specular * gl_FrontMaterial.specular;
        }
    }
    gl_FrontColor = vec4(c.rgb, gl_Color.a);
    gl_Position = ftransform();
}
)";
const char* kPlainVertex = R"(#version 120
void main() { gl_FrontColor = gl_Color; gl_Position = ftransform(); }
)";
const char* kFragment = R"(#version 120
void main() { gl_FragColor = gl_Color; }
)";

// The composite of a part drawn on another context: its colour where its depth passes the depth
// test (the nearer wins; on equal depth, as GL_LEQUAL goes, the part drawn later), its depth
// written; where the part drew nothing (its depth still the cleared 1) nothing is written.
// The depth read from the part's 24-bit texture as a float and written back as gl_FragDepth
// does not always come back as it was: on llvmpipe about a third of all 24-bit depths come back
// one step farther (TRIAL_DEPTH_SELFTEST counts them), so a line laid over later on equal depth
// can lose a pixel it wins on one context. Comparing the parts' depths as read (in one pass
// over all of them) is exact; writing them back exactly needs a conversion this trial has not
// found (TRIAL_DEPTH_OUT tries one).
const char* kCompositeVertex = R"(#version 130
void main() { gl_Position = gl_Vertex; }
)";
const char* kCompositeFragment = R"(#version 130
uniform sampler2D colour;
uniform sampler2D depth;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    float d = texelFetch(depth, p, 0).r;
    if (d == 1.0)
        discard;
    gl_FragColor = texelFetch(colour, p, 0);
    gl_FragDepth = DEPTH_OUT;
}
)";

// "marked": the last run's faces where no line of its own won, and its lines where one did.
const char* kMarkedFacesFragment = R"(#version 130
uniform sampler2D colour;
uniform sampler2D depth;
uniform sampler2D lines;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    float d = texelFetch(depth, p, 0).r;
    if (d == 1.0 || texelFetch(lines, p, 0).a != 0.0)
        discard;
    gl_FragColor = texelFetch(colour, p, 0);
    gl_FragDepth = d;
}
)";
const char* kMarkedLinesFragment = R"(#version 130
uniform sampler2D depth;
uniform sampler2D lines;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 c = texelFetch(lines, p, 0);
    if (c.a == 0.0)
        discard;
    gl_FragColor = c;
    gl_FragDepth = texelFetch(depth, p, 0).r;
}
)";

struct FrameData {
    const std::vector<int32_t>* counts;
    const std::vector<const void*>* offsets;
    const std::vector<int32_t>* bases;
    const std::vector<float>* points;
    const std::vector<uint32_t>* ends;
};

}  // namespace

int main(int argc, char** argv) {
    // "glsl": the faces lit by a program of ours and the lines drawn by a trivial one;
    // "lines": only the lines so (the faces by the fixed functions).
    const bool linesOnly = argc > 1 && std::strcmp(argv[1], "lines") == 0;
    const bool glsl = argc > 1 && (std::strcmp(argv[1], "glsl") == 0 || linesOnly);
    const std::string lines = argc > 2 ? argv[2] : "smooth";
    const double seconds = argc > 3 ? std::atof(argv[3]) : 5.0;
    const char* variant = argc > 4 ? argv[4] : "";
    // "uploads": the facing indices, the outline points and their ends sent as buffer objects
    // (one upload each a frame) instead of from memory.
    const bool uploads = std::strstr(variant, "uploads") != nullptr;
    // "strips": the outlines drawn as line strips (one a ring) instead of separate segments.
    const bool strips = std::strstr(variant, "strips") != nullptr;
    // "reads": the faces drawn as the program draws them, a multi-draw handed over every 64
    // builds (about 20,000 triangles) with glFlush, and before each build the state reads the
    // program makes there (the culling, the colour, the cull mode and front face, both
    // matrices), each of which waits for Mesa's own thread under mesa_glthread.
    // "handover": the same hand-overs without the state reads.
    const bool reads = std::strstr(variant, "reads") != nullptr;
    const bool finish = std::strstr(variant, "finish") != nullptr;
    const bool handover = reads || std::strstr(variant, "handover") != nullptr;
    // "split2", "split3", "split4": the frame's builds cut in that many runs of about equal
    // work, each drawn on a context of its own (one share group: the vertex buffer is one) on a
    // thread of its own, the first on the main context into the frame buffer, the others into
    // frame buffers of colour and depth textures; the line batch goes with the last run (after
    // its faces, as the single context draws it after all of them). The main context then lays
    // each other run over its picture in order by a full-screen pass that writes the run's
    // depth under the same depth test ("gpu", the default), or the runs are read back and
    // merged by depth on the CPU ("cpu"), each run reading back its own on its thread.
    // TRIAL_LINE_WEIGHT: the line batch's work in facing triangles per segment (default 1.4).
    // "less": the faces drawn with GL_LESS and the lines with GL_LEQUAL, as the program draws
    // them (else both GL_LEQUAL); split so, the lines get the last context to themselves and
    // the faces' runs are laid over each other under GL_LESS (on equal depth the run drawn
    // first keeps its pixel), the lines' under GL_LEQUAL, which keeps the single context's
    // picture whatever the two depth tests.
    // "marked" (with split2): the program's two depth tests, the lines drawn after the last
    // run's faces on its context but into a colour texture of their own over the same depths,
    // so that the composite knows which of its pixels a line won: their faces are laid over
    // the main context's picture under GL_LESS and their lines under GL_LEQUAL, each pixel in
    // one of the two passes against the main context's own depth (never one laid back).
    const bool marked = std::strstr(variant, "split2") && std::strstr(variant, "marked") != nullptr;
    const bool less = marked || std::strstr(variant, "less") != nullptr;
    // Whether the lines get the last context to themselves.
    const bool linesAlone = less && !marked;
    int split = 1;
    if (const char* s = std::strstr(variant, "split"))
        split = std::max(1, std::min(8, std::atoi(s + 5)));
    const bool cpuMerge = split > 1 && std::strstr(variant, "cpu") != nullptr;
    // "resolve": the main context's run too is drawn into textures, and one full-screen pass
    // picks each pixel's run by the depths as read (compared exactly, in the order and by the
    // depth tests of the single context), writing its colour (and its depth as read).
    const bool resolve = split > 1 && !cpuMerge && std::strstr(variant, "resolve") != nullptr;
    // "int" with "resolve": each run's depths copied as they lie (through a pixel buffer) into
    // an integer texture, which the pass compares as integers; without it the depths are read
    // as floats, which some neighbouring 24-bit depths read as one.
    const bool intDepths = resolve && std::strstr(variant, "int") != nullptr;
    if (split > 1 && (uploads || glsl || lines == "smooth" || (less && cpuMerge) ||
                      (marked && std::strstr(variant, "resolve")))) {
        std::fprintf(stderr, "split: plain or no lines, fixed functions, arrays from memory\n");
        return 2;
    }
    const double lineWeight = std::getenv("TRIAL_LINE_WEIGHT") ? std::atof(std::getenv("TRIAL_LINE_WEIGHT")) : 1.4;
    std::vector<uint32_t> stripIndices;
    std::vector<GLsizei> stripCounts;
    std::vector<const void*> stripStarts;
    const int W = 1280, H = 1024;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    eglInitialize(d, nullptr, nullptr);
    eglBindAPI(EGL_OPENGL_API);
    const EGLint compat[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                             EGL_CONTEXT_OPENGL_PROFILE_MASK,
                             EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext c = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, compat);
    if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c))
        return 1;
    std::fprintf(stderr, "%s\n", glGetString(GL_RENDERER));
    GLuint fbo, rb[2];
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, W, H);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, W, H);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    glViewport(0, 0, W, H);

    // 500 spheres in a 25 x 20 grid, each a build of its own in one buffer.
    std::vector<Vertex> verts;
    std::vector<uint32_t> idx;
    std::vector<float> turns;
    std::vector<int32_t> bases, firstIndex, countIndex;
    for (int i = 0; i < 500; ++i) {
        std::vector<Vertex> v;
        std::vector<uint32_t> t;
        Sphere(0, 0, 0, 0.45f, 12, 14, v, t, turns);
        for (Vertex& x : v) {
            x.p[0] += static_cast<float>(i % 25) - 12.0f;
            x.p[1] += static_cast<float>(i / 25) - 9.5f;
        }
        bases.push_back(static_cast<int32_t>(verts.size()));
        firstIndex.push_back(static_cast<int32_t>(idx.size()));
        countIndex.push_back(static_cast<int32_t>(t.size()));
        verts.insert(verts.end(), v.begin(), v.end());
        idx.insert(idx.end(), t.begin(), t.end());
    }
    std::fprintf(stderr, "%zu triangles, %zu vertices\n", idx.size() / 3, verts.size());
    GLuint vbo;
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(Vertex), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GLuint frameBuffers[3];
    glGenBuffers(3, frameBuffers);

    const GLfloat black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1}, grey[4] = {0.6f, 0.6f, 0.6f, 1};
    const GLfloat l0[4] = {0.3f, 0.4f, 1, 0}, l1[4] = {-0.5f, 0.2f, 0.8f, 0};
    // The state every context that draws a part of the frame holds alike.
    auto initState = [&] {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
        glMaterialfv(GL_FRONT, GL_SPECULAR, white);
        glMaterialf(GL_FRONT, GL_SHININESS, 25.0f);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glLightfv(GL_LIGHT0, GL_POSITION, l0);
        glLightfv(GL_LIGHT1, GL_POSITION, l1);
        for (GLenum L : {GL_LIGHT0, GL_LIGHT1}) {
            glLightfv(L, GL_DIFFUSE, grey);
            glLightfv(L, GL_SPECULAR, grey);
            glLightfv(L, GL_AMBIENT, black);
            glEnable(L);
        }
        glEnable(GL_CULL_FACE);
        glViewport(0, 0, W, H);
    };
    // The frame's camera and lights, and its clear.
    auto frameState = [&](double angle) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-14, 14, -11.2, 11.2, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glLightfv(GL_LIGHT0, GL_POSITION, l0);
        glLightfv(GL_LIGHT1, GL_POSITION, l1);
        glRotated(angle * 57.3, 0.3, 1, 0.1);
        glClearColor(0.9f, 0.9f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    initState();
    GLuint lit = 0, plain = 0;
    if (glsl) {
        lit = glCreateProgram();
        glAttachShader(lit, Compile(GL_VERTEX_SHADER, kLitVertex));
        glAttachShader(lit, Compile(GL_FRAGMENT_SHADER, kFragment));
        glLinkProgram(lit);
        plain = glCreateProgram();
        glAttachShader(plain, Compile(GL_VERTEX_SHADER, kPlainVertex));
        glAttachShader(plain, Compile(GL_FRAGMENT_SHADER, kFragment));
        glLinkProgram(plain);
    }

    // The faces of builds [b0, b1) as the program draws them.
    auto drawFaces = [&](const FrameData& f, size_t b0, size_t b1) {
        if (b0 >= b1)
            return;
        glDepthFunc(less ? GL_LESS : GL_LEQUAL);
        glEnable(GL_LIGHTING);
        glColor4f(0.7f, 0.6f, 0.3f, 1);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), nullptr);
        glNormalPointer(GL_SHORT, sizeof(Vertex), reinterpret_cast<const void*>(12));
        if (handover) {
            for (size_t b = b0; b < b1; b += 64) {
                if (reads)
                    for (size_t k = b; k < std::min(b1, b + 64); ++k) {
                        GLfloat colour[4], mv[16], pr[16];
                        GLint mode = 0, face = 0;
                        (void)glIsEnabled(GL_CULL_FACE);
                        glGetFloatv(GL_CURRENT_COLOR, colour);
                        glGetIntegerv(GL_CULL_FACE_MODE, &mode);
                        glGetIntegerv(GL_FRONT_FACE, &face);
                        glGetFloatv(GL_MODELVIEW_MATRIX, mv);
                        glGetFloatv(GL_PROJECTION_MATRIX, pr);
                    }
                const GLsizei n = static_cast<GLsizei>(std::min<size_t>(64, b1 - b));
                glMultiDrawElementsBaseVertex(GL_TRIANGLES, f.counts->data() + b, GL_UNSIGNED_INT,
                                              f.offsets->data() + b, n, f.bases->data() + b);
                glFlush();
            }
        } else {
            glMultiDrawElementsBaseVertex(GL_TRIANGLES, f.counts->data() + b0, GL_UNSIGNED_INT,
                                          f.offsets->data() + b0, static_cast<GLsizei>(b1 - b0),
                                          f.bases->data() + b0);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisable(GL_LIGHTING);
    };
    // The line batch, plain (the split draws only these).
    auto drawPlainLines = [&](const FrameData& f) {
        if (f.ends->empty())
            return;
        glDepthFunc(GL_LEQUAL);
        glColor4ub(0, 0, 0, 255);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, f.points->data());
        glDrawElements(GL_LINES, static_cast<GLsizei>(f.ends->size()), GL_UNSIGNED_INT, f.ends->data());
        glDisableClientState(GL_VERTEX_ARRAY);
    };

    // The other contexts of the split, each with its thread and its frame buffer of textures.
    struct Part {
        EGLContext ctx = EGL_NO_CONTEXT;
        GLuint fbo = 0, colour = 0, depth = 0, intDepth = 0, pbo = 0;
        GLuint lineFbo = 0, lineColour = 0;  // "marked": the lines' own colour
        size_t b0 = 0, b1 = 0;
        bool lines = false;
        std::vector<uint32_t> pixels, depths;
        std::thread thread;
        double drawMs = 0, waitMs = 0;
    };
    std::vector<Part> parts(static_cast<size_t>(split > 1 ? split - 1 : 0));
    std::mutex mutex;
    std::condition_variable wake, done;
    int frameNo = 0, finished = 0;
    bool quit = false;
    FrameData current{};
    double currentAngle = 0;
    GLuint composite = 0, markedFaces = 0, markedLines = 0;
    GLuint mainFbo = 0, mainColour = 0, mainDepth = 0, mainIntDepth = 0, mainPbo = 0;
    // An integer texture for a run's depths, and the pixel buffer they go through.
    auto makeIntDepth = [&](GLuint* tex, GLuint* pbo) {
        glGenTextures(1, tex);
        glBindTexture(GL_TEXTURE_2D, *tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R32UI, W, H, 0, GL_RED_INTEGER, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenBuffers(1, pbo);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, *pbo);
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(W) * H * 4, nullptr, GL_STREAM_COPY);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    };
    // The bound frame buffer's depths into the integer texture, as they lie.
    auto copyDepths = [&](GLuint tex, GLuint pbo) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo);
        glReadPixels(0, 0, W, H, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, pbo);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, W, H, GL_RED_INTEGER, GL_UNSIGNED_INT, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    };
    auto makeTextures = [&](GLuint* colour, GLuint* depth) {
        glGenTextures(1, colour);
        glBindTexture(GL_TEXTURE_2D, *colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, W, H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenTextures(1, depth);
        glBindTexture(GL_TEXTURE_2D, *depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, W, H, 0, GL_DEPTH_STENCIL,
                     GL_UNSIGNED_INT_24_8, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    };
    if (intDepths) {
        makeIntDepth(&mainIntDepth, &mainPbo);
        for (Part& p : parts)
            makeIntDepth(&p.intDepth, &p.pbo);
    }
    if (resolve) {
        makeTextures(&mainColour, &mainDepth);
        glGenFramebuffers(1, &mainFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, mainFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mainColour, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, mainDepth, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }
    for (Part& p : parts) {
        p.ctx = eglCreateContext(d, EGL_NO_CONFIG_KHR, c, compat);
        if (p.ctx == EGL_NO_CONTEXT) {
            std::fprintf(stderr, "split: no shared context\n");
            return 1;
        }
        // The textures are made here (shared); the frame buffer on the part's context.
        glGenTextures(1, &p.colour);
        glBindTexture(GL_TEXTURE_2D, p.colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, W, H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenTextures(1, &p.depth);
        glBindTexture(GL_TEXTURE_2D, p.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, W, H, 0, GL_DEPTH_STENCIL,
                     GL_UNSIGNED_INT_24_8, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (marked) {
            glGenTextures(1, &p.lineColour);
            glBindTexture(GL_TEXTURE_2D, p.lineColour);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, W, H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        if (cpuMerge) {
            p.pixels.resize(static_cast<size_t>(W) * H);
            p.depths.resize(static_cast<size_t>(W) * H);
        }
    }
    glFinish();
    if (resolve) {
        // Run 0 is the main context's, then the other contexts' in order.
        std::string f = "#version 130\n";
        for (size_t k = 0; k <= parts.size(); ++k)
            f += "uniform sampler2D c" + std::to_string(k) + ";\nuniform " +
                 (intDepths ? "usampler2D" : "sampler2D") + " z" + std::to_string(k) + ";\n";
        f += intDepths ? "void main() {\n    ivec2 p = ivec2(gl_FragCoord.xy);\n    uint best = 16777215u, d;\n"
                       : "void main() {\n    ivec2 p = ivec2(gl_FragCoord.xy);\n    float best = 1.0, d;\n";
        f += "    vec4 colour = vec4(0.0);\n    bool any = false;\n";
        for (size_t k = 0; k <= parts.size(); ++k) {
            // The last context draws the lines (after its faces, or alone with "less").
            const bool lineRun = k > 0 && k == parts.size() && less;
            const std::string K = std::to_string(k);
            f += "    d = " + (intDepths ? "texelFetch(z" + K + ", p, 0).r >> 8u" : "texelFetch(z" + K + ", p, 0).r") +
                 ";\n    if (d < " + (intDepths ? "16777215u" : "1.0") + " && (!any || d " +
                 (less && !lineRun ? "<" : "<=") + " best)) { best = d; colour = texelFetch(c" + K +
                 ", p, 0); any = true; }\n";
        }
        f += std::string("    if (!any)\n        discard;\n    gl_FragColor = colour;\n    gl_FragDepth = ") +
             (intDepths ? "float(best) / 16777215.0" : "best") + ";\n}\n";
        composite = glCreateProgram();
        glAttachShader(composite, Compile(GL_VERTEX_SHADER, kCompositeVertex));
        glAttachShader(composite, Compile(GL_FRAGMENT_SHADER, f.c_str()));
        glLinkProgram(composite);
        glUseProgram(composite);
        for (size_t k = 0; k <= parts.size(); ++k) {
            glUniform1i(glGetUniformLocation(composite, ("c" + std::to_string(k)).c_str()), static_cast<GLint>(2 * k));
            glUniform1i(glGetUniformLocation(composite, ("z" + std::to_string(k)).c_str()), static_cast<GLint>(2 * k + 1));
        }
        glUseProgram(0);
    } else if (split > 1 && !cpuMerge) {
        if (marked) {
            auto make = [&](const char* fragment) {
                GLuint program = glCreateProgram();
                glAttachShader(program, Compile(GL_VERTEX_SHADER, kCompositeVertex));
                glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fragment));
                glLinkProgram(program);
                glUseProgram(program);
                glUniform1i(glGetUniformLocation(program, "colour"), 0);
                glUniform1i(glGetUniformLocation(program, "depth"), 1);
                glUniform1i(glGetUniformLocation(program, "lines"), 2);
                glUseProgram(0);
                return program;
            };
            markedFaces = make(kMarkedFacesFragment);
            markedLines = make(kMarkedLinesFragment);
        }
        composite = glCreateProgram();
        glAttachShader(composite, Compile(GL_VERTEX_SHADER, kCompositeVertex));
        // TRIAL_DEPTH_OUT: the expression written as the fragment's depth (a trial of how the
        // depth read from a part's texture goes back into the frame's 24-bit depth unchanged).
        std::string fragment = kCompositeFragment;
        const char* out = std::getenv("TRIAL_DEPTH_OUT") ? std::getenv("TRIAL_DEPTH_OUT") : "d";
        fragment.replace(fragment.find("DEPTH_OUT"), 9, out);
        glAttachShader(composite, Compile(GL_FRAGMENT_SHADER, fragment.c_str()));
        glLinkProgram(composite);
        glUseProgram(composite);
        glUniform1i(glGetUniformLocation(composite, "colour"), 0);
        glUniform1i(glGetUniformLocation(composite, "depth"), 1);
        glUseProgram(0);
    }
    // TRIAL_DEPTH_SELFTEST: every 24-bit depth laid into a part's depth texture goes through
    // the composite into the frame's depth buffer; prints how many come back changed, then ends.
    if (std::getenv("TRIAL_DEPTH_SELFTEST") && composite && !resolve) {
        const size_t n = static_cast<size_t>(W) * H;
        std::vector<uint32_t> in(n), back(n);
        size_t changed = 0, farther = 0;
        uint32_t firstChanged = 0;
        glUseProgram(composite);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDepthFunc(GL_ALWAYS);
        for (uint32_t base = 0; base < 0xffffffu; base += static_cast<uint32_t>(n)) {
            for (size_t i = 0; i < n; ++i)
                in[i] = std::min<uint32_t>(base + static_cast<uint32_t>(i), 0xfffffeu) << 8;
            glBindTexture(GL_TEXTURE_2D, parts[0].depth);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, W, H, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, in.data());
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, parts[0].depth);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, parts[0].colour);
            glClear(GL_DEPTH_BUFFER_BIT);
            glBegin(GL_QUADS);
            glVertex2f(-1, -1);
            glVertex2f(1, -1);
            glVertex2f(1, 1);
            glVertex2f(-1, 1);
            glEnd();
            glReadPixels(0, 0, W, H, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, back.data());
            for (size_t i = 0; i < n; ++i)
                if ((back[i] >> 8) != (in[i] >> 8)) {
                    if (changed++ == 0)
                        firstChanged = in[i] >> 8;
                    farther += (back[i] >> 8) > (in[i] >> 8);
                }
        }
        std::printf("depth self-test (%s): %zu of 16777215 depths changed (%zu farther), the first %u\n",
                    std::getenv("TRIAL_DEPTH_OUT") ? std::getenv("TRIAL_DEPTH_OUT") : "d", changed,
                    farther, firstChanged);
        return 0;
    }
    using clock = std::chrono::steady_clock;
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    for (Part& p : parts)
        p.thread = std::thread([&, pp = &p] {
            Part& p = *pp;
            eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, p.ctx);
            glGenFramebuffers(1, &p.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.colour, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, p.depth, 0);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                std::fprintf(stderr, "split: part frame buffer incomplete\n");
            if (marked) {
                glGenFramebuffers(1, &p.lineFbo);
                glBindFramebuffer(GL_FRAMEBUFFER, p.lineFbo);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.lineColour, 0);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, p.depth, 0);
                glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
            }
            initState();
            int seen = 0;
            for (;;) {
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    wake.wait(lock, [&] { return quit || frameNo != seen; });
                    if (quit)
                        break;
                    seen = frameNo;
                }
                const auto a = clock::now();
                frameState(currentAngle);
                drawFaces(current, p.b0, p.b1);
                if (p.lines && marked) {
                    // The lines' colour cleared to nothing, their depths those of the faces.
                    glBindFramebuffer(GL_FRAMEBUFFER, p.lineFbo);
                    glClearColor(0, 0, 0, 0);
                    glClear(GL_COLOR_BUFFER_BIT);
                    drawPlainLines(current);
                    glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
                } else if (p.lines) {
                    drawPlainLines(current);
                }
                const auto b = clock::now();
                if (cpuMerge) {
                    glPixelStorei(GL_PACK_ALIGNMENT, 4);
                    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.data());
                    glReadPixels(0, 0, W, H, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, p.depths.data());
                } else {
                    if (intDepths)
                        copyDepths(p.intDepth, p.pbo);
                    glFinish();
                }
                const auto e = clock::now();
                p.drawMs += ms(a, b);
                p.waitMs += ms(b, e);
                std::lock_guard<std::mutex> lock(mutex);
                ++finished;
                done.notify_one();
            }
            eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        });
    std::vector<uint32_t> mainDepths(cpuMerge ? static_cast<size_t>(W) * H : 0);

    std::vector<uint32_t> facing;
    std::vector<const void*> offsets;
    std::vector<int32_t> counts;
    std::vector<float> points;
    std::vector<uint32_t> ends;
    std::vector<uint32_t> pixels(static_cast<size_t>(W) * H);
    const auto start = clock::now();
    int frames = 0;
    double angle = 0;
    double facingMs = 0, outlineMs = 0, drawMs = 0, readMs = 0, partsWaitMs = 0, mergeMs = 0;
    // The outlines: each sphere's rim as the viewer sees it (a ring of 68 segments), a ring of
    // about 68 points each, shared ends.
    auto makeOutlines = [&](const float* front) {
        points.clear();
        ends.clear();
        stripIndices.clear();
        stripCounts.clear();
        stripStarts.clear();
        if (lines != "nolines") {
            float u[3] = {front[1], -front[0], 0};
            float ul = std::sqrt(u[0] * u[0] + u[1] * u[1]);
            if (ul < 1e-6f) { u[0] = 1; u[1] = 0; ul = 1; }
            u[0] /= ul; u[1] /= ul;
            const float w[3] = {front[1] * u[2] - front[2] * u[1], front[2] * u[0] - front[0] * u[2],
                                front[0] * u[1] - front[1] * u[0]};
            for (int i = 0; i < 500; ++i) {
                const float cx = static_cast<float>(i % 25) - 12.0f, cy = static_cast<float>(i / 25) - 9.5f;
                const uint32_t first = static_cast<uint32_t>(points.size() / 3);
                const int n = 68;
                for (int k = 0; k < n; ++k) {
                    const double a = 2 * M_PI * k / n;
                    const float cu = static_cast<float>(0.45 * std::cos(a)), su = static_cast<float>(0.45 * std::sin(a));
                    points.push_back(cx + cu * u[0] + su * w[0]);
                    points.push_back(cy + cu * u[1] + su * w[1]);
                    points.push_back(cu * u[2] + su * w[2]);
                    ends.push_back(first + k);
                    ends.push_back(first + (k + 1) % n);
                }
                if (strips) {
                    for (int k = 0; k <= n; ++k)
                        stripIndices.push_back(first + k % n);
                    stripCounts.push_back(n + 1);
                }
            }
        }
        for (size_t k = 0, at = 0; k < stripCounts.size(); at += stripCounts[k], ++k)
            stripStarts.push_back(stripIndices.data() + at);
    };
    for (;;) {
        angle += 0.02;
        const auto t0 = clock::now();
        if (resolve)
            glBindFramebuffer(GL_FRAMEBUFFER, mainFbo);
        frameState(angle);
        // The direction to the viewer in model coordinates (the rotation's inverse of +z).
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        const float front[3] = {m[2], m[6], m[10]};
        facing.clear();
        offsets.clear();
        counts.clear();
        for (size_t b = 0; b < bases.size(); ++b) {
            const size_t before = facing.size();
            for (int t = firstIndex[b]; t < firstIndex[b] + countIndex[b]; t += 3) {
                const float* n = &turns[t];
                if (n[0] * front[0] + n[1] * front[1] + n[2] * front[2] < -0.06f)
                    continue;
                facing.push_back(idx[t]);
                facing.push_back(idx[t + 1]);
                facing.push_back(idx[t + 2]);
            }
            offsets.push_back(reinterpret_cast<const void*>(before));
            counts.push_back(static_cast<int32_t>(facing.size() - before));
        }
        for (const void*& o : offsets)
            o = uploads ? reinterpret_cast<const void*>(reinterpret_cast<size_t>(o) * 4)
                        : facing.data() + reinterpret_cast<size_t>(o);
        if (uploads) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, frameBuffers[0]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, facing.size() * 4, facing.data(), GL_STREAM_DRAW);
        }
        const FrameData frame{&counts, &offsets, &bases, &points, &ends};
        if (split > 1) {
            // The outlines first (the last part draws them), then runs of about equal work: the
            // line batch weighs as lineWeight facing triangles a segment.
            const auto o0 = clock::now();
            makeOutlines(front);
            const auto o1 = clock::now();
            outlineMs += ms(o0, o1);
            const double faces = static_cast<double>(facing.size() / 3);
            const double total = linesAlone ? faces : faces + lineWeight * static_cast<double>(ends.size() / 2);
            // With "less" the faces' runs are one fewer: the last context draws the lines alone.
            const int faceRuns = linesAlone ? split - 1 : split;
            size_t b = 0;
            double sum = 0;
            std::vector<size_t> cut{0};
            for (int k = 1; k < faceRuns; ++k) {
                while (b < counts.size() && sum + counts[b] / 3.0 <= total * k / faceRuns) {
                    sum += counts[b] / 3.0;
                    ++b;
                }
                cut.push_back(std::min(b, counts.size()));
            }
            cut.push_back(counts.size());
            if (linesAlone)
                cut.push_back(counts.size());
            for (size_t k = 0; k < parts.size(); ++k) {
                parts[k].b0 = cut[k + 1];
                parts[k].b1 = cut[k + 2];
                parts[k].lines = k + 1 == parts.size();
            }
            const auto t1 = clock::now();
            facingMs += ms(t0, o0);
            {
                std::lock_guard<std::mutex> lock(mutex);
                current = frame;
                currentAngle = angle;
                finished = 0;
                ++frameNo;
            }
            wake.notify_all();
            drawFaces(frame, cut[0], cut[1]);
            if (intDepths)
                copyDepths(mainIntDepth, mainPbo);
            const auto t2 = clock::now();
            drawMs += ms(t1, t2);
            if (cpuMerge) {
                glPixelStorei(GL_PACK_ALIGNMENT, 4);
                glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                glReadPixels(0, 0, W, H, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, mainDepths.data());
            }
            const auto t3 = clock::now();
            {
                std::unique_lock<std::mutex> lock(mutex);
                done.wait(lock, [&] { return finished == static_cast<int>(parts.size()); });
            }
            const auto t4 = clock::now();
            partsWaitMs += ms(t3, t4);
            if (cpuMerge) {
                // The later part wins on equal depth (GL_LEQUAL); a part's cleared depth
                // (all ones above the stencil's byte) is no drawing.
                const size_t n = pixels.size();
                for (const Part& p : parts) {
                    const uint32_t* pd = p.depths.data();
                    const uint32_t* pc = p.pixels.data();
                    uint32_t* md = mainDepths.data();
                    uint32_t* mc = pixels.data();
                    for (size_t i = 0; i < n; ++i) {
                        const uint32_t z = pd[i] >> 8;
                        if (z != 0xffffffu && z <= (md[i] >> 8)) {
                            md[i] = pd[i];
                            mc[i] = pc[i];
                        }
                    }
                }
                const auto t5 = clock::now();
                mergeMs += ms(t4, t5);
                readMs += ms(t2, t3);
            } else if (resolve) {
                glBindFramebuffer(GL_FRAMEBUFFER, fbo);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                glUseProgram(composite);
                glDisable(GL_CULL_FACE);
                glDepthFunc(GL_ALWAYS);
                glMatrixMode(GL_PROJECTION);
                glLoadIdentity();
                glMatrixMode(GL_MODELVIEW);
                glLoadIdentity();
                for (size_t k = 0; k <= parts.size(); ++k) {
                    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + 2 * k));
                    glBindTexture(GL_TEXTURE_2D, k == 0 ? mainColour : parts[k - 1].colour);
                    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + 2 * k + 1));
                    glBindTexture(GL_TEXTURE_2D, intDepths ? (k == 0 ? mainIntDepth : parts[k - 1].intDepth)
                                                           : (k == 0 ? mainDepth : parts[k - 1].depth));
                }
                glBegin(GL_QUADS);
                glVertex2f(-1, -1);
                glVertex2f(1, -1);
                glVertex2f(1, 1);
                glVertex2f(-1, 1);
                glEnd();
                for (size_t k = 0; k < 2 * parts.size() + 2; ++k) {
                    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + k));
                    glBindTexture(GL_TEXTURE_2D, 0);
                }
                glActiveTexture(GL_TEXTURE0);
                glUseProgram(0);
                glEnable(GL_CULL_FACE);
                if (finish)
                    glFinish();
                const auto t5 = clock::now();
                mergeMs += ms(t4, t5);
                glPixelStorei(GL_PACK_ALIGNMENT, 4);
                glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                readMs += ms(t5, clock::now());
            } else {
                glUseProgram(composite);
                glDisable(GL_CULL_FACE);
                glMatrixMode(GL_PROJECTION);
                glLoadIdentity();
                glMatrixMode(GL_MODELVIEW);
                glLoadIdentity();
                for (const Part& p : parts) {
                    if (marked && p.lines) {
                        glActiveTexture(GL_TEXTURE2);
                        glBindTexture(GL_TEXTURE_2D, p.lineColour);
                        glActiveTexture(GL_TEXTURE1);
                        glBindTexture(GL_TEXTURE_2D, p.depth);
                        glActiveTexture(GL_TEXTURE0);
                        glBindTexture(GL_TEXTURE_2D, p.colour);
                        for (int pass = 0; pass < 2; ++pass) {
                            glUseProgram(pass == 0 ? markedFaces : markedLines);
                            glDepthFunc(pass == 0 ? GL_LESS : GL_LEQUAL);
                            glBegin(GL_QUADS);
                            glVertex2f(-1, -1);
                            glVertex2f(1, -1);
                            glVertex2f(1, 1);
                            glVertex2f(-1, 1);
                            glEnd();
                        }
                        glUseProgram(composite);
                        glActiveTexture(GL_TEXTURE2);
                        glBindTexture(GL_TEXTURE_2D, 0);
                        glActiveTexture(GL_TEXTURE0);
                        continue;
                    }
                    glDepthFunc(less && !p.lines ? GL_LESS : GL_LEQUAL);
                    glActiveTexture(GL_TEXTURE1);
                    glBindTexture(GL_TEXTURE_2D, p.depth);
                    glActiveTexture(GL_TEXTURE0);
                    glBindTexture(GL_TEXTURE_2D, p.colour);
                    glBegin(GL_QUADS);
                    glVertex2f(-1, -1);
                    glVertex2f(1, -1);
                    glVertex2f(1, 1);
                    glVertex2f(-1, 1);
                    glEnd();
                }
                glBindTexture(GL_TEXTURE_2D, 0);
                glUseProgram(0);
                glEnable(GL_CULL_FACE);
                // TRIAL_DEPTH_CHECK: counts the pixels where the frame's depth after the
                // composite differs by a step or more from the nearest part's own depth there
                // (a part's depth should come back unchanged where it won).
                if (std::getenv("TRIAL_DEPTH_CHECK") && parts.size() == 1) {
                    std::vector<uint32_t> mine(pixels.size()), theirs(pixels.size());
                    glReadPixels(0, 0, W, H, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, mine.data());
                    GLuint probe;
                    glGenFramebuffers(1, &probe);
                    glBindFramebuffer(GL_FRAMEBUFFER, probe);
                    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, parts[0].depth, 0);
                    glReadPixels(0, 0, W, H, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, theirs.data());
                    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
                    glDeleteFramebuffers(1, &probe);
                    size_t up = 0, down = 0, won = 0;
                    for (size_t i = 0; i < mine.size(); ++i) {
                        const int64_t a = mine[i] >> 8, b = theirs[i] >> 8;
                        if (b == 0xffffff)
                            continue;
                        if (a == b)
                            ++won;
                        else if (a == b + 1)
                            ++up;
                        else if (a == b - 1)
                            ++down;
                    }
                    std::fprintf(stderr, "depth check: %zu equal, %zu one step farther, %zu one step nearer\n", won, up, down);
                }
                if (finish)
                    glFinish();
                const auto t5 = clock::now();
                mergeMs += ms(t4, t5);
                glPixelStorei(GL_PACK_ALIGNMENT, 4);
                glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                readMs += ms(t5, clock::now());
            }
            ++frames;
            if (seconds < 0 ? frames >= -seconds
                            : std::chrono::duration<double>(clock::now() - start).count() >= seconds)
                break;
            continue;
        }
        const auto t1 = clock::now();
        if (glsl && !linesOnly)
            glUseProgram(lit);
        drawFaces(frame, 0, counts.size());
        const auto t2 = clock::now();
        makeOutlines(front);
        const auto t3 = clock::now();
        if (!ends.empty()) {
            glDepthFunc(GL_LEQUAL);
            if (glsl)
                glUseProgram(plain);
            if (lines == "smooth") {
                glEnable(GL_LINE_SMOOTH);
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            glColor4ub(0, 0, 0, 255);
            glEnableClientState(GL_VERTEX_ARRAY);
            if (uploads) {
                glBindBuffer(GL_ARRAY_BUFFER, frameBuffers[1]);
                glBufferData(GL_ARRAY_BUFFER, points.size() * 4, points.data(), GL_STREAM_DRAW);
                glVertexPointer(3, GL_FLOAT, 0, nullptr);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, frameBuffers[2]);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, ends.size() * 4, ends.data(), GL_STREAM_DRAW);
                glDrawElements(GL_LINES, static_cast<GLsizei>(ends.size()), GL_UNSIGNED_INT, nullptr);
                glBindBuffer(GL_ARRAY_BUFFER, 0);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            } else if (strips) {
                // The same segments as one strip a ring (each ring's first point again last).
                glVertexPointer(3, GL_FLOAT, 0, points.data());
                glMultiDrawElements(GL_LINE_STRIP, stripCounts.data(), GL_UNSIGNED_INT,
                                    stripStarts.data(), static_cast<GLsizei>(stripCounts.size()));
            } else {
                glVertexPointer(3, GL_FLOAT, 0, points.data());
                glDrawElements(GL_LINES, static_cast<GLsizei>(ends.size()), GL_UNSIGNED_INT, ends.data());
            }
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisable(GL_LINE_SMOOTH);
            glDisable(GL_BLEND);
        }
        if (glsl)
            glUseProgram(0);
        // "finish": the pixels made before the read-back is timed, so that it times the copy
        // alone (what a swap to a window would copy too).
        if (finish)
            glFinish();
        const auto t4 = clock::now();
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const auto t5 = clock::now();
        facingMs += ms(t0, t1);
        drawMs += ms(t1, t2) + ms(t3, t4);
        outlineMs += ms(t2, t3);
        readMs += ms(t4, t5);
        ++frames;
        if (seconds < 0 ? frames >= -seconds : std::chrono::duration<double>(t5 - start).count() >= seconds)
            break;
    }
    const double total = std::chrono::duration<double>(clock::now() - start).count();
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
    }
    wake.notify_all();
    for (Part& p : parts)
        p.thread.join();
    // TRIAL_PIXEL=x,y: each run's colour and depth there in the last frame (after resolve).
    if (const char* at = std::getenv("TRIAL_PIXEL"); at && resolve) {
        const int x = std::atoi(at), y = std::atoi(std::strchr(at, ',') + 1);
        GLuint probe;
        glGenFramebuffers(1, &probe);
        glBindFramebuffer(GL_FRAMEBUFFER, probe);
        for (size_t k = 0; k <= parts.size(); ++k) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, k ? parts[k - 1].colour : mainColour, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, k ? parts[k - 1].depth : mainDepth, 0);
            uint32_t colour = 0, depth = 0;
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &colour);
            glReadPixels(x, y, 1, 1, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, &depth);
            std::printf("run %zu at %d,%d: colour %08x depth %u\n", k + 1, x, y, colour, depth >> 8);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        uint32_t depth = 0;
        glReadPixels(x, y, 1, 1, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, &depth);
        std::printf("the frame's depth there %u\n", depth >> 8);
    } else if (at) {
        uint32_t depth = 0;
        glReadPixels(std::atoi(at), std::atoi(std::strchr(at, ',') + 1), 1, 1, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, &depth);
        std::printf("the frame's depth at %s: %u\n", at, depth >> 8);
    }
    // TRIAL_DUMP: the last picture's bytes into that file (to compare the variants' pixels).
    if (const char* dump = std::getenv("TRIAL_DUMP"))
        if (FILE* f = std::fopen(dump, "wb")) {
            std::fwrite(pixels.data(), 4, pixels.size(), f);
            std::fclose(f);
        }
    uint64_t hash = 1469598103934665603ull;
    for (uint32_t p : pixels)
        hash = (hash ^ p) * 1099511628211ull;
    std::printf("%s %s %s fps %.2f  per frame: facing %.2f ms, outlines %.2f ms, sending %.2f ms, "
                "read-back (waits for the pixels) %.2f ms  segments %zu  hash %016llx\n",
                variant, linesOnly ? "glsl-lines" : glsl ? "glsl" : "ff", lines.c_str(), frames / total, facingMs / frames,
                outlineMs / frames, drawMs / frames, readMs / frames, ends.size() / 2,
                static_cast<unsigned long long>(hash));
    if (split > 1) {
        std::printf("  split %d (%s merge): the main context's run sent in the above; waiting for "
                    "the other runs %.2f ms, merging %.2f ms", split, cpuMerge ? "cpu" : intDepths ? "one-pass gpu, integer depths" : resolve ? "one-pass gpu" : "gpu",
                    partsWaitMs / frames, mergeMs / frames);
        for (size_t k = 0; k < parts.size(); ++k)
            std::printf("; run %zu%s sent %.2f ms, %s %.2f ms", k + 2, parts[k].lines ? " (lines)" : "",
                        parts[k].drawMs / frames, cpuMerge ? "read back" : "finish", parts[k].waitMs / frames);
        std::printf("\n");
    }
    return 0;
}
