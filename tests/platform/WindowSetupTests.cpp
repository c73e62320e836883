/*
 * Checks SetUpWindow against a table of cases. For each case a fresh dialog is placed at (5, 5)
 * and set up against a shown owner that has a red icon. Its flags, size, fixedness, icon and
 * centring are then compared with the expected columns, both before and after it is shown. A case
 * that centres when shown is also moved by hand, hidden and shown again, to check that a second
 * show keeps the user's position.
 */
#include "FormHelpers.h"
#include "TestFixture.h"

#include <QDialog>
#include <QPixmap>
#include <QWindow>

namespace {
// The distance from the window's middle to its owner's, frames included.
QPoint offCentre(const QWidget& window, const QWidget& owner) {
    // Frame geometry is used for both windows, so title bars and borders count towards each
    // centre.
    return window.frameGeometry().center() - owner.frameGeometry().center();
}
}  // namespace

using WindowSetupTest = PourwiseTest;

TEST_F(WindowSetupTest, FrameSizeIconAndPlaceFollowTheSetup) {
    QWidget owner;
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    owner.setWindowIcon(QIcon(picture));
    owner.setGeometry(100, 80, 640, 480);
    owner.show();

    const Qt::WindowFlags sizableWindow =
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    // Each row holds the setup and whether the owner callback returns the owner. It then gives the
    // expected flags, whether minimum equals maximum size, whether the owner's icon was taken, and
    // whether the window is centred before and after show.
    struct Case {
        const char* name;
        WindowSetup setup;
        bool hasOwner;
        Qt::WindowFlags flags;
        bool fixed;
        bool ownerIcon;
        bool centredBeforeShow;
        bool centredWhenShown;
    } cases[] = {
        {"fixed dialog", {.flags = FixedDialog, .size = {300, 200}}, true, FixedDialog, true, true, false, true},
        {"fixed with minimise", {.flags = FixedDialog | Qt::WindowMinimizeButtonHint, .size = {300, 200}}, true,
         FixedDialog | Qt::WindowMinimizeButtonHint, true, true, false, true},
        {"sizable window", {.flags = sizableWindow, .size = {300, 200}}, true, sizableWindow, false, true, false, true},
        {"centred at once", {.flags = FixedDialog, .size = {300, 200}, .placement = WindowSetup::CentredNow}, true,
         FixedDialog, true, true, true, true},
        {"its own icon and place", {.flags = SizableDialog, .ownerIcon = false, .placement = WindowSetup::Kept}, true,
         SizableDialog, false, false, false, false},
        {"own frame kept", {.placement = WindowSetup::Kept}, true, QDialog().windowFlags(), false, true, false, false},
        {"no owner", {.flags = FixedDialog, .size = {300, 200}}, false, FixedDialog, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog window;
        window.move(5, 5);
        // The owner is passed through a callback; the "no owner" row returns nullptr, so it
        // expects no icon and no centring.
        SetUpWindow(&window, c.setup, [&]() -> QWidget* { return c.hasOwner ? &owner : nullptr; });

        EXPECT_EQ(window.windowFlags(), c.flags);
        // A setup whose size is invalid (a default QSize) must leave the dialog at a fresh
        // dialog's size.
        EXPECT_EQ(window.size(), c.setup.size.isValid() ? c.setup.size : QDialog().size());
        EXPECT_EQ(window.minimumSize() == window.maximumSize(), c.fixed);
        // Icons are compared by cache key, so only the very same icon counts, not one that merely
        // looks alike.
        EXPECT_EQ(window.windowIcon().cacheKey() == owner.windowIcon().cacheKey(), c.ownerIcon);
        // Centred means within 2 pixels of Manhattan distance of the owner's centre, which absorbs
        // rounding when sizes are odd.
        EXPECT_EQ(offCentre(window, owner).manhattanLength() <= 2, c.centredBeforeShow);

        window.show();
        if (c.centredWhenShown) {
            EXPECT_LE(offCentre(window, owner).manhattanLength(), 2);
            // A window centred on show must also have the owner's native window as its transient
            // parent.
            EXPECT_EQ(window.windowHandle()->transientParent(), owner.windowHandle());
            // Where the user puts it, it stays when shown again.
            window.move(20, 30);
            // Showing again must not re-centre: the expected position below is (20, 30), not the
            // owner's centre.
            window.hide();
            window.show();
        }
        // Cases that never centre must keep the (5, 5) they were given before setup, through setup
        // and show.
        EXPECT_EQ(window.pos(), c.centredWhenShown ? QPoint(20, 30) : QPoint(5, 5));
    }
}
