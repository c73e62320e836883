/*
 * Shows a help file in a single window kept across calls: the first call builds it around a text
 * browser, and later calls reuse it while it lives, only loading the file again and bringing it
 * forward.
 */
#include "HelpViewer.h"

#include "DialogKeys.h"

#include <QDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

bool ShowHelpContents(QWidget* owner, const QString& helpFile) {
    if (!QFileInfo(helpFile).isReadable()) return false;
    // QPointer turns null once the window, deleted on close, is gone, so the next call builds it
    // anew.
    static QPointer<QDialog> window;
    if (!window) {
        window = new QDialog(owner, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(720, 560);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* browser = new QTextBrowser(window);
        browser->setObjectName("helpBrowser");
        browser->setOpenExternalLinks(true);
        layout->addWidget(browser);
        // Enter and Esc as in every window: with no cancel button, Esc
        // leaves the help open.
        InstallDialogKeys(window);
        QObject::connect(browser, &QTextBrowser::sourceChanged, window, [b = browser] {
            if (b->window()) b->window()->setWindowTitle(b->documentTitle());
        });
    }
    // Found by object name, since only the window is kept.
    auto* browser = window->findChild<QTextBrowser*>("helpBrowser");
    browser->setSource(QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath()));
    browser->scrollToAnchor(QStringLiteral("contents"));
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}
