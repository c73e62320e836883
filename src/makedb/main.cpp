// Build-time tool: writes the drink database that ships with the program.
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "SeedDatabase.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makedb SEED_FOLDER OUTPUT_FILE\n");
        return 2;
    }
    try {
        BuildDrinkDatabase(args.at(1), args.at(2), ProgramSettings::databasePassword());
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
