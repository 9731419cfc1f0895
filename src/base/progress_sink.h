// Progress of long computations (faceting, healing, regeneration of many entities) as the
// lower layers report it; the interface installs a sink that advances the message line's
// progress display. The default shows nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Progress kinds.
constexpr int16_t kProgressSpinner = 3;  // the busy spinner: one step of activity

// A progress window of one piece of work: one or two text lines, each with a bar fed with a
// fraction from 0 to 1. The interface's form is the program's progress dialog; this base shows
// nothing and only keeps what it was given (the dialog keeps it in its place).
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void Show() { shown_ = true; }
    virtual void Hide() { shown_ = false; }
    virtual void SetText1(const char* text) { text1_ = text ? text : ""; }
    virtual void SetText2(const char* text) { text2_ = text ? text : ""; }
    virtual void SetProgress1(double fraction) { progress1_ = fraction; }
    virtual void SetProgress2(double fraction) { progress2_ = fraction; }

    virtual bool Shown() const { return shown_; }
    virtual std::string Text1() const { return text1_; }
    virtual std::string Text2() const { return text2_; }
    virtual double Progress1() const { return progress1_; }
    virtual double Progress2() const { return progress2_; }

private:
    bool shown_ = false;
    std::string text1_, text2_;
    double progress1_ = 0.0, progress2_ = 0.0;
};

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // One step of progress of the kind. The default does nothing.
    virtual void Advance(int16_t /*kind*/) {}
    // A counted step with its text: step `current` of `total` (each `step` wide). The default
    // does nothing.
    virtual void Show(int16_t /*kind*/, const char* /*text*/, int32_t /*total*/,
                      int32_t /*step*/, int32_t /*current*/) {}
    // The progress of the kind is over. The default does nothing.
    virtual void End(int16_t /*kind*/) {}
    // A new progress window, hidden until shown (twoBars: the second line has a bar too). The
    // default is a ProgressWindow that shows nothing.
    virtual std::unique_ptr<ProgressWindow> OpenWindow(bool /*twoBars*/) {
        return std::make_unique<ProgressWindow>();
    }
};

// The installed sink (the default while none is).
ProgressSink& Progress();
// Installs a sink (null restores the default); the caller keeps it alive while installed.
// Answers the sink installed before.
ProgressSink* Progress_Install(ProgressSink* sink);
