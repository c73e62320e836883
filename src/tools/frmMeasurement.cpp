/*
 * Shows a modeless chart of bar measures, each in ounces and in metric. The constructor builds the
 * generated form, sets fixed dialog flags and size, makes closing unload the window, and then runs
 * Form_Load. Form_Load colours only the grid, sets the name column's width and the header labels,
 * and fills one read-only row per Chart entry. showEvent centres the window on the primary screen
 * the first time the program shows it, with placed_ recording that this has been done.
 */
#include "frmMeasurement.h"

#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "MainWindow.h"
#include "SchemeColors.h"
#include "Skip.h"
#include "ui_frmMeasurement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

namespace {
// One chart row as three display texts, in the grid's column order: name, ounces, metric.
struct Measure {
    const char* name;
    const char* standard;
    const char* metric;
};

// Display texts, shown as they stand.
constexpr Measure Chart[] = {
    {"Dash", "1/32 oz", ".9 ml"},
    {"Teaspoon", "1/8 oz", "3.7 ml"},
    {"Tablespoon", "3/8 oz", "11.1 ml"},
    {"Pony", "1 oz", "29.5 ml"},
    {"Wineglass", "1.7 oz", "50 ml"},
    {"Split", "2 oz", "59.2 ml"},
    {"Miniature", "4 oz", "119 ml"},
    {"Quarter cup", "2 oz", "59.2 ml"},
    {"Half cup", "4 oz", "119 ml"},
    {"One cup", "8 oz", "257 ml"},
    {"Half pint", "8 oz", "257 ml"},
    {"Scoop", "6.8 oz", "200 ml"},
    {"Tenth", "12.7 oz", "375 ml"},
    {"Pint", "16.9 oz", "500 ml"},
    {"Fifth", "25.4 oz", "750 ml"},
    {"Quart", "33.8 oz", "1 liter"},
    {"Imperial Quart", "38.4 oz", "1.137 liter"},
    {"Magnum", "50.7 oz", "1.5 liter"},
    {"Half gallon", "59.2 oz", "1.75 liter"},
    {"Double Magnum", "101.4 oz", "3.1 liter"},
    {"Gallon", "128 oz", "3.789 liter"},
};
}  // namespace

frmMeasurement::frmMeasurement() : ui(std::make_unique<Ui::frmMeasurement>()) {
    ui->setupUi(this);
    // Placed on the screen, not on the main window, when first shown.
    SetUpWindow(this, {.flags = FixedDialog, .size = {4320 / 15, 5715 / 15}, .placement = WindowSetup::Kept},
                MainWindowWidget);
    // Closing, by Esc or the close box, unloads: the next opening fills a new chart.
    UnloadOnClose(this);
    // Form_Load runs last, once setupUi has built the grid it fills.
    RunGuarded([this] { Form_Load(); });
}

frmMeasurement::~frmMeasurement() = default;

void frmMeasurement::Form_Load() {
    // The header row keeps the grid's own colours.
    ApplyColorScheme(this, SchemeRoles{.everyControl = false, .titles = {}, .boxes = {ui->MSFlexGrid1}, .buttons = {}});

    QTableWidget* grid = ui->MSFlexGrid1;
    // Integer division makes the name column 133 pixels wide (2000 / 15 is 133.33).
    SkipOnFailure([&] { grid->setColumnWidth(0, 2000 / 15); });
    SkipOnFailure([&] { grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Standard"), QStringLiteral("Metric")}); });
    // The row advances outside the guarded block, so a row whose cells fail still takes its place
    // and the later measures keep their own rows.
    int row = 0;
    for (const Measure& m : Chart) {
        SkipOnFailure([&] {
            int column = 0;
            // The three texts go into columns 0, 1 and 2, under the blank, "Standard" and "Metric"
            // headers.
            for (const char* text : {m.name, m.standard, m.metric}) {
                auto* cell = new QTableWidgetItem(QString::fromLatin1(text));
                // With only ItemIsEnabled set, a cell can be neither selected nor edited.
                cell->setFlags(Qt::ItemIsEnabled);
                grid->setItem(row, column++, cell);
            }
        });
        ++row;
    }
}

void frmMeasurement::showEvent(QShowEvent* e) {
    // Spontaneous shows come from the window system, for example a restore, and are skipped.
    // placed_ limits centring to the first show the program makes, so a window the user moves
    // stays where they put it.
    if (!placed_ && !e->spontaneous()) {
        placed_ = true;
        // With no primary screen the window keeps the position it already has.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // On a 1920 by 1040 area at the origin the centre is (959, 519). A 288 by 381 window
            // then moves to (815, 329).
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QDialog::showEvent(e);
}
