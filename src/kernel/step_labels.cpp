// The entity-label scan of STEP files: statements, quoted texts and comments are followed so
// that only a label at the start of a statement counts.
#include "kernel/step_labels.h"

#include <cstdio>
#include <vector>

// Finds an entity number defined twice by running a state machine over the bytes. The state lives
// in the object, so a file may be fed in pieces cut anywhere, even inside a label, text or
// comment. Each number followed by '=' at the start of a statement goes into a set, and the first
// one already there ends the scan with false. The two functions below wrap this for a memory block
// and for a file.
bool StepLabelScan::Feed(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        switch (state_) {
        case State::Statement:
            // Only here does '#' open a label. In "#5=X(#3);" the #3 is met in the Body state and
            // is taken as a reference.
            if (c == '#') {
                state_ = State::Label;
                number_ = 0;
                overflow_ = false;
            } else if (c == '/') {
                beforeComment_ = state_;
                state_ = State::Slash;
            } else if (c == '\'') {
                state_ = State::Quote;
            } else if (c == ';') {
                state_ = State::Statement;
            } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                state_ = State::Body;
            }
            break;
        case State::Label:
        case State::Number:
            if (c >= '0' && c <= '9') {
                // The limit leaves room for number * 10 + 9. A longer number is flagged and later
                // kept out of the set, so a wrapped value cannot pass for a repeat.
                if (number_ > (UINT64_MAX - 9) / 10)
                    overflow_ = true;
                else
                    number_ = number_ * 10 + static_cast<uint64_t>(c - '0');
                state_ = State::Number;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                // blanks between the label and its '=' are allowed
            } else if (c == '=' && state_ == State::Number) {
                if (!overflow_ && !seen_.insert(number_).second) {
                    repeated_ = number_;
                    return false;
                }
                state_ = State::Body;
            } else {
                state_ = c == ';' ? State::Statement : c == '\'' ? State::Quote : State::Body;
            }
            break;
        case State::Body:
            if (c == ';')
                state_ = State::Statement;
            else if (c == '\'')
                state_ = State::Quote;
            else if (c == '/') {
                beforeComment_ = state_;
                state_ = State::Slash;
            }
            break;
        case State::Quote:
            if (c == '\'')
                state_ = State::QuoteEnd;
            break;
        case State::QuoteEnd:
            // Two quotes are one quote inside the text.
            if (c == '\'') {
                state_ = State::Quote;
            } else {
                state_ = State::Body;
                // If the quote ended the previous buffer, i is 0 here and wraps; the loop's
                // increment brings it back to 0, so the first byte is still read again.
                --i;  // the character after the text is read again
            }
            break;
        case State::Slash:
            if (c == '*') {
                state_ = State::Comment;
            } else {
                // A lone slash is ordinary text, so at the start of a statement it moves on to
                // Body and a following '#' is no label.
                state_ = beforeComment_ == State::Statement ? State::Body : beforeComment_;
                --i;
            }
            break;
        case State::Comment:
            if (c == '*')
                state_ = State::CommentStar;
            break;
        case State::CommentStar:
            state_ = c == '/' ? beforeComment_ : c == '*' ? State::CommentStar : State::Comment;
            break;
        }
    }
    return true;
}

bool Step_FindRepeatedLabel(const char* data, size_t size, uint64_t* number) {
    StepLabelScan scan;
    if (scan.Feed(data, size))
        return false;
    if (number)
        *number = scan.Repeated();
    return true;
}

// A file that cannot be opened answers false, just like one without repeats.
bool Step_FindRepeatedLabelInFile(const std::string& path, uint64_t* number) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    // One scan serves all buffers, since labels may repeat far apart or straddle two reads.
    StepLabelScan scan;
    std::vector<char> buffer(1 << 16);
    bool repeated = false;
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        if (n == 0)
            break;
        if (!scan.Feed(buffer.data(), n)) {
            repeated = true;
            break;
        }
    }
    std::fclose(f);
    if (repeated && number)
        *number = scan.Repeated();
    return repeated;
}
