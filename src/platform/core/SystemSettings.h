#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The machine-wide settings store: what the local machine's registry holds
// for every user. Administrators write it; the program only reads it.
//
// A key "SOFTWARE\Some Vendor\Some Key" is the INI file
// "Some Vendor/Some Key.ini" (the leading "SOFTWARE" dropped, names matched
// without regard to case) in the first folder of XDG_CONFIG_DIRS that holds
// it, /etc/xdg when the variable is unset. Its values, one a line:
//   Name=text              text (REG_SZ)
//   Name=sz:text           text that begins with one of these prefixes
//   Name=expand_sz:text    text of the expandable string type (2)
//   Name=dword:0000002a    a 32-bit number, eight hex digits (REG_DWORD)
//   Name=hex:01,02         bytes of the binary type (3)
//   Name=hex(7):41,00,00   bytes of a value of any other type, here 7
constexpr qint32 HKEY_LOCAL_MACHINE = qint32(0x80000002u);

namespace SystemValueType {
constexpr int Sz = 1;
constexpr int ExpandSz = 2;
constexpr int Binary = 3;
constexpr int Dword = 4;
}  // namespace SystemValueType

// Result codes as the registry functions give them.
namespace SystemResult {
constexpr long Success = 0;
constexpr long NotFound = 2;
constexpr long AccessDenied = 5;
constexpr long MoreData = 234;
}  // namespace SystemResult

// A key opened for reading.
struct SystemKey {
    QString file;
    bool open = false;
};

// Opens a key below the root for reading. Only HKEY_LOCAL_MACHINE lives in
// this store; any other root is not found.
long OpenSystemKey(qint32 root, const QString& subKey, SystemKey& key);
// Reads one value: its type and its data as the registry gives them (text
// in the Western code page ending in a NUL, a number as 4 bytes with the
// low byte first). Data longer than `capacity` bytes is not returned
// (MoreData).
long QuerySystemValue(const SystemKey& key, const QString& valueName, int& type, QByteArray& data, int capacity);
void CloseSystemKey(SystemKey& key);
