/*
 * Order matters: the folder variables are set and settings reloaded before the password is read
 * and the database written, and the application starts only afterwards.
 */
#include "WindowBench.h"

#include "AppInfo.h"
#include "Forms.h"
#include "MsgBox.h"
#include "ProgramSettings.h"
#include "SyntheticDb.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

int RunWindowBenchmarks(int argc, char** argv, const char* name, int& drinks, int ingredients,
                        const std::function<void()>& setUp) {
    drinks = TakeDrinksArgument(argc, argv, drinks);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home, config;
    qputenv("POURWISE_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ProgramSettings::reload();
    // Four recipe lines a drink and seed 7 are fixed, so a given drink count always yields the
    // same rows.
    if (!BuildSyntheticDatabaseApart(home.path() + "/Pourwise.dat", ProgramSettings::databasePassword(), drinks,
                                     ingredients, 4, 7)) {
        std::fprintf(stderr, "%s: the synthetic database was not written\n", name);
        return 1;
    }
    // Constructed only after the child process has exited, so the fork copies no application
    // state.
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::productName());
    MsgBoxScript::install();
    setUp();
    std::fprintf(stderr, "%d drinks, %d ingredients\n", drinks, ingredients);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Windows are deleted here, while `app` still exists.
    for (QWidget* w : QList<QWidget*>(Forms::loaded())) delete w;
    return 0;
}
