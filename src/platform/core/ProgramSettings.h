#pragma once
#include <QString>

// Settings chosen by us rather than the user: Pourwise.ini in the program
// folder, read once. Every value has a built-in default equal to what ships.
namespace ProgramSettings {
QString databasePassword();
QString exchangeBaseUrl();   // e.g. http://www.example.com or http://127.0.0.1:8080
QString submitHost();        // host the submission socket connects to
int submitPort();            // 80 unless the exchange address names a port
QString contactEmail();
QString hashCode();
void reload();               // read the file again (tests)
}  // namespace ProgramSettings
