#pragma once
// The help engine: the program's HTML help in a window of its own.
#include <QPointer>

#include "platform/help_engine.h"

class QTextBrowser;

namespace pelmora {

class HelpWindow;

class HelpWindowEngine : public HelpEngine {
public:
    HelpWindowEngine() = default;
    HelpWindowEngine(const HelpWindowEngine &) = delete;
    HelpWindowEngine &operator=(const HelpWindowEngine &) = delete;
    ~HelpWindowEngine() override;

    std::optional<QString> showContents(const QString &helpFile, QWidget *owner) override;

    // The help window once it has been shown; nullptr before that.
    QWidget *window() const;
    QTextBrowser *browser() const;

private:
    // One window, reused by every call; its owner may delete it first.
    QPointer<HelpWindow> window_;
};

} // namespace pelmora
