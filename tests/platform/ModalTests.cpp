#include "Modal.h"
#include "TestFixture.h"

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
