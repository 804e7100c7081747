#pragma once
// One instance of the program per desktop session. The first start takes a
// lock file in the user's runtime folder and listens on a local socket beside
// it; a later start hands its request (show the window, or open the picker)
// to the running instance over that socket and ends. A lock or socket left by
// a killed instance is taken over: the lock names a process that is gone.
// The socket is a plain Unix one: Qt's local sockets would load its network
// module and, with it, Kerberos and the proxy library for the whole run.
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

#include "companion/instance_messages.hpp"
#include "host/file_descriptor.hpp"

class QSocketNotifier;
class InstanceCaller;

class SessionInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,     // this process runs the session; requests come by the signal
        Forwarded, // the running instance has done the request: end
        NoAnswer,  // an instance holds the session but did not answer in time
    };

    // Where the lock and socket of this display's session lie. Tests point
    // the runtime folder (XDG_RUNTIME_DIR) elsewhere.
    SessionInstance();
    ~SessionInstance() override;
    SessionInstance(const SessionInstance&) = delete;
    SessionInstance& operator=(const SessionInstance&) = delete;

    // Takes the session, or hands `message` to the instance that has it.
    // Without a usable runtime folder the program runs as First, alone.
    Claim claim(const companion::InstanceMessage& message);

    QString socket_path() const { return socket_path_; }

signals:
    // A later start asked for this; answered once the slots have run.
    void requested(const companion::InstanceMessage& message);

private:
    bool hand_over(const companion::InstanceMessage& message);
    void listen();
    void take_callers();
    void read_request(InstanceCaller& caller);

    QString socket_path_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<FileDescriptor> listening_;
    QSocketNotifier* incoming_ = nullptr;
};
