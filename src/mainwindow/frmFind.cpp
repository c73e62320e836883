#include "frmFind.h"

#include "ColorScheme.h"
#include "Colors.h"
#include "DrinkSearch.h"
#include "FormHelpers.h"
#include "HandlerGuard.h"
#include "LetterIndex.h"
#include "Lib.h"
#include "ListBox.h"
#include "Lookups.h"
#include "MsgBox.h"
#include "SchemeColors.h"
#include "StatusBar.h"
#include "frmMain.h"
#include "ui_frmFind.h"

#include <QLabel>
#include <algorithm>
#include <array>
#include <string>

namespace {
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Grey = 0xC0C0C0;

// A substring test that, like the classic InStr, finds nothing in an empty
// text: an empty search lists only drinks whose directions are not empty.
bool inStr(const QString& text, const QString& part) { return !text.isEmpty() && text.contains(part); }
}  // namespace

// Texts end to end in one buffer: no allocation per text.
class frmFind::TextRun {
public:
    void add(QStringView text) {
        spans_.push_back({quint32(text_.size()), quint32(text.size())});
        text_.append(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    }
    size_t size() const { return spans_.size(); }
    QStringView at(size_t i) const { return QStringView(text_.data() + spans_[i].first, qsizetype(spans_[i].second)); }

private:
    std::u16string text_;
    std::vector<std::pair<quint32, quint32>> spans_;  // offset, length
};

// The main list's entries in an open-addressed table by text, each with its
// last position. A probe compares a stored hash first and then the text kept
// end to end, not through each entry's own allocation.
class frmFind::DrinkPositions {
public:
    explicit DrinkPositions(const QStringList& list) : entries_(list) {
        size_t size = 16;
        while (size < size_t(list.size()) * 2) size *= 2;
        slots_.assign(size, Slot{0, -1, 0});
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString& name = list.at(i);
            const size_t hash = qHash(QStringView(name));
            Slot& s = slots_[slot(name, hash)];
            if (s.position < 0) {
                s = {quint32(hash), 0, quint32(text_.size())};
                text_.add(name);
            }
            s.position = qint32(i);  // a later duplicate wins
        }
    }
    const QString& entry(qsizetype position) const { return entries_.at(position); }

    // Each name's last position in the list, -1 where it is not. Names come
    // in no order of the list, so each probe would wait on memory: the slots
    // of names a little ahead are fetched while earlier ones are compared.
    std::vector<qsizetype> lastPositions(const TextRun& names) const {
        const size_t n = names.size(), mask = slots_.size() - 1;
        std::vector<size_t> hashes(n);
        for (size_t i = 0; i < n; ++i) hashes[i] = qHash(names.at(i));
        std::vector<qsizetype> positions(n);
        constexpr size_t kAhead = 16;
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) __builtin_prefetch(&slots_[hashes[i + kAhead] & mask]);
            if (i + kAhead / 2 < n) {
                const Slot& next = slots_[hashes[i + kAhead / 2] & mask];
                if (next.position >= 0) __builtin_prefetch(text_.at(next.text).utf16());
            }
            positions[i] = slots_[slot(names.at(i), hashes[i])].position;
        }
        return positions;
    }

private:
    struct Slot {
        quint32 hash;
        qint32 position;  // -1 for an empty slot
        quint32 text;     // the entry's index in text_
    };
    // The slot holding the name, or the empty one where it would go.
    size_t slot(QStringView name, size_t hash) const {
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.position < 0) return i;
            if (s.hash == quint32(hash) && text_.at(s.text) == name) return i;
        }
    }
    QStringList entries_;
    TextRun text_;  // each distinct entry once
    std::vector<Slot> slots_;
};

frmFind::frmFind() : ui(std::make_unique<Ui::frmFind>()) {
    ui->setupUi(this);
    // Sizable, with minimise and close but no maximise.
    SetUpWindow(this,
                {.flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint,
                 .size = {4710 / 15, 5820 / 15}},
                MainWindowWidget);
    ui->lstFind->setSorted(true);
    ui->StatusBar1->setPanels({100});
    ui->StatusBar1->setSizeGripEnabled(true);
    ui->cmbIngredients->setProperty("sortedCombo", true);

    connect(ui->cmdFind, &QPushButton::clicked, this, Guard([this] { cmdFind_Click(); }));
    connect(ui->lstFind, &ListBox::Click, this, Guard([this] { lstFind_Click(); }));
    connect(ui->Command1, &QPushButton::clicked, this, Guard([this] { Command1_Click(); }));
    connect(&Timer1, &QTimer::timeout, this, Guard([this] { Timer1_Timer(); }));

    Timer1.setInterval(1500);
    Timer1.start();
    // Closing, by its button, Esc or the close box, unloads: the next
    // opening starts afresh.
    UnloadOnClose(this);
    connect(this, &QDialog::finished, &Timer1, &QTimer::stop);
    // A failed load is reported and leaves the window open as far as it got.
    RunGuarded([this] { Form_Load(); });
}

frmFind::~frmFind() = default;

void frmFind::Form_Load() {
    ApplyColorScheme(this, SchemeRoles{.everyControl = false,
                                       .titles = {ui->Label1, ui->Label2, ui->Label3},
                                       .boxes = {ui->lstFind, ui->cmbFind, ui->cmbIngredients, ui->TextSearch},
                                       .buttons = {ui->cmdFind, ui->Command1}});

    ui->cmbFind->setCurrentIndex(0);

    QStringList names = ReadIngredientNames();
    std::stable_sort(names.begin(), names.end(), LessNoCase);
    ui->cmbIngredients->addItems(names);
    // Nothing is chosen until the user picks an ingredient.
    ui->cmbIngredients->setCurrentIndex(-1);
}

void frmFind::Timer1_Timer() {
    const bool byIngredient = ui->cmbFind->currentText() == QLatin1String("Ingredients");
    // The fixed colours get a text colour that reads on them: the scheme's
    // Text where it does, else black.
    SetFixedBoxColors(ui->cmbIngredients, byIngredient ? White : Grey, ColorScheme.TextColor);
    ui->cmbIngredients->setEnabled(byIngredient);
    SetFixedBoxColors(ui->TextSearch, byIngredient ? Grey : White, ColorScheme.TextColor);
    ui->TextSearch->setEnabled(!byIngredient);
}

// The chosen entry; typing an entry's exact name counts as choosing it.
int frmFind::selectedIngredient() const {
    const QComboBox* combo = ui->cmbIngredients;
    const QString text = combo->currentText();
    const int current = combo->currentIndex();
    if (current >= 0 && combo->itemText(current) == text) return current;
    if (text.isEmpty()) return -1;
    return combo->findText(text, Qt::MatchFixedString);
}

void frmFind::setProgress(int value) {
    QProgressBar* bar = ui->ProgressBar1;
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

// The search does not yield: the bar shows its progress by drawing itself
// when its look changes, so it is set only at the rows where it can.
void frmFind::stepProgress(int counter) {
    const QProgressBar* bar = ui->ProgressBar1;
    if (counter % std::max(1, (bar->maximum() - bar->minimum()) / 400) == 0) setProgress(counter);
}

void frmFind::cmdFind_Click() {
    // A search stopped by a failure leaves the results and status it found.
    const QStringList previousResults = ui->lstFind->items();
    const QString previousStatus = ui->StatusBar1->panelText(1);
    try {
        search();
    } catch (...) {
        ui->lstFind->Clear();
        for (const QString& name : previousResults) ui->lstFind->AddItem(name);
        ui->StatusBar1->setPanelText(1, previousStatus);
        setProgress(1);
        drinkList_.reset();
        throw;
    }
    drinkList_.reset();
}

void frmFind::search() {
    ui->lstFind->Clear();
    ui->StatusBar1->setPanelText(1, QStringLiteral("Searching Please Wait"));
    // The search does not yield, so paint the status now.
    ui->StatusBar1->repaint();

    QProgressBar* bar = ui->ProgressBar1;
    // With no drinks the maximum would fall below the minimum of 1.
    const auto setMaximum = [bar](double maximum) { bar->setRange(1, int(std::max(1.0, maximum))); };
    setMaximum(CountRecords(QStringLiteral("Drinks"), QString()));
    int counter = 1;

    const QString category = ui->cmbFind->currentText();
    const QString search = ui->TextSearch->text().toUpper();
    if (category == QLatin1String("Description")) {
        TextRun found;
        SearchDirections(search, [&](const QStringView* name) {
            if (name) found.add(*name);
            stepProgress(counter++);
        });
        addFound(found);
    } else if (category == QLatin1String("Drinks")) {
        const frmMain* main = MainForm();
        const QStringList entries = main ? main->lstDrinks()->items() : QStringList();
        setMaximum(double(entries.size()) + 2);
        for (const QString& entry : entries) {
            if (inStr(entry, search)) ui->lstFind->AddItem(entry);
            stepProgress(counter++);
        }
    } else if (category == QLatin1String("Ingredients")) {
        const int chosen = selectedIngredient();
        if (chosen < 0) {
            MsgBox(QStringLiteral("Please Select Ingredient to Search"), vbOKOnly,
                   QStringLiteral("Ingredient to Search not Selected"));
            return;
        }
        const qint32 id = LookupIngredientID(ui->cmbIngredients->itemText(chosen));
        setMaximum(CountDrinkLinesWithIngredient(id) + 2);
        TextRun found;
        SearchIngredient(id, [&](const QString& name) {
            found.add(name);
            stepProgress(counter++);
        });
        addFound(found);
    }
    setProgress(1);
    ui->StatusBar1->setPanelText(1, QStringLiteral("Searching Completed"));
}

namespace {
// The letter index's position for a name's first capital letter.
qsizetype letterStart(QStringView name) {
    if (!name.isEmpty() && name.at(0) >= QLatin1Char('A') && name.at(0) <= QLatin1Char('Z'))
        return LetterIndex[size_t(name.at(0).unicode() - 'A' + 1)];
    return 0;
}
}  // namespace

frmFind::DrinkPositions& frmFind::drinkList() {
    if (!drinkList_) {
        const frmMain* main = MainForm();
        drinkList_ = std::make_unique<DrinkPositions>(main ? main->lstDrinks()->items() : QStringList());
    }
    return *drinkList_;
}

// Exactly an entry of the main list, at or after the letter index's position
// for the name's first capital letter. The list is read once per search into
// a table of positions: each name's last position answers both questions.
bool frmFind::IsInDrinkList(QStringView name, qsizetype lastPosition) {
    return lastPosition >= 0 && lastPosition >= letterStart(name);
}

// In the main list's order the found names need no sorting of their own
// when the sorted list takes them; a drink found twice is listed twice.
void frmFind::addFound(const TextRun& names) {
    DrinkPositions& list = drinkList();
    const std::vector<qsizetype> positions = list.lastPositions(names);
    std::vector<qint32> found;
    found.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        if (IsInDrinkList(names.at(i), positions[i])) found.push_back(qint32(positions[i]));
    std::sort(found.begin(), found.end());
    for (qint32 at : found) ui->lstFind->AddItem(list.entry(at));
}

void frmFind::lstFind_Click() {
    if (ui->lstFind->ListIndex() < 0) return;
    const QString text = ui->lstFind->Text();
    const qsizetype n = text.trimmed().size();
    frmMain* main = MainForm();
    if (!main) return;
    const QStringList entries = main->lstDrinks()->items();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).left(n).compare(text, Qt::CaseInsensitive) == 0) {
            main->lstDrinks()->setListIndex(int(i));
            return;
        }
    }
}

void frmFind::Command1_Click() { Forms::Unload(this); }
