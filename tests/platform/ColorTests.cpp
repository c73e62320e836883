#include "Colors.h"
#include "TestFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace {
// A dark scheme: white text on silver buttons and black lists.
constexpr quint32 Dark = 0x202020;
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Silver = 0xC0C0C0;
constexpr quint32 Black = 0x000000;

quint32 Rgb(QWidget* w, QPalette::ColorGroup group, QPalette::ColorRole role) {
    return RgbFromColor(w->palette().color(group, role));
}
quint32 SystemRgb(QWidget* w, QPalette::ColorGroup group, QPalette::ColorRole role) {
    return RgbFromColor(QApplication::palette(w).color(group, role));
}
}  // namespace

// Coloured like any control of a dark scheme, a disabled control still
// shows the system's disabled text and button face: it must not look
// clickable.
TEST(ColorSetters, DisabledControlsKeepTheSystemsDisabledLook) {
    struct Case {
        const char* kind;
        std::function<QWidget*(QWidget*)> make;
        quint32 back;
        QPalette::ColorRole text;  // the role its text is painted with
    } cases[] = {
        {"command button", [](QWidget* p) { return new QPushButton("Delete", p); }, Silver, QPalette::ButtonText},
        {"option button", [](QWidget* p) { return new QRadioButton("Left Side Printing", p); }, Dark,
         QPalette::WindowText},
        {"text box", [](QWidget* p) { return new QLineEdit("Rum", p); }, Black, QPalette::Text},
        {"combo box", [](QWidget* p) { return new QComboBox(p); }, Black, QPalette::ButtonText},
        {"list box", [](QWidget* p) { return new QListWidget(p); }, Black, QPalette::Text},
        {"label", [](QWidget* p) { return new QLabel("Name", p); }, Dark, QPalette::WindowText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget window;
        SetBackColor(&window, Dark);
        QWidget* w = c.make(&window);
        SetBackColor(w, c.back);
        SetForeColor(w, White);
        w->setEnabled(false);
        for (auto role : {QPalette::Button, QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            EXPECT_EQ(Rgb(w, QPalette::Disabled, role), SystemRgb(w, QPalette::Disabled, role)) << role;
        // Behind the greyed text it keeps its back colour.
        EXPECT_EQ(Rgb(w, QPalette::Disabled, QPalette::Base), c.back);
        EXPECT_NE(Rgb(w, QPalette::Disabled, c.text), Rgb(w, QPalette::Active, c.text));
        // Enabled, and in a window that is not the active one, it has the scheme's colours.
        for (auto group : {QPalette::Active, QPalette::Inactive})
            EXPECT_EQ(Rgb(w, group, c.text), White) << group;
    }
}

// A command button has no text colour of its own: a text colour given to the
// window or a frame around it does not reach its caption or its face.
TEST(ColorSetters, ColoursOfAWindowDoNotReachItsCommandButtons) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* onWindow = new QPushButton("Save");
    auto* frame = new QGroupBox("Side");
    auto* inFrame = new QPushButton("Print", frame);
    layout->addWidget(onWindow);
    layout->addWidget(frame);
    for (QWidget* w : {static_cast<QWidget*>(&window), static_cast<QWidget*>(frame)}) {
        SetBackColor(w, Dark);
        SetForeColor(w, White);
    }
    EXPECT_EQ(Rgb(frame, QPalette::Active, QPalette::WindowText), White);
    for (QPushButton* b : {onWindow, inFrame}) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_EQ(Rgb(b, QPalette::Active, QPalette::ButtonText), SystemRgb(b, QPalette::Active, QPalette::ButtonText));
        EXPECT_EQ(Rgb(b, QPalette::Active, QPalette::Button), SystemRgb(b, QPalette::Active, QPalette::Button));
        // Its own back colour is its face; the caption stays the system's.
        SetBackColor(b, Silver);
        EXPECT_EQ(Rgb(b, QPalette::Active, QPalette::Button), Silver);
        EXPECT_EQ(Rgb(b, QPalette::Active, QPalette::ButtonText), SystemRgb(b, QPalette::Active, QPalette::ButtonText));
        // Given a text colour on purpose, then handed back to the system.
        SetForeColor(b, White);
        EXPECT_EQ(Rgb(b, QPalette::Active, QPalette::ButtonText), White);
        KeepSystemCaption(b);
        EXPECT_EQ(Rgb(b, QPalette::Active, QPalette::ButtonText), SystemRgb(b, QPalette::Active, QPalette::ButtonText));
    }
}

// A grid takes the colours in its cells; its header row and scroll bars keep
// the system's, so their arrows and captions stay readable.
TEST(ColorSetters, GridHeaderAndScrollBarsKeepTheSystemColours) {
    QWidget window;
    SetBackColor(&window, Dark);
    auto* grid = new QTableWidget(3, 3, &window);
    SetBackColor(grid, Black);
    SetForeColor(grid, White);
    EXPECT_EQ(Rgb(grid->viewport(), QPalette::Active, QPalette::Base), Black);
    EXPECT_EQ(Rgb(grid, QPalette::Active, QPalette::Text), White);
    // A scroll bar of its own, beside a text box, has no colours either.
    auto* bar = new QScrollBar(&window);
    SetBackColor(bar, Dark);
    SetForeColor(bar, White);
    for (QWidget* header : {static_cast<QWidget*>(grid->horizontalHeader()), static_cast<QWidget*>(grid->verticalHeader()),
                            static_cast<QWidget*>(grid->verticalScrollBar()), static_cast<QWidget*>(bar)})
        for (auto role : {QPalette::Button, QPalette::ButtonText, QPalette::Window, QPalette::WindowText})
            EXPECT_EQ(Rgb(header, QPalette::Active, role), SystemRgb(header, QPalette::Active, role)) << role;
}
