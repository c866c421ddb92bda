/*
 * Shows the HTML help file in a window that is made at the first request and reused afterwards.
 * HelpWindowEngine::showContents() creates the window if there is none, shows it, has it load the
 * file and brings it to the front. A missing or unreadable file is reported as text inside the
 * window, so the caller gets nullopt in that case too.
 */
#include "dialogs/help_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "dialogs/application.h"

namespace pelmora {

namespace {

const QString ContentsAnchor = QStringLiteral("contents");
const QString TitleEnd = QStringLiteral(" Help");

QString notFound(const QString &path)
{
    return QStringLiteral("The help file %1 could not be found.").arg(QDir::toNativeSeparators(path));
}

QString notReadable(const QString &path)
{
    return QStringLiteral("The help file %1 could not be read.").arg(QDir::toNativeSeparators(path));
}

} // namespace

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget *owner) : QWidget(owner, Qt::Window)
    {
        setObjectName(QStringLiteral("HelpWindow"));
        setWindowTitle(application::Title + TitleEnd);
        resize(640, 560);
        browser = new QTextBrowser(this);
        browser->setObjectName(QStringLiteral("HelpBrowser"));
        browser->setOpenExternalLinks(true);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        // A help window closes from the keyboard like any other.
        for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
            auto *close = new QShortcut(keys, this);
            // Closing only hides the window, since Qt::WA_DeleteOnClose is not set; the next
            // request shows the same one again.
            connect(close, &QShortcut::activated, this, &QWidget::close);
        }
    }

    // The file is read afresh at every showing, so a help file installed or
    // changed while the program runs is what the user sees.
    void showFile(const QString &path)
    {
        const QFileInfo info(path);
        // setHtml() gives the browser no file location, so relative links and pictures are looked
        // up in the help file's folder through this path.
        browser->setSearchPaths({info.absolutePath()});
        QFile file(path);
        // Existence is tested first: open() fails for a missing file as well, and would lead to
        // the wrong message.
        if (!info.exists())
            browser->setPlainText(notFound(path));
        else if (info.isDir() || !file.open(QIODevice::ReadOnly))
            browser->setPlainText(notReadable(path));
        else
            browser->setHtml(QString::fromUtf8(file.readAll()));
        browser->scrollToAnchor(ContentsAnchor);
    }

    QTextBrowser *browser;
};

HelpWindowEngine::~HelpWindowEngine()
{
    // The QPointer is null if the owner has already deleted the window, and deleting null does
    // nothing.
    delete window_.data();
}

std::optional<QString> HelpWindowEngine::showContents(const QString &helpFile, QWidget *owner)
{
    // The owner matters only when a window is made; a later call with another owner keeps the
    // first.
    if (!window_)
        window_ = new HelpWindow(owner);
    window_->show();
    window_->showFile(helpFile);
    window_->raise();
    window_->activateWindow();
    return std::nullopt;
}

QWidget *HelpWindowEngine::window() const
{
    return window_.data();
}

QTextBrowser *HelpWindowEngine::browser() const
{
    return window_ ? window_->browser : nullptr;
}

} // namespace pelmora
