#include "accessible_roles.h"

#include "Unit1.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* AccessibleFor(const QString&, QObject* object)
{
    if (auto* form = dynamic_cast<TForm1*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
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
