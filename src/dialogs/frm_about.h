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

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    FrmAbout(UrlOpener &urls, QWidget *owner);

    ClickableLabel *picIcon;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *Label2;
    ClickableLabel *lblDescription;
    // A control array of one element, index 1.
    ClickableLabel *LogoQuarvel;
    std::array<QWidget *, 2> Line1{};
    QLabel *lblDisclaimer;
    ClickableLabel *Label1;
    QPushButton *cmdOK;

    void Form_Load();
    void cmdOK_Click();
    void picIcon_Click();
    void LogoQuarvel_Click(int Index);
    void Label1_Click();
    void lblDescription_Click();

private:
    UrlOpener &urls_;
};

} // namespace pelmora
