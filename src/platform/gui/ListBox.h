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
    void removeAt(int row);
    void clear();
    // Merges pending entries; returns the committed list.
    const QStringList& entries();

signals:
    void aboutToMerge();
    void merged();
    void pendingAdded();

private:
    QStringList items_;
    QStringList pending_;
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
    void RemoveItem(int index);
    void Clear();
    int ListCount();
    QString List(int index);
    int ListIndex();
    void setListIndex(int index);  // -1 clears the selection; raises Click
    QString Text();                // the selected entry, "" when none
    QStringList items();           // all entries, in order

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

// The order of sorted lists and combos: without regard to case.
bool LessNoCase(const QString& a, const QString& b);

// Mouse-button state as the handlers expect it: 1 left, 2 right, 4 middle.
int VbButtons(Qt::MouseButtons buttons);
int VbShift(Qt::KeyboardModifiers mods);
int VbKeyCode(int qtKey);
