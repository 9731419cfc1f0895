// What the readers and writers of drawings ask of the program: the password of a protected
// drawing and the texts of errors. MyServices serves the import (it asks the user for a
// password and upper-cases it), MyServices1 the export (it answers at once). The password is
// held in a SecretString: never converted to a plain string, never written to a log, and its
// bytes are overwritten when it is cleared or destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "files/drawing/database.h"

namespace drawing {

// Overwrites n bytes with zeros in a way the compiler keeps.
void wipeBytes(void* data, size_t n);

class SecretString {
public:
    SecretString() = default;
    explicit SecretString(std::string_view text) { assign(text); }
    SecretString(const SecretString& o) { assign(o.view()); }
    SecretString(SecretString&& o) noexcept;
    SecretString& operator=(const SecretString& o);
    SecretString& operator=(SecretString&& o) noexcept;
    ~SecretString() { clear(); }

    // The old bytes are wiped before the new ones are kept.
    void assign(std::string_view text);
    void clear();
    std::string_view view() const { return {data_.get() ? data_.get() : "", size_}; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Upper case by the fixed table of the program's 8-bit text (letters a to z and the accented
    // letters of code page 1252), whatever the process locale.
    void toUpper();

private:
    std::unique_ptr<char[]> data_;  // size_ bytes and a terminating zero
    size_t size_ = 0;
};

// The question for the password of a protected drawing, installed by the interface. Without
// one every question answers "cancelled".
class PasswordAsker {
public:
    virtual ~PasswordAsker() = default;
    // True after OK, with what the user typed (the program's 8-bit text) in *typed; false when
    // cancelled, *typed untouched.
    virtual bool askPassword(SecretString& typed) = 0;
};
// Installs a question (null: none); answers the one installed before.
PasswordAsker* installPasswordAsker(PasswordAsker* asker);
// The installed question, or the one that answers "cancelled".
PasswordAsker& passwordAsker();

class HostServices {
public:
    virtual ~HostServices() = default;
    // The password of a protected drawing: true with the password in *password, false when
    // none is given (password then keeps what it held).
    virtual bool getPassword(std::string_view drawingName, bool isXref, SecretString& password) = 0;
    // The text of an error code; never empty, also for a code the program does not know.
    virtual std::string getErrorDescription(ErrorCode code) const { return errorDescription(code); }
    std::string getErrorDescription(int code) const {
        return getErrorDescription(static_cast<ErrorCode>(code));
    }
    // The drawing of a file: DXF files in the text and the binary form, DWG files of R13 to
    // R2000 (their entities still kept whole, see readDwg); Error for a file that cannot be
    // read, a damaged file, and UnsupportedVersion for DWG files of other versions.
    std::unique_ptr<Database> readFile(const std::string& path) const;
    // A new drawing: with its default records (createDatabase), or empty.
    std::unique_ptr<Database> createDatabase(bool defaults = true, int measurement = 0) const;
};

}  // namespace drawing

// The import's services: the password comes from the user through the installed question and
// is upper-cased; the drawing's name and the external-reference flag are not used.
class MyServices : public drawing::HostServices {
public:
    bool getPassword(std::string_view drawingName, bool isXref,
                     drawing::SecretString& password) override;
};

// The export's services: a password request answers true at once and leaves the password as
// it is.
class MyServices1 : public drawing::HostServices {
public:
    bool getPassword(std::string_view, bool, drawing::SecretString&) override { return true; }
};
