// libFuzzer target for the path request's messages: any bytes of any length, copied to a
// buffer of exactly that size so that a read past the message is caught, are read as the
// companion reads a request and as the program reads a reply. A request is taken only when it
// is whole, and one taken builds back to the same bytes up to its last text; a reply is a
// text shorter than the reply field, or nothing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/plat/path_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::vector<char> bytes(reinterpret_cast<const char*>(data),
                                  reinterpret_cast<const char*>(data) + size);
    const char* message = bytes.empty() ? nullptr : bytes.data();
    plat::PathRequestFields fields;
    std::string why;
    if (plat::PathRequest_Parse(message, bytes.size(), &fields, &why)) {
        if (bytes.size() != plat::PathPipe::kMessageSize || !why.empty())
            std::abort();
        plat::PathPipe::Message rebuilt{};
        // The owner id is read back in its shortest form; what was built must read again the same.
        if (plat::PathRequest_Build(fields, &rebuilt)) {
            plat::PathRequestFields again;
            if (!plat::PathRequest_Parse(rebuilt.data(), rebuilt.size(), &again, nullptr) ||
                again.mode != fields.mode || again.filter != fields.filter ||
                again.folder != fields.folder || again.owner != fields.owner ||
                again.defaultName != (fields.mode == 'S' ? fields.defaultName : std::string()))
                std::abort();
        }
    } else if (why.empty()) {
        std::abort();  // a refusal says why
    }
    const std::string reply = plat::PathRequest_ReadReply(message, bytes.size());
    if (reply.size() >= plat::kPathReplyField || reply.find('\0') != std::string::npos)
        std::abort();
    return 0;
}
