// Counted progress of a long document read or write on the progress display (kind 1): nothing
// shows for work done in a moment; past that the display shows the text and the fraction done,
// updated only when the fraction it shows changes, and it is taken down when the work ends.
#pragma once

#include <cstdint>
#include <string>

// The language text of a message of the file code; "Message <id>" when it has no words.
std::string FILE_MessageText(uint32_t id);

class FileProgress {
public:
    // The text is the language text of the number.
    FileProgress(uint32_t textId, int32_t total);
    ~FileProgress();
    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;

    // Item `current` of the total is reached.
    void Step(int32_t current);
    // Whether the display was shown.
    bool Shown() const { return shown_; }
    // How long work may run before its progress shows, in 60ths of a second (half a second
    // unless set; the tests set 0 to see every step).
    static void SetMoment(uint32_t ticks);

private:
    std::string text_;
    int32_t total_;
    uint32_t start_;
    int32_t lastPercent_ = -1;
    bool shown_ = false;
};
