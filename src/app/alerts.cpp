// The alerts of the Win32 layer and the interface's alert sink.
#include "app/alerts.h"

#include "base/istring.h"
#include "base/log.h"
#include "base/product_table.h"
#include "dialogs/general/message_box_dlg.h"
#include "display/memory_status.h"
#include "input/message_line.h"
#include "platform/plat/diag.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/message_box.h"
#include "platform/w32/types.h"

namespace {

constexpr uint32_t kTextAlertCaption = 3986;
constexpr uint32_t kTextSaveChanges = 3988;
constexpr uint32_t kTextQuestionCaption = 3481;
constexpr uint32_t kTextConfirm = 3482;
constexpr uint32_t kTextLayerDelete1 = 5301;
constexpr uint32_t kTextLayerDelete2 = 5302;
constexpr uint32_t kTextVersionError1 = 5303;
constexpr uint32_t kTextVersionError2 = 5304;
constexpr uint32_t kTextErrorCaption = 810;

// Every alert: no owner, task-modal and top-most.
constexpr w32::UINT kAlertStyle = w32::MB_TASKMODAL | w32::MB_TOPMOST;
constexpr w32::UINT kWarningIcon = w32::MB_ICONEXCLAMATION;
constexpr w32::UINT kQuestionIcon = w32::MB_ICONQUESTION;
constexpr w32::UINT kInformationIcon = w32::MB_ICONASTERISK;
constexpr w32::UINT kErrorIcon = w32::MB_ICONHAND;

// A language text by id; empty without a language file.
std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    return text;
}

int Box(const std::string& text, const std::string& caption, w32::UINT buttons, w32::UINT icon) {
    // What the user was told or asked stays in the log.
    const std::string asked = "Message box \"" + plat::LogSafeText(caption) +
                              "\": " + plat::LogSafeText(text);
    LOGGER_Message(asked.c_str(), nullptr, 0);
    return w32::MessageBoxA(nullptr, text.c_str(), caption.c_str(), buttons | icon | kAlertStyle);
}

int16_t ThreeWay(int answer) {
    if (answer == plat::kIdYes)
        return kAlertYes;
    if (answer == plat::kIdNo)
        return kAlertNo;
    return kAlertCancel;
}

}  // namespace

void ALERT_OutOfMemory() { Box(kOutOfMemoryText, Text(kTextAlertCaption), plat::kMbOk, kWarningIcon); }

bool ALERT_ConfirmLayerDelete() {
    return Box(Text(kTextLayerDelete1) + "\n" + Text(kTextLayerDelete2), Text(kTextAlertCaption),
               plat::kMbOkCancel, kQuestionIcon) == plat::kIdOk;
}

void ALERT_AskSaveChanges(int16_t* answer, const char* name) {
    // The name stands in quotes, so that "Untitled" reads as the document's name.
    std::string text = Text(kTextSaveChanges) + " \"" + (name ? name : "");
    if (text.size() > kAskSaveTextChars)
        text.resize(kAskSaveTextChars);
    text += "\"?";
    const char* product = ProductTable::Current().GetName(nullptr, 0);
    const int16_t result =
        ThreeWay(Box(text, product ? product : "", plat::kMbYesNoCancel, kQuestionIcon));
    if (answer)
        *answer = result;
}

int16_t ALERT_AskYesNoCancel(const char* text) {
    return ThreeWay(Box(text ? text : "", Text(kTextQuestionCaption), plat::kMbYesNoCancel,
                        kQuestionIcon));
}

bool ALERT_ConfirmOkCancel() {
    return Box(Text(kTextConfirm), "", plat::kMbOkCancel, kQuestionIcon) == plat::kIdOk;
}

bool ALERT_Show(int16_t kind, const char* text, const char* caption) {
    const std::string t = text ? text : "";
    const std::string c = caption ? caption : "";
    switch (kind) {
    case kAlertWarning:
    case kAlertWarningToo: Box(t, c, plat::kMbOk, kWarningIcon); return false;
    case kAlertQuestion: return Box(t, c, plat::kMbYesNo, kQuestionIcon) == plat::kIdYes;
    case kAlertInformation: Box(t, c, plat::kMbOk, kInformationIcon); return false;
    default: Box(t, kUnknownAlertCaption, plat::kMbOk, kWarningIcon); return false;
    }
}

bool ALERT_FileVersionError(const char* caption) {
    const std::string c = caption && *caption ? std::string(caption) : Text(kTextErrorCaption);
    Box(Text(kTextVersionError1) + "\n\n" + Text(kTextVersionError2), c, plat::kMbOk, kErrorIcon);
    return true;
}

bool ALERT_Error(const char* text) {
    Box(text ? text : "", Text(kTextErrorCaption), plat::kMbOk, kErrorIcon);
    return true;
}

int32_t UiAlerts::Ask(int32_t kind, const char* text, const char* title) {
    const std::string t = text ? text : "";
    const std::string c = title ? title : "";
    switch (kind) {
    case kMessageBoxOkCancel:
        return Box(t, c, plat::kMbOkCancel, kQuestionIcon) == plat::kIdOk ? kAnswerOk
                                                                          : kAnswerCancel;
    case plat::kMbYesNoCancel:
    case plat::kMbYesNo:
        // The caller reads the buttons' own answers (6 yes, 7 no, 2 cancel).
        return Box(t, c, static_cast<w32::UINT>(kind), kQuestionIcon);
    default: Box(t, c, plat::kMbOk, kInformationIcon); return kAnswerOk;
    }
}

int32_t UiAlerts::RunBox(const char* text, const char* title, int32_t style) {
    return MsgBoxDlg_Run(text, title, style);
}

void UiAlerts::OutOfMemory() { ALERT_OutOfMemory(); }

void UiAlerts::MemoryFiguresChanged() { ShowMemoryStatusIfChanged(); }

void UiAlerts::ShowMessage(int16_t kind, const char* text) { MsgLine_Show(kind, 0, text); }

UiAlerts& UiAlertSink() {
    static UiAlerts sink;
    return sink;
}
