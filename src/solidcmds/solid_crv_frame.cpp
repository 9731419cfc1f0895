// The shared frame of the profile-solid commands: dispatcher, remembered values, profile pick,
// closedness and coplanarity checks, profile entities, default sizes and the re-opening of a
// solid's values in the value-entry bar.
#include "solidcmds/solid_crv.h"
#include "solidcmds/solid_crv_sweep.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "base/alert_sink.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "base/qen_list.h"
#include "base/text_utils.h"
#include "curves/curve_chains.h"
#include "curves/curve_class.h"
#include "curves/curve_utils.h"
#include "curves/point_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/text_class.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "model/gei_entity.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "solids/features/feature_regen.h"
#include "solids/features/local_op_regen.h"
#include "solids/solid_class.h"
#include "solids/features/sweep_regen.h"
#include "surfaces/asurf_class.h"
#include "surfaces/curve_loops_surface.h"

namespace {

// Values remembered between the profile-solid commands. SolidCrv_Values hands out a reference, so
// callers change this very object, and SolidCrv_Reset puts the defaults back.
SolidCrvValues gValues;
// Held as an id and not as a pointer, so a solid deleted in the meantime is simply not found. 0
// means none, because SolidCrv_FindSolid refuses ids of 0 and below.
int32_t gEditedSolidId = 0;
// May lag behind the entry bar; SolidCrv_BarSolid compares it with the entity the bar really holds
// before trusting it.
int32_t gBarSolidId = 0;
bool gCommandActive = false;

constexpr double kOpenEndMarkerColour = 255;

// Starts at the entity's first hit and returns the first positive index among its hits of kind 5
// or 6. 0 means that no face was picked, and SolidCrv_MakeFaceSheet refuses that value.
int32_t FirstFaceIdOf(EntData* entity) {
    if (gSelect == nullptr)
        return 0;
    const int32_t i = gSelect->FindItem(entity);
    if (i < 0)
        return 0;
    for (int32_t k = i; k < gSelect->GetCount(); ++k) {
        SelHit* hit = gSelect->Item(k);
        if (hit == nullptr || hit->entity != entity)
            continue;
        if ((hit->kind == 6 || hit->kind == 5) && hit->Index(0) > 0)
            return hit->Index(0);
    }
    return 0;
}

// The type test has to come before the cast, since GetKind may only be called on a real
// SolidClass.
bool IsSketch(EntData* e) {
    return e != nullptr && e->IsType(0) == QEN_SOLID &&
           static_cast<SolidClass*>(e)->GetKind() == SOLID_KIND_SKETCH;
}

int32_t Ask(int32_t kind, const std::string& text, uint32_t title) {
    return Alerts().Ask(kind, text.c_str(), SolidCrv_Text(title));
}

}  // namespace

void SolidCrv_Prompt(uint32_t id) { MsgLine_Show(1, 0, SolidCrv_Text(id)); }

void SolidCrv_EmptySelection() {
    if (gSelect != nullptr)
        gSelect->DeselectAll(1);
}

void SolidCrv_SetKeyHook(int16_t (*hook)(int16_t)) {
    if (gAppContext != nullptr)
        gAppContext->SetCallback2(hook);
}

SolidCrvValues& SolidCrv_Values() { return gValues; }

void SolidCrv_Reset() {
    gValues = SolidCrvValues();
    gEditedSolidId = 0;
    gBarSolidId = 0;
    gCommandActive = false;
    SolidCrv_ResetSweepCommands();
}

// Never returns null: a missing string table or an unknown id gives an empty text. Callers rely on
// this when they build a std::string straight from the result.
const char* SolidCrv_Text(uint32_t id) {
    const char* text = gIString != nullptr ? gIString->GetString(id) : nullptr;
    return text != nullptr ? text : "";
}

void SolidCrv_RecordCreated(EntData* entity) {
    if (entity == nullptr)
        return;
    // Classes without their own undo recording are recorded by the list itself.
    if (entity->UndoAction(UNDO_REMOVE, 0) == 0 && DocUndo() != nullptr)
        DocUndo()->SaveRemove(entity, 0);
}

// The texts lie in one block of fixed-size slots, so field 2 starts at 2 * kEntryBarTextSize. The
// value is written only on success; on false the caller's number stays as it was.
bool SolidCrv_FieldNumber(const char* texts, int field, double* value) {
    if (texts == nullptr || field < 0 || field >= kEntryBarFields)
        return false;
    const char* text = texts + static_cast<size_t>(field) * kEntryBarTextSize;
    // The length is bounded by the slot, so a text that fills it without a terminator does not run
    // on into the next field.
    const char* end = text + strnlen(text, kEntryBarTextSize);
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are skipped here; "
    // +12.5 " is parsed as "12.5".
    while (text < end && (*text == ' ' || *text == '+'))
        ++text;
    while (end > text && end[-1] == ' ')
        --end;
    double v = 0.0;
    const auto r = std::from_chars(text, end, v);
    // The whole text must be used up: "12x" stops at the x and is refused as a plain number. The
    // finite test is needed because from_chars also accepts "inf" and "nan".
    if (r.ec == std::errc() && r.ptr == end && text != end && std::isfinite(v)) {
        *value = v;
        return true;
    }
    // An angle field comes from the entry bar in degrees, minutes and seconds ("90°0'0\"").
    const std::string_view typed(text, static_cast<size_t>(end - text));
    // Only a text with a degree byte or an apostrophe goes on to the angle parser. For "90°0'0\""
    // the plain parse stopped after 90 and was refused above, while a text like "12x" ends here.
    if (typed.find('\xB0') == std::string_view::npos && typed.find('\'') == std::string_view::npos)
        return false;
    // A string_view has no terminator at its end, so the trimmed text is copied before it goes to
    // a function that takes a C string.
    const std::string copy(typed);
    double angle = 0.0;
    if (!ParseAngleText(copy.c_str(), &angle, nullptr, nullptr, nullptr) || !std::isfinite(angle))
        return false;
    *value = angle;
    return true;
}

bool SolidCrv_CommandActive() { return gCommandActive; }
void SolidCrv_SetCommandActive(bool on) { gCommandActive = on; }

// Walks the document list on each call, so the cost grows with the number of entities. The result
// is not meant to be kept: hold the id and look it up again, as the edited and bar solids do.
SolidClass* SolidCrv_FindSolid(int32_t id) {
    if (id <= 0 || DocEntities() == nullptr)
        return nullptr;
    for (EntListElement* n = DocEntities()->GetFirst(); n != nullptr; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e != nullptr && e->GetId() == id && e->IsType(0) == QEN_SOLID && !e->IsDeleted(255))
            return static_cast<SolidClass*>(e);
    }
    return nullptr;
}

SolidClass* SolidCrv_EditedSolid() { return SolidCrv_FindSolid(gEditedSolidId); }

SolidClass* SolidCrv_BarSolid() {
    SolidClass* s = SolidCrv_FindSolid(gBarSolidId);
    // The bar may have moved on to another entity since.
    if (s == nullptr || EntryBar_GetEntity() != static_cast<void*>(static_cast<EntData*>(s)))
        return nullptr;
    return s;
}

// Sets the id and the bar's entity together so that SolidCrv_BarSolid can match them; null clears
// both.
void SolidCrv_SetBarSolid(SolidClass* solid) {
    gBarSolidId = solid != nullptr ? solid->GetId() : 0;
    EntryBar_SetEntity(solid != nullptr ? static_cast<EntData*>(solid) : nullptr);
}

// ---- dispatcher --------------------------------------------------------------------------------

void SolidCrv_RunProfileCommand(int16_t mode) {
    // A newly started command must not act on a solid that SolidCrv_EditSolidFields re-opened
    // earlier; with 0, SolidCrv_EditedSolid returns null.
    gEditedSolidId = 0;
    switch (mode) {
    case kProfileModeLathe: SolidCrv_Lathe(); break;
    case kProfileModeExtrude: SolidCrv_Extrude(); break;
    case kProfileModeCutout: SolidCrv_Cutout(); break;
    case kProfileModeAdd: SolidCrv_AddOn(); break;
    case kProfileModeSweep: SolidCrv_Sweep(); break;
    case kProfileModePipe: SolidCrv_Pipe(); break;
    case kProfileModeTwoRail: SolidCrv_TwoRailSweep(); break;
    case kProfileModeLoft: SolidCrv_Loft(); break;
    case kProfileModeRib: SolidCrv_Rib(); break;
    case kProfileModeLip: SolidCrv_Lip(); break;
    case kProfileModeThin: SolidCrv_ThinExtrude(); break;
    case kProfileModeThicken: SolidCrv_Thicken(); break;
    default:
        // The other profile commands are not built yet.
        EVT_IdleUntilCommand();
        break;
    }
}

// ---- profile pick ------------------------------------------------------------------------------

bool SolidCrv_HasProfilePreselection() {
    bool answer = false;
    if (DocEntities() == nullptr)
        return false;
    for (EntListElement* n = DocEntities()->GetFirst(); n != nullptr; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e == nullptr || e->IsDeleted(255) || e->Header.shown == 0 || e->Header.highlight == 0)
            continue;
        const int16_t category = e->GetCategory();
        answer = category == ENT_CATEGORY_CURVE || category == QEN_POLYGON ||
                 category == QEN_GROUP || e->IsType(0) == QEN_TEXT;
    }
    return answer;
}

bool SolidCrv_PickProfile(EntData** profile, int32_t* faceId, bool allowText,
                          bool confirmNonCoplanar) {
    if (gSelect == nullptr)
        return false;
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, QEN_POLYGON, SELF_ONLY);
    SelFilter_Set(&filter, 1, SELF_SET);
    SelFilter_Set(&filter, QEN_SOLID, SELF_SET);
    SelFilter_Set(&filter, QEN_ASURFACE, SELF_SET);
    SelFilter_Set(&filter, QEN_GROUP, SELF_SET);
    if (allowText)
        SelFilter_Set(&filter, QEN_TEXT, SELF_SET);
    filter.pickFlags = SOLID_PICK_FACES;
    // The answer is used twice: it lets the pick take the highlighted entities, and it tells
    // SolidCrv_ProfileFromSelection to drop an unusable preselection quietly instead of explaining
    // open ends.
    const bool preselected = SolidCrv_HasProfilePreselection();
    if (preselected)
        filter.useHighlighted = 1;
    if (!gSelect->Pick(&filter, 0, 0))
        return false;
    return SolidCrv_ProfileFromSelection(profile, faceId, preselected, confirmNonCoplanar);
}

// Returns true only with a profile set, and every false leaves it null. A sketch or a text is
// returned as the picked entity itself; a face or a set of curves becomes a new surface in the
// document. SolidCrv_DiscardProfile relies on this difference when a profile is given up.
bool SolidCrv_ProfileFromSelection(EntData** profile, int32_t* faceId, bool preselected,
                                   bool confirmNonCoplanar) {
    *profile = nullptr;
    *faceId = 0;
    if (gSelect == nullptr)
        return false;
    qenList selected;
    Select_CollectSelected(1, &selected);
    // 1. A single preselected open curve is not a profile: a pick is asked for.
    if (preselected && selected.GetCount() == 1) {
        auto* only = static_cast<EntData*>(selected.GetItem(0));
        auto* curve = dynamic_cast<CurveClass*>(only);
        // Only a lone open curve is turned away here. Several open curves pass, because together
        // they may still form a closed chain.
        if (curve != nullptr && !only->IsDeleted(255) && !curve->IsClosed()) {
            SolidCrv_EmptySelection();
            return false;
        }
    }
    // 2. The first solid, kernel surface or text decides.
    for (int32_t i = 0; i < selected.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(selected.GetItem(i));
        if (e == nullptr || e->IsDeleted(255))
            continue;
        // The loop returns at the first such entity, even when curves stand before it in the
        // selection, so a mixed selection ignores its curves. A solid picked without a face has
        // face id 0 and fails in SolidCrv_MakeFaceSheet.
        if (e->IsType(0) == QEN_SOLID || e->IsType(0) == QEN_ASURFACE) {
            *faceId = FirstFaceIdOf(e);
            if (IsSketch(e)) {
                qenList curves;
                SketchProfile_Collect(static_cast<SolidClass*>(e), &curves);
                // A sketch serves as a profile only when its own curves close; otherwise the user
                // is offered markers at the open ends and no profile results.
                if (!IsClosedChain(&curves, nullptr)) {
                    SolidCrv_CheckProfiles(&curves);
                    return false;
                }
                *profile = e;
                return true;
            }
            return SolidCrv_MakeFaceSheet(e, *faceId, profile);
        }
        if (e->IsType(0) == QEN_TEXT) {
            *profile = e;
            if (!SolidCrv_CheckTextFont(static_cast<TextClass*>(e))) {
                SolidCrv_EmptySelection();
                *profile = nullptr;
                return false;
            }
            return true;
        }
    }
    // 3. The curves and polygons.
    qenList list;
    for (int32_t i = 0; i < selected.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(selected.GetItem(i));
        if (e != nullptr && !e->IsDeleted(255) &&
            (e->GetCategory() == ENT_CATEGORY_CURVE || e->GetCategory() == QEN_POLYGON))
            list.Append(e);
    }
    // 4. All in one plane.
    if (list.GetCount() > 0 && !SolidCrv_CheckCoplanar(&list, false)) {
        // Without confirmNonCoplanar a set outside one plane ends the pick silently. With it the
        // user decides, and any answer but Cancel carries on with the same curves.
        if (!confirmNonCoplanar) {
            SolidCrv_EmptySelection();
            return false;
        }
        const std::string text = std::string(SolidCrv_Text(5021)) + "\n" + SolidCrv_Text(5717);
        if (Ask(kMessageBoxOkCancel, text, 5022) == kAnswerCancel) {
            SolidCrv_EmptySelection();
            return false;
        }
    }
    const bool closed = IsClosedChain(&list, nullptr) != 0;
    // 5. A closed set is covered into a profile surface.
    if (closed && list.GetCount() > 0) {
        auto* surface = new ASurfClass();
        surface->SetSubType(ASURF_KIND_PROFILE);
        surface->SetFaceSelector(10);
        int16_t value = 0;
        // Only 1 counts as success. The surface is not yet in the document and has no links at
        // this point, so a plain delete is enough on failure.
        if (BuildSurfaceLoops(&list, surface, &value, false) != 1) {
            if (preselected)
                SolidCrv_EmptySelection();
            delete surface;
            return false;
        }
        surface->Header.consumed = 1;
        DocEntities()->Add(surface);
        *profile = surface;
        *faceId = 0;
        return true;
    }
    // 6. Nothing usable: overlapping curves are shown.
    if (closed) {
        if (HighlightOverlappingCurves(&list, 1) != 0)
            Ask(kMessageBoxOk, SolidCrv_Text(1018), 1019);
        return false;
    }
    // 7. Open curves.
    if (preselected)
        SolidCrv_EmptySelection();
    else
        SolidCrv_CheckProfiles(&list);
    return false;
}

// Returns true only when the user cancels the first question; every other path returns false,
// whether or not markers were made. The result therefore says nothing about whether the curves are
// closed.
bool SolidCrv_CheckProfiles(qenList* curves) {
    if (Ask(kMessageBoxOkCancel, SolidCrv_Text(5282), 5283) == kAnswerCancel)
        return true;
    const std::string text = std::string(SolidCrv_Text(5284)) + "\n" + SolidCrv_Text(5285) +
                             "\n" + SolidCrv_Text(5286);
    Ask(kMessageBoxOk, text, 5283);
    SolidCrv_EmptySelection();
    qenList markers;
    // Called for its second argument, which receives the marker entities; the closed or open
    // answer is not used here.
    IsClosedChain(curves, &markers);
    // Leaving before InitList keeps an empty step out of the undo list.
    if (markers.GetCount() == 0)
        return false;
    SolidCrv_EmptySelection();
    UndoList* undo = DocUndo();
    // All markers go into one undo step, so they disappear together. The loop skips a null marker
    // instead of returning, because CloseList must still be reached.
    if (undo != nullptr)
        undo->InitList(SolidCrv_Text(3367), 1);
    for (int32_t i = 0; i < markers.GetCount(); ++i) {
        auto* marker = static_cast<EntData*>(markers.GetItem(i));
        if (marker == nullptr)
            continue;
        DocEntities()->Add(marker);
        SolidCrv_RecordCreated(marker);
        marker->Header.lineStyle.SetColor(RGB8{255, 0, 0});
        marker->Header.highlight = 1;
        marker->Draw(1);
    }
    if (undo != nullptr)
        undo->CloseList();
    (void)kOpenEndMarkerColour;
    return false;
}

// Must run while the profile's sources are still selected, since it reads the selection anew. The
// list, which may be null, receives every selected entity even when no link is made; for a null or
// sketch profile it stays untouched.
void SolidCrv_LinkProfileSources(EntData* profile, qenList* list) {
    if (profile == nullptr || IsSketch(profile))
        return;
    qenList selected;
    Select_CollectSelected(1, &selected);
    // A text is its own profile, and a face sheet was already linked to its source by
    // SolidCrv_MakeFaceSheet. Only a surface covered from curves needs links to its sources here.
    const bool linkable =
        profile->IsType(0) != QEN_TEXT &&
        !(profile->IsType(0) == QEN_ASURFACE && profile->IsSubType(ASURF_KIND_FACE_SHEET));
    for (int32_t i = 0; i < selected.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(selected.GetItem(i));
        if (e == nullptr)
            continue;
        if (linkable && e != profile)
            LinkMgr::AddLink(e, profile, LINK_PROFILE, 0, 1);
        if (list != nullptr)
            list->Append(e);
    }
}

// Sketches and texts are the picked entities themselves and must survive a cancelled command. A
// generated surface is unlinked first and then flagged as deleted, not freed, because the document
// list still holds it.
void SolidCrv_DiscardProfile(EntData* profile) {
    if (profile == nullptr || IsSketch(profile) || profile->IsType(0) == QEN_TEXT)
        return;
    LinkMgr::UnlinkEntity(profile, 0, 0);
    profile->SetDeleted(1);
}

// The marker is put into the document before it is linked to the solid. The result is null when
// there is no solid, no document or no point, so callers have to test it.
EntData* SolidCrv_AddOriginMarker(SolidClass* solid, const Pt3D& point) {
    if (solid == nullptr || DocEntities() == nullptr)
        return nullptr;
    PointClass* marker = PointClass::PointClassAt(&point);
    if (marker == nullptr)
        return nullptr;
    DocEntities()->Add(marker);
    marker->Changed();
    marker->Header.consumed = 1;
    marker->Header.lineStyle.SetArrowStart(12);
    LinkMgr::AddLink(marker, solid, LINK_ORIGIN_MARKER, 0, 1);
    return marker;
}

void SolidCrv_MarkListItems(qenList* list, uint8_t value) {
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(list->GetItem(i)))
            e->Header.pickExcluded = value;
}

// The sheet is linked to its source and added to the document before the face is extracted into
// it. The face id is kept in Dimension[0]. The output stays null unless the extraction succeeds.
bool SolidCrv_MakeFaceSheet(EntData* source, int32_t faceId, EntData** sheet) {
    *sheet = nullptr;
    if (faceId == 0 || source == nullptr)
        return false;
    auto* surface = new ASurfClass();
    LinkMgr::AddLink(source, surface, LINK_COPY, 0, 1);
    surface->SetSubType(ASURF_KIND_FACE_SHEET);
    surface->Header.consumed = 1;
    surface->Dimension[0] = faceId;
    DocEntities()->Add(surface);
    if (!GEI_ExtractFaces(source, faceId, surface)) {
        // By now the sheet has a link and a place in the document list, so it is unlinked and
        // flagged as deleted; a plain delete would leave the list with a dangling pointer.
        LinkMgr::UnlinkEntity(surface, 0, 0);
        surface->SetDeleted(1);
        return false;
    }
    *sheet = surface;
    return true;
}

// A null text fails in the same way as one whose font attribute is 0, and both show the message.
bool SolidCrv_CheckTextFont(TextClass* text) {
    if (text != nullptr && text->GetFontAttr() != 0)
        return true;
    Ask(kMessageBoxOk, SolidCrv_Text(5023), 5024);
    return false;
}

// Pass false for tell when the caller puts its own question, as SolidCrv_ProfileFromSelection
// does; otherwise the user would see two messages.
bool SolidCrv_CheckCoplanar(qenList* list, bool tell) {
    if (AreCurvesCoplanar(list, 1))
        return true;
    if (tell)
        Ask(kMessageBoxOk, SolidCrv_Text(5021), 5022);
    return false;
}

// ---- new solids, default sizes, re-opened values -------------------------------------------------

SolidClass* SolidCrv_NewSolid(int32_t faceId, const Pt3D& vector) {
    // The new solid is neither added to the document nor recorded for undo here; both are left to
    // the caller.
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_EXTRUDE);
    solid->RefId1 = 0;
    (void)faceId;
    // The vector is stored as a length and a unit direction: (0, 0, 25) gives 25 in Dim[0] and (0,
    // 0, 1) in Dim[4] to Dim[6]. SolidCrv_EditSolidFields multiplies them back together.
    solid->Dim[0] = vector.Length();
    solid->Dim[1] = gValues.extrudeDraft;
    Pt3D unit = vector;
    unit.Normalize();
    solid->Dim[4] = unit.x;
    solid->Dim[5] = unit.y;
    solid->Dim[6] = unit.z;
    return solid;
}

// Acts only for units 4 and 5; with any other unit the remembered values stay as they are.
void SolidCrv_SetDefaultSizes() {
    const int16_t unit = GetCurrentUnit();
    if (unit != 4 && unit != 5)
        return;
    // The remembered sizes are held in inches, so 10 of unit 4 or 1 of unit 5 is converted first.
    // Of the vector only z is replaced; x and y keep their values.
    const double value = UnitsToInches(unit == 4 ? 10.0 : 1.0, unit);
    gValues.pipeOuter = value;
    gValues.vector.z = value;
    gValues.length = value;
    gValues.thickness = value;
    gValues.secondThickness = value;
    gValues.thinThickness = value;
}

// Copies the solid's values into the remembered ones, so they also replace what the last command
// left there. The draft pointer picks the remembered draft that belongs to the kind, and an
// unsupported kind returns before anything is changed.
void SolidCrv_EditSolidFields(SolidClass* solid) {
    if (solid == nullptr)
        return;
    const uint8_t kind = solid->GetKind();
    double* draft = nullptr;
    EntryBarHandler handler = nullptr;
    if (kind == SOLID_KIND_EXTRUDE) {
        draft = &gValues.extrudeDraft;
        handler = SolidCrv_ExtrudeCallback;
    } else if (kind == SOLID_KIND_ADDON) {
        draft = &gValues.addDraft;
        handler = SolidCrv_AddOnCallback;
    } else if (kind == SOLID_KIND_CUTOUT) {
        draft = &gValues.cutoutDraft;
        handler = SolidCrv_CutoutCallback;
    } else {
        return;
    }
    *draft = solid->Dim[1];
    gValues.length = solid->Dim[0];
    // Rebuilds the full vector from unit direction and length: (0, 0, 1) with length 25 is shown
    // as (0, 0, 25).
    const Pt3D vector = Pt3D(solid->Dim[4], solid->Dim[5], solid->Dim[6]) * solid->Dim[0];
    SolidCrv_ShowExtrudeFields(vector, *draft);
    // Only extrusions with S2 equal to 1 or 4 name the three vector fields to the entry bar; all
    // other cases install the handler for the bar as a whole.
    const bool readOnlyVector = kind == SOLID_KIND_EXTRUDE && (solid->S2 == 1 || solid->S2 == 4);
    if (readOnlyVector) {
        const int16_t fields[] = {0, 1, 2};
        EntryBar_SetFieldHandler(handler, fields, 3);
    } else {
        EntryBar_SetHandler(handler, 1);
    }
    EntryBar_SetFocus(3);
    // From here SolidCrv_EditedSolid finds this solid, until SolidCrv_RunProfileCommand or
    // SolidCrv_Reset clears the id.
    gEditedSolidId = solid->GetId();
    SolidCrv_SetBarSolid(solid);
}
