#include "records/Icons.h"

// A static library's resources must be registered by hand, outside any
// namespace.
static void registerViewResources()
{
    Q_INIT_RESOURCE(view);
}

namespace RecordsIcons {
QString path(const QString& name)
{
    static const bool registered = (registerViewResources(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}
}
