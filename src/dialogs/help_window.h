#pragma once
// The help engine: the program's HTML help in a window of its own.
#include "platform/help_engine.h"

namespace pelmora {

class HelpWindowEngine : public HelpEngine {
public:
    std::optional<QString> showContents(const QString &helpFile, QWidget *owner) override;
};

} // namespace pelmora
