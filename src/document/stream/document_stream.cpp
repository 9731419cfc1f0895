// The document stream: typed values, texts, raw runs, groups and blocks in the ASCII and the
// big-endian binary form, and the case-insensitive name order that shares this file.
#include "document/stream/document_stream.h"

#include "base/app_folders.h"
#include "document/stream/byte_scrambler.h"
#include "document/stream/doc_container.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

struct DocumentStreamAccess {
    static std::FILE* File(DocumentStream* s) { return s->file_; }
    static int& Depth(DocumentStream* s) { return s->depth_; }
    static bool& AfterInlineNumber(DocumentStream* s) { return s->afterInlineNumber_; }
    static bool& ReadFailed(DocumentStream* s) { return s->lastReadFailed_; }
    static DocumentMemoryFile*& Memory(DocumentStream* s) { return s->memory_; }
};

// A document written through memory. Every block's length is patched after its contents, so
// a file stream would flush and seek back once per record; here the whole document is laid out
// in memory and reaches the disk in one run of writes when it is synced or closed. Only what
// changed since the last sync is written again.
struct DocumentMemoryFile {
    int fd = -1;
    std::vector<char> data;
    size_t pos = 0;
    size_t dirtyFrom = 0;  // the lowest byte changed since the last sync
};

namespace {

// The reason of the first failed system call of the stream opened last on this thread.
thread_local int tSystemError = 0;

// Keeps the reason of a call that just failed (errno, or EIO where it gave none); the first
// failure is the one reported.
void NoteSystemError(int reason) {
    if (tSystemError == 0)
        tSystemError = reason != 0 ? reason : EIO;
}

ssize_t MemoryWrite(void* cookie, const char* bytes, size_t size) {
    auto* m = static_cast<DocumentMemoryFile*>(cookie);
    if (size == 0)
        return 0;
    try {
        if (m->data.size() < m->pos + size) {
            if (m->data.capacity() < m->pos + size)
                m->data.reserve(std::max(m->pos + size, m->data.capacity() * 2));
            m->data.resize(m->pos + size);
        }
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        NoteSystemError(ENOMEM);
        return -1;
    }
    std::memcpy(m->data.data() + m->pos, bytes, size);
    m->dirtyFrom = std::min(m->dirtyFrom, m->pos);
    m->pos += size;
    return static_cast<ssize_t>(size);
}

ssize_t MemoryRead(void* cookie, char* bytes, size_t size) {
    auto* m = static_cast<DocumentMemoryFile*>(cookie);
    if (m->pos >= m->data.size())
        return 0;
    const size_t n = std::min(size, m->data.size() - m->pos);
    std::memcpy(bytes, m->data.data() + m->pos, n);
    m->pos += n;
    return static_cast<ssize_t>(n);
}

int MemorySeek(void* cookie, off64_t* offset, int whence) {
    auto* m = static_cast<DocumentMemoryFile*>(cookie);
    off64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<off64_t>(m->pos);
    else if (whence == SEEK_END)
        base = static_cast<off64_t>(m->data.size());
    else if (whence != SEEK_SET)
        return -1;
    const off64_t target = base + *offset;
    if (target < 0) {
        errno = EINVAL;
        return -1;
    }
    // Past the end the gap reads as zero bytes once something is written there.
    if (static_cast<size_t>(target) > m->data.size()) {
        try {
            m->data.resize(static_cast<size_t>(target));
        } catch (const std::bad_alloc&) {
            errno = ENOMEM;
            NoteSystemError(ENOMEM);
            return -1;
        }
    }
    m->pos = static_cast<size_t>(target);
    *offset = target;
    return 0;
}

// Writes the changed tail of the memory to the disk.
bool MemoryToDisk(DocumentMemoryFile* m) {
    size_t at = m->dirtyFrom;
    while (at < m->data.size()) {
        const ssize_t n = ::pwrite(m->fd, m->data.data() + at, m->data.size() - at,
                                   static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            NoteSystemError(n < 0 ? errno : EIO);
            return false;
        }
        at += static_cast<size_t>(n);
    }
    m->dirtyFrom = m->data.size();
    return true;
}

int MemoryClose(void* cookie) {
    auto* m = static_cast<DocumentMemoryFile*>(cookie);
    const bool written = MemoryToDisk(m);
    const bool closed = ::close(m->fd) == 0;
    if (!closed)
        NoteSystemError(errno);
    delete m;
    return written && closed ? 0 : EOF;
}

// Opens path for writing through memory; null when it cannot be opened.
std::FILE* OpenMemoryFile(const char* path, DocumentMemoryFile** memory) {
    const int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        NoteSystemError(errno);
        return nullptr;
    }
    auto* m = new (std::nothrow) DocumentMemoryFile;
    if (!m) {
        ::close(fd);
        return nullptr;
    }
    m->fd = fd;
    const cookie_io_functions_t io{MemoryRead, MemoryWrite, MemorySeek, MemoryClose};
    std::FILE* f = fopencookie(m, "w+", io);
    if (!f) {
        ::close(fd);
        delete m;
        return nullptr;
    }
    // The memory is the buffer: a large stdio buffer only cuts the number of copies.
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    *memory = m;
    return f;
}

} // namespace

DocumentStream::DocumentStream(std::FILE* file, uint8_t type) : file_(file), type_(type) {}

DocumentStream::~DocumentStream() { Close(); }

int DocumentStream::Close() {
    if (!file_)
        return 0;
    const bool viaMemory = memory_ != nullptr;  // its own close notes what failed
    const int result = std::fclose(file_);
    if (result != 0 && !viaMemory)
        NoteSystemError(errno);
    file_ = nullptr;
    memory_ = nullptr;  // freed by the close
    return result == 0 ? 0 : EOF;
}

int DocumentStream::SyncToDisk() {
    if (!file_)
        return 0;
    if (std::fflush(file_) != 0)
        return -1;
    if (memory_ && !MemoryToDisk(memory_))
        return -1;
    const int fd = memory_ ? memory_->fd : fileno(file_);
    if (fd < 0 || ::fsync(fd) != 0) {
        NoteSystemError(fd < 0 ? EBADF : errno);
        return -1;
    }
    return 0;
}

namespace {

using A = DocumentStreamAccess;

// A document's stream is read and written by one thread only: its bytes go without the stdio
// lock, which taken for every byte was a good part of opening a large document.
int GetC(std::FILE* f) { return getc_unlocked(f); }
int PutC(int c, std::FILE* f) { return putc_unlocked(c, f); }

constexpr int kMaxStringLength = 32767;  // the length prefix is a 16-bit value
constexpr int kHexBytesPerLine = 40;
constexpr int kStdStringArea = 6144;

bool IsAsciiType(uint8_t type) { return type == STRM_ASCII_DOCUMENT || type == STRM_PLAIN_ASCII; }
bool IsBinaryType(uint8_t type) {
    return type == STRM_BINARY_DOCUMENT || type == STRM_PLAIN_BINARY;
}
bool HasBlocks(uint8_t type) { return type == STRM_ASCII_DOCUMENT || type == STRM_BINARY_DOCUMENT; }
bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsNumberChar(int c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '+' || c == '-';
}

// ---- bytes ------------------------------------------------------------------------------------

// The single-byte path of every typed binary value.
void PutByte(DocumentStream* s, uint8_t b) {
    if (STRM_ScrambleActive()) {
        STRM_ScrambledPut(A::File(s), b);
        return;
    }
    PutC(b, A::File(s));
}

uint8_t GetByte(DocumentStream* s) {
    if (STRM_ScrambleActive()) {
        uint8_t plain = 0;
        if (!STRM_ScrambledGet(A::File(s), &plain)) {
            A::ReadFailed(s) = true;
            return 0;
        }
        return plain;
    }
    const int c = GetC(A::File(s));
    if (c == EOF) {
        A::ReadFailed(s) = true;
        return 0;
    }
    return static_cast<uint8_t>(c);
}

int PutBigEndian(DocumentStream* s, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        PutByte(s, static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}

uint64_t GetBigEndian(DocumentStream* s, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | GetByte(s);
    return value;
}

int PutText(DocumentStream* s, std::string_view text) {
    if (text.empty())
        return 0;
    return static_cast<int>(std::fwrite(text.data(), 1, text.size(), A::File(s)));
}

// ---- ASCII number text ------------------------------------------------------------------------

char Separator(DocumentStream* s) { return A::Depth(s) > 0 ? ' ' : '\n'; }

int PutNumberText(DocumentStream* s, std::string_view digits, int width) {
    std::string text;
    if (static_cast<int>(digits.size()) < width)
        text.assign(width - digits.size(), ' ');
    text.append(digits);
    text.push_back(Separator(s));
    return PutText(s, text);
}

int PutInteger(DocumentStream* s, int64_t value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return PutNumberText(s, std::string_view(buf, r.ptr - buf), 0);
}

int PutFixed(DocumentStream* s, double value, int width, int decimals) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return PutNumberText(s, std::string_view(buf, r.ptr - buf), width);
}

// Reads one line; a line ends at CR, LF, CR LF or LF CR. False when nothing was read before
// the end of the file.
bool ReadLine(DocumentStream* s, std::string* line) {
    std::FILE* f = A::File(s);
    line->clear();
    bool any = false;
    int c;
    while ((c = GetC(f)) != EOF) {
        any = true;
        if (c == '\r' || c == '\n') {
            const int next = GetC(f);
            const bool pair = (c == '\r' && next == '\n') || (c == '\n' && next == '\r');
            if (next != EOF && !pair)
                std::ungetc(next, f);
            return true;
        }
        line->push_back(static_cast<char>(c));
    }
    return any;
}

// Before a text item: drops the separator blank of a number scanned from the same line.
void DropInlineSeparator(DocumentStream* s) {
    if (!A::AfterInlineNumber(s))
        return;
    A::AfterInlineNumber(s) = false;
    std::FILE* f = A::File(s);
    const int c = GetC(f);
    if (c != ' ' && c != EOF)
        std::ungetc(c, f);
}

// The text of the next number: a line of its own at depth 0, else scanned from the running
// text. False when the file holds no more.
bool ReadNumberText(DocumentStream* s, std::string* text) {
    text->clear();
    if (A::Depth(s) <= 0) {
        A::AfterInlineNumber(s) = false;
        if (!ReadLine(s, text)) {
            A::ReadFailed(s) = true;
            return false;
        }
        return true;
    }
    std::FILE* f = A::File(s);
    int c;
    do
        c = GetC(f);
    while (c != EOF && IsSpace(c));
    if (c == EOF) {
        A::ReadFailed(s) = true;
        return false;
    }
    while (c != EOF && IsNumberChar(c)) {
        text->push_back(static_cast<char>(c));
        c = GetC(f);
    }
    if (c != EOF)
        std::ungetc(c, f);
    A::AfterInlineNumber(s) = true;
    return true;
}

std::string_view TrimForNumber(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && IsSpace(static_cast<unsigned char>(t[i])))
        ++i;
    t.remove_prefix(i);
    if (!t.empty() && t[0] == '+' && t.size() > 1 && t[1] != '-')
        t.remove_prefix(1);
    return t;
}

// Decimal or hexadecimal integer at the start of the text; false (value 0) when there is none.
// Values beyond 64 bits saturate; callers keep the low bits as a C conversion would.
bool ParseInteger(std::string_view t, int base, int64_t* value) {
    *value = 0;
    t = TrimForNumber(t);
    bool negative = false;
    if (!t.empty() && t[0] == '-') {
        negative = true;
        t.remove_prefix(1);
    }
    if (base == 16 && t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        t.remove_prefix(2);
    uint64_t magnitude = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), magnitude, base);
    if (r.ec == std::errc::invalid_argument)
        return false;
    if (r.ec == std::errc::result_out_of_range)
        magnitude = UINT64_MAX;
    const uint64_t bits = negative ? (0 - magnitude) : magnitude;
    *value = static_cast<int64_t>(bits);
    return true;
}

template <typename T>
bool ParseFloating(std::string_view t, T* value) {
    *value = 0;
    t = TrimForNumber(t);
    const auto r = std::from_chars(t.data(), t.data() + t.size(), *value);
    if (r.ec == std::errc::invalid_argument) {
        *value = 0;
        return false;
    }
    return true;  // out of range: from_chars leaves the value at 0
}

// A number that does not parse reads as 0 and counts as a failed read, so that list readers
// stop instead of taking the same text again and again.
int64_t ReadAsciiInteger(DocumentStream* s, int base) {
    std::string text;
    if (!ReadNumberText(s, &text))
        return 0;
    int64_t value = 0;
    if (!ParseInteger(text, base, &value))
        A::ReadFailed(s) = true;
    return value;
}

template <typename T>
T ReadAsciiFloating(DocumentStream* s) {
    std::string text;
    if (!ReadNumberText(s, &text))
        return 0;
    T value = 0;
    if (!ParseFloating<T>(text, &value))
        A::ReadFailed(s) = true;
    return value;
}

// A text item of an ASCII stream takes a line of its own. A text that holds a line break (a
// multi-line text box), or that starts with the mark, is written as the mark (0x01), its length
// in bytes, a colon and its bytes as they are, then the line's end: every other text is written
// as before, so the documents of older versions read alike and what they could not hold now
// reads back whole.
constexpr char kCountedTextMark = '\x01';

bool NeedsCountedForm(std::string_view text) {
    return (!text.empty() && text.front() == kCountedTextMark) ||
           text.find_first_of("\r\n") != std::string_view::npos;
}

int WriteTextLine(DocumentStream* s, std::string_view text) {
    std::FILE* f = A::File(s);
    int n = 0;
    if (NeedsCountedForm(text)) {
        const std::string head = kCountedTextMark + std::to_string(text.size()) + ":";
        n += PutText(s, head);
    }
    n += PutText(s, text);
    PutC('\n', f);
    return n + 1;
}

// Consumes the line's end that follows a text of the earlier form: true at LF, CR, CR LF or
// the end of the file; anything else is put back and answers false.
bool TakeLineEnd(std::FILE* f) {
    const int c = GetC(f);
    if (c == EOF)
        return true;
    if (c == '\n')
        return true;
    if (c == '\r') {
        const int next = GetC(f);
        if (next != '\n' && next != EOF)
            std::ungetc(next, f);
        return true;
    }
    std::ungetc(c, f);
    return false;
}

// The next text item of an ASCII stream (either form). False when the file holds no more, or
// when a counted text is cut short. expected, when the record gives the text's byte count:
// documents of earlier versions wrote a text with line breaks as it was, over several lines;
// a plain line shorter than the count that ends at a break is such a text, and the count of
// bytes from the line's start, followed by a line's end, is taken instead.
bool ReadTextItem(DocumentStream* s, std::string* text, size_t expected = std::string::npos) {
    std::FILE* f = A::File(s);
    text->clear();
    const int64_t itemStart = ftello(f);
    const int first = GetC(f);
    if (first == EOF)
        return false;
    if (first != kCountedTextMark) {
        std::ungetc(first, f);
        if (!ReadLine(s, text))
            return false;
        if (expected == std::string::npos || text->size() >= expected || expected > (1u << 24) ||
            itemStart < 0)
            return true;
        const int64_t lineEnd = ftello(f);
        std::string bytes(expected, '\0');
        if (fseeko(f, itemStart, SEEK_SET) == 0 && std::fread(bytes.data(), 1, expected, f) == expected &&
            bytes.find_first_of("\r\n") != std::string::npos && TakeLineEnd(f)) {
            *text = std::move(bytes);
            return true;
        }
        fseeko(f, lineEnd, SEEK_SET);  // not of that form: the line as it was read
        return true;
    }
    // The counted form: digits, a colon, that many bytes, the line's end.
    size_t count = 0;
    int c;
    int digits = 0;
    while ((c = GetC(f)) != EOF && c >= '0' && c <= '9' && digits < 10) {
        count = count * 10 + static_cast<size_t>(c - '0');
        ++digits;
    }
    if (c != ':' || digits == 0 || count > (1u << 24))
        return false;
    text->resize(count);
    if (count > 0 && std::fread(text->data(), 1, count, f) != count) {
        text->clear();
        return false;
    }
    std::string rest;
    ReadLine(s, &rest);  // the line's end (nothing else is written after the bytes)
    return true;
}

int WriteLengthPrefixed(DocumentStream* s, uint8_t type, const char* text, size_t length) {
    if (!s)
        return 0;
    const bool ascii = IsAsciiType(type);
    if (!ascii && !IsBinaryType(type))
        return 0;
    const int n = static_cast<int>(std::min<size_t>(length, kMaxStringLength));
    int written = STRM_WriteShort(s, type, static_cast<int16_t>(n));
    if (n <= 0)
        return written;
    if (ascii)
        return written + WriteTextLine(s, std::string_view(text, n));
    written += PutText(s, std::string_view(text, n));
    PutC(0, A::File(s));
    return written + 1;
}

} // namespace

// ---- opening and closing ------------------------------------------------------------------------

DocumentStream* STRM_OpenFile(uint8_t type, int16_t mode, const char* path, double* versionOut,
                              int16_t processHeader) {
    if (!path || type < 1 || type > 16 || type == 3 || type == 5 || type == 14)
        return nullptr;
    if (mode != STRM_MODE_READ && mode != STRM_MODE_WRITE)
        return nullptr;
    // Files are always opened as bytes: line ends are written as LF and read in any form.
    // Documents with blocks are written through memory (their lengths are patched afterwards).
    DocumentMemoryFile* memory = nullptr;
    std::FILE* f = nullptr;
    tSystemError = 0;
    if (mode == STRM_MODE_READ)
        f = std::fopen(path, "rb");
    else if (HasBlocks(type))
        f = OpenMemoryFile(path, &memory);
    else
        f = std::fopen(path, "wb");
    if (!f) {
        NoteSystemError(errno);
        return nullptr;
    }
    DocumentStream* s = new DocumentStream(f, type);
    DocumentStreamAccess::Memory(s) = memory;
    // The document container around the two document types, when the caller asks for it.
    if (processHeader && (type == STRM_BINARY_DOCUMENT || type == STRM_ASCII_DOCUMENT)) {
        bool ok = true;
        if (mode == STRM_MODE_WRITE) {
            if (type == STRM_BINARY_DOCUMENT)
                ok = STRM_WritePrologue(s, GetFileFormatVersion()) != 0;
            ok = ok && STRM_Header(s, type, mode, versionOut) != 0;
        } else {
            if (type == STRM_BINARY_DOCUMENT)
                ok = STRM_ProbeDocument(s);
            ok = ok && STRM_Header(s, type, mode, versionOut) != 0;
        }
        if (!ok) {
            delete s;
            return nullptr;
        }
    }
    return s;
}

int STRM_SystemError() { return tSystemError; }

int STRM_CloseFile(DocumentStream* s, uint8_t type) {
    (void)type;
    if (!s)
        return 0;
    const int result = s->Close();
    delete s;
    return result;
}

int STRM_Flush(DocumentStream* s) {
    if (!s || !s->GetFile())
        return 0;
    return s->SyncToDisk();
}

// ---- typed values -------------------------------------------------------------------------------

int STRM_WriteByte(DocumentStream* s, uint8_t type, uint8_t value) {
    if (!s)
        return 0;
    if (IsBinaryType(type)) {
        PutByte(s, value);
        return 1;
    }
    if (IsAsciiType(type))
        return PutInteger(s, static_cast<int8_t>(value));
    return 0;
}

uint8_t STRM_ReadByte(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    A::ReadFailed(s) = false;
    if (IsBinaryType(type))
        return GetByte(s);
    if (IsAsciiType(type))
        return static_cast<uint8_t>(ReadAsciiInteger(s, 10) & 0xFF);
    return 0;
}

int STRM_WriteBool(DocumentStream* s, uint8_t type, int16_t value) {
    return STRM_WriteByte(s, type, value ? 'T' : 'F');
}

int16_t STRM_ReadBool(DocumentStream* s, uint8_t type) {
    return STRM_ReadByte(s, type) == 'T' ? 1 : 0;
}

int STRM_WriteShort(DocumentStream* s, uint8_t type, int16_t value) {
    if (!s)
        return 0;
    if (IsBinaryType(type))
        return PutBigEndian(s, static_cast<uint16_t>(value), 2);
    if (IsAsciiType(type))
        return PutInteger(s, value);
    return 0;
}

int16_t STRM_ReadShort(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    A::ReadFailed(s) = false;
    if (IsBinaryType(type))
        return static_cast<int16_t>(static_cast<uint16_t>(GetBigEndian(s, 2)));
    if (IsAsciiType(type))
        return static_cast<int16_t>(static_cast<uint16_t>(ReadAsciiInteger(s, 10)));
    return 0;
}

int STRM_WriteInt(DocumentStream* s, uint8_t type, int32_t value) {
    return STRM_WriteLong(s, type, value);  // the same 32-bit form in both encodings
}

int32_t STRM_ReadInt(DocumentStream* s, uint8_t type) { return STRM_ReadLong(s, type); }

int STRM_WriteLong(DocumentStream* s, uint8_t type, int32_t value) {
    if (!s)
        return 0;
    if (IsBinaryType(type))
        return PutBigEndian(s, static_cast<uint32_t>(value), 4);
    if (IsAsciiType(type))
        return PutInteger(s, value);
    return 0;
}

int32_t STRM_ReadLong(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    A::ReadFailed(s) = false;
    if (IsBinaryType(type))
        return static_cast<int32_t>(static_cast<uint32_t>(GetBigEndian(s, 4)));
    if (IsAsciiType(type))
        return static_cast<int32_t>(static_cast<uint32_t>(ReadAsciiInteger(s, 10)));
    return 0;
}

int STRM_WriteHex32(DocumentStream* s, uint8_t type, uint32_t value) {
    if (!s)
        return 0;
    if (IsBinaryType(type))
        return PutBigEndian(s, value, 4);
    if (IsAsciiType(type)) {
        char buf[16];
        static const char kDigits[] = "0123456789ABCDEF";
        for (int i = 0; i < 8; ++i)
            buf[i] = kDigits[(value >> (28 - 4 * i)) & 0xF];
        return PutNumberText(s, std::string_view(buf, 8), 0);
    }
    return 0;
}

uint32_t STRM_ReadHex32(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    A::ReadFailed(s) = false;
    if (IsBinaryType(type))
        return static_cast<uint32_t>(GetBigEndian(s, 4));
    if (IsAsciiType(type))
        return static_cast<uint32_t>(static_cast<uint64_t>(ReadAsciiInteger(s, 16)));
    return 0;
}

int STRM_WriteFloat(DocumentStream* s, uint8_t type, float value) {
    if (!s)
        return 0;
    if (IsBinaryType(type))
        return PutBigEndian(s, std::bit_cast<uint32_t>(value), 4);
    if (IsAsciiType(type))
        return PutFixed(s, value, 18, 8);
    return 0;
}

float STRM_ReadFloat(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    A::ReadFailed(s) = false;
    if (IsBinaryType(type))
        return std::bit_cast<float>(static_cast<uint32_t>(GetBigEndian(s, 4)));
    if (IsAsciiType(type))
        return ReadAsciiFloating<float>(s);
    return 0;
}

int STRM_WriteDouble(DocumentStream* s, uint8_t type, double value) {
    if (!s)
        return 0;
    if (IsBinaryType(type))
        return PutBigEndian(s, std::bit_cast<uint64_t>(value), 8);
    if (IsAsciiType(type))
        return PutFixed(s, value, 26, 16);
    return 0;
}

double STRM_ReadDouble(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    A::ReadFailed(s) = false;
    if (IsBinaryType(type))
        return std::bit_cast<double>(GetBigEndian(s, 8));
    if (IsAsciiType(type))
        return ReadAsciiFloating<double>(s);
    return 0;
}

// ---- texts ------------------------------------------------------------------------------------

int STRM_WriteChars(DocumentStream* s, uint8_t type, const char* text, int32_t width) {
    if (!s || width <= 0)
        return 0;
    const size_t length = text ? strnlen(text, static_cast<size_t>(width)) : 0;
    if (IsAsciiType(type))
        return WriteTextLine(s, std::string_view(text ? text : "", length));
    if (IsBinaryType(type)) {
        // The field is exactly width bytes; what follows the text is zero.
        int n = PutText(s, std::string_view(text ? text : "", length));
        for (size_t i = length; i < static_cast<size_t>(width); ++i, ++n)
            PutC(0, A::File(s));
        return n;
    }
    return 0;
}

int32_t STRM_ReadChars(DocumentStream* s, uint8_t type, char* area, int32_t width) {
    return STRM_ReadCharsOfLength(s, type, area, width, -1);
}

int32_t STRM_ReadCharsOfLength(DocumentStream* s, uint8_t type, char* area, int32_t width,
                               int32_t count) {
    if (!s || !area || width < 0)
        return -1;
    A::ReadFailed(s) = false;
    if (IsBinaryType(type)) {
        if (width == 0)
            return 0;
        const size_t got = std::fread(area, 1, static_cast<size_t>(width), A::File(s));
        if (got == 0) {
            A::ReadFailed(s) = true;
            return -1;
        }
        return static_cast<int32_t>(got);
    }
    if (IsAsciiType(type)) {
        area[0] = 0;
        if (width == 0)
            return 0;
        DropInlineSeparator(s);
        std::string line;
        if (!ReadTextItem(s, &line, count >= 0 ? static_cast<size_t>(count) : std::string::npos)) {
            A::ReadFailed(s) = true;
            return -1;
        }
        // A longer line is cut to the field; the rest of it is dropped so that the next value
        // is read from the next line.
        const size_t n = std::min(line.size(), static_cast<size_t>(width));
        std::memcpy(area, line.data(), n);
        area[n] = 0;
        return static_cast<int32_t>(n);
    }
    return -1;
}

bool STRM_ReadEarlierTextLines(DocumentStream* s, uint8_t type, int32_t lines, int64_t limit,
                               std::string* text) {
    if (!s || !text || !IsAsciiType(type) || lines < 1)
        return false;
    text->clear();
    DropInlineSeparator(s);
    std::FILE* f = A::File(s);
    const int64_t start = ftello(f);
    const int first = GetC(f);
    if (start < 0 || first == EOF || first == kCountedTextMark)
        return false;
    std::ungetc(first, f);
    std::string line;
    for (int32_t i = 0; i < lines; ++i) {
        if (!ReadLine(s, &line) || (limit >= 0 && ftello(f) > limit))
            return false;
    }
    const int64_t end = ftello(f);
    std::string bytes(static_cast<size_t>(end - start), '\0');
    if (fseeko(f, start, SEEK_SET) != 0 || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        return false;
    // The last line's own end is no part of the text.
    size_t keep = bytes.size();
    const auto isEnd = [&](size_t i) { return bytes[i] == '\n' || bytes[i] == '\r'; };
    if (keep >= 2 && isEnd(keep - 2) && isEnd(keep - 1) && bytes[keep - 2] != bytes[keep - 1])
        keep -= 2;  // CR LF or LF CR
    else if (keep >= 1 && isEnd(keep - 1))
        keep -= 1;
    bytes.resize(keep);
    *text = std::move(bytes);
    return true;
}

int STRM_WriteString(DocumentStream* s, uint8_t type, const char* text) {
    return WriteLengthPrefixed(s, type, text, text ? std::strlen(text) : 0);
}

int STRM_WriteStdString(DocumentStream* s, uint8_t type, const std::string& text) {
    return WriteLengthPrefixed(s, type, text.data(), text.size());
}

int32_t STRM_ReadString(DocumentStream* s, uint8_t type, char* area, int32_t size) {
    if (!area || size <= 0)
        return 0;
    area[0] = 0;
    if (!s || (!IsAsciiType(type) && !IsBinaryType(type)))
        return 0;
    const int16_t n = STRM_ReadShort(s, type);
    if (n <= 0)
        return 0;
    const int32_t keep = std::min<int32_t>(n, size - 1);
    if (IsBinaryType(type)) {
        // The n characters and the stored terminator are consumed; the terminator kept in the
        // area is always our own.
        std::FILE* f = A::File(s);
        const size_t got = std::fread(area, 1, static_cast<size_t>(keep), f);
        area[got] = 0;
        for (int32_t i = keep; i < n + 1; ++i) {
            if (GetC(f) == EOF) {
                A::ReadFailed(s) = true;
                break;
            }
        }
        if (got < static_cast<size_t>(keep))
            A::ReadFailed(s) = true;
        return static_cast<int32_t>(got);
    }
    DropInlineSeparator(s);
    std::string line;
    if (!ReadTextItem(s, &line, static_cast<size_t>(n))) {
        A::ReadFailed(s) = true;
        return 0;
    }
    const size_t k = std::min(line.size(), static_cast<size_t>(keep));
    std::memcpy(area, line.data(), k);
    area[k] = 0;
    return static_cast<int32_t>(k);
}

std::string STRM_ReadStdString(DocumentStream* s, uint8_t type) {
    std::vector<char> area(kStdStringArea);
    const int32_t n = STRM_ReadString(s, type, area.data(), kStdStringArea);
    return std::string(area.data(), static_cast<size_t>(std::max(n, 0)));
}

// ---- raw bytes --------------------------------------------------------------------------------

int32_t STRM_WriteHexBytes(DocumentStream* s, uint8_t type, const void* bytes, int32_t count) {
    if (!s || !bytes || count <= 0)
        return 0;
    const auto* p = static_cast<const uint8_t*>(bytes);
    if (type == STRM_BINARY_DOCUMENT || type == STRM_RAW_BINARY || type == STRM_PLAIN_BINARY)
        return static_cast<int32_t>(std::fwrite(p, 1, static_cast<size_t>(count), A::File(s)));
    if (!IsAsciiType(type))
        return 0;
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(static_cast<size_t>(count) * 2 + count / kHexBytesPerLine + 2);
    for (int32_t i = 0; i < count; ++i) {
        text.push_back(kDigits[p[i] >> 4]);
        text.push_back(kDigits[p[i] & 0xF]);
        if ((i + 1) % kHexBytesPerLine == 0)
            text.push_back('\n');
    }
    text.push_back('\n');
    PutText(s, text);
    return count;
}

int32_t STRM_ReadHexBytes(DocumentStream* s, uint8_t type, void* area, int32_t count) {
    if (!s || !area || count <= 0)
        return 0;
    A::ReadFailed(s) = false;
    auto* p = static_cast<uint8_t*>(area);
    if (type == STRM_BINARY_DOCUMENT || type == STRM_RAW_BINARY || type == STRM_PLAIN_BINARY) {
        const size_t got = std::fread(p, 1, static_cast<size_t>(count), A::File(s));
        if (got < static_cast<size_t>(count))
            A::ReadFailed(s) = true;
        return static_cast<int32_t>(got);
    }
    if (!IsAsciiType(type))
        return 0;
    DropInlineSeparator(s);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    int32_t got = 0;
    std::string line;
    while (got < count) {
        if (!ReadLine(s, &line)) {
            A::ReadFailed(s) = true;
            break;
        }
        for (size_t i = 0; i + 1 < line.size() && got < count; i += 2) {
            const int hi = digit(line[i]), lo = digit(line[i + 1]);
            if (hi < 0 || lo < 0)
                break;
            p[got++] = static_cast<uint8_t>(hi << 4 | lo);
        }
    }
    // A run that fills its last line exactly is followed by an empty line.
    if (got == count && count % kHexBytesPerLine == 0) {
        std::FILE* f = A::File(s);
        const int c = GetC(f);
        if (c == '\r' || c == '\n') {
            std::ungetc(c, f);
            ReadLine(s, &line);
        } else if (c != EOF) {
            std::ungetc(c, f);
        }
    }
    return got;
}

bool FILE_ReadRawBytes(DocumentStream* s, int32_t count, void* area) {
    if (count == 0)
        return true;
    if (!s || !area || count < 0)
        return false;
    return std::fread(area, 1, static_cast<size_t>(count), A::File(s)) == static_cast<size_t>(count);
}

int16_t FILE_WriteRawBytes(DocumentStream* file, int32_t length, const void* bytes) {
    if (length > 0)
        STRM_WriteHexBytes(file, STRM_RAW_BINARY, bytes, length);
    return 1;
}

// ---- groups -----------------------------------------------------------------------------------

int STRM_WriteGroupBegin(DocumentStream* s, uint8_t type, const char* label) {
    if (!s || !IsAsciiType(type))
        return 0;
    const std::string indent(2 * static_cast<size_t>(std::max(A::Depth(s), 0)), ' ');
    std::string text = "\n" + indent + "# " + (label ? label : "#") + "\n" + indent;
    ++A::Depth(s);
    return PutText(s, text);
}

int STRM_WriteGroupEnd(DocumentStream* s, uint8_t type) {
    if (!s || !IsAsciiType(type))
        return 0;
    if (A::Depth(s) > 0)
        --A::Depth(s);
    const std::string indent(2 * static_cast<size_t>(A::Depth(s)), ' ');
    return PutText(s, "\n" + indent + "#\n");
}

int STRM_ReadGroupBegin(DocumentStream* s, uint8_t type) {
    if (!s || !IsAsciiType(type))
        return 0;
    A::AfterInlineNumber(s) = false;
    std::string line;
    ReadLine(s, &line);  // the rest of the current line
    ReadLine(s, &line);  // the heading
    // The heading is followed by the indentation of its level; drop it so that a text item
    // that opens the group reads as written.
    std::FILE* f = A::File(s);
    for (int i = 0; i < 2 * std::max(A::Depth(s), 0); ++i) {
        const int c = GetC(f);
        if (c != ' ') {
            if (c != EOF)
                std::ungetc(c, f);
            break;
        }
    }
    ++A::Depth(s);
    return 0;
}

int STRM_ReadGroupEnd(DocumentStream* s, uint8_t type) {
    if (!s || !IsAsciiType(type))
        return 0;
    A::AfterInlineNumber(s) = false;
    std::string line;
    ReadLine(s, &line);  // the rest of the current line
    if (A::Depth(s) > 0)
        --A::Depth(s);
    ReadLine(s, &line);  // the closing "#"
    return 0;
}

// ---- blocks -----------------------------------------------------------------------------------

int64_t STRM_BeginBlock(DocumentStream* s, uint8_t type) {
    if (!s || !HasBlocks(type))
        return 0;
    const int64_t start = ftello(A::File(s));
    if (type == STRM_BINARY_DOCUMENT)
        PutBigEndian(s, 0, 4);
    else
        PutText(s, "           \n");
    return start;
}

int STRM_EndBlock(DocumentStream* s, uint8_t type, int64_t start) {
    if (!s || !HasBlocks(type))
        return 0;
    std::FILE* f = A::File(s);
    const int64_t end = ftello(f);
    if (start < 0 || end < start || end - start > INT32_MAX)
        return -1;  // not a block start of this stream: patch nothing
    if (fseeko(f, start, SEEK_SET) != 0)
        return -1;
    const auto length = static_cast<int32_t>(end - start);
    if (type == STRM_BINARY_DOCUMENT) {
        PutBigEndian(s, static_cast<uint32_t>(length), 4);
    } else {
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, length);
        const std::string_view digits(buf, r.ptr - buf);
        std::string field(11 - std::min<size_t>(digits.size(), 11), ' ');
        field.append(digits);
        field.push_back('\n');
        PutText(s, field);
    }
    return fseeko(f, end, SEEK_SET) == 0 ? 0 : -1;
}

int32_t STRM_ReadBlockLength(DocumentStream* s, uint8_t type) {
    if (!s || !HasBlocks(type))
        return 0;
    A::ReadFailed(s) = false;
    if (type == STRM_BINARY_DOCUMENT)
        return static_cast<int32_t>(static_cast<uint32_t>(GetBigEndian(s, 4)));
    DropInlineSeparator(s);
    std::string line;
    if (!ReadLine(s, &line)) {
        A::ReadFailed(s) = true;
        return 0;
    }
    int64_t length = 0;
    if (!ParseInteger(line, 10, &length))
        A::ReadFailed(s) = true;
    return static_cast<int32_t>(static_cast<uint32_t>(length));
}

int STRM_Seek(DocumentStream* s, uint8_t type, int64_t position) {
    (void)type;
    if (!s)
        return -1;
    A::AfterInlineNumber(s) = false;
    return fseeko(A::File(s), position, SEEK_SET) == 0 ? 0 : -1;
}

// ---- PDF page settings --------------------------------------------------------------------------

int STRM_WriteOptionRecord(DocumentStream* s, uint8_t type, const OptionRecord& r) {
    if (!s)
        return 0;
    int n = STRM_WriteShort(s, type, 1);
    for (double v : {r.width, r.height, r.top, r.bottom, r.left, r.right})
        n += STRM_WriteDouble(s, type, v);
    n += STRM_WriteBool(s, type, r.standardSize);
    n += STRM_WriteBool(s, type, r.fitToDrawing);
    n += STRM_WriteInt(s, type, r.sizeIndex);
    return n;
}

int16_t STRM_ReadOptionRecord(DocumentStream* s, uint8_t type, OptionRecord* record) {
    if (!s || !record)
        return 0;
    if (STRM_ReadShort(s, type) != 1 || s->LastReadFailed())
        return 0;
    OptionRecord r;
    double* fields[] = {&r.width, &r.height, &r.top, &r.bottom, &r.left, &r.right};
    for (double* v : fields)
        *v = STRM_ReadDouble(s, type);
    r.standardSize = static_cast<uint8_t>(STRM_ReadBool(s, type));
    r.fitToDrawing = static_cast<uint8_t>(STRM_ReadBool(s, type));
    r.sizeIndex = STRM_ReadInt(s, type);
    if (s->LastReadFailed())
        return 0;
    *record = r;
    return 1;
}

int STRM_WriteOptionRecordList(DocumentStream* s, uint8_t type,
                               const std::vector<OptionRecord>& list) {
    if (!s)
        return 0;
    int n = STRM_WriteInt(s, type, static_cast<int32_t>(list.size()));
    for (const OptionRecord& r : list)
        n += STRM_WriteOptionRecord(s, type, r);
    return n;
}

int32_t STRM_ReadOptionRecordList(DocumentStream* s, uint8_t type,
                                  std::vector<OptionRecord>* list) {
    if (!s || !list)
        return 0;
    const int32_t count = STRM_ReadInt(s, type);
    int32_t appended = 0;
    for (int32_t i = 0; i < count && !s->LastReadFailed(); ++i) {
        OptionRecord r;
        if (!STRM_ReadOptionRecord(s, type, &r))
            break;  // the rest of the list cannot be read in step
        list->push_back(r);
        ++appended;
    }
    return appended;
}

int STRM_WriteKeySet(DocumentStream* s, uint8_t type, const KeySet& keys) {
    if (!s)
        return 0;
    int n = STRM_WriteInt(s, type, static_cast<int32_t>(keys.size()));
    for (int16_t k : keys)  // a std::set iterates in ascending order
        n += STRM_WriteLong(s, type, k);
    return n;
}

int32_t STRM_ReadKeySet(DocumentStream* s, uint8_t type, KeySet* keys) {
    if (!s || !keys)
        return 0;
    const int32_t count = STRM_ReadInt(s, type);
    int32_t read = 0;
    for (int32_t i = 0; i < count && !s->LastReadFailed(); ++i) {
        const int32_t k = STRM_ReadLong(s, type);
        if (s->LastReadFailed())
            break;
        keys->insert(static_cast<int16_t>(k));
        ++read;
    }
    return read;
}

int STRM_WriteKeySetList(DocumentStream* s, uint8_t type, const std::vector<KeySet>& list) {
    if (!s)
        return 0;
    int n = STRM_WriteInt(s, type, static_cast<int32_t>(list.size()));
    for (const KeySet& k : list)
        n += STRM_WriteKeySet(s, type, k);
    return n;
}

int32_t STRM_ReadKeySetList(DocumentStream* s, uint8_t type, std::vector<KeySet>* list) {
    if (!s || !list)
        return 0;
    const int32_t count = STRM_ReadInt(s, type);
    int32_t appended = 0;
    for (int32_t i = 0; i < count && !s->LastReadFailed(); ++i) {
        KeySet keys;
        STRM_ReadKeySet(s, type, &keys);
        if (s->LastReadFailed())
            break;
        list->push_back(std::move(keys));
        ++appended;
    }
    return appended;
}
