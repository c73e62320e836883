/*
 * Supplies the program's fixed identity strings and its version numbers; the three numbers come
 * from build-time macros.
 */
#include "AppInfo.h"

namespace AppInfo {
QString companyName() { return QStringLiteral("Tovik Software"); }
QString productName() { return QStringLiteral("Pourwise"); }
QString comments() { return QStringLiteral("6/30/03"); }
int major() { return POURWISE_VERSION_MAJOR; }
int minor() { return POURWISE_VERSION_MINOR; }
int revision() { return POURWISE_VERSION_PATCH; }
}  // namespace AppInfo
