#pragma once
// One call to a method of the desktop's portal that answers later: the
// method gives back the path of a Request object at once, and that object's
// Response signal carries the answer when the desktop (often the seller, in
// a dialog of the desktop's) has decided. A portal that is missing, fails or
// stays silent past the bound gets the answer NoAnswer; nothing waits.
#include <QDBusConnection>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace portal {

inline constexpr const char* kService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPath = "/org/freedesktop/portal/desktop";

enum class Answer {
    Granted,  // Response 0
    Refused,  // Response 1 (the seller said no) or 2 (the desktop ended it)
    NoAnswer, // no portal, an error, or silence past the bound
};

struct Call {
    QString interface;
    QString method;
    // The arguments before the options.
    QVariantList arguments;
    // The options; the request's handle_token is added to them.
    QVariantMap options;
};

// Makes the call on `bus` and gives `done` the answer and the results once,
// later, on the calling thread; not at all when `context` is gone first.
void ask(const QDBusConnection& bus, const Call& call, int bound_ms, QObject* context,
         std::function<void(Answer, const QVariantMap& results)> done);

// Waits for one request's answer; the first of Response, an error and the
// bound decides, and the watch goes with it. Made by ask().
class RequestWatch : public QObject {
    Q_OBJECT
public:
    RequestWatch(QDBusConnection bus, QString path, QObject* context,
                 std::function<void(Answer, const QVariantMap&)> done);
    // Subscribes to the request's Response, before the call is made.
    bool listen();
    void finish(Answer answer, const QVariantMap& results);

public slots:
    void respond(uint code, const QVariantMap& results);

private:
    QDBusConnection bus_;
    QString path_;
    std::function<void(Answer, const QVariantMap&)> done_;
    bool finished_ = false;
};

// A token for a session handle or a request handle: one path element, new
// on each call within the program.
QString new_token();

} // namespace portal
