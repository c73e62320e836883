/*
 * Reads Pourwise.ini from the program folder into one Values record, and any missing key takes its
 * built-in default. cached() loads that record on first use and each getter reads from it.
 * reload() replaces it with a fresh read.
 */
#include "ProgramSettings.h"

#include "ProgramFolder.h"

#include <QSettings>
#include <QUrl>

namespace {
struct Values {
    QString password, baseUrl, submitHost, contactEmail, hashCode;
    int submitPort = 80;
};

Values load() {
    QSettings ini(ProgramFile(QStringLiteral("Pourwise.ini")), QSettings::IniFormat);
    Values v;
    v.password = ini.value("Database/Password", QStringLiteral("Pw7#kR2qx")).toString();
    v.baseUrl = ini.value("Exchange/BaseAddress", QStringLiteral("http://www.pourwise.example")).toString();
    while (v.baseUrl.endsWith('/')) v.baseUrl.chop(1);
    v.submitHost = ini.value("Exchange/SubmitHost", QStringLiteral("pourwise.example")).toString();
    v.contactEmail = ini.value("Exchange/ContactEmail", QStringLiteral("drinks@pourwise.example")).toString();
    v.hashCode = ini.value("Exchange/HashCode", QStringLiteral("PW1X7Q")).toString();
    v.submitPort = QUrl(v.baseUrl).port(80);
    return v;
}

Values& cached() {
    // This function-local static is loaded on the first call to any getter, and the language makes
    // that first load happen once.
    static Values v = load();
    return v;
}
}  // namespace

namespace ProgramSettings {
QString databasePassword() { return cached().password; }
QString exchangeBaseUrl() { return cached().baseUrl; }
QString submitHost() { return cached().submitHost; }
int submitPort() { return cached().submitPort; }
QString contactEmail() { return cached().contactEmail; }
QString hashCode() { return cached().hashCode; }
// Assigns over the cached record, so every later getter call sees the file's new contents.
void reload() { cached() = load(); }
}  // namespace ProgramSettings
