// The services of the drawing readers and writers, the password question and its secret text.
#include "files/drawing/host_services.h"

#include <cstring>
#include <fstream>

#include "base/text_utils.h"
#include "files/drawing/dxf_reader.h"
#include "files/drawing/dwg/dwg_reader.h"

namespace drawing {

void wipeBytes(void* data, size_t n) {
    if (data && n)
        explicit_bzero(data, n);
}

// ---- SecretString -------------------------------------------------------------------------------

SecretString::SecretString(SecretString&& o) noexcept : data_(std::move(o.data_)), size_(o.size_) {
    o.size_ = 0;
}

SecretString& SecretString::operator=(const SecretString& o) {
    if (this != &o)
        assign(o.view());
    return *this;
}

SecretString& SecretString::operator=(SecretString&& o) noexcept {
    if (this != &o) {
        clear();
        data_ = std::move(o.data_);
        size_ = o.size_;
        o.size_ = 0;
    }
    return *this;
}

void SecretString::assign(std::string_view text) {
    // The new bytes are copied before the old ones go, so that assigning a part of itself works.
    auto fresh = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(fresh.get(), text.data(), text.size());
    fresh[text.size()] = '\0';
    clear();
    data_ = std::move(fresh);
    size_ = text.size();
}

void SecretString::clear() {
    if (data_)
        wipeBytes(data_.get(), size_ + 1);
    data_.reset();
    size_ = 0;
}

void SecretString::toUpper() {
    if (data_)
        STR_ChangeCaseInPlace(data_.get(), 1);
}

// ---- the password question -------------------------------------------------------------------

namespace {

struct Cancelled : PasswordAsker {
    bool askPassword(SecretString&) override { return false; }
};

PasswordAsker* gAsker = nullptr;

}  // namespace

PasswordAsker* installPasswordAsker(PasswordAsker* asker) {
    PasswordAsker* before = gAsker;
    gAsker = asker;
    return before;
}

PasswordAsker& passwordAsker() {
    static Cancelled cancelled;
    return gAsker ? *gAsker : cancelled;
}

std::unique_ptr<Database> HostServices::readFile(const std::string& path) const {
    // DWG files open with their version ("AC1015"); every other file is read as DXF.
    {
        std::ifstream in(path, std::ios::binary);
        char magic[6] = {};
        if (in && in.read(magic, sizeof magic) && looksLikeDwg(std::string_view(magic, sizeof magic)))
            return readDwgFile(path);
    }
    return readDxfFile(path);
}

std::unique_ptr<Database> HostServices::createDatabase(bool defaults, int measurement) const {
    if (!defaults)
        return std::make_unique<Database>();
    return drawing::createDatabase(measurement);
}

}  // namespace drawing

bool MyServices::getPassword(std::string_view, bool, drawing::SecretString& password) {
    drawing::SecretString typed;
    if (!drawing::passwordAsker().askPassword(typed))
        return false;
    typed.toUpper();
    password = std::move(typed);
    return true;
}
