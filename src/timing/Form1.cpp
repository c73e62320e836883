/*
 * A developer's timing dialog. Pressing Command1 opens the drink database, runs
 * RecordsetPerformanceTest and then shows the ticks that took, divided by 1000. Each test brackets
 * a loop of Repeats passes with GetTickCount and reports ticks per pass. The member
 * PerformanceCounter serves as the loop counter in both tests.
 */
#include "Form1.h"

#include "DBLib.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "HashTable.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MsgBox.h"
#include "SchemeColors.h"
#include "TickCount.h"
#include "ui_Form1.h"

namespace {
// Divides each measured span, so 500 ticks over the 2000 passes shows as 0.25.
constexpr qint32 Repeats = 2000;

// Elapsed ticks, correct across the counter's wrap.
quint32 Since(quint32 start) { return GetTickCount() - start; }
}  // namespace

Form1::Form1() : ui(std::make_unique<Ui::Form1>()) {
    ui->setupUi(this);
    SetUpWindow(this, {.placement = WindowSetup::Kept}, MainWindowWidget);
    connect(ui->Command1, &QPushButton::clicked, this, Guard([this] { Command1_Click(); }));
    RunGuarded([this] { Form_Load(); });
}

Form1::~Form1() = default;

void Form1::Form_Load() {
    // Only the list and the button take scheme colours, since everyControl is false.
    ApplyColorScheme(this, SchemeRoles{.everyControl = false, .titles = {}, .boxes = {ui->List1}, .buttons = {ui->Command1}});
}

void Form1::Command1_Click() {
    OpenDrinkDatabase();
    OpenDrinkDatabase();
    const quint32 start = GetTickCount();
    RecordsetPerformanceTest();
    MsgBox(QString::number(Since(start) / 1000.0), vbOKOnly);
}

void Form1::HashTablePerformanceTest() {
    HashTable table;
    RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT ID FROM Ingredients"));
    for (; !rs->eof(); rs->moveNext()) {
        // The ingredient is added before its timing loop, so the n-th line in List1 measures
        // look-ups in a table of n entries.
        table.Add(rs->field(0).toString(), QString());
        const quint32 start = GetTickCount();
        for (PerformanceCounter = 1; PerformanceCounter <= Repeats; ++PerformanceCounter)
            table.Exists(QString::number(300));
        ui->List1->AddItem(QString::number(Since(start) / double(Repeats)));
    }
    rs->close();
}

void Form1::RecordsetPerformanceTest() {
    const quint32 start = GetTickCount();
    for (PerformanceCounter = 1; PerformanceCounter <= Repeats; ++PerformanceCounter) {
        // A fresh recordset is opened and closed on each pass, so the time per pass includes
        // opening the query and not only the count.
        RecordsetPtr rs = OpenReadOnlyRecordset(QStringLiteral("SELECT COUNT(ID) FROM Ingredients WHERE CurrentStock=0"));
        rs->close();
    }
    MsgBox(QString::number(Since(start) / double(Repeats)), vbOKOnly);
}
