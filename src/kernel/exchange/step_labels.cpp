// The entity-label scan of STEP files: statements, quoted texts and comments are followed so
// that only a label at the start of a statement counts.
#include "kernel/exchange/step_labels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// Number n lives in bit n & 63 of word n >> 6: 130 is bit 2 of word 2.
bool StepLabelScan::Define(uint64_t n) {
    // Files number their entities from 1 up, mostly without gaps: a bit for each number below
    // this bound (a few megabytes at most), a set for those above it.
    constexpr uint64_t kBitBound = uint64_t(1) << 26;
    if (n >= kBitBound)
        return seen_.insert(n).second;
    const size_t word = static_cast<size_t>(n >> 6);
    // At least doubling the size spares a file with rising numbers a resize every 64 entities. The
    // new words are zero, so their numbers count as undefined.
    if (word >= seenBits_.size())
        seenBits_.resize(std::max<size_t>(word + 1, seenBits_.size() * 2), 0);
    const uint64_t bit = uint64_t(1) << (n & 63);
    if (seenBits_[word] & bit)
        return false;
    seenBits_[word] |= bit;
    return true;
}

// All progress is kept in members, so a block may end anywhere, even inside a label, a text or a
// comment, and the next call goes on from there. After false the rest of the block is unread.
bool StepLabelScan::Feed(const char* data, size_t size) {
    // A parenthesis of the statement's body: false when one closes what was never opened.
    const auto paren = [this](char c) {
        if (c == '(') {
            ++depth_;
        } else if (c == ')' && --depth_ < 0) {
            unbalanced_ = true;
            unbalancedLabel_ = label_;
            return false;
        }
        return true;
    };
    // The end of a statement: false when it left a parenthesis open.
    const auto end = [this]() {
        if (depth_ != 0) {
            unbalanced_ = true;
            unbalancedLabel_ = label_;
            return false;
        }
        label_ = 0;
        return true;
    };
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        switch (state_) {
        case State::Statement:
            depth_ = 0;
            label_ = 0;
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
                // The first character is used up here, so a parenthesis has to be counted now.
                state_ = State::Body;
                if (!paren(c))
                    return false;
            }
            break;
        case State::Label:
        case State::Number:
            if (c >= '0' && c <= '9') {
                // Up to this bound number_ * 10 + 9 still fits in 64 bits. A larger number is
                // never given to Define, and its statement goes on with label 0.
                if (number_ > (UINT64_MAX - 9) / 10)
                    overflow_ = true;
                else
                    number_ = number_ * 10 + static_cast<uint64_t>(c - '0');
                state_ = State::Number;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                // blanks between the label and its '=' are allowed
            } else if (c == '=' && state_ == State::Number) {
                // Only digits followed by '=' at the start of a statement define an entity; a
                // "#10" inside a body is a reference, and the Body state passes over it.
                if (!overflow_ && !Define(number_)) {
                    repeated_ = number_;
                    return false;
                }
                label_ = overflow_ ? 0 : number_;
                state_ = State::Body;
            } else {
                state_ = c == ';' ? State::Statement : c == '\'' ? State::Quote : State::Body;
                if (!paren(c))
                    return false;
            }
            break;
        case State::Body: {
            // The body's parameters up to the next character that changes the state, in one go.
            int64_t depth = depth_;
            for (; i < size; ++i) {
                const char b = data[i];
                if (b == '(')
                    ++depth;
                else if (b == ')' && depth > 0)
                    --depth;
                else if (b == ')' || b == ';' || b == '\'' || b == '/')
                    break;
            }
            // The count has to be stored before paren, end or the next block reads depth_. A
            // closing parenthesis at depth 0 was not taken by the loop: it is left to paren, which
            // records the damage.
            depth_ = depth;
            if (i == size)
                break;
            const char d = data[i];
            if (d == ';') {
                if (!end())
                    return false;
                state_ = State::Statement;
            } else if (d == ')') {
                if (!paren(d))
                    return false;
            } else if (d == '\'')
                state_ = State::Quote;
            else if (d == '/') {
                beforeComment_ = state_;
                state_ = State::Slash;
            }
            break;
        }
        case State::Quote: {
            // Parentheses and semicolons inside a text mean nothing, so the search jumps to the
            // next quote. Without one the state stays Quote for the next block.
            const void* close = std::memchr(data + i, '\'', size - i);
            if (!close) {
                i = size;
                break;
            }
            i = static_cast<size_t>(static_cast<const char*>(close) - data);
            // Whether this quote closes the text shows only at the next character, which may come
            // in the next block.
            state_ = State::QuoteEnd;
            break;
        }
        case State::QuoteEnd:
            // Two quotes are one quote inside the text.
            if (c == '\'') {
                state_ = State::Quote;
            } else {
                state_ = State::Body;
                // At i = 0 the unsigned index wraps round, and the loop's ++i brings it back to 0.
                --i;  // the character after the text is read again
            }
            break;
        case State::Slash:
            if (c == '*') {
                state_ = State::Comment;
            } else {
                // A lone slash is no comment. As the first character of a statement it begins the
                // body, so a '#' after it is no label.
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

bool StepLabelScan::Finish() {
    // Only an open parenthesis is damage here: "#5=A((1)" ends at depth 1 and gives label 5, while
    // a last statement that lacks just its ';' passes.
    if (state_ != State::Statement && depth_ > 0) {
        unbalanced_ = true;
        unbalancedLabel_ = label_;
        return false;
    }
    return true;
}

bool Step_FindRepeatedLabel(const char* data, size_t size, uint64_t* number) {
    StepLabelScan scan;
    // Feed stops at the first damage, so a parenthesis mismatch ahead of a repeated number answers
    // false and leaves *number as it was.
    if (scan.Feed(data, size) || scan.Unbalanced())
        return false;
    if (number)
        *number = scan.Repeated();
    return true;
}

bool Step_FindRepeatedLabelInFile(const std::string& path, uint64_t* number) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    StepLabelScan scan;
    std::vector<char> buffer(1 << 16);
    bool repeated = false;
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        if (n == 0)
            break;
        if (!scan.Feed(buffer.data(), n)) {
            repeated = !scan.Unbalanced();
            break;
        }
    }
    std::fclose(f);
    if (repeated && number)
        *number = scan.Repeated();
    return repeated;
}

namespace {

// To be called only after Feed or Finish answered false: whatever is not unbalanced is reported as
// a repetition. The constant true lets the callers return it as their own answer.
bool DamageOf(StepLabelScan& scan, std::string* why) {
    if (why) {
        if (scan.Unbalanced())
            *why = scan.UnbalancedLabel() ? "the parentheses of entity #" +
                                                std::to_string(scan.UnbalancedLabel()) +
                                                " do not match"
                                          : "the parentheses of a statement do not match";
        else
            *why = "entity #" + std::to_string(scan.Repeated()) + " is defined twice";
    }
    return true;
}

}  // namespace

bool Step_FindDamage(const char* data, size_t size, std::string* why) {
    StepLabelScan scan;
    if (scan.Feed(data, size) && scan.Finish())
        return false;
    return DamageOf(scan, why);
}

bool Step_FindDamageInFile(const std::string& path, std::string* why) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    StepLabelScan scan;
    std::vector<char> buffer(1 << 16);
    bool damaged = false;
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        if (n == 0) {
            // An open parenthesis can be judged only at the end of the file; before that the next
            // block may still close it.
            damaged = !scan.Finish();
            break;
        }
        if (!scan.Feed(buffer.data(), n)) {
            damaged = true;
            break;
        }
    }
    std::fclose(f);
    return damaged && DamageOf(scan, why);
}
