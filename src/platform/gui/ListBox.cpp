#include "ListBox.h"

#include "VisibleText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {
// Each code unit's place in the order: its upper case without accents, as
// one or two units (ß as SS, Æ as AE, Œ as OE). Built once, for the units a
// drink name in the Western code page can hold; others fold to their upper case.
struct Folded {
    char16_t first, second;  // second 0 when there is one unit
};
constexpr char16_t kTableSize = 0x300;

const Folded* foldTable() {
    static const std::vector<Folded> table = [] {
        std::vector<Folded> t(kTableSize);
        for (char16_t c = 0; c < kTableSize; ++c) {
            QString base;
            switch (c) {
            case u'ß': base = QStringLiteral("SS"); break;
            case u'Æ': case u'æ': base = QStringLiteral("AE"); break;
            case u'Œ': case u'œ': base = QStringLiteral("OE"); break;
            case u'Ø': case u'ø': base = QStringLiteral("O"); break;
            case u'Đ': case u'đ': base = QStringLiteral("D"); break;
            case u'Ł': case u'ł': base = QStringLiteral("L"); break;
            default:
                for (QChar d : QString(QChar(c)).toUpper().normalized(QString::NormalizationForm_D))
                    if (!d.isMark()) base += d.toUpper();
                if (base.isEmpty()) base = QChar(c);
            }
            t[c] = {char16_t(base.at(0).unicode()), base.size() > 1 ? char16_t(base.at(1).unicode()) : char16_t(0)};
        }
        return t;
    }();
    return table.data();
}

// Walks a text unit by folded unit.
class FoldedText {
public:
    explicit FoldedText(QStringView s) : p_(s.utf16()), end_(s.utf16() + s.size()), table_(foldTable()) {}
    // False at the end of the text.
    bool next(char16_t& out) {
        if (pending_) {
            out = std::exchange(pending_, char16_t(0));
            return true;
        }
        if (p_ == end_) return false;
        const char16_t c = *p_++;
        if (c < kTableSize) {
            out = table_[c].first;
            pending_ = table_[c].second;
        } else {
            out = QChar::toUpper(c);
        }
        return true;
    }

private:
    const char16_t* p_;
    const char16_t* end_;
    const Folded* table_;
    char16_t pending_ = 0;
};

// The first four folded units, for sorting many entries at once: a
// difference here decides the order.
quint64 leadingKey(QStringView s) {
    FoldedText f(s);
    quint64 key = 0;
    for (int i = 0; i < 4; ++i) {
        char16_t u = 0;
        f.next(u);
        key = (key << 16) | u;
    }
    return key;
}
}  // namespace

int CompareNoCase(QStringView a, QStringView b) {
    FoldedText fa(a), fb(b);
    for (;;) {
        char16_t ua = 0, ub = 0;
        const bool ha = fa.next(ua), hb = fb.next(ub);
        if (!ha || !hb) return ha ? 1 : hb ? -1 : 0;
        if (ua != ub) return ua < ub ? -1 : 1;
    }
}

int ComparePrefixNoCase(QStringView entry, QStringView prefix) {
    FoldedText fe(entry), fp(prefix);
    for (;;) {
        char16_t up = 0, ue = 0;
        if (!fp.next(up)) return 0;
        if (!fe.next(ue)) return -1;
        if (ue != up) return ue < up ? -1 : 1;
    }
}

// Texts that differ only in case or accents still get one fixed order, by
// their code units: unaccented and upper case first.
bool LessNoCase(const QString& a, const QString& b) {
    const int c = CompareNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
}

void SortNoCase(QStringList& texts) {
    // Texts already in order (a list's entries taken in its order) are
    // checked in one pass instead of sorted; any other stops at its first
    // misplaced text.
    if (std::is_sorted(texts.begin(), texts.end(), LessNoCase)) return;
    struct Keyed {
        quint64 key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) keyed.push_back({leadingKey(texts.at(i)), i});
    std::sort(keyed.begin(), keyed.end(), [&texts](const Keyed& x, const Keyed& y) {
        if (x.key != y.key) return x.key < y.key;
        if (LessNoCase(texts.at(x.index), texts.at(y.index))) return true;
        if (LessNoCase(texts.at(y.index), texts.at(x.index))) return false;
        return x.index < y.index;  // equal texts keep their order
    });
    QStringList out;
    out.reserve(texts.size());
    for (const Keyed& k : keyed) out.append(texts.at(k.index));
    texts = std::move(out);
}

int ListBoxModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= items_.size()) return {};
    // An entry may be a name from outside: its control characters show.
    if (role == Qt::DisplayRole) return VisibleText(items_.at(index.row()));
    return {};
}

void ListBoxModel::add(const QString& text) {
    if (!sorted) {
        beginInsertRows({}, int(items_.size()), int(items_.size()));
        items_.append(text);
        endInsertRows();
        return;
    }
    if (pending_.isEmpty()) QTimer::singleShot(0, this, [this] { emit pendingAdded(); });
    pending_.append(text);
}

void ListBoxModel::add(const QStringList& texts) {
    if (texts.isEmpty()) return;
    if (!sorted) {
        beginInsertRows({}, int(items_.size()), int(items_.size() + texts.size() - 1));
        items_ += texts;
        endInsertRows();
        return;
    }
    if (pending_.isEmpty()) {
        QTimer::singleShot(0, this, [this] { emit pendingAdded(); });
        pending_ = texts;
    } else {
        pending_ += texts;
    }
}

void ListBoxModel::insertAt(int row, const QString& text) {
    entries();
    row = std::clamp(row, 0, int(items_.size()));
    beginInsertRows({}, row, row);
    items_.insert(row, text);
    endInsertRows();
    if (sorted && ((row > 0 && LessNoCase(text, items_.at(row - 1))) ||
                   (row + 1 < items_.size() && LessNoCase(items_.at(row + 1), text))))
        inOrder_ = false;
}

const QStringList& ListBoxModel::entries() {
    if (pending_.isEmpty()) return items_;
    SortNoCase(pending_);
    if (pending_.size() <= 8 && !items_.isEmpty()) {
        // A few entries: insert in place, which keeps the view's selection.
        const QStringList add = std::exchange(pending_, {});
        for (const QString& t : add) {
            const int at = int(std::upper_bound(items_.begin(), items_.end(), t, LessNoCase) - items_.begin());
            beginInsertRows({}, at, at);
            items_.insert(at, t);
            endInsertRows();
        }
        return items_;
    }
    emit aboutToMerge();
    beginResetModel();
    if (items_.isEmpty()) {
        items_ = std::exchange(pending_, {});
    } else {
        QStringList out;
        out.reserve(items_.size() + pending_.size());
        std::merge(items_.begin(), items_.end(), pending_.begin(), pending_.end(), std::back_inserter(out), LessNoCase);
        items_ = std::move(out);
        pending_.clear();
    }
    endResetModel();
    emit merged();
    return items_;
}

void ListBoxModel::removeAt(int row) {
    entries();
    if (row < 0 || row >= items_.size()) return;
    beginRemoveRows({}, row, row);
    items_.removeAt(row);
    endRemoveRows();
}

void ListBoxModel::clear() {
    beginResetModel();
    items_.clear();
    pending_.clear();
    inOrder_ = true;
    endResetModel();
}

ListBox::ListBox(QWidget* parent) : QListView(parent), model_(new ListBoxModel(this)) {
    setModel(model_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        if (restoring_) return;
        current_ = now.isValid() ? now.row() : -1;
        if (current_ >= 0) selectionModel()->select(now, QItemSelectionModel::ClearAndSelect);
        emit Click();
    });
    // An entry inserted above the selected one moves it down a place.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (!restoring_ && current_ >= first) current_ += last - first + 1;
    });
    // New entries reach the screen once the event loop runs; a hidden list
    // (filled during a load) merges only when it is read or shown, not at
    // every yield of the load.
    connect(model_, &ListBoxModel::pendingAdded, this, [this] {
        if (isVisible()) flush();
    });
    // A merge resets the model; keep the selected entry selected, quietly.
    connect(model_, &ListBoxModel::aboutToMerge, this, [this] {
        keptText_ = current_ >= 0 && current_ < model_->rowCount() ? model_->entry(current_) : QString();
    });
    connect(model_, &ListBoxModel::merged, this, [this] {
        restoring_ = true;
        const int kept = current_;
        current_ = -1;
        if (kept >= 0 && !keptText_.isNull()) {
            const QStringList& all = model_->entries();
            const int at = int(all.indexOf(keptText_));
            if (at >= 0) {
                current_ = at;
                selectionModel()->setCurrentIndex(model_->index(at), QItemSelectionModel::ClearAndSelect);
            }
        }
        restoring_ = false;
    });
}

void ListBox::flush() { model_->entries(); }

void ListBox::AddItem(const QString& text) { model_->add(text); }

void ListBox::AddItems(const QStringList& texts) { model_->add(texts); }

void ListBox::AddItem(const QString& text, int index) { model_->insertAt(index, text); }

void ListBox::RemoveItem(int index) {
    flush();
    restoring_ = true;
    model_->removeAt(index);
    // The selection is empty afterwards.
    selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    current_ = -1;
    restoring_ = false;
}

void ListBox::Clear() {
    restoring_ = true;
    model_->clear();
    current_ = -1;
    restoring_ = false;
}

int ListBox::ListCount() { return int(model_->entries().size()); }

QString ListBox::List(int index) {
    const QStringList& all = model_->entries();
    return index >= 0 && index < all.size() ? all.at(index) : QString();
}

int ListBox::ListIndex() {
    flush();
    return current_;
}

void ListBox::setListIndex(int index) {
    flush();
    if (index < 0 || index >= model_->rowCount()) {
        restoring_ = true;
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        restoring_ = false;
        const bool changed = current_ != -1;
        current_ = -1;
        if (changed) emit Click();
        return;
    }
    if (index == current_) {
        emit Click();
        return;
    }
    selectionModel()->setCurrentIndex(model_->index(index), QItemSelectionModel::ClearAndSelect);
    scrollTo(model_->index(index));
}

QString ListBox::Text() {
    const int i = ListIndex();
    return i >= 0 ? List(i) : QString();
}

QStringList ListBox::items() { return model_->entries(); }

void ListBox::mousePressEvent(QMouseEvent* e) {
    const int b = VbButtons(e->buttons());
    if (e->button() == Qt::LeftButton) {
        const QModelIndex at = indexAt(e->position().toPoint());
        const bool same = at.isValid() && at.row() == current_;
        QListView::mousePressEvent(e);
        // A click on the entry already selected is a click all the same.
        if (same) emit Click();
    }
    emit MouseDown(b);
}

void ListBox::mouseReleaseEvent(QMouseEvent* e) {
    QListView::mouseReleaseEvent(e);
    emit MouseUp(VbButtons(e->buttons() | e->button()));
}

void ListBox::keyPressEvent(QKeyEvent* e) {
    emit KeyDown(VbKeyCode(e->key()), VbShift(e->modifiers()));
    QListView::keyPressEvent(e);
}

// An entry once selected stays selected until another is: no Ctrl+click
// that leaves the list without a highlighted entry but with a selected one.
QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    if (index.isValid()) return QItemSelectionModel::ClearAndSelect;
    return QListView::selectionCommand(index, event);
}

void ListBox::showEvent(QShowEvent* e) {
    flush();
    QListView::showEvent(e);
}

// Taking the focus selects nothing: only a click or code selects an entry.
void ListBox::focusInEvent(QFocusEvent* e) {
    restoring_ = true;
    const bool hadCurrent = selectionModel()->currentIndex().isValid();
    QListView::focusInEvent(e);
    if (!hadCurrent && selectionModel()->currentIndex().isValid()) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    restoring_ = false;
}

int VbButtons(Qt::MouseButtons buttons) {
    int b = 0;
    if (buttons & Qt::LeftButton) b |= 1;
    if (buttons & Qt::RightButton) b |= 2;
    if (buttons & Qt::MiddleButton) b |= 4;
    return b;
}

int VbShift(Qt::KeyboardModifiers mods) {
    int s = 0;
    if (mods & Qt::ShiftModifier) s |= 1;
    if (mods & Qt::ControlModifier) s |= 2;
    if (mods & Qt::AltModifier) s |= 4;
    return s;
}

int VbKeyCode(int key) {
    switch (key) {
    case Qt::Key_Delete: return 46;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    default: break;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    return key & 0xFFFF;
}
