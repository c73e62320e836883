/*
 * Serves registry-style reads from INI files. OpenSystemKey turns a key path into a file: keyFile
 * walks each store folder, matching each name without regard to case through entryIn. The key
 * keeps only that path. QuerySystemValue reopens the file on each call, finds the value, and turns
 * its prefix into a type and raw bytes. CloseSystemKey resets the key.
 */
#include "SystemSettings.h"

#include "CodePage.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {
// Parts are split on ':' and empty parts are dropped, so "/a::/b" gives {"/a", "/b"}. When no
// parts are left, /etc/xdg is used.
QStringList storeFolders() {
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    QStringList folders = dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (folders.isEmpty()) folders << QStringLiteral("/etc/xdg");
    return folders;
}

// One name within a folder, found without regard to case as registry names are.
QString entryIn(const QString& folder, const QString& name) {
    // The exact name is tried first, and the listing is scanned only when that fails. If several
    // entries differ only in case, the first one in listing order wins.
    const QDir dir(folder);
    if (dir.exists(name)) return dir.filePath(name);
    for (const QString& e : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return {};
}

QString keyFile(const QString& subKey) {
    QStringList parts = subKey.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // "SOFTWARE\Vendor\Key" becomes the parts {"Vendor", "Key"}. The drop ignores case.
    if (!parts.isEmpty() && parts.first().compare(QLatin1String("SOFTWARE"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    if (parts.isEmpty()) return {};
    // A key name never climbs out of the store.
    for (const QString& p : parts)
        if (p == QLatin1String(".") || p == QLatin1String("..") || p.contains(QLatin1Char('/'))) return {};
    // Only the last part names the file. The parts before it are folders.
    parts.last() += QStringLiteral(".ini");
    for (const QString& root : storeFolders()) {
        QString path = root;
        for (const QString& p : parts) {
            path = entryIn(path, p);
            if (path.isEmpty()) break;
        }
        // The first root where the whole chain resolves to a regular file wins. A folder named
        // "Key.ini" does not count.
        if (!path.isEmpty() && QFileInfo(path).isFile()) return path;
    }
    return {};
}

// Reads comma-separated hex bytes with spaces trimmed, so "01, ff" gives 0x01 0xFF. A part that is
// not hex or is above FF fails the whole list. An empty list gives no bytes and succeeds.
bool parseBytes(const QString& list, QByteArray& out) {
    out.clear();
    for (const QString& b : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint v = b.trimmed().toUInt(&ok, 16);
        if (!ok || v > 0xFF) return false;
        out.append(char(v));
    }
    return true;
}

// Text is encoded in the Western code page with a NUL appended, so "ab" becomes three bytes.
QByteArray textData(const QString& text) { return CodePage::fromUnicode(text) + '\0'; }
}  // namespace

long OpenSystemKey(qint32 root, const QString& subKey, SystemKey& key) {
    key = SystemKey{};
    // The key is cleared first, so a failed open leaves it closed.
    if (root != HKEY_LOCAL_MACHINE) return SystemResult::NotFound;
    const QString file = keyFile(subKey);
    if (file.isEmpty()) return SystemResult::NotFound;
    // A file that exists but cannot be read reports AccessDenied rather than NotFound.
    if (!QFileInfo(file).isReadable()) return SystemResult::AccessDenied;
    key.file = file;
    key.open = true;
    return SystemResult::Success;
}

long QuerySystemValue(const SystemKey& key, const QString& valueName, int& type, QByteArray& data, int capacity) {
    data.clear();
    if (!key.open) return SystemResult::NotFound;
    QSettings ini(key.file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) return SystemResult::AccessDenied;
    QString stored;
    for (const QString& k : ini.childKeys())
        if (k.compare(valueName.isEmpty() ? QStringLiteral("@") : valueName, Qt::CaseInsensitive) == 0) stored = k;
    if (stored.isEmpty()) return SystemResult::NotFound;
    const QVariant raw = ini.value(stored);
    // A value holding commas reads back as a list.
    const QString text = raw.typeId() == QMetaType::QStringList ? raw.toStringList().join(QLatin1Char(',')) : raw.toString();

    // The prefix picks the type. A value that starts with none of the prefixes is read as plain
    // text.
    QByteArray bytes;
    if (text.startsWith(QLatin1String("sz:"))) {
        type = SystemValueType::Sz;
        bytes = textData(text.mid(3));
    } else if (text.startsWith(QLatin1String("expand_sz:"))) {
        type = SystemValueType::ExpandSz;
        bytes = textData(text.mid(10));
    } else if (text.startsWith(QLatin1String("dword:"))) {
        bool ok = false;
        // "dword:0000002a" parses as 42 and is stored low byte first as 2A 00 00 00.
        const quint32 n = text.mid(6).toUInt(&ok, 16);
        if (!ok) return SystemResult::AccessDenied;
        type = SystemValueType::Dword;
        for (int i = 0; i < 4; ++i) bytes.append(char((n >> (8 * i)) & 0xFF));
    } else if (text.startsWith(QLatin1String("hex:"))) {
        type = SystemValueType::Binary;
        if (!parseBytes(text.mid(4), bytes)) return SystemResult::AccessDenied;
    } else if (text.startsWith(QLatin1String("hex("))) {
        const qsizetype close = text.indexOf(QLatin1String("):"));
        bool ok = false;
        // The type sits between "hex(" and "):". With no ")" at all, or nothing between the
        // brackets, ok stays false and the read reports AccessDenied.
        type = close > 4 ? text.mid(4, close - 4).toInt(&ok, 16) : 0;
        if (!ok || !parseBytes(text.mid(close + 2), bytes)) return SystemResult::AccessDenied;
    } else {
        type = SystemValueType::Sz;
        bytes = textData(text);
    }
    // The size checked includes a text's NUL. On MoreData, data stays empty but type has already
    // been set.
    if (bytes.size() > capacity) return SystemResult::MoreData;
    data = bytes;
    return SystemResult::Success;
}

void CloseSystemKey(SystemKey& key) { key = SystemKey{}; }
