#include "Colors.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cmath>

QColor ColorFromRgb(quint32 rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

quint32 RgbFromColor(const QColor& c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

quint32 SystemButtonFace() { return RgbFromColor(QApplication::palette().color(QPalette::Button)); }
quint32 SystemWindowText() { return RgbFromColor(QApplication::palette().color(QPalette::WindowText)); }
quint32 SystemWindow() { return RgbFromColor(QApplication::palette().color(QPalette::Base)); }

namespace {
// Text and button faces are painted for the enabled look only: disabled, a
// control keeps the system's greyed text and face, so it never looks
// clickable. The background behind the text is the control's in every state.
void SetEnabledColor(QPalette& p, QPalette::ColorRole role, const QColor& c) {
    p.setColor(QPalette::Active, role, c);
    p.setColor(QPalette::Inactive, role, c);
}

// Controls whose face is the button colour: command buttons and combo boxes.
bool HasButtonFace(const QWidget* w) {
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QComboBox*>(w);
}

bool IsOptionButton(const QWidget* w) { return qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w); }

// A combo box drops its list down in its own colours. Qt gives the list of a
// combo that pops up like a menu the system's menu colours whenever the
// combo's colours change, so the list takes them each time it drops down.
class PopupTakesComboColors : public QObject {
public:
    explicit PopupTakesComboColors(QComboBox* combo) : QObject(combo), combo_(combo) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            static_cast<QWidget*>(watched)->setPalette(combo_->palette());
            combo_->view()->setPalette(combo_->palette());
        }
        return false;
    }

private:
    QComboBox* combo_;
};

void ShareComboPopup(QWidget* w) {
    auto* combo = qobject_cast<QComboBox*>(w);
    static const char* const Taken = "popupTakesComboColors";
    if (!combo || !combo->view() || combo->property(Taken).toBool()) return;
    QWidget* popup = combo->view()->parentWidget();
    if (!popup || popup == combo) return;
    combo->setProperty(Taken, true);
    popup->installEventFilter(new PopupTakesComboColors(combo));
    // A menu-like list paints its entries in the menu colours whatever its
    // own: entries painted as in any list take the combo's.
    if (combo->itemDelegate() && combo->itemDelegate()->inherits("QComboMenuDelegate"))
        combo->setItemDelegate(new QStyledItemDelegate(combo));
}

// A list, text box or grid colours its inner area; its scroll bars, and a
// grid's header row and corner, keep the system's colours.
void KeepSystemParts(QWidget* w) {
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    if (!area) return;
    KeepSystemColors(area->verticalScrollBar());
    KeepSystemColors(area->horizontalScrollBar());
    if (auto* grid = qobject_cast<QTableView*>(w)) {
        KeepSystemColors(grid->horizontalHeader());
        KeepSystemColors(grid->verticalHeader());
        if (auto* corner = grid->findChild<QAbstractButton*>()) KeepSystemColors(corner);
    }
}
}  // namespace

void SetBackColor(QWidget* w, quint32 rgb) {
    // A scroll bar has no colours of its own: its arrows stay readable.
    if (qobject_cast<QScrollBar*>(w)) return KeepSystemColors(w);
    QPalette p = w->palette();
    const QColor c = ColorFromRgb(rgb);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    // Only on a control's own face, so that the buttons, scroll bars and
    // headers inside a window or a list keep their own colour.
    if (HasButtonFace(w)) SetEnabledColor(p, QPalette::Button, c);
    w->setPalette(p);
    // Option buttons and check boxes fill behind their caption with the
    // window colour role, not the button face they would take by default.
    if (IsOptionButton(w)) w->setBackgroundRole(QPalette::Window);
    ShareComboPopup(w);
    // Labels are transparent: they show the window's colour behind them.
    if (!w->inherits("QLabel")) w->setAutoFillBackground(true);
    // List and text boxes paint in their inner area.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        area->viewport()->setPalette(p);
        area->viewport()->setAutoFillBackground(true);
    }
    KeepSystemParts(w);
}

void SetForeColor(QWidget* w, quint32 rgb) {
    if (qobject_cast<QScrollBar*>(w)) return KeepSystemColors(w);
    QPalette p = w->palette();
    const QColor c = ColorFromRgb(rgb);
    SetEnabledColor(p, QPalette::WindowText, c);
    SetEnabledColor(p, QPalette::Text, c);
    // Button text only where the control paints its own text with it; set on
    // a window or a frame it would reach the command buttons inside.
    if (HasButtonFace(w)) SetEnabledColor(p, QPalette::ButtonText, c);
    w->setPalette(p);
    ShareComboPopup(w);
    KeepSystemParts(w);
}

void KeepSystemCaption(QWidget* w) {
    const QPalette system = QApplication::palette();
    QPalette p = w->palette();
    const quint32 face = RgbFromColor(p.color(QPalette::Active, HasButtonFace(w) ? QPalette::Button : QPalette::Window));
    for (auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        SetEnabledColor(p, role, ColorFromRgb(ReadableOn(face, RgbFromColor(system.color(QPalette::Active, role)))));
    w->setPalette(p);
}

namespace {
double Luminance(quint32 rgb) {
    auto channel = [](quint32 v) {
        const double c = double(v & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb >> 16);
}
}  // namespace

double ContrastRatio(quint32 a, quint32 b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

quint32 ReadableOn(quint32 back, quint32 preferred) {
    if (ContrastRatio(back, preferred) >= ReadableContrast) return preferred;
    constexpr quint32 Black = 0x000000;
    constexpr quint32 White = 0xFFFFFF;
    return ContrastRatio(back, Black) >= ContrastRatio(back, White) ? Black : White;
}

quint32 MixColors(quint32 a, quint32 b, double share) {
    quint32 out = 0;
    for (int shift : {0, 8, 16}) {
        const double x = double((a >> shift) & 0xFF);
        const double y = double((b >> shift) & 0xFF);
        out |= quint32(std::lround(x + (y - x) * share)) << shift;
    }
    return out;
}

namespace {
// The shades the style paints a disabled command button's face in where its
// caption goes: a style may shade the face, or paint it lighter than its
// colour, so the dim caption is mixed for what is drawn.
QList<quint32> PaintedDisabledFace(QWidget* w, const QPalette& p, quint32 window) {
    QStyleOptionButton option;
    option.initFrom(w);
    option.state &= ~(QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.palette = p;
    option.palette.setCurrentColorGroup(QPalette::Disabled);
    if (auto* b = qobject_cast<QPushButton*>(w); b && b->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    // Not laid out yet, a button takes the size it asks for.
    const QSize size = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
    option.rect = QRect(QPoint(0, 0), size);
    QImage image(size, QImage::Format_RGB32);
    image.fill(ColorFromRgb(window));
    QPainter painter(&image);
    w->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, w);
    painter.end();
    const QRect contents = w->style()->subElementRect(QStyle::SE_PushButtonContents, &option, w);
    const int height = w->fontMetrics().height();
    const QRect caption = QRect(contents.left(), contents.center().y() - height / 2, contents.width(), height) & image.rect();
    QSet<quint32> shades;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x) shades.insert(RgbFromColor(image.pixelColor(x, y)));
    return shades.isEmpty() ? QList<quint32>{RgbFromColor(p.color(QPalette::Disabled, QPalette::Button))} : shades.values();
}

double WeakestContrast(quint32 color, const QList<quint32>& faces) {
    double weakest = 21.0;
    for (quint32 face : faces) weakest = std::min(weakest, ContrastRatio(color, face));
    return weakest;
}

// The caption mixed halfway into its face, or less where that would not
// show on every shade of the face; black or white when not even the caption
// itself shows.
quint32 DimCaption(quint32 caption, quint32 face, const QList<quint32>& painted) {
    for (int twentieths = 10; twentieths >= 0; --twentieths) {
        const quint32 dim = MixColors(caption, face, twentieths / 20.0);
        if (WeakestContrast(dim, painted) >= VisibleContrast) return dim;
    }
    constexpr quint32 Black = 0x000000;
    constexpr quint32 White = 0xFFFFFF;
    return WeakestContrast(Black, painted) >= WeakestContrast(White, painted) ? Black : White;
}
}  // namespace

void MakeCaptionReadable(QWidget* w) {
    const bool command = qobject_cast<QPushButton*>(w) != nullptr;
    if (!command && !IsOptionButton(w)) return;
    const auto faceRole = command ? QPalette::Button : QPalette::Window;
    const auto captionRole = command ? QPalette::ButtonText : QPalette::WindowText;
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        const quint32 face = RgbFromColor(p.color(group, faceRole));
        p.setColor(group, captionRole, ColorFromRgb(ReadableOn(face, RgbFromColor(p.color(group, captionRole)))));
    }
    const quint32 face = RgbFromColor(p.color(QPalette::Active, faceRole));
    const QWidget* parent = w->parentWidget();
    const quint32 window = parent ? RgbFromColor(parent->palette().color(QPalette::Active, QPalette::Window)) : face;
    const quint32 dimFace = command ? MixColors(face, window, 0.5) : face;
    p.setColor(QPalette::Disabled, faceRole, ColorFromRgb(dimFace));
    // An option button or check box fills behind its caption with its face.
    const QList<quint32> painted = command ? PaintedDisabledFace(w, p, window) : QList<quint32>{dimFace};
    const quint32 caption = RgbFromColor(p.color(QPalette::Active, captionRole));
    p.setColor(QPalette::Disabled, captionRole, ColorFromRgb(DimCaption(caption, dimFace, painted)));
    w->setPalette(p);
}

namespace {
// Paints the box of a check box and the circle of an option button with an
// outline in the caption's colour, which reads on the window whatever the
// colours, so that an unchecked one never looks like a bare caption. The fill
// is the base colour and the mark the text colour.
class VisibleIndicatorStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        const QPalette& p = option->palette;
        const QColor outline = p.color(QPalette::WindowText);
        QColor fill = p.color(QPalette::Base);
        if (option->state & State_Sunken) fill = ColorFromRgb(MixColors(RgbFromColor(fill), RgbFromColor(outline), 0.25));
        const QColor mark = p.color(QPalette::Text);
        const int side = std::min(option->rect.width(), option->rect.height());
        QRectF box(0, 0, side, side);
        box.moveCenter(QRectF(option->rect).center());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        const qreal pen = std::max(1.0, side / 13.0);
        painter->setPen(QPen(outline, pen));
        painter->setBrush(fill);
        const QRectF edge = box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        if (element == PE_IndicatorRadioButton) {
            painter->drawEllipse(edge);
            if (option->state & State_On) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(mark);
                const qreal dot = side * 0.25;
                painter->drawEllipse(box.center(), dot, dot);
            }
        } else {
            painter->drawRect(edge);
            painter->setPen(QPen(mark, std::max(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(Qt::NoBrush);
            const auto at = [&](qreal x, qreal y) { return box.topLeft() + QPointF(x * side, y * side); };
            if (option->state & State_NoChange) {
                painter->drawLine(at(0.25, 0.5), at(0.75, 0.5));
            } else if (option->state & State_On) {
                QPainterPath tick(at(0.24, 0.52));
                tick.lineTo(at(0.42, 0.72));
                tick.lineTo(at(0.77, 0.28));
                painter->drawPath(tick);
            }
        }
        painter->restore();
    }
};

QStyle* IndicatorStyle() {
    // Kept for the program's life: the windows that use it may outlive any owner.
    static QStyle* const style = new VisibleIndicatorStyle;
    return style;
}
}  // namespace

void MakeIndicatorVisible(QWidget* w) {
    if (!IsOptionButton(w)) return;
    if (w->style() != IndicatorStyle()) w->setStyle(IndicatorStyle());
    QPalette p = w->palette();
    // The system's box colour, with a mark that reads on it.
    const quint32 fill = SystemWindow();
    const quint32 mark = ReadableOn(fill, RgbFromColor(QApplication::palette().color(QPalette::Active, QPalette::Text)));
    const quint32 window = RgbFromColor(p.color(QPalette::Active, QPalette::Window));
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, ColorFromRgb(fill));
        p.setColor(group, QPalette::Text, ColorFromRgb(mark));
    }
    // Disabled, the box fades halfway into the window; its outline is the dim caption.
    const quint32 dimFill = MixColors(fill, window, 0.5);
    p.setColor(QPalette::Disabled, QPalette::Base, ColorFromRgb(dimFill));
    p.setColor(QPalette::Disabled, QPalette::Text, ColorFromRgb(MixColors(mark, dimFill, 0.5)));
    w->setPalette(p);
}

void SetFixedBoxColors(QWidget* w, quint32 back, quint32 preferredText) {
    SetBackColor(w, back);
    QPalette p = w->palette();
    const quint32 text = ReadableOn(back, preferredText);
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        SetEnabledColor(p, role, ColorFromRgb(text));
        // Disabled, the text is dimmed but still reads.
        p.setColor(QPalette::Disabled, role, ColorFromRgb(MixColors(text, back, 0.3)));
    }
    p.setColor(QPalette::Disabled, QPalette::Button, ColorFromRgb(back));
    w->setPalette(p);
    ShareComboPopup(w);
}

quint32 DefaultTitleColor() {
    const quint32 face = SystemButtonFace();
    constexpr quint32 DarkBlue = 0x800000;
    if (ContrastRatio(DarkBlue, face) >= ReadableContrast) return DarkBlue;
    const quint32 link = RgbFromColor(QApplication::palette().color(QPalette::Active, QPalette::Link));
    if (ContrastRatio(link, face) >= ReadableContrast) return link;
    return ReadableOn(face, SystemWindowText());
}

quint32 DefaultTextListBoxColor() {
    const quint32 text = SystemWindowText();
    constexpr quint32 White = 0xFFFFFF;
    if (ContrastRatio(White, text) >= ReadableContrast) return White;
    return ReadableOn(text, SystemWindow());
}

void KeepSystemColors(QWidget* w) {
    // Every role set explicitly, so the window's colours do not reach it.
    const QPalette system = QApplication::palette();
    QPalette p;
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = QPalette::ColorGroup(g);
            const auto role = QPalette::ColorRole(r);
            p.setBrush(group, role, system.brush(group, role));
        }
    w->setPalette(p);
    // Painted in its own colour: the window's must not show through.
    w->setAutoFillBackground(true);
}
