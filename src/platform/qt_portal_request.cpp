#include "platform/qt_portal_request.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QTimer>
#include <utility>

namespace portal {
namespace {

constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

// The path the portal gives the request: its prefix, the caller's unique
// name without the colon and with dots as underscores, and the token.
QString request_path(const QDBusConnection& bus, const QString& token)
{
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

} // namespace

RequestWatch::RequestWatch(QDBusConnection bus, QString path, QObject* context,
                           std::function<void(Answer, const QVariantMap&)> done)
    : QObject(context), bus_(std::move(bus)), path_(std::move(path)), done_(std::move(done))
{
}

bool RequestWatch::listen()
{
    return bus_.connect(QLatin1String(kService), path_, QLatin1String(kRequestInterface),
                        QStringLiteral("Response"), this, SLOT(respond(uint, QVariantMap)));
}

void RequestWatch::finish(Answer answer, const QVariantMap& results)
{
    if (finished_)
        return;
    finished_ = true;
    bus_.disconnect(QLatin1String(kService), path_, QLatin1String(kRequestInterface),
                    QStringLiteral("Response"), this, SLOT(respond(uint, QVariantMap)));
    if (answer == Answer::NoAnswer) {
        // A dialog the desktop may still show goes away.
        bus_.asyncCall(QDBusMessage::createMethodCall(QLatin1String(kService), path_,
                                                      QLatin1String(kRequestInterface),
                                                      QStringLiteral("Close")));
    }
    done_(answer, results);
    deleteLater();
}

void RequestWatch::respond(uint code, const QVariantMap& results)
{
    finish(code == 0 ? Answer::Granted : Answer::Refused, results);
}

QString new_token()
{
    static unsigned counter = 0;
    return QStringLiteral("toolbox_%1").arg(++counter);
}

void ask(const QDBusConnection& bus, const Call& call, int bound_ms, QObject* context,
         std::function<void(Answer, const QVariantMap&)> done)
{
    if (!bus.isConnected()) {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(Answer::NoAnswer, {}); });
        return;
    }
    const QString token = new_token();
    auto* watch = new RequestWatch(bus, request_path(bus, token), context, std::move(done));
    // Listening before asking: the answer may come right after the reply.
    watch->listen();
    QDBusMessage message = QDBusMessage::createMethodCall(
        QLatin1String(kService), QLatin1String(kPath), call.interface, call.method);
    QVariantMap options = call.options;
    options.insert(QStringLiteral("handle_token"), token);
    message.setArguments(QVariantList(call.arguments) << options);
    auto* reply = new QDBusPendingCallWatcher(bus.asyncCall(message, bound_ms), watch);
    QObject::connect(reply, &QDBusPendingCallWatcher::finished, watch, [watch, reply] {
        reply->deleteLater();
        if (reply->isError())
            watch->finish(Answer::NoAnswer, {});
    });
    QTimer::singleShot(bound_ms, watch, [watch] { watch->finish(Answer::NoAnswer, {}); });
}

} // namespace portal
