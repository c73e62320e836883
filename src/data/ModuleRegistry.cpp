#include "ModuleRegistry.h"

#include "AppInfo.h"
#include "CodePage.h"
#include "Lib.h"
#include "RuntimeError.h"
#include "WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_ACCESS_DENIED = 5;
constexpr long ERROR_INVALID_PARAMETER = 87;
constexpr long ERROR_DISK_FULL = 112;

// A REG_DWORD is kept as "dword:" and eight hex digits; text that could be
// mistaken for a type prefix is kept behind "sz:"; other prefixes mark values
// of other types, which read as Empty.
const QString kDword = QStringLiteral("dword:");
const QString kSz = QStringLiteral("sz:");
const QString kHex = QStringLiteral("hex");

QString configFolder() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty()) return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString valueKey(const QString& name) {
    // QSettings treats '/' and '\' as group separators; keep value names flat.
    QString k = name;
    k.replace('/', QStringLiteral("%2F")).replace('\\', QStringLiteral("%5C"));
    return k.isEmpty() ? QStringLiteral("@") : k;
}

bool keyExists(const RegistryKey& key) { return QFileInfo(key.file).isFile(); }

// Value names ignore case, as registry names do: the stored spelling of a
// name is found whatever case the caller uses.
QString storedKey(QSettings& ini, const QString& name) {
    const QString wanted = valueKey(name);
    for (const QString& k : ini.childKeys())
        if (k.compare(wanted, Qt::CaseInsensitive) == 0) return k;
    return wanted;
}

// Every value of an INI file as QSettings reads it.
QVariantMap allValues(const QString& file) {
    QSettings ini(file, QSettings::IniFormat);
    QVariantMap values;
    for (const QString& k : ini.allKeys()) values.insert(k, ini.value(k));
    return values;
}

QString& lastWriteFailure() {
    static QString text;
    return text;
}

long failWith(long code, const QString& why) {
    lastWriteFailure() = why;
    return code;
}

// Scratch copies are thrown away afterwards: none of the syncs a safe
// replace needs. Unbuffered, so that a full disk is seen at the write.
bool writeScratch(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) && WriteAllBytes(f, bytes);
}

// Why no lock file can be made beside `file` when QLockFile gives no reason
// (it says "unknown" for a full disk): the system's own words from a file
// of a lock file's size made in the same folder.
QString whyNoLock(const QString& file) {
    QFile probe(file + QStringLiteral(".probe"));
    probe.remove();  // one a stopped run left
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) return probe.errorString();
    const QByteArray bytes(256, '\n');
    const bool written = probe.write(bytes) == bytes.size();
    const QString why = probe.errorString();
    probe.close();
    probe.remove();
    return written ? QStringLiteral("it cannot be locked") : why;
}

bool plainIniText(const QString& text) {
    for (QChar c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '_' && c != ':' && c != '.') return false;
    return !text.isEmpty();
}

// The common case without QSettings writing a file (its own lock and save
// sync twice): an existing line "key=value" of the General section whose
// key and new value need no escaping gets the new value. The result is
// checked like any other before it is used; empty when this does not apply.
QByteArray replacedLine(const QByteArray& old, const QString& key, const QString& value) {
    if (!plainIniText(key) || !plainIniText(value)) return {};
    const QByteArray prefix = key.toLatin1() + '=';
    QList<QByteArray> lines = old.split('\n');
    bool general = true;  // keys before any section header belong to it
    for (QByteArray& line : lines) {
        const QByteArray bare = line.endsWith('\r') ? line.chopped(1) : line;
        if (bare.startsWith('[')) {
            general = bare == "[General]";
            continue;
        }
        if (general && bare.startsWith(prefix)) {
            line = prefix + value.toLatin1() + (line.endsWith('\r') ? "\r" : "");
            return lines.join('\n');
        }
    }
    return {};
}

// QSettings saves through a new file that replaces the old one even when the
// disk took none of its bytes, which empties the settings on a full disk. So
// the new contents are made in a scratch copy, checked by reading them back
// from a second copy (QSettings answers a file it has just written from
// memory), and only then written over the key's file, whole or not at all.
long storeValues(const QString& file, const QList<std::pair<QString, QString>>& values) {
    QLockFile lock(file + QStringLiteral(".lock"));  // the lock QSettings takes on the same file
    if (!lock.tryLock(5000)) {
        if (lock.error() == QLockFile::LockFailedError)
            return failWith(ERROR_ACCESS_DENIED, QStringLiteral("it is locked by another program"));
        return failWith(ERROR_DISK_FULL, whyNoLock(file));
    }
    QStringList keys;
    QVariantMap expected;
    {
        // The values it holds already (every list load stores its view):
        // nothing to write, and none of the syncs a safe rewrite costs.
        QSettings ini(file, QSettings::IniFormat);
        bool held = true;
        for (const auto& [name, stored] : values) {
            keys << storedKey(ini, name);
            const QVariant now = ini.value(keys.last());
            held = held && now.typeId() == QMetaType::QString && now.toString() == stored;
        }
        if (ini.status() == QSettings::NoError && held) return ERROR_SUCCESS;
        if (ini.status() == QSettings::NoError) {
            for (const QString& k : ini.allKeys()) expected.insert(k, ini.value(k));
            for (qsizetype i = 0; i < values.size(); ++i) expected.insert(keys.at(i), values.at(i).second);
        }
    }
    const QFileInfo info(file);
    const qint64 oldSize = info.size();
    const QDateTime oldTime = info.lastModified();
    QFile current(file);
    if (!current.open(QIODevice::ReadOnly)) return failWith(ERROR_ACCESS_DENIED, current.errorString());
    const QByteArray old = current.readAll();
    if (current.error() != QFileDevice::NoError) return failWith(ERROR_ACCESS_DENIED, current.errorString());
    current.close();

    QTemporaryDir scratch;
    const QString edited = scratch.filePath(QStringLiteral("edited.ini"));
    const QString check = scratch.filePath(QStringLiteral("check.ini"));
    const QString noScratch = QStringLiteral("no room for a working copy in %1").arg(QDir::tempPath());
    if (!scratch.isValid()) return failWith(ERROR_DISK_FULL, noScratch);
    QByteArray bytes;
    if (!expected.isEmpty()) {
        bytes = old;
        for (qsizetype i = 0; i < values.size() && !bytes.isEmpty(); ++i)
            bytes = replacedLine(bytes, keys.at(i), values.at(i).second);
    }
    if (!bytes.isEmpty() && (!writeScratch(check, bytes) || allValues(check) != expected)) bytes.clear();
    if (bytes.isEmpty()) {
        if (!writeScratch(edited, old)) return failWith(ERROR_DISK_FULL, noScratch);
        expected.clear();
        {
            QSettings ini(edited, QSettings::IniFormat);
            for (const auto& [name, stored] : values) ini.setValue(storedKey(ini, name), stored);
            ini.sync();
            if (ini.status() == QSettings::FormatError)
                return failWith(ERROR_ACCESS_DENIED, QStringLiteral("it cannot be read as a settings file"));
            if (ini.status() != QSettings::NoError) return failWith(ERROR_DISK_FULL, noScratch);
            for (const QString& k : ini.allKeys()) expected.insert(k, ini.value(k));
        }
        QFile made(edited);
        if (!made.open(QIODevice::ReadOnly)) return failWith(ERROR_DISK_FULL, noScratch);
        bytes = made.readAll();
        if (made.error() != QFileDevice::NoError || !writeScratch(check, bytes) || allValues(check) != expected)
            return failWith(ERROR_DISK_FULL, noScratch);
    }

    const QString failure = WriteWholeFile(file, bytes);
    if (!failure.isEmpty()) return failWith(ERROR_DISK_FULL, failure);
    // QSettings reads a file again only when its size or time has changed: a
    // file of the same size replaced within the same millisecond must not
    // look unchanged.
    const QFileInfo after(file);
    if (after.size() == oldSize && after.lastModified() == oldTime) {
        QFile touched(file);
        if (touched.open(QIODevice::ReadWrite)) touched.setFileTime(oldTime.addMSecs(1), QFileDevice::FileModificationTime);
    }
    return ERROR_SUCCESS;
}

// Registry texts pass through the Western code page.
QString throughCodePage(const QString& text) { return CodePage::toUnicode(CodePage::fromUnicode(text)); }
}  // namespace

QString SettingsKey() {
    return QStringLiteral("Software\\") + AppInfo::companyName() + QStringLiteral("\\") + AppInfo::productName();
}

QString RegistryKeyFile(const QString& SubKey) {
    QStringList parts = SubKey.split('\\', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare("Software", Qt::CaseInsensitive) == 0) parts.removeFirst();
    if (parts.isEmpty()) parts << QStringLiteral("Default");
    for (QString& p : parts)
        if (p == "." || p == "..") p = "_";
    return configFolder() + '/' + parts.join('/') + QStringLiteral(".ini");
}

void CreateRegistryKey(const QString& SubKey, qint32 RootKey) {
    if (RootKey != HKEY_CURRENT_USER) return;  // only the user's own settings live here
    const QString file = RegistryKeyFile(SubKey);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.exists()) f.open(QIODevice::WriteOnly);  // an empty key
}

namespace {
// The text a value is kept as; false when nothing of its kind is stored.
bool storedText(int ValueType, const QVariant& ValueData, QString& stored, long& refusal) {
    refusal = ERROR_SUCCESS;
    if (ValueType == REG_SZ) {
        stored = ValueData.typeId() == QMetaType::Bool ? (ValueData.toBool() ? QStringLiteral("True") : QStringLiteral("False"))
                                                       : throughCodePage(ValueData.toString());
        if (stored.startsWith(kDword) || stored.startsWith(kSz) || stored.startsWith(kHex)) stored = kSz + stored;
        return true;
    }
    if (ValueType == REG_DWORD) {
        qint32 number = 0;
        try {
            number = CLng(ValueData);
        } catch (const RuntimeError&) {
            refusal = ERROR_INVALID_PARAMETER;  // not a 32-bit number: nothing is stored
            return false;
        }
        stored = kDword + QStringLiteral("%1").arg(quint32(number), 8, 16, QLatin1Char('0'));
        return true;
    }
    return false;
}
}  // namespace

long WriteValueData(const RegistryKey& KeyHandle, const QString& ValueName, int ValueType, const QVariant& ValueData) {
    lastWriteFailure().clear();
    if (!keyExists(KeyHandle)) return failWith(ERROR_FILE_NOT_FOUND, QStringLiteral("it does not exist"));
    QString stored;
    long refusal = ERROR_SUCCESS;
    if (!storedText(ValueType, ValueData, stored, refusal)) return refusal;
    return storeValues(KeyHandle.file, {{ValueName, stored}});
}

long ReadValueData(const RegistryKey& KeyHandle, const QString& ValueName, QVariant& ValueData) {
    if (!keyExists(KeyHandle)) return ERROR_FILE_NOT_FOUND;
    QSettings ini(KeyHandle.file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) return ERROR_ACCESS_DENIED;
    const QVariant raw = ini.value(storedKey(ini, ValueName));
    if (!raw.isValid()) return ERROR_FILE_NOT_FOUND;
    // A list (a value with a comma, written by hand) reads back joined.
    const QString text = raw.typeId() == QMetaType::QStringList ? raw.toStringList().join(',') : raw.toString();
    if (text.startsWith(kSz)) {
        ValueData = text.mid(kSz.size());
        return ERROR_SUCCESS;
    }
    if (text.startsWith(kDword)) {
        bool ok = false;
        const quint32 n = text.mid(kDword.size()).toUInt(&ok, 16);
        if (!ok) return -1;
        ValueData = qint32(n);
        return ERROR_SUCCESS;
    }
    if (text.startsWith(kHex)) return -1;  // another type
    ValueData = text;
    return ERROR_SUCCESS;
}

QVariant GetRegistryValue(const QString& SubKey, const QString& ValueName) {
    QVariant data;
    ReadValueData(RegistryKey{RegistryKeyFile(SubKey)}, ValueName, data);
    return data;
}

bool SetRegistryValue(const QString& SubKey, const QString& ValueName, const QVariant& ValueData, int ValueType) {
    if (ValueType != REG_SZ && ValueType != REG_DWORD) return false;  // nothing of another type is kept
    return WriteValueData(RegistryKey{RegistryKeyFile(SubKey)}, ValueName, ValueType, ValueData) == ERROR_SUCCESS;
}

bool SetRegistryTexts(const QString& SubKey, const QList<std::pair<QString, QString>>& texts) {
    lastWriteFailure().clear();
    const RegistryKey key{RegistryKeyFile(SubKey)};
    if (!keyExists(key)) {
        failWith(ERROR_FILE_NOT_FOUND, QStringLiteral("it does not exist"));
        return false;
    }
    QList<std::pair<QString, QString>> values;
    for (const auto& [name, text] : texts) {
        QString stored;
        long refusal = ERROR_SUCCESS;
        storedText(REG_SZ, text, stored, refusal);
        values.append({name, stored});
    }
    return values.isEmpty() || storeValues(key.file, values) == ERROR_SUCCESS;
}

QString RegistryWriteFailure() { return lastWriteFailure(); }

bool RegistryKeyWritable(const QString& SubKey) {
    // Values are saved through a new file beside the old one: the folder
    // must take it as well.
    const QFileInfo file(RegistryKeyFile(SubKey));
    const QFileInfo folder(file.absolutePath());
    return file.isFile() && file.isWritable() && folder.isDir() && folder.isWritable();
}
