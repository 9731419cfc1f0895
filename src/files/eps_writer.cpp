// The EPS output device: the file's header, prolog and trailer around a redraw of the active
// view, and the drawing operations the redraw routes here. Numbers are written locale-free.
#include "files/eps_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "base/file_spec.h"
#include "base/product_table.h"
#include "document/doc_extents.h"
#include "math/pt3d.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace {

std::FILE* gEpsFile = nullptr;
EpsPageFrame gFrame;

// An empty box keeps its sentinels (min above max).
constexpr double kMargin = 0.1;

void Put(const std::string& text) {
    if (gEpsFile)
        std::fwrite(text.data(), 1, text.size(), gEpsFile);
}

// A line and its CR LF.
void PutLine(std::string text) {
    text += "\r\n";
    Put(text);
}

// printf's "%.Nf" without the locale.
std::string Fixed(double v, int digits) {
    char buf[64];
    if (!std::isfinite(v))
        v = 0.0;
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
    if (r.ec != std::errc())
        return "0";
    return std::string(buf, r.ptr);
}

std::string F(double v) { return Fixed(v, 6); }
std::string F3(double v) { return Fixed(v, 3); }

std::string Int(long long v) { return std::to_string(v); }

double PageX(double viewX) { return viewX * gFrame.xScale - gFrame.left; }
double PageY(double viewY) { return viewY * gFrame.yScale - gFrame.bottom; }

std::string RgbLine(const RGB8& c) {
    return F3(c.red / 255.0) + " " + F3(c.green / 255.0) + " " + F3(c.blue / 255.0) +
           " setrgbcolor";
}

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

void StrokeEnd() {
    PutLine("0.25 setlinewidth");
    PutLine("0 setgray");
    PutLine("stroke");
}

// Saturating conversion of a box side to the header's whole numbers.
long long Whole(double v) {
    if (!std::isfinite(v))
        return 0;
    if (v > 2e9)
        return 2000000000LL;
    if (v < -2e9)
        return -2000000000LL;
    return static_cast<long long>(std::trunc(v));
}

const char kProlog[] =
    "/setuserscreendict 22 dict def\r\n"
    "setuserscreendict begin\r\n"
    " /tempctm matrix def\r\n"
    " /temprot matrix def\r\n"
    " /tempscale matrix def\r\n"
    " /concatprocs\r\n"
    "  { /second exch cvlit def\r\n"
    "    /first exch cvlit def\r\n"
    "    /joined first length second length add array def\r\n"
    "    joined 0 first putinterval\r\n"
    "    joined first length second putinterval\r\n"
    "    joined cvx } def\r\n"
    " /resmatrix matrix def\r\n"
    " /findresolution\r\n"
    "  { 72 0 resmatrix defaultmatrix dtransform\r\n"
    "    /ry exch def /rx exch def\r\n"
    "    rx dup mul ry dup mul add sqrt } def\r\n"
    "end\r\n"
    "/setuserscreen\r\n"
    " { setuserscreendict begin\r\n"
    "   /spotproc exch def\r\n"
    "   /cellangle exch def\r\n"
    "   /cellside exch def\r\n"
    "   /m tempctm currentmatrix def\r\n"
    "   /r cellangle temprot rotate def\r\n"
    "   /s cellside dup tempscale scale def\r\n"
    "   s r m concatmatrix m concatmatrix pop\r\n"
    "   1 0 m dtransform /dy exch def /dx exch def\r\n"
    "   /cellfreq findresolution dx dup mul dy dup mul add sqrt div def\r\n"
    "   /devangle dy dx atan def\r\n"
    "   m 2 get m 1 get mul m 0 get m 3 get mul sub 0 gt\r\n"
    "   { { neg } /spotproc load concatprocs /spotproc exch def } if\r\n"
    "   cellfreq devangle /spotproc load setscreen\r\n"
    "   end } def\r\n"
    "/setpatterndict 18 dict def\r\n"
    "setpatterndict begin\r\n"
    " /bitison\r\n"
    "  { /ybit exch def /xbit exch def\r\n"
    "    bitpattern ybit bytesperrow mul xbit 8 idiv add get\r\n"
    "    1 7 xbit 8 mod sub bitshift and 0 ne } def\r\n"
    "end\r\n"
    "/bitpatternspotfunction\r\n"
    " { setpatterndict begin\r\n"
    "   /sy exch def /sx exch def\r\n"
    "   /xi sx 1 add 2 div patside mul cvi def\r\n"
    "   /yi sy 1 add 2 div patside mul cvi def\r\n"
    "   xi patside ge { /xi patside 1 sub def } if\r\n"
    "   yi patside ge { /yi patside 1 sub def } if\r\n"
    "   xi yi bitison\r\n"
    "   { /onbits onbits 1 add def 1 }\r\n"
    "   { /offbits offbits 1 add def 0 } ifelse\r\n"
    "   end } def\r\n"
    "/setpattern\r\n"
    " { setpatterndict begin\r\n"
    "   /cellsize exch def\r\n"
    "   /bytesperrow exch def\r\n"
    "   /patside exch def\r\n"
    "   /bitpattern exch def\r\n"
    "   /onbits 0 def /offbits 0 def\r\n"
    "   cellsize 0 /bitpatternspotfunction load setuserscreen\r\n"
    "   {} settransfer\r\n"
    "   offbits offbits onbits add div setgray\r\n"
    "   end } def\r\n"
    "/pat0  <0000000000000000> def\r\n"
    "/pat1  <ffffffffffffffff> def\r\n"
    "/pat2  <ddff77ffddff77ff> def\r\n"
    "/pat3  <dd77dd77dd77dd77> def\r\n"
    "/pat4  <aa55aa55aa55aa55> def\r\n"
    "/pat5  <55ff55ff55ff55ff> def\r\n"
    "/pat6  <aaaaaaaaaaaaaaaa> def\r\n"
    "/pat7  <eeddbb77eeddbb77> def\r\n"
    "/pat8  <8080808080808080> def\r\n"
    "/pat9  <b130031bd8c00c8d> def\r\n"
    "/pat10 <8010022001084004> def\r\n"
    "/pat11 <ff888888ff888888> def\r\n"
    "/pat12 <ff808080ff080808> def\r\n"
    "/pat13 <8000000000000000> def\r\n"
    "/pat14 <8040200002040800> def\r\n"
    "/pat15 <8244394482010101> def\r\n"
    "/pat16 <f87422478f172271> def\r\n"
    "/pat17 <55a0404055050404> def\r\n"
    "/pat18 <2050888888880502> def\r\n"
    "/pat19 <bf00bfbfb0b0b0b0> def\r\n"
    "/pat20 <0000000000000000> def\r\n"
    "/pat21 <8000080080000800> def\r\n"
    "/pat22 <8800220088002200> def\r\n"
    "/pat23 <8822882288228822> def\r\n"
    "/pat24 <aa00aa00aa00aa00> def\r\n"
    "/pat25 <ff00ff00ff00ff00> def\r\n"
    "/pat26 <1122448811224488> def\r\n"
    "/pat27 <ff000000ff000000> def\r\n"
    "/pat28 <0102040810204080> def\r\n"
    "/pat29 <aa00800088008000> def\r\n"
    "/pat30 <ff80808080808080> def\r\n"
    "/pat31 <081c22c180010204> def\r\n"
    "/pat32 <881422418800aa00> def\r\n"
    "/pat33 <40a00000040a0000> def\r\n"
    "/pat34 <038448300c020101> def\r\n"
    "/pat35 <8080413e080814e3> def\r\n"
    "/pat36 <102054aaff020408> def\r\n"
    "/pat37 <77898f8f7798f8f8> def\r\n"
    "/pat38 <0008142a552a1408> def\r\n"
    "/pat39 <0000000000000000> def\r\n"
    "\r\n";

} // namespace

// ---- device state -------------------------------------------------------------------------

bool EpsWriter_Active() { return gEpsFile != nullptr; }

EpsDeviceScope::EpsDeviceScope(std::FILE* file, const EpsPageFrame& frame)
    : previousFile_(gEpsFile), previousFrame_(gFrame) {
    gEpsFile = file;
    gFrame = frame;
}

EpsDeviceScope::~EpsDeviceScope() {
    gEpsFile = previousFile_;
    gFrame = previousFrame_;
}

const char* EpsWriter_Prolog() { return kProlog; }

// ---- the time text ------------------------------------------------------------------------

void FileOut_TimeText(std::time_t when, char out[25]) {
    static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    if (!localtime_r(&when, &t))
        t = std::tm{};
    const int wday = t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0;
    const int mon = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    std::string s = std::string(kDays[wday]) + " " + kMonths[mon] + " ";
    auto two = [](int v, char pad) {
        std::string r = std::to_string(v % 100);
        if (r.size() < 2)
            r.insert(r.begin(), pad);
        return r;
    };
    s += two(t.tm_mday, ' ') + " " + two(t.tm_hour, '0') + ":" + two(t.tm_min, '0') + ":" +
         two(t.tm_sec, '0') + " ";
    std::string year = std::to_string(t.tm_year + 1900);
    while (year.size() < 4)
        year.insert(year.begin(), '0');
    s += year.substr(year.size() - 4);
    std::memset(out, 0, 25);
    std::memcpy(out, s.data(), s.size() < 24 ? s.size() : 24);
}

// ---- the file -----------------------------------------------------------------------------

bool EpsWriter_Write(const FileSpec& spec) {
    ViewClass* view = gCurrentView ? gCurrentView : gMainView;
    char path[2 * kFileSpecTextSize + 2] = {};
    if (!view || !spec.GetFullPath(path, sizeof path) || !path[0])
        return false;
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;

    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    ComputeDocumentExtents(2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    if (!(x0 <= x1 && y0 <= y1) || !Finite(x0, y0) || !Finite(x1, y1))
        x0 = y0 = x1 = y1 = 0.0;  // nothing displayed: a box of no size at the origin
    const double dx = (x1 - x0) * kMargin, dy = (y1 - y0) * kMargin;
    EpsPageFrame frame;
    frame.xScale = view->xScale;
    frame.yScale = view->yScale;
    frame.left = (x0 - dx) * frame.xScale;
    frame.bottom = (y0 - dy) * frame.yScale;
    const double width = (x1 + dx) * frame.xScale - frame.left;
    const double height = (y1 + dy) * frame.yScale - frame.bottom;

    std::string header;
    auto line = [&](const std::string& s) { header += s + "\r\n"; };
    line("%!PS-Adobe-3.0 EPSF-3.0");
    line("%%HiResBoundingBox:  " + F(0) + " " + F(0) + " " + F(width) + " " + F(height));
    line("%%BoundingBox:  0 0 " + Int(Whole(width)) + " " + Int(Whole(height)));
    line("%%Pages: 0");
    const char* product = ProductTable::IsEmpty() ? nullptr : ProductTable::Current().GetName(nullptr, 0);
    line(std::string("%%Creator: ") + (product && *product ? product : "Zandor"));
    line("%%Title: untitled");
    char when[25];
    FileOut_TimeText(std::time(nullptr), when);
    line(std::string("%%CreationDate: ") + when);
    line("%%EndComments");
    line("");
    line("%%Begin Prolog");
    line("%%End Prolog");
    line("");
    line("%%Page: one 1");
    line("");
    std::fwrite(header.data(), 1, header.size(), file);
    std::fputs(kProlog, file);
    std::fputs("4 setmiterlimit\r\n", file);
    {
        EpsDeviceScope device(file, frame);
        View_Env().ViewCommand(view, 0);
    }
    std::fputs("showpage\r\n%%EOF\r\n", file);
    std::fclose(file);
    return true;
}

// ---- operations ---------------------------------------------------------------------------

void EpsWriter_Line(int32_t n, const Pt3D* points) {
    if (!gEpsFile || n < 1 || !points)
        return;
    for (int32_t i = 0; i < n; ++i)
        if (!Finite(points[i].x, points[i].y))
            return;
    PutLine("newpath");
    PutLine(" " + F(PageX(points[0].x)) + " " + F(PageY(points[0].y)) + " moveto");
    for (int32_t i = (n == 1 ? 0 : 1); i < n; ++i)
        PutLine(" " + F(PageX(points[i].x)) + " " + F(PageY(points[i].y)) + " lineto");
    StrokeEnd();
}

void EpsWriter_Arc(const Pt3D& centre, double radius, double startAngle, double endAngle) {
    if (!gEpsFile || !gCurrentView)
        return;
    // The radius along the view's own x axis, so that a face-on circle in any view keeps its
    // size in pixels.
    Pt3D o, ax;
    gCurrentView->ViewToWorld(0, 0, 0, &o);
    gCurrentView->ViewToWorld(1, 0, 0, &ax);
    Pt3D u(ax.x - o.x, ax.y - o.y, ax.z - o.z);
    const double len = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    if (!(len > 0.0))
        return;
    Pt3D p[2] = {centre, Pt3D(centre.x + u.x / len * radius, centre.y + u.y / len * radius,
                              centre.z + u.z / len * radius)};
    gCurrentView->ProjectPoints(2, p, 0);
    const double r = std::hypot((p[1].x - p[0].x) * gFrame.xScale, (p[1].y - p[0].y) * gFrame.yScale);
    if (!Finite(p[0].x, p[0].y) || !std::isfinite(r) || !Finite(startAngle, endAngle))
        return;
    PutLine("newpath");
    PutLine(" " + F(PageX(p[0].x)) + " " + F(PageY(p[0].y)) + " " + F(r) + " " + F(startAngle) +
            " " + F(endAngle) + " arc");
    StrokeEnd();
}

void EpsWriter_FillTriangle(const RGB8& colour, double x0, double y0, double x1, double y1,
                            double x2, double y2) {
    if (!gEpsFile || !Finite(x0, y0) || !Finite(x1, y1) || !Finite(x2, y2))
        return;
    PutLine("newpath");
    PutLine(" " + F(PageX(x0)) + " " + F(PageY(y0)) + " moveto");
    PutLine(" " + F(PageX(x1)) + " " + F(PageY(y1)) + " lineto");
    PutLine(" " + F(PageX(x2)) + " " + F(PageY(y2)) + " lineto");
    PutLine("closepath");
    PutLine(RgbLine(colour));
    PutLine("fill stroke");
}

void EpsWriter_FillTriangle(const RGB8& colour, float x0, float y0, float x1, float y1, float x2,
                            float y2) {
    EpsWriter_FillTriangle(colour, static_cast<double>(x0), static_cast<double>(y0),
                           static_cast<double>(x1), static_cast<double>(y1),
                           static_cast<double>(x2), static_cast<double>(y2));
}

void EpsWriter_FillPolygon(const RGB8& colour, int16_t pattern, int32_t n, const Pt3D* points) {
    if (!gEpsFile || !gCurrentView || pattern <= 0 || n < 3 || !points)
        return;
    std::vector<Pt3D> v(points, points + n);
    gCurrentView->ProjectPoints(n, v.data(), 0);
    for (const Pt3D& p : v)
        if (!Finite(p.x, p.y))
            return;
    PutLine("newpath");
    PutLine(" " + F(PageX(v[0].x)) + " " + F(PageY(v[0].y)) + " moveto");
    for (int32_t i = 1; i < n; ++i)
        PutLine(" " + F(PageX(v[i].x)) + " " + F(PageY(v[i].y)) + " lineto");
    PutLine("closepath");
    // A pattern the prolog does not define fills solid.
    if (pattern == 1 || pattern > 39)
        PutLine(RgbLine(colour));
    else
        PutLine("pat" + Int(pattern) + " 8 1 72 300 32 div div setpattern");
    PutLine("fill");
}

const char* EpsWriter_MapFont(const char* faceName, uint8_t flags) {
    static const char* const kNames[4][4] = {
        {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
        {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
        {"Symbol", "Symbol-Bold", "Symbol-Oblique", "Symbol-BoldOblique"}};
    const char* face = faceName ? faceName : "";
    int family = 1;
    if (std::strstr(face, "Times"))
        family = 0;
    else if (std::strstr(face, "Helvetica") || std::strstr(face, "Arial"))
        family = 1;
    else if (std::strstr(face, "Courier"))
        family = 2;
    else if (std::strstr(face, "Symbol"))
        family = 3;
    return kNames[family][flags & 3];
}

void EpsWriter_SetFont(const char* faceName, int32_t size, uint8_t flags) {
    if (!gEpsFile)
        return;
    PutLine(std::string("/") + EpsWriter_MapFont(faceName, flags) + " findfont " + Int(size) +
            " scalefont setfont");
}

void EpsWriter_Text(const RGB8& colour, int32_t x, int32_t y, const char* text) {
    if (!gEpsFile || !text || !gCurrentView)
        return;
    double vx = 0, vy = 0, vz = 0;
    gCurrentView->PixelToViewF(x, y, &vx, &vy, &vz);
    const double px = PageX(vx), py = PageY(vy);
    if (!Finite(px, py))
        return;
    PutLine(Int(Whole(std::round(px))) + " " + Int(Whole(std::round(py))) + " moveto");
    PutLine(RgbLine(colour));
    std::string show = "(";
    for (const char* c = text; *c; ++c) {
        if (*c == '(' || *c == ')' || *c == '\\')
            show.push_back('\\');
        show.push_back(*c);
    }
    PutLine(show + ") show");
}
