// The Pick Object chooser: offers the candidates of an ambiguous click and marks the one the
// user chooses (its highlight byte, or the face or edge id in a solid's or surface's reference
// list). Until the chooser dialog is built it is a pop-up menu at the cursor listing each
// candidate by its display name (and face or edge id); dismissing it is a cancel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SelFilter;
struct SelHit;

class qenPickObjDlgC {
public:
    // The hit records and their number, a copy of the pick's filter, the chooser argument (0
    // the plain chooser) and the pop-up's text.
    qenPickObjDlgC(SelHit* hits, int16_t hitCount, const SelFilter& filter, int32_t argument,
                   const char* text);
    // Runs the chooser; 0 when it was cancelled.
    int16_t DoModal();
    // The candidates' texts in order (tests).
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    struct Candidate {
        int16_t hit;
        int32_t id;  // the sub-element id, -1 for the whole entity
    };
    SelHit* hits_;
    int16_t hitCount_;
    uint32_t pickFlags_;
    std::vector<Candidate> candidates_;
    std::vector<std::string> texts_;
};

// Tests answer the chooser in place of the user: the script gets the candidates' texts and
// answers the chosen position (0-based), -1 for a cancel. Null restores the pop-up menu.
using PickObjectScript = std::function<int(const std::vector<std::string>& texts)>;
void PickObject_SetScript(PickObjectScript script);
