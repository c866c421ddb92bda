#pragma once
// The About dialog: title, version, the maker's logo and addresses. Its logo,
// web address, mail address and bottom line are links.
#include <QDialog>
#include <array>

#include "platform/url_opener.h"

class QLabel;
class QPushButton;

namespace pelmora {

class ClickableLabel;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(UrlOpener &urls, QWidget *owner);

    ClickableLabel *logoLink;
    QLabel *titleLabel;
    QLabel *versionLabel;
    QLabel *creditLabel;
    ClickableLabel *mailLink;
    ClickableLabel *webLink;
    std::array<QWidget *, 2> separatorLines{};
    QLabel *disclaimerLabel;
    ClickableLabel *bottomLink;
    QPushButton *okButton;

    void showTitleAndVersion();
    void openWebPage();
    void writeMail();

private:
    UrlOpener &urls_;
};

} // namespace pelmora
