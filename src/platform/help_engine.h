#pragma once
// Shows the program's help file at its contents.
#include <QString>
#include <optional>

class QWidget;

namespace pelmora {

class HelpEngine {
public:
    virtual ~HelpEngine() = default;
    // Returns the description of an error raised by the engine itself; a
    // help file that cannot be found is the help window's own matter.
    virtual std::optional<QString> showContents(const QString &helpFile, QWidget *owner) = 0;
};

} // namespace pelmora
