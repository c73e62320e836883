#include "CommonDialog.h"
#include "FormHelpers.h"
#include "Forms.h"
#include "Modal.h"
#include "MsgBox.h"
#include "TestFixture.h"
#include "UnderDialog.h"

#include <QLabel>
#include <QPushButton>

namespace {
// A dialog whose OK button accepts, as a window's own button would.
class OkDialog : public QDialog {
public:
    OkDialog() {
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("cmdOK"));
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
};
}  // namespace

using ModalTest = PourwiseTest;

TEST_F(ModalTest, ScriptedActionsAnswerInOrderAndUntouchedWindowsAreClosed) {
    OkDialog first;
    OkDialog second;
    ModalScript::queue([](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
    ModalScript::queue([](QDialog&) {});  // the user closes it with the close box
    EXPECT_EQ(ShowModal(first), QDialog::Accepted);
    EXPECT_EQ(ShowModal(second), QDialog::Rejected);
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(ModalScript::shown().size(), 2);
}

TEST_F(ModalTest, AWindowWithoutAnAnswerIsRecordedNotWaitedOn) {
    OkDialog dialog;
    EXPECT_EQ(ShowModal(dialog), QDialog::Rejected);
    EXPECT_EQ(ModalScript::unanswered(), QStringList{QStringLiteral("QDialog")});
    ModalScript::unanswered().clear();  // expected here
}

namespace {
// A window whose handler waits on a dialog and then goes on with its own
// controls, as every window's handlers do.
class WaitingWindow : public QDialog {
public:
    explicit WaitingWindow(std::function<void(QWidget*)> wait) : wait_(std::move(wait)) {
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        connect(cancel, &QPushButton::clicked, this, [this] { Forms::Unload(this); });
        label_ = new QLabel(this);
        UnloadOnClose(this);
    }
    void handler() {
        wait_(this);
        label_->setText(QStringLiteral("after the wait"));
    }

private:
    std::function<void(QWidget*)> wait_;
    QLabel* label_;
    FormRegistration registration_{this};
};
}  // namespace

// Each dialog a handler can wait on; the window is closed by its own Cancel
// while the dialog is up, and deleted only once the handler has returned.
TEST_F(ModalTest, AWindowUnloadedUnderItsDialogLivesUntilItsHandlerReturns) {
    MsgBoxScript::uninstall();
    CommonDialogScript::uninstall();
    ModalScript::uninstall();
    CD1().CancelError = false;
    const struct {
        const char* dialog;
        std::function<void(QWidget*)> wait;
    } cases[] = {
        {"QMessageBox", [](QWidget*) { MsgBox(QStringLiteral("Waiting"), vbOKOnly); }},
        {"QColorDialog", [](QWidget*) { CD1().ShowColor(); }},
        {"QFileDialog", [](QWidget*) { CD1().ShowOpen(); }},
        // A window of its own, owned by the waiting one.
        {"QDialog", [](QWidget* owner) {
             QDialog inner(owner);
             ShowModal(inner);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        auto* window = new WaitingWindow(c.wait);
        QPointer<WaitingWindow> alive(window);
        ASSERT_TRUE(ShowActive(window));
        const QString shown = CloseUnderDialog([&] { window->handler(); },
                                               [&] { window->findChild<QPushButton*>("cmdCancel")->click(); });
        EXPECT_EQ(shown, c.dialog);
        EXPECT_FALSE(Forms::loaded().contains(window));
        ASSERT_TRUE(alive);  // the handler came back to it
        EXPECT_FALSE(alive->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(alive);  // and then it went
    }
}
