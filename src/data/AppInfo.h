#pragma once
#include <QString>

// The program's version information.
namespace AppInfo {
QString companyName();   // "Tovik Software"
QString productName();   // "Pourwise"
QString comments();      // date of the drinks that ship: "6/30/03"
int major();
int minor();
int revision();
}  // namespace AppInfo
