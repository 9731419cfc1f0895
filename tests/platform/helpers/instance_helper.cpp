// Second process of the single-instance tests.
//   instance_helper forward <folder> <name> [files...]  start as a second instance; exit 0
//                                                     when forwarded, 1 when first, 2 failed
//   instance_helper raw <folder> <name> <hex bytes>    send raw bytes to the server
//   instance_helper crash <folder> <name>              take the lock and die without release
//   instance_helper serve <folder> <name> <count> <out> be the first instance: write <out>.ready
//                                                     once serving, then each record taken as a
//                                                     line "<kind> <path>" into <out>; exit 0
//                                                     after <count> records, 1 after 20 s
#include "platform/plat/qt_support.h"
#include "platform/plat/single_instance.h"

#include <QLocalSocket>
#include <QLockFile>

#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4)
        return 3;
    const std::string mode = argv[1], folder = argv[2], name = argv[3];
    plat::EnsureGuiApplication(true);
    if (mode == "forward") {
        std::vector<std::string> files(argv + 4, argv + argc);
        plat::SingleInstance instance(name, folder);
        switch (instance.Start(files)) {
        case plat::SingleInstance::Role::Forwarded: return 0;
        case plat::SingleInstance::Role::First: return 1;
        default: return 2;
        }
    }
    if (mode == "serve" && argc >= 6) {
        const int count = std::atoi(argv[4]);
        const std::string out = argv[5];
        plat::SingleInstance instance(name, folder);
        if (instance.Start({}) != plat::SingleInstance::Role::First)
            return 2;
        std::vector<plat::InstanceRecord> got;
        instance.SetHandler([&](const plat::InstanceRecord& r) { got.push_back(r); });
        std::ofstream(out + ".ready") << "ready\n";
        for (int i = 0; i < 200 && static_cast<int>(got.size()) < count; ++i)
            instance.Poll(100);
        std::ofstream records(out);
        for (const plat::InstanceRecord& r : got)
            records << static_cast<char>(r.kind) << ' ' << r.path << '\n';
        return static_cast<int>(got.size()) >= count ? 0 : 1;
    }
    if (mode == "raw" && argc >= 5) {
        plat::SingleInstance probe(name, folder);  // for its paths only
        const std::string hex = argv[4];
        std::string bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(probe.ServerPath()));
        if (!socket.waitForConnected(2000))
            return 2;
        socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
        return 0;
    }
    if (mode == "crash") {
        plat::SingleInstance probe(name, folder);
        QLockFile lock(QString::fromStdString(probe.LockPath()));
        if (!lock.tryLock(0))
            return 2;
        std::fflush(nullptr);
        _Exit(0);  // the lock file stays behind, as after a crash
    }
    return 3;
}
