// The alerts of the Win32 layer: system message boxes that always ask the user (out of memory,
// start-up failures, saving a changed document, a few confirmations), and the interface's
// alert sink through which the lower layers ask their questions.
#pragma once

#include <cstdint>
#include <string>

#include "base/alert_sink.h"

// Kinds of ALERT_Show.
constexpr int16_t kAlertWarning = 1;
constexpr int16_t kAlertQuestion = 2;
constexpr int16_t kAlertWarningToo = 3;
constexpr int16_t kAlertInformation = 4;
inline constexpr char kUnknownAlertCaption[] = "Unknown Alert Option";

// Answers of the three-way questions.
constexpr int16_t kAlertYes = 1;
constexpr int16_t kAlertNo = 2;
constexpr int16_t kAlertCancel = 4;

// The longest text of the save question before " ?".
constexpr size_t kAskSaveTextChars = 200;

// The literal out-of-memory text under language text 3986 (empty without a language file).
void ALERT_OutOfMemory();
// Language texts 5301 and 5302; true for OK.
bool ALERT_ConfirmLayerDelete();
// Language text 3988, a blank and the name, cut to 200 characters, then " ?", under the
// product's name; the answer (1 yes, 2 no, 4 cancel) goes to *answer.
void ALERT_AskSaveChanges(int16_t* answer, const char* name);
// The text under language text 3481; 1 yes, 2 no, 4 cancel.
int16_t ALERT_AskYesNoCancel(const char* text);
// Language text 3482 with an empty caption; true for OK.
bool ALERT_ConfirmOkCancel();
// Kinds 1 and 3 warn, 2 asks Yes or No, 4 informs; any other kind warns under "Unknown Alert
// Option". True only for Yes of kind 2.
bool ALERT_Show(int16_t kind, const char* text, const char* caption);
// Language texts 5303 and 5304 with an empty line between, under the caption or text 810.
bool ALERT_FileVersionError(const char* caption);
// The text under language text 810.
bool ALERT_Error(const char* text);

// The interface's alert sink: the message boxes of ShowMessageBox and RunMessageBox are the
// program's own box; the other questions go to the system message box, the out-of-memory alert
// to ALERT_OutOfMemory, messages to the message line and the memory figures to the status
// area.
class UiAlerts : public AlertSink {
public:
    int32_t Ask(int32_t kind, const char* text, const char* title) override;
    int32_t RunBox(const char* text, const char* title, int32_t style) override;
    void OutOfMemory() override;
    void MemoryFiguresChanged() override;
    void ShowMessage(int16_t kind, const char* text) override;
};
UiAlerts& UiAlertSink();
