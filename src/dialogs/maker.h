#pragma once
// The maker's addresses, shown on the setup page and in the About dialog.
#include <QString>

namespace pelmora::maker {

inline const QString WebPage = QStringLiteral("https://www.example.com/pelmora2/");
inline const QString MailAddress = QStringLiteral("pelmora2@example.com");
inline const QString Credit = QStringLiteral("Hobby servo control");

} // namespace pelmora::maker
