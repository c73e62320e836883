// Build-time tool: writes the drink database that ships with the program.
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "SeedDatabase.h"

#include <QCoreApplication>
#include <QSettings>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr, "usage: makedb SEED_FOLDER OUTPUT_FILE [PROGRAM_SETTINGS_INI]\n");
        return 2;
    }
    // The database must open with the password the program will read, so
    // the settings file that ships beside it is named explicitly.
    QString password = ProgramSettings::databasePassword();
    if (args.size() == 4)
        password = QSettings(args.at(3), QSettings::IniFormat).value("Database/Password", password).toString();
    try {
        BuildDrinkDatabase(args.at(1), args.at(2), password);
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
