/*
 * Gives Qt's accessibility lookup a factory that chooses the role by dynamic type.
 */
#include "accessible_roles.h"

#include "Unit1.h"
#include "controls/tannouncement.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* AccessibleFor(const QString&, QObject* object)
{
    // Neither class declares Q_OBJECT, so the class name passed in could not identify them.
    if (auto* form = dynamic_cast<TForm1*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* announcement = dynamic_cast<TAnnouncement*>(object))
        return new QAccessibleWidget(announcement, QAccessible::Notification);
    // Null leaves other objects to Qt's remaining factories.
    return nullptr;
}

} // namespace

void InstallAccessibleRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(AccessibleFor);
        return true;
    }();
    (void)installed;
}
