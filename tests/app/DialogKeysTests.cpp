#include "EveryWindow.h"
#include "HelpViewer.h"
#include "MainWindowFixture.h"
#include "frmCurrentStock.h"
#include "frmSubmit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

namespace {
// Where Enter and Esc can be pressed apart from command buttons.
bool takesKeys(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w) ||
           qobject_cast<QPlainTextEdit*>(w);
}
bool reachable(QWidget* w, QWidget* window) {
    return w->window() == window && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

}  // namespace

class DialogKeysTest : public MainWindowTest {
protected:
    // Every command button of the window reports its press instead of
    // running its handler, so the window stays as it is between keys.
    void watchButtons(QWidget* window) {
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
            QObject::connect(b, &QAbstractButton::clicked, [this, b] { pressed << b->objectName(); });
        }
    }
    // Focuses `target` and sends it the key as the keyboard would; returns
    // the buttons the key pressed.
    QStringList key(QWidget* window, QWidget* target, int k) {
        pressed.clear();
        target->setFocus(Qt::TabFocusReason);
        // An editable combo box passes its focus to its text part.
        QWidget* focus = window->focusWidget();
        EXPECT_TRUE(focus == target || target->isAncestorOf(focus)) << target->objectName().toStdString();
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(focus, &release);
        return pressed;
    }
    static QStringList one(const QString& name) { return name.isEmpty() ? QStringList() : QStringList{name}; }

    QStringList pressed;
};

TEST_F(DialogKeysTest, EnterPressesTheFocusedButtonOrTheDefaultAndEscTheCancelInEveryWindow) {
    QWidget& m = start();
    select(m, entries(m).value(0));
    ForEachShownWindow(m, [&](QWidget& window, const ProgramWindow& spec) {
        QWidget* w = &window;
        watchButtons(w);
        QPointer<QWidget> alive(w);

        int buttons = 0;
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (!reachable(b, w)) continue;
            ++buttons;
            EXPECT_EQ(key(w, b, Qt::Key_Return), QStringList{b->objectName()}) << "Enter on " << b->objectName().toStdString();
            EXPECT_EQ(key(w, b, Qt::Key_Enter), QStringList{b->objectName()}) << "keypad Enter on " << b->objectName().toStdString();
        }
        int others = 0;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!reachable(c, w) || !takesKeys(c)) continue;
            // The text part of a combo box is tried through its combo.
            if (qobject_cast<QComboBox*>(c->parentWidget())) continue;
            ++others;
            const std::string name = c->objectName().toStdString();
            // A multi-line box keeps Enter for its line ends.
            const QStringList enter = qobject_cast<QPlainTextEdit*>(c) ? QStringList() : one(spec.defaultButton);
            EXPECT_EQ(key(w, c, Qt::Key_Return), enter) << "Enter in " << name;
            EXPECT_EQ(key(w, c, Qt::Key_Escape), one(spec.cancelButton)) << "Esc in " << name;
        }
        if (buttons + others == 0) {
            // Nothing takes the focus: the window itself gets the keys.
            EXPECT_EQ(key(w, w, Qt::Key_Return), one(spec.defaultButton));
            EXPECT_EQ(key(w, w, Qt::Key_Escape), one(spec.cancelButton));
        }
        ASSERT_TRUE(alive);
        // Keys pressed buttons only: no window closed on its own.
        EXPECT_TRUE(w->isVisible());
    });
}

TEST_F(DialogKeysTest, ADisabledDefaultOrCancelButtonIsNotPressed) {
    QWidget& m = start();
    frmCurrentStock& w = Forms::get<frmCurrentStock>();
    w.show();
    watchButtons(&w);
    auto* list = w.findChild<QWidget*>("lstList");
    w.findChild<QPushButton*>("cmdSave")->setEnabled(false);
    EXPECT_EQ(key(&w, list, Qt::Key_Return), QStringList());
    w.findChild<QPushButton*>("cmdCancel")->setEnabled(false);
    EXPECT_EQ(key(&w, list, Qt::Key_Escape), QStringList());
    (void)m;
}

TEST_F(DialogKeysTest, TheDefaultCanMoveAtRunTime) {
    // The submission window makes its No button the default once it has sent.
    QWidget& m = start();
    select(m, entries(m).value(0));
    frmSubmit& w = Forms::get<frmSubmit>();
    w.show();
    watchButtons(&w);
    auto* no = w.findChild<QPushButton*>("CancelButton");
    auto* yes = w.findChild<QPushButton*>("OKButton");
    no->setDefault(true);
    // With the focus on no command button, Enter goes to the default.
    yes->setEnabled(false);
    w.setFocus();
    pressed.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    EXPECT_EQ(pressed, QStringList{"CancelButton"});
}

TEST_F(DialogKeysTest, EscLeavesTheHelpWindowOpen) {
    QWidget& m = start();
    const QString file = home() + "/help.html";
    QFile html(file);
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<html><head><title>Help</title></head><body><a name=\"contents\">Contents</a></body></html>");
    html.close();
    ASSERT_TRUE(ShowHelpContents(&m, file));
    auto* browser = m.findChild<QWidget*>("helpBrowser");
    ASSERT_NE(browser, nullptr);
    QPointer<QWidget> help = browser->window();
    for (int k : {Qt::Key_Escape, Qt::Key_Return}) {
        browser->setFocus();
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(browser, &press);
        QApplication::processEvents();
        ASSERT_TRUE(help) << k;
        EXPECT_TRUE(help->isVisible()) << k;
    }
    help->close();
}

// Tab walks only through controls the user can see: a control that lies
// under another one would take the focus invisibly.
TEST_F(DialogKeysTest, EveryTabStopOfEveryWindowCanBeSeen) {
    QWidget& m = start();
    select(m, entries(m).value(0));
    int stops = 0;
    ForEachShownWindow(m, [&](QWidget& w, const ProgramWindow&) {
        for (QWidget* c : w.findChildren<QWidget*>()) {
            if (!reachable(c, &w) || !(c->focusPolicy() & Qt::TabFocus) || c->focusProxy()) continue;
            ++stops;
            QWidget* top = w.childAt(c->mapTo(&w, c->rect().center()));
            EXPECT_TRUE(top == c || c->isAncestorOf(top)) << c->objectName().toStdString() << " lies under "
                                                          << (top ? top->objectName().toStdString() : "nothing");
        }
    });
    EXPECT_GT(stops, 0);
}

// Names and answers from outside reach labels in many windows: every label
// shows its text as it is, never as markup.
TEST_F(DialogKeysTest, EveryLabelOfEveryWindowShowsPlainText) {
    QWidget& m = start();
    select(m, entries(m).value(0));
    int labels = 0;
    ForEachShownWindow(m, [&](QWidget& w, const ProgramWindow&) {
        for (QLabel* l : w.findChildren<QLabel*>()) {
            ++labels;
            EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();
        }
    });
    EXPECT_GT(labels, 0);
}
