// The ini document engine: document and sections, the lexer and line parser, the reader and
// the crash-safe writer.
#include "base/ini_document.h"

#include "base/log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char FoldCase(unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

bool IsSeparator(unsigned char c) { return c == ';' || c == '=' || c == '[' || c == ']'; }

// A section name or key that reads back as itself (up to surrounding blanks).
bool IsReadableName(const std::string& name) {
    if (IniTrim(name).empty())
        return false;
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (IsSeparator(c) || c == '\n' || !(Ini::IsSpace(c) || Ini::IsPrintable(c)))
            return false;
    }
    return true;
}

// Values and comments stay on their line: a line feed, and a CR just before it, become spaces.
// A CR elsewhere reads back as it is.
std::string OneLine(const std::string& text) {
    if (text.find('\n') == std::string::npos)
        return text;
    std::string line = text;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\n' || (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n'))
            line[i] = ' ';
    }
    return line;
}

std::string SystemErrorText(const std::string& fileName, int error) {
    return "Can't open file '" + fileName + "'. System error: " + std::strerror(error);
}

IniWriter::RenameFunction gRenameFunction = nullptr;
std::atomic<unsigned> gTempCounter{0};

} // namespace

// ---- character classes and names ---------------------------------------------------------------

namespace Ini {

bool IsSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

bool IsPrintable(unsigned char c) { return (c >= 0x20 && c <= 0x7E) || c >= 0x80; }

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool LessNoCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(FoldCase(static_cast<unsigned char>(a[i])));
        auto cb = static_cast<unsigned char>(FoldCase(static_cast<unsigned char>(b[i])));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

} // namespace Ini

// ---- Section ------------------------------------------------------------------------------------

namespace {

std::string FoldedKey(const std::string& key) {
    std::string folded = key;
    for (char& ch : folded) {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return folded;
}

} // namespace

std::ptrdiff_t Section::FindKey(const std::string& key) const {
    if (key.empty())
        return -1;
    const auto found = m_index.find(FoldedKey(key));
    return found == m_index.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

bool Section::FindValue(const std::string& key, std::string& value) const {
    std::ptrdiff_t i = FindKey(key);
    if (i < 0)
        return false;
    value = m_entries[static_cast<size_t>(i)].value;
    return true;
}

void Section::SetValue(const std::string& key, const std::string& value) {
    std::ptrdiff_t i = FindKey(key);
    if (i >= 0) {
        m_entries[static_cast<size_t>(i)].value = value;
    } else {
        if (!key.empty())
            m_index.emplace(FoldedKey(key), m_entries.size());
        m_entries.push_back(IniEntry{key, value});
    }
}

void Section::AddComment(const std::string& text) { m_entries.push_back(IniEntry{std::string(), text}); }

void Section::RemoveValue(const std::string& key) {
    std::ptrdiff_t i = FindKey(key);
    if (i < 0)
        return;
    m_index.erase(FoldedKey(key));
    m_entries.erase(m_entries.begin() + i);
    for (auto& [folded, index] : m_index) {
        if (index > static_cast<size_t>(i))
            --index;
    }
}

void Section::GetKeys(std::vector<std::string>& keys) const {
    keys.clear();
    for (const IniEntry& entry : m_entries) {
        if (!entry.IsComment())
            keys.push_back(entry.key);
    }
}

void Section::Write(IniWriter& writer) const {
    writer.BeginSection(*this);
    for (const IniEntry& entry : m_entries) {
        if (entry.IsComment())
            writer.WriteComment(entry.value);
        else
            writer.WriteEntry(entry.key, entry.value);
    }
    writer.EndSection();
}

// ---- IniDocument --------------------------------------------------------------------------------

Section* IniDocument::FindSection(const std::string& name) {
    for (Section& section : m_sections) {
        if (Ini::EqualNoCase(section.Name(), name))
            return &section;
    }
    return nullptr;
}

const Section* IniDocument::FindSection(const std::string& name) const {
    return const_cast<IniDocument*>(this)->FindSection(name);
}

Section* IniDocument::GetOrCreateSection(const std::string& name) {
    if (Section* section = FindSection(name))
        return section;
    m_sections.emplace_back(name);
    return &m_sections.back();
}

void IniDocument::RemoveSection(const std::string& name) {
    for (auto it = m_sections.begin(); it != m_sections.end(); ++it) {
        if (Ini::EqualNoCase(it->Name(), name)) {
            m_sections.erase(it);
            return;
        }
    }
}

void IniDocument::RemoveAllSections() { m_sections.clear(); }

void IniDocument::GetSectionNames(std::vector<std::string>& names) const {
    names.clear();
    for (const Section& section : m_sections)
        names.push_back(section.Name());
}

void IniDocument::SortSections(bool ascending) {
    // std::list::sort is stable.
    m_sections.sort([](const Section& a, const Section& b) { return Ini::LessNoCase(a.Name(), b.Name()); });
    if (!ascending && m_sections.size() >= 2)
        m_sections.reverse();
}

void IniDocument::Write(IniWriter& writer) const {
    LogScope scope("IniWriter:" + Log::FileNameOf(writer.FileName()));
    writer.BeginDocument(*this);
    Section::Write(writer);
    for (const Section& section : m_sections)
        section.Write(writer);
    writer.EndDocument();
}

// ---- IniReader ----------------------------------------------------------------------------------

void IniReader::Read(IniDocument& document) {
    LogScope scope("IniReader:" + Log::FileNameOf(m_fileName));
    // Binary: the lexer takes CR LF and LF alike.
    std::ifstream input(m_fileName, std::ios::in | std::ios::binary);
    if (!input.is_open())
        return;
    IniLexer lexer(input);
    document.RemoveAllSections();

    Section* current = &document;
    IniLine line;
    while (lexer.ReadLine(line)) {
        switch (line.kind) {
        case 1: current = document.GetOrCreateSection(line.key); break;
        case 2: current->SetValue(line.key, line.value); break;
        case 3: current->AddComment(line.value); break;
        default: break;
        }
    }
    if (input.bad())
        IniThrowError(scope, "Can't read file '" + m_fileName + "'.");
}

// ---- IniWriter ----------------------------------------------------------------------------------

IniWriter::IniWriter(std::string fileName) : m_fileName(std::move(fileName)) {}

IniWriter::~IniWriter() { Discard(); }

void IniWriter::SetRenameFunction(RenameFunction function) { gRenameFunction = function; }

void IniWriter::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    m_buffer.clear();
}

void IniWriter::Fail(int error) {
    Discard();
    LogScope scope("IniWriter");
    IniThrowError(scope, SystemErrorText(m_fileName, error));
}

void IniWriter::BeginDocument(const IniDocument& document) {
    if (m_fd < 0) {
        // Replace what a symbolic link points to, not the link itself.
        m_targetPath = m_fileName;
        struct stat linkInfo {};
        if (::lstat(m_fileName.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
            if (char* resolved = ::realpath(m_fileName.c_str(), nullptr)) {
                m_targetPath = resolved;
                std::free(resolved);
            }
        }
        struct stat targetInfo {};
        bool targetExists = ::stat(m_targetPath.c_str(), &targetInfo) == 0;
        if (targetExists && S_ISDIR(targetInfo.st_mode))
            Fail(EISDIR);

        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_tempPath = m_targetPath + ".~" + std::to_string(::getpid()) + "-" +
                         std::to_string(gTempCounter.fetch_add(1));
            m_fd = ::open(m_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST) {
                int error = errno;
                m_tempPath.clear();
                Fail(error);
            }
        }
        if (m_fd < 0) {
            m_tempPath.clear();
            Fail(EEXIST);
        }
        if (targetExists)
            (void)::fchmod(m_fd, targetInfo.st_mode & 07777);
    }
    m_document = &document;
    m_section = nullptr;
    m_skipSection = false;
}

void IniWriter::EndDocument() {
    if (m_fd >= 0) {
        Flush();
        if (::fsync(m_fd) != 0)
            Fail(errno);
        int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            Fail(errno);
        RenameFunction rename = gRenameFunction ? gRenameFunction : &::rename;
        if (rename(m_tempPath.c_str(), m_targetPath.c_str()) != 0)
            Fail(errno);
        m_tempPath.clear();
        // Make the rename itself durable; a failure here loses nothing already written.
        std::string folder = m_targetPath;
        size_t cut = folder.find_last_of('/');
        folder = cut == std::string::npos ? std::string(".") : folder.substr(0, cut == 0 ? 1 : cut);
        int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            (void)::fsync(dirFd);
            ::close(dirFd);
        }
    }
    m_document = nullptr;
    m_section = nullptr;
}

void IniWriter::BeginSection(const Section& section) {
    m_section = &section;
    m_skipSection = false;
    if (m_document && &section == static_cast<const Section*>(m_document))
        return;
    if (!IsReadableName(section.Name())) {
        m_skipSection = true;
        LogScope scope("IniWriter");
        scope.Warning("Section '" + OneLine(section.Name()) +
                      "' left out: its name can't be read back from an ini file.");
        return;
    }
    Put("\r\n[" + section.Name() + "]\r\n");
}

void IniWriter::EndSection() {
    m_section = nullptr;
    m_skipSection = false;
}

void IniWriter::WriteEntry(const std::string& key, const std::string& value) {
    if (m_skipSection)
        return;
    if (!IsReadableName(key)) {
        LogScope scope("IniWriter");
        scope.Warning("Key '" + OneLine(key) + "' left out: it can't be read back from an ini file.");
        return;
    }
    Put(key + "=" + OneLine(value) + "\r\n");
}

void IniWriter::WriteComment(const std::string& text) {
    if (m_skipSection)
        return;
    Put(";" + OneLine(text) + "\r\n");
}

void IniWriter::Put(const std::string& text) {
    if (m_fd < 0)
        return;
    m_buffer += text;
    if (m_buffer.size() >= 65536)
        Flush();
}

void IniWriter::Flush() {
    size_t done = 0;
    while (done < m_buffer.size()) {
        ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    m_buffer.clear();
}

// ---- IniLexer -----------------------------------------------------------------------------------

bool IniLexer::GetChar(unsigned char& c) {
    if (m_pos >= m_line.size())
        return false;
    c = static_cast<unsigned char>(m_line[m_pos++]);
    return true;
}

int32_t IniLexer::NextLine() {
    m_text.clear();
    if (!std::getline(m_input, m_line)) {
        m_line.clear();
        m_pos = 0;
        m_kind = kEndOfFile;
        return m_kind;
    }
    if (!m_line.empty() && m_line.back() == '\r')
        m_line.pop_back();
    m_pos = 0;
    if (m_lineNumber < INT32_MAX)
        ++m_lineNumber;
    m_column = 0;
    m_kind = kEndOfLine;
    return m_kind;
}

int32_t IniLexer::Next() {
    LogScope scope("IniLexer");
    m_text.clear();
    unsigned char c = 0;
    if (!GetChar(c))
        return NextLine();
    ++m_column;
    if (IsSeparator(c)) {
        m_kind = c;
        return m_kind;
    }
    if (Ini::IsSpace(c)) {
        m_text += static_cast<char>(c);
        while (GetChar(c)) {
            if (!Ini::IsSpace(c)) {
                UngetChar();
                break;
            }
            m_text += static_cast<char>(c);
            ++m_column;
        }
        m_kind = kWhite;
        return m_kind;
    }
    if (Ini::IsPrintable(c)) {
        m_text += static_cast<char>(c);
        while (GetChar(c)) {
            if (!Ini::IsPrintable(c) || IsSeparator(c)) {
                UngetChar();
                break;
            }
            m_text += static_cast<char>(c);
            ++m_column;
        }
        m_kind = kWord;
        return m_kind;
    }
    scope.Warning(IniErrorText(*this, "Invalid token!"));
    m_pos = m_line.size();
    return NextLine();
}

int32_t IniLexer::ReadRestOfLine() {
    m_text.clear();
    if (m_pos >= m_line.size())
        return NextLine();
    m_text.assign(m_line, m_pos, std::string::npos);
    m_column += static_cast<int32_t>(std::min<size_t>(m_text.size(), INT32_MAX - m_column));
    m_pos = m_line.size();
    m_kind = kRestOfLine;
    return m_kind;
}

std::string IniLexer::ReadName(bool advance) {
    if (advance)
        Next();
    std::string name;
    while (m_kind == kWord || m_kind == kWhite) {
        name += m_text;
        Next();
    }
    return IniTrim(name);
}

std::string IniLexer::ReadValue(bool trim) {
    if (ReadRestOfLine() != kRestOfLine)
        return std::string();
    std::string value = trim ? IniTrim(m_text) : m_text;
    Next();
    return value;
}

bool IniLexer::ReadLine(IniLine& line) {
    LogScope scope("ReadLine");
    while (m_kind == kEndOfLine || m_kind == kWhite)
        Next();
    switch (m_kind) {
    case kWord: {
        std::string key = ReadName(false);
        if (m_kind == kWhite)
            Next();
        if (m_kind != kEquals)
            IniThrowError(scope, "'=' expected!", this);
        line.kind = 2;
        line.key = std::move(key);
        line.value = ReadValue(false);
        break;
    }
    case kEndOfFile:
        return false;
    case kSemicolon:
        line.kind = 3;
        line.key.clear();
        line.value = ReadValue(false);
        break;
    case kOpenBracket: {
        std::string name = ReadName(true);
        if (m_kind != kCloseBracket)
            IniThrowError(scope, "']' expected!", this);
        if (name.empty())
            IniThrowError(scope, "Section name is empty!", this);
        line.kind = 1;
        line.key = std::move(name);
        line.value.clear();
        Next();
        break;
    }
    default:
        IniThrowError(scope, "Invalid token!", this);
    }
    if (m_kind != kEndOfFile && m_kind != kEndOfLine)
        IniThrowError(scope, "Invalid token!", this);
    return true;
}

std::string IniLexer::Position() const {
    return "(Line " + std::to_string(m_lineNumber) + " Col " + std::to_string(m_column) + "):";
}

// ---- free helpers -------------------------------------------------------------------------------

std::string IniTrim(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string IniErrorText(const IniLexer& lexer, const std::string& message) {
    return lexer.Position() + " " + message;
}

void IniThrowError(LogScope& scope, const std::string& message, const IniLexer* lexer) {
    scope.Error(lexer ? IniErrorText(*lexer, message) : message);
    throw Ini::ini_error(message);
}
