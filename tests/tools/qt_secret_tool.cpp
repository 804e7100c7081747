// The program's secret keeping, as a program of its own for the tests: each
// run is a new process on the session bus of its environment, as the program
// is after a restart.
//   qt_secret_tool where        "keyring" or "files"
//   qt_secret_tool key          the signing key's fingerprint (made on the first run)
//   qt_secret_tool write NAME   keeps the standard input under NAME: "kept" or "not kept"
//   qt_secret_tool read NAME    "found:<secret>", "missing" or "failed"
//   qt_secret_tool remove NAME  forgets NAME: "removed" or "not removed"
#include <QCoreApplication>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/qt_keyring.hpp"
#include "team/fingerprint.hpp"

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const std::string verb = argc > 1 ? argv[1] : "";
    const std::string name = argc > 2 ? argv[2] : "";
    team::SecretKeeping keeping = desktop_secrets();
    if (verb == "where") {
        std::cout << (keeping.in_keyring ? "keyring" : "files") << "\n";
    } else if (verb == "key") {
        const team::StoredKey key = team::publishing_key(*keeping.signing_key);
        if (key.key)
            std::cout << team::fingerprint(key.key->public_key()) << "\n";
        else
            std::cout << "problem " << static_cast<int>(key.problem) << "\n";
    } else if (verb == "write") {
        const std::string secret(std::istreambuf_iterator<char>(std::cin), {});
        std::cout << (keeping.secrets->write(name, secret) ? "kept" : "not kept") << "\n";
    } else if (verb == "read") {
        const team::SecretReading reading = keeping.secrets->read(name);
        switch (reading.status) {
        case team::SecretStatus::Found: std::cout << "found:" << reading.secret << "\n"; break;
        case team::SecretStatus::Missing: std::cout << "missing\n"; break;
        case team::SecretStatus::Failed: std::cout << "failed\n"; break;
        }
    } else if (verb == "remove") {
        std::cout << (keeping.secrets->remove(name) ? "removed" : "not removed") << "\n";
    } else {
        return 2;
    }
    return 0;
}
