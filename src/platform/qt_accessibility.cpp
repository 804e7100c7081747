#include "platform/qt_accessibility.hpp"

#include <QAccessibleWidget>

#include "platform/qt_controls.hpp"

namespace {

class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(PressableLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text().simplified();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            label()->activate();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    PressableLabel* label() const { return static_cast<PressableLabel*>(widget()); }
};

QAccessibleInterface* make_accessible(const QString& class_name, QObject* object)
{
    auto* label = qobject_cast<PressableLabel*>(object);
    if (class_name == QLatin1String("PressableLabel") && label && label->is_pressable())
        return new LinkAccessible(label);
    // Asked also of widgets being built or destroyed: the class name first,
    // since QWidget's cast calls into the object.
    if (class_name != QLatin1String("MainWindow"))
        return nullptr;
    if (auto* window = qobject_cast<QWidget*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

} // namespace

void install_accessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&make_accessible);
}
