#pragma once
#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

// The entries of a list box. A sorted list collects new entries and merges
// them in one pass when they are next read, so a list of N names fills in
// N log N rather than one re-sort per entry.
class ListBoxModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ListBoxModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    bool sorted = false;
    void add(const QString& text);
    void add(const QStringList& texts);
    // At a position, even in a sorted list (which then keeps it there).
    void insertAt(int row, const QString& text);
    void removeAt(int row);
    void clear();
    // Merges pending entries; returns the committed list.
    const QStringList& entries();
    // A committed entry as stored (what is shown has its controls made visible).
    const QString& entry(int row) const { return items_.at(row); }
    // A sorted list whose entries are all in order (an entry placed at a
    // position of the caller's choosing may break it until the list is cleared).
    bool inOrder() const { return sorted && inOrder_; }

signals:
    void aboutToMerge();
    void merged();
    void pendingAdded();

private:
    QStringList items_;
    QStringList pending_;
    bool inOrder_ = true;
};

// A list box: entries by position, a selected index whose change (by the
// user or by code) raises Click, and the mouse and key events the windows
// hand on. Sorted lists order entries without regard to case.
class ListBox : public QListView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    void setSorted(bool on) { model_->sorted = on; }
    bool isSorted() const { return model_->sorted; }
    void AddItem(const QString& text);
    // Many entries at once; a list kept elsewhere is shared, not copied.
    void AddItems(const QStringList& texts);
    // Inserts at a position (clamped to the list), sorted or not.
    void AddItem(const QString& text, int index);
    void RemoveItem(int index);
    void Clear();
    int ListCount();
    QString List(int index);
    int ListIndex();
    void setListIndex(int index);  // -1 clears the selection; raises Click
    QString Text();                // the selected entry, "" when none
    QStringList items();           // all entries, in order
    // Entries can be searched by halves in the order of LessNoCase.
    bool isInOrder() const { return model_->inOrder(); }

signals:
    void Click();
    void MouseDown(int button);
    void MouseUp(int button);
    void KeyDown(int keyCode, int shift);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;

private:
    void flush();
    ListBoxModel* model_;
    int current_ = -1;
    bool restoring_ = false;
    QString keptText_;
};

// The order of sorted lists and combos, the one a desktop list has: without
// regard to case, an accented letter beside its base letter (PIÑA COLADA
// before PINK LADY). Texts equal but for case or accents still get a fixed
// order.
bool LessNoCase(const QString& a, const QString& b);
// Sorts in that order, stable.
void SortNoCase(QStringList& texts);
// The order's comparison without the tie-break: <0, 0 or >0.
int CompareNoCase(QStringView a, QStringView b);
// 0 when `entry` begins with `prefix` in that order's terms (case and accents
// aside); otherwise which side of the prefix's entries it sorts on.
int ComparePrefixNoCase(QStringView entry, QStringView prefix);

// Mouse-button state as the handlers expect it: 1 left, 2 right, 4 middle.
int VbButtons(Qt::MouseButtons buttons);
int VbShift(Qt::KeyboardModifiers mods);
int VbKeyCode(int qtKey);
