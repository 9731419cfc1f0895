// The ini document engine: an ini file held in memory as sections of key lines and comments,
// the line lexer and reader that fill it, and the writer that stores it in a fixed form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

class LogScope;
class IniWriter;

namespace Ini {

// The engine's exception: a syntax error while reading, or a file that cannot be written.
// Holds the bare message (without the position); thrown and caught by value.
class ini_error {
public:
    explicit ini_error(std::string message) : message_(std::move(message)) {}
    const std::string& message() const { return message_; }
    const char* what() const { return message_.c_str(); }

private:
    std::string message_;
};

// Character classes of the lexer, a fixed byte table that never depends on the locale:
// white space is 0x09..0x0D and the space; printable is 0x20..0x7E and every byte from 0x80
// (so Windows-1252 and UTF-8 texts are words). The space is in both classes.
bool IsSpace(unsigned char c);
bool IsPrintable(unsigned char c);

// Equality and order of names and keys ignoring the case of the letters A..Z.
bool EqualNoCase(const std::string& a, const std::string& b);
bool LessNoCase(const std::string& a, const std::string& b);

} // namespace Ini

// One line of a section: a key line (key and value), or, when the key is empty, a comment
// line whose value is the comment text without the leading ';'.
struct IniEntry {
    std::string key;
    std::string value;
    bool IsComment() const { return key.empty(); }
};

// A named, ordered list of entries. Keys are unique ignoring case and keep the letter case
// with which they were first added.
class Section {
public:
    Section() = default;
    explicit Section(std::string name) : m_name(std::move(name)) {}
    virtual ~Section() = default;
    Section(const Section&) = default;
    Section& operator=(const Section&) = default;
    Section(Section&&) = default;
    Section& operator=(Section&&) = default;

    // Writes the section header (none for a document's own part) and every entry in order.
    virtual void Write(IniWriter& writer) const;

    // Value of the first key line whose key equals the key ignoring case; false (and the out
    // value untouched) when there is none. Comment lines never match, not even an empty key.
    bool FindValue(const std::string& key, std::string& value) const;
    // Replaces the value of an existing key line or appends a new entry. An empty key
    // appends a comment line whose text is the value.
    void SetValue(const std::string& key, const std::string& value);
    void AddComment(const std::string& text);
    // Removes the first key line with that key; nothing when there is none.
    void RemoveValue(const std::string& key);
    // Empties the list, then appends the keys of the key lines in order.
    void GetKeys(std::vector<std::string>& keys) const;

    const std::string& Name() const { return m_name; }
    const std::vector<IniEntry>& Entries() const { return m_entries; }

protected:
    // Index of the key line with that key, or -1.
    std::ptrdiff_t FindKey(const std::string& key) const;

    std::vector<IniEntry> m_entries;
    std::string m_name;

private:
    // Key lines by their key folded to lower case (A..Z only, as keys compare), so that a
    // section of many keys reads and answers without a search through every line.
    std::unordered_map<std::string, size_t> m_index;
};

// A whole ini file: its own (nameless) part holds the entries before the first section
// header; the sections follow in file or insertion order, names unique ignoring case.
// Sections are held in a list, so a section pointer stays valid until that section is removed.
class IniDocument : public Section {
public:
    IniDocument() = default;
    ~IniDocument() override = default;
    IniDocument(const IniDocument&) = default;
    IniDocument& operator=(const IniDocument&) = default;

    // Writes the whole file through the writer; throws Ini::ini_error when it cannot be written.
    void Write(IniWriter& writer) const override;

    Section* FindSection(const std::string& name);
    const Section* FindSection(const std::string& name) const;
    Section* GetOrCreateSection(const std::string& name);
    void RemoveSection(const std::string& name);
    // Removes every section; the top-level entries stay.
    void RemoveAllSections();
    void GetSectionNames(std::vector<std::string>& names) const;
    // Stable sort by name ignoring case; reversed afterwards when ascending is false.
    void SortSections(bool ascending);

    const std::list<Section>& Sections() const { return m_sections; }

private:
    std::list<Section> m_sections;
};

// Fills a document from a text file. Accepts LF and CRLF line ends and a last line without one.
class IniReader {
public:
    explicit IniReader(std::string fileName) : m_fileName(std::move(fileName)) {}
    virtual ~IniReader() = default;

    // Removes the document's sections and reads the file into it. A file that cannot be
    // opened leaves the document as it was. A syntax error is logged with its position and
    // thrown as Ini::ini_error; what was read before the failing line stays in the document.
    // A read error of the system is logged and thrown as well.
    void Read(IniDocument& document);

private:
    std::string m_fileName;
};

// Writes a document in the fixed form: top-level entries first, then for every section an
// empty line and "[name]", then "key=value" and ";comment" lines, every line ending in CR LF.
//
// The text goes to a new temporary file in the target's folder, which is flushed to the disk
// and then renamed over the target; a failure at any step leaves the old file as it was,
// removes the temporary file, logs "Can't open file '<name>'. System error: <text>" and throws
// Ini::ini_error.
//
// Names and keys that could not be read back (a section name or key that is blank or holds
// one of "[];=", a line feed or a control byte other than white space) are left out with a
// Warning, so a written file always reads back; a line feed inside a value or comment (with a CR
// just before it) is written as a space.
class IniWriter {
public:
    explicit IniWriter(std::string fileName);
    virtual ~IniWriter();
    IniWriter(const IniWriter&) = delete;
    IniWriter& operator=(const IniWriter&) = delete;

    // Opens the temporary file (once) and remembers the document.
    void BeginDocument(const IniDocument& document);
    // Flushes, syncs and renames the temporary file over the target, then forgets the document.
    void EndDocument();
    void BeginSection(const Section& section);
    void EndSection();
    void WriteEntry(const std::string& key, const std::string& value);
    void WriteComment(const std::string& text);

    const std::string& FileName() const { return m_fileName; }

    // Test seam: the function that renames the finished temporary file over the target
    // (same contract as ::rename: 0 on success, -1 with errno set). Null restores ::rename.
    using RenameFunction = int (*)(const char* from, const char* to);
    static void SetRenameFunction(RenameFunction function);

private:
    void Put(const std::string& text);
    void Flush();
    [[noreturn]] void Fail(int error);
    void Discard();

    std::string m_fileName;
    std::string m_targetPath;  // m_fileName, or what it links to when it is a symbolic link
    std::string m_tempPath;
    int m_fd = -1;
    std::string m_buffer;
    const IniDocument* m_document = nullptr;
    const Section* m_section = nullptr;
    bool m_skipSection = false;
};

// The result of parsing one line.
struct IniLine {
    int32_t kind = 0;  // 1 section header, 2 key line, 3 comment line
    std::string key;   // section name (kind 1) or key (kind 2)
    std::string value; // value (kind 2) or comment text (kind 3)
};

// Splits the lines of an input stream into tokens and parses them.
class IniLexer {
public:
    enum Kind : int32_t {
        kWhite = 0,
        kWord = 1,
        kRestOfLine = 2,
        kEndOfFile = 3,
        kEndOfLine = 4,
        kSemicolon = ';',
        kEquals = '=',
        kOpenBracket = '[',
        kCloseBracket = ']',
    };

    explicit IniLexer(std::istream& input) : m_input(input) {}

    int32_t Next();
    int32_t NextLine();
    int32_t ReadRestOfLine();
    std::string ReadName(bool advance);
    std::string ReadValue(bool trim);
    // Parses one line; false at the end of the file. Throws Ini::ini_error on a syntax error.
    bool ReadLine(IniLine& line);
    // "(Line <line> Col <column>):"
    std::string Position() const;

    int32_t Kind() const { return m_kind; }
    const std::string& Text() const { return m_text; }
    int32_t LineNumber() const { return m_lineNumber; }
    int32_t Column() const { return m_column; }

private:
    bool GetChar(unsigned char& c);
    void UngetChar() { --m_pos; }

    std::istream& m_input;
    std::string m_line;  // the current line, without its line end
    size_t m_pos = 0;    // next character of m_line
    std::string m_text;
    int32_t m_kind = kEndOfLine;
    int32_t m_lineNumber = -1;
    int32_t m_column = 0;
};

// Removes spaces, tabs, CRs and LFs from both ends.
std::string IniTrim(const std::string& text);
// The lexer's position text, a space and the message.
std::string IniErrorText(const IniLexer& lexer, const std::string& message);
// Posts the message as an Error through the scope (with the lexer's position in front when a
// lexer is given) and throws Ini::ini_error with the bare message.
[[noreturn]] void IniThrowError(LogScope& scope, const std::string& message,
                                const IniLexer* lexer = nullptr);
