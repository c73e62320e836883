#pragma once
#include <QString>
#include <QList>
#include <QVariant>
#include <utility>

// Per-user settings store with the semantics of a registry key: a key must be
// created before a value can be set; a missing or unreadable value reads as
// Empty (an invalid QVariant); values are text (REG_SZ) or 32-bit numbers
// (REG_DWORD). Each key is an INI file under the user's configuration folder
// (XDG_CONFIG_HOME), e.g. Software\Tovik Software\Pourwise ->
// <config>/Tovik Software/Pourwise.ini.
constexpr qint32 HKEY_CURRENT_USER = qint32(0x80000001u);
constexpr int REG_SZ = 1;
constexpr int REG_DWORD = 4;

// "Software\" + company name + "\" + product name.
QString SettingsKey();

void CreateRegistryKey(const QString& SubKey, qint32 RootKey);
QVariant GetRegistryValue(const QString& SubKey, const QString& ValueName);
// Stores nothing and reports nothing when the key is missing or the write is
// refused; the result tells a caller that must know whether it was stored.
bool SetRegistryValue(const QString& SubKey, const QString& ValueName, const QVariant& ValueData, int ValueType);
// Several text values (REG_SZ) of one key stored in one write: all of them
// or, when the write is refused, none.
bool SetRegistryTexts(const QString& SubKey, const QList<std::pair<QString, QString>>& texts);
// Why the last value that could not be stored was refused (a full disk, no
// permission, ...); empty after a value was stored.
QString RegistryWriteFailure();
// Whether the key exists and its values can be written.
bool RegistryKeyWritable(const QString& SubKey);

// An open key: the file that holds its values.
struct RegistryKey {
    QString file;
};
// Result codes as the registry functions give them (0 success).
long WriteValueData(const RegistryKey& KeyHandle, const QString& ValueName, int ValueType, const QVariant& ValueData);
long ReadValueData(const RegistryKey& KeyHandle, const QString& ValueName, QVariant& ValueData);

// Where a key's values are kept.
QString RegistryKeyFile(const QString& SubKey);
