// The quad-mesh filter: which meshes qualify and their rows and columns, the point listing and
// the panel-code deck with its fixed header and footer, and the format options kept in the
// owning dialog's settings file.
#include "files/filters/quad_mesh_filter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "files/doc_writer.h"
#include "files/file_progress.h"
#include "files/filters/filter_owner.h"
#include "model/mesh_class.h"

namespace {

// This text is passed to the base constructor as the description. SaveSettings and LoadSettings
// take their section name from Section().
constexpr const char* kSection = "*.QM";
constexpr const char* kFormatKey = "QuadFormat";
constexpr const char* kHeaderKey = "CMARCHdrFtr";
constexpr uint32_t kTextWriting = 763, kTextWritten = 764;

// The deck's fixed header and footer, byte for byte (line 10 of the header starts with two
// tabs; several lines keep their trailing blanks).
constexpr const char* kHeader[] = {
    " BOILERPLATE MINIMUM FILE",
    " &BINP2   LSTINP=2,    LSTOUT=0,    LSTFRQ=0,    LENRUN=0,    LPLTYP=0,     &END",
    " &BINP3   LSTGEO=0,    LSTNAB=0,    LSTWAK=0,    LSTCPV=0,                  &END",
    " &BINP4   MAXIT=200,   SOLRES=0.0005,                                       &END",
    " &BINP5   NTSTPS=4,    DTSTEP=3.0,                                          &END",
    " &BINP6   RSYM=0.0,    RGPR=0.0,    RFF=5.0,  RCORES=0.050,  RCOREW=0.050,  &END",
    " &BINP7   VINF=1.0,    VSOUND=13392.0,                                      &END",
    " &BINP8   ALDEG=0.0,   YAWDEG=0.0,  PHIDOT=0.0,  THEDOT=0.0,  PSIDOT=0.0,   &END",
    " &BINP8A  PHIMAX=0.0, THEMAX=0.0,  PSIMAX=0.0,                              ",
    "\t\tWRX=0.0,     WRY=0.0,     WRZ=0.0,                                &END",
    " &BINP8B  DXMAX=0.0,   DYMAX=0.0,   DZMAX=0.0,  ",
    "          WTX=0.0,     WTY=0.0,     WTZ=0.000,                              &END",
    " &BINP9   CBAR=12.000,   SREF=732.0,  SSPAN=60,                                 ",
    "          RMPX=0.00,   RMPY=0.00,   RMPZ=0.00,                              &END",
    " &BINP10  NORSET=0,    NBCHGE=0,    NCZONE=0,                                   ",
    "          NCZPCH=0,    CZDUB=0.0,   VREF=0.0,                               &END",
    " &BINP11  NORPCH=0,    NORF=0,      NORL=0,     ",
    "          NOCF=0,      NOCL=0,      VNORM=0.0,                              &END",
    " &BINP12  KPAN=0,      KSIDE=0,     NEWNAB=0,    NEWSID=0,                  &END",
    " &BINP13  NBLIT = 0,                                                        &END",
    "",
    " &ASEM1   ASEMX=    0.0000, ASEMY=    0.0000, ASEMZ=    0.0000,",
    "          ASCAL=    1.0000, ATHET=   0.0,     NODEA=   5,                   &END",
    " &COMP1   COMPX=    0.0000, COMPY=    0.0000, COMPZ=    0.0000,",
    "          CSCAL=    1.0000, CTHET=   0.0,     NODEC=   5,                   &END",
    "",
};
// Text adds the line feed to each entry, so an empty string here is a blank line in the deck.
constexpr const char* kFooter[] = {
    "",
    " &WAKE1   IDWAK=0,              IFLXW=0,        ITRFTZ=1,       INTRW=1,          &END",
    "",
    " &ONSTRM  NONSL =0        KPSL = 0,                             &END",
    " &VS1     NVOLR= 0,       NVOLC= 0,                             &END",
    " &SLIN1   NSTLIN=0,                                             &END",
    "",
};

void Append(std::string* out, const std::string& text) { *out += text; }

// A number as "%<width>.<precision>f" formats it in the C locale, whatever the locale is.
std::string Fixed(double v, int width, int precision) {
    // The longest finite double has 309 digits before the point; with a sign, the point and the 8
    // decimals used here that makes 319 characters, which fit. Infinities and NaN are written as
    // 0.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::isfinite(v) ? v : 0.0,
                                 std::chars_format::fixed, precision);
    std::string text(buffer, r.ec == std::errc() ? r.ptr : buffer);
    // The width is a minimum: 1.5 with width 10 and precision 4 becomes four blanks and "1.5000",
    // while 123456.7891 takes 11 characters and is not cut.
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

// The blank between the numbers keeps them apart even when one outgrows its width.
std::string Point(const DPt3D& v, int width, int precision) {
    return Fixed(v.x, width, precision) + " " + Fixed(v.y, width, precision) + " " +
           Fixed(v.z, width, precision) + "\n";
}

// A stored size as a count: finite, at least 0 and within 32 bits, else none.
bool SizeOf(double v, int32_t* out) {
    // The range is tested before the cast because converting a double outside the range of int32_t
    // is undefined. A fraction is dropped, so 3.9 counts as 3. On failure the output is left as it
    // was.
    if (!std::isfinite(v) || v < 0.0 || v > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// Mode 3 also demands that the mesh is highlighted; Export passes it for a selection and 2
// otherwise. The null and type tests come first because the later calls need a mesh.
bool Qualifies(EntData* e, int16_t mode) {
    if (!e || !e->IsDisplayable() || !e->IsType(QEN_MESH))
        return false;
    const int16_t subtype = e->IsSubType(255);
    if (subtype != MESH_PLAIN && subtype != MESH_CURVES_SPACED && subtype != MESH_CURVES_COPY)
        return false;
    return mode != 3 || e->IsHighlighted(255);
}

std::string NameOf(EntData* e) {
    // The zeroed buffer makes the name an empty text if GetName writes nothing.
    char name[256] = {};
    e->GetName(name, sizeof name);
    return name;
}

// The point lines run over VertexCount and not over rows times columns. A mesh without a vertex
// array yields just its name and the line of counts.
void Listing(std::string* out, MeshClass* mesh, int32_t rows, int32_t columns) {
    Append(out, NameOf(mesh) + "\n");
    Append(out, std::to_string(rows) + " " + std::to_string(columns) + "\n");
    for (int32_t i = 0; mesh->Vertices && i < mesh->VertexCount; ++i)
        Append(out, Point(mesh->Vertices[i], 16, 8));
}

void Deck(std::string* out, MeshClass* mesh, int32_t rows, int32_t columns) {
    // The deck reads rows x columns vertices: a mesh with fewer is skipped, not read past.
    const int64_t needed = static_cast<int64_t>(rows) * columns;
    // The product is formed in 64 bits, since 50000 x 50000 would overflow 32. Surplus vertices
    // are accepted and left out: a 3 x 4 mesh holding 14 writes the first 12. The test precedes
    // the first Append, so a skipped mesh leaves no half-written patch.
    if (!mesh->Vertices || needed > mesh->VertexCount) {
        const std::string text = "Quad-mesh export: the mesh \"" + NameOf(mesh) + "\" holds " +
                                 std::to_string(mesh->VertexCount) + " vertices, fewer than its " +
                                 std::to_string(rows) + " x " + std::to_string(columns) +
                                 "; it is not written";
        LOGGER_Message(text.c_str(), __FILE__, __LINE__);
        return;
    }
    Append(out, std::string(" &PATCH1 IDPAT = 2, IREV = ") + (mesh->Flipped ? "0" : "-1") +
                    ", MAKE = 0,\n");
    Append(out, "        KCOMP = 0, KASS = 0, IPATSYM = 0, IPATCOMP = 0, &END\n");
    Append(out, " " + NameOf(mesh) + "\n");
    for (int32_t r = 0; r < rows; ++r) {
        Append(out, " &SECT1 STX = 0.0, STY = 0.0, STZ = 0.0, SCALE = 1.0,\n");
        Append(out, "      ALF = 0.0, THETA = 0.0, INMODE = 4,\n");
        // The last section carries TNODS 5 and those before it 0, so three rows give 0, 0, 5.
        Append(out, std::string("      TNODS = ") + (r == rows - 1 ? "5" : "0") +
                        ", TNPS = 0, TINTS = 0, &END\n");
        // The vertices lie row by row: with 4 columns, row 1 and column 2 is vertex 6. The check
        // at the top of the function keeps the highest index inside the array.
        for (int32_t c = 0; c < columns; ++c)
            Append(out, Point(mesh->Vertices[static_cast<int64_t>(r) * columns + c], 10, 4));
        Append(out, " &BPNODE TNODE = 3, TNPC = 0, TINTC = 0, &END\n");
    }
}

}  // namespace

qenMeshFilterC::qenMeshFilterC(FilterOwner* owner, FilterOptionsPage* page)
    : qenFileFilterC(owner, page, kTypeId, kSection, "qm", 0, 1, 1) {}

int16_t qenMeshFilterC::Import(const FileSpec* /*spec*/) { return 0; }

// Both outputs start at 0, but a false result may leave one of them set, so callers must go by the
// result. How the counts are found depends on the subtype: fixed, from the links and the vertex
// count, or from stored sizes.
bool qenMeshFilterC::RowsAndColumns(MeshClass* mesh, int32_t* rows, int32_t* columns) {
    *rows = *columns = 0;
    if (!mesh)
        return false;
    switch (mesh->IsSubType(255)) {
    case MESH_PLAIN:
        // A plain mesh qualifies with exactly four points, taken as a 2 x 2 grid.
        if (mesh->GetNumPts() != 4)
            return false;
        *rows = *columns = 2;
        return true;
    case MESH_CURVES_SPACED: {
        EntData* parent = nullptr;
        int32_t n = 0;
        // Links are asked for by numbers starting at 1, hence n + 1. The pointer is cleared after
        // each find so that an old one cannot pass for a new parent; when the loop ends, n is the
        // number of parents found.
        while (LINK_GetPLink(mesh->Links, LINK_CMESH, n + 1, &parent) && parent) {
            ++n;
            parent = nullptr;
        }
        // Besides refusing a mesh without parents, this protects the division below. That division
        // drops the remainder: 12 vertices over 3 parents give 4 columns, and so do 14.
        if (n < 1)
            return false;
        *rows = n;
        *columns = mesh->VertexCount / n;
        return true;
    }
    case MESH_CURVES_COPY:
        if (!SizeOf(mesh->CurveCount, rows) || !SizeOf(mesh->SampleCount, columns))
            return false;
        return *rows >= 1;
    default:
        return false;
    }
}

// The whole output is built in memory with plain line feeds; Export converts the line ends
// afterwards.
std::string qenMeshFilterC::Text(int16_t mode) const {
    std::string out;
    // One test decides for both header and footer, so they appear together, even around a deck in
    // which no mesh qualified.
    const bool wrapped = format_ == 2 && header_;
    if (wrapped)
        for (const char* line : kHeader)
            out += std::string(line) + "\n";
    for (EntListElement* el = EntListClass::GetFirst(DocEntities()); el; el = el->GetNext()) {
        auto* mesh = dynamic_cast<MeshClass*>(el->GetEnt());
        int32_t rows = 0, columns = 0;
        // The cast gives null for an entity of another class, so that test must stay first.
        // RowsAndColumns comes last because its counts matter only for a mesh that qualifies.
        if (!mesh || !Qualifies(mesh, mode) || !RowsAndColumns(mesh, &rows, &columns))
            continue;
        if (format_ == 1)
            Listing(&out, mesh, rows, columns);
        else if (format_ == 2)
            Deck(&out, mesh, rows, columns);
    }
    if (wrapped)
        for (const char* line : kFooter)
            out += std::string(line) + "\n";
    return out;
}

int16_t qenMeshFilterC::Export(const FileSpec& spec) {
    // The checks that can fail early stand before the file is opened, because opening empties an
    // existing file.
    if (!DocEntities())
        return 0;
    char path[2 * kFileSpecTextSize] = {};
    if (!spec.GetFullPath(path, sizeof path))
        return 0;
    // Binary mode keeps the stream from translating line ends; on a platform that does so, the
    // pairs built below would gain a second carriage return.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return 0;
    const int16_t mode = mergeOrSelection ? 3 : 2;
    // The marks set here are taken off near the end with the same mode. A return added in between
    // would leave the entities marked.
    MarkEntitiesForWrite(mode, 1);
    Alerts().ShowMessage(kMessageProgress, FILE_MessageText(kTextWriting).c_str());
    std::string text = Text(mode);
    // Written as text: each line feed becomes carriage return and line feed.
    std::string crlf;
    // A sixteenth is added as an estimate for the carriage returns, 1600 characters reserving
    // 1700. The string still grows if there are more lines.
    crlf.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    file << crlf;
    // Closing flushes what is buffered, and a failure there sets the stream's fail state. That is
    // why the result is taken from the stream after this call.
    file.close();
    Alerts().ShowMessage(kMessageProgress, FILE_MessageText(kTextWritten).c_str());
    MarkEntitiesForWrite(mode, 0);
    return file ? 1 : 0;
}

// The answer is 0 for an unknown id and also for a known one whose control has not been made.
FilterOptionsPage::Control qenMeshFilterC::Control(int32_t id) const {
    switch (id) {
    case kListingButton: return listing_;
    case kDeckButton: return deck_;
    case kThirdButton: return third_;
    case kHeaderBox: return headerBox_;
    default: return 0;
    }
}

int16_t qenMeshFilterC::BuildOptionControls(int16_t forImport) {
    const int16_t base = qenFileFilterC::BuildOptionControls(forImport);
    FilterOptionsPage* page = Page();
    if (forImport || !Owner() || !page)
        return base;
    // The controls are made on the first export display and reused later. Loading the settings at
    // this point lets the code below show the saved format straight away.
    if (!group_ && !listing_) {
        group_ = page->AddGroupBox(FilterRect{157, 21, 300, 100}, FILE_MessageText(765));
        listing_ = page->AddRadioButton(kListingButton, FilterRect{165, 34, 295, 48},
                                        FILE_MessageText(766));
        deck_ = page->AddRadioButton(kDeckButton, FilterRect{165, 50, 295, 64}, FILE_MessageText(767));
        third_ = page->AddRadioButton(kThirdButton, FilterRect{165, 66, 295, 80}, FILE_MessageText(768));
        headerBox_ = page->AddCheckBox(kHeaderBox, FilterRect{165, 82, 295, 96}, FILE_MessageText(769));
        // They stay hidden until it is known that the full set exists; if one is missing, the
        // function answers 0 without showing the others.
        for (FilterOptionsPage::Control c : {group_, listing_, deck_, third_, headerBox_})
            if (c)
                page->Show(c, false);
        LoadSettings();
    }
    if (!group_ || !listing_ || !deck_ || !third_ || !headerBox_)
        return 0;
    page->Show(group_, true);
    const FilterOptionsPage::Control buttons[3] = {listing_, deck_, third_};
    for (int i = 0; i < 3; ++i) {
        page->Show(buttons[i], true);
        // Formats count from 1 and the array from 0, so format 2 checks buttons[1], the deck.
        page->SetChecked(buttons[i], format_ == i + 1);
    }
    // The third button is shown but cannot be chosen: Text writes output for formats 1 and 2.
    page->Enable(third_, false);
    page->Show(headerBox_, true);
    page->SetChecked(headerBox_, header_);
    // The header switch matters to the deck alone, matching the condition in Text.
    page->Enable(headerBox_, format_ == 2);
    return 1;
}

int16_t qenMeshFilterC::HideOptionControls() {
    FilterOptionsPage* page = Page();
    // The full set is required here, so the loop below can do without a test for missing controls.
    if (Direction() || !Owner() || !page || !group_ || !listing_ || !deck_ || !third_ ||
        !headerBox_)
        return 0;
    for (FilterOptionsPage::Control c : {group_, listing_, deck_, third_, headerBox_})
        page->Show(c, false);
    return 1;
}

void qenMeshFilterC::OnOptionEvent(int32_t id, int32_t reason) {
    FilterOptionsPage* page = Page();
    if (Direction() || !page || !listing_ || !deck_ || !third_ || !headerBox_)
        return;
    // Clicks change the buttons but not the fields; format_ and header_ move at OK. Since
    // BuildOptionControls sets the controls from the fields, choices not confirmed are dropped
    // when the page is shown again. If no button is checked, format_ keeps its value.
    if (id == kOkItem && reason == kPushReason) {
        if (page->IsChecked(listing_))
            format_ = 1;
        else if (page->IsChecked(deck_))
            format_ = 2;
        else if (page->IsChecked(third_))
            format_ = 3;
        header_ = page->IsChecked(headerBox_);
    } else if ((id == kListingButton || id == kDeckButton || id == kThirdButton) &&
               reason == kClickReason) {
        // The deck's own state is asked, so one line serves all three buttons: choosing the deck
        // enables the box and leaving it disables the box.
        page->Enable(headerBox_, page->IsChecked(deck_));
    }
}

void qenMeshFilterC::SaveSettings() {
    if (!Owner() || !Page())
        return;
    IniFile ini(Page()->SettingsFile());
    ini.SetINT16(Section().c_str(), kFormatKey, format_);
    ini.SetINT16(Section().c_str(), kHeaderKey, header_ ? 1 : 0);
}

void qenMeshFilterC::LoadSettings() {
    if (!Owner() || !Page())
        return;
    const IniFile ini(Page()->SettingsFile(), false);
    // Without stored values the filter starts with the point listing and no header. The controls
    // are not touched here, so BuildOptionControls has to run afterwards to show what was loaded.
    format_ = ini.GetINT16(Section().c_str(), kFormatKey, 1);
    header_ = ini.GetINT16(Section().c_str(), kHeaderKey, 0) != 0;
}
