#include "platform/qt_global_shortcuts_portal.hpp"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <utility>

#include "companion/companion_texts.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_portal_request.hpp"

namespace {

constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kShortcutId = "pick";

// One shortcut as BindShortcuts takes it: (sa{sv}).
struct Shortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// The session handle of a CreateSession answer: a string, or a path where a
// desktop sends it typed.
QString session_handle(const QVariantMap& results)
{
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    return handle.canConvert<QDBusObjectPath>() && handle.userType() != QMetaType::QString
               ? handle.value<QDBusObjectPath>().path()
               : handle.toString();
}

} // namespace

Q_DECLARE_METATYPE(Shortcut)

namespace {

// The desktop's words for the key it bound to the picker, from the answer
// to BindShortcuts; empty when it bound none.
QString described_trigger(const QVariantMap& results)
{
    const QVariant shortcuts = results.value(QStringLiteral("shortcuts"));
    if (!shortcuts.canConvert<QDBusArgument>())
        return {};
    for (const Shortcut& shortcut : qdbus_cast<QList<Shortcut>>(shortcuts))
        if (shortcut.id == QLatin1String(kShortcutId))
            return shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    return {};
}

} // namespace

GlobalShortcutsPortal::GlobalShortcutsPortal(QDBusConnection bus, QString trigger, int bound_ms)
    : bus_(std::move(bus)), trigger_(std::move(trigger)), bound_ms_(bound_ms)
{
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    portal::ask(bus_,
                {QLatin1String(kInterface),
                 QStringLiteral("CreateSession"),
                 {},
                 {{QStringLiteral("session_handle_token"), portal::new_token()}}},
                bound_ms_, this, [this](portal::Answer answer, const QVariantMap& results) {
                    const QString session = session_handle(results);
                    if (answer != portal::Answer::Granted || session.isEmpty())
                        settle(State::Unavailable);
                    else
                        bind(session);
                });
}

void GlobalShortcutsPortal::bind(const QString& session)
{
    session_ = session;
    QVariantMap properties = {
        {QStringLiteral("description"), ui_text(companion::kPortalShortcutDescription)}};
    if (!trigger_.isEmpty())
        properties.insert(QStringLiteral("preferred_trigger"), trigger_);
    const QList<Shortcut> shortcuts = {{QLatin1String(kShortcutId), properties}};
    portal::ask(
        bus_,
        {QLatin1String(kInterface),
         QStringLiteral("BindShortcuts"),
         {QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcuts), QString()},
         {}},
        bound_ms_, this, [this](portal::Answer answer, const QVariantMap& results) {
            if (answer != portal::Answer::Granted) {
                settle(State::Unavailable);
                return;
            }
            described_ = described_trigger(results);
            bus_.connect(QLatin1String(portal::kService), QLatin1String(portal::kPath),
                         QLatin1String(kInterface), QStringLiteral("Activated"), this,
                         SLOT(on_activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
            settle(State::Bound);
        });
}

void GlobalShortcutsPortal::on_activated(const QDBusObjectPath& session, const QString& shortcut,
                                         qulonglong /*time*/, const QVariantMap& options)
{
    if (session.path() == session_ && shortcut == QLatin1String(kShortcutId))
        emit activated(options.value(QStringLiteral("activation_token")).toString());
}

void GlobalShortcutsPortal::settle(State state)
{
    state_ = state;
    emit state_changed(state);
}
