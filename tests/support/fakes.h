#pragma once
// Stand-ins for the window's services: a serial link that records the wire,
// file dialogs that answer from a script, a help engine that records calls.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <deque>
#include <vector>

#include "platform/file_dialogs.h"
#include "platform/help_engine.h"
#include "platform/serial_link.h"

namespace pelmora::testing {

class RecordingLink : public SerialLink {
public:
    struct Event {
        enum Kind { Open, OpenFailed, Close, Write, Dropped } kind;
        int port;
        QByteArray bytes;
    };

    QSet<int> failingPorts;
    // Ports that open but take no byte: a write there closes the port and
    // raises problem(), as the real link does with a device that stalls.
    QSet<int> refusingPorts;
    std::vector<Event> events;

    void setPortNumber(int port) override { port_ = port; }
    bool open(QString *error) override
    {
        if (failingPorts.contains(port_)) {
            events.push_back({Event::OpenFailed, port_, {}});
            if (error)
                *error = QStringLiteral("port %1 refused").arg(port_);
            return false;
        }
        open_ = true;
        events.push_back({Event::Open, port_, {}});
        return true;
    }
    void close() override
    {
        if (open_)
            events.push_back({Event::Close, port_, {}});
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    void write(const Message &message) override
    {
        if (open_ && refusingPorts.contains(port_)) {
            close();
            emit problem(QStringLiteral("port %1 takes nothing").arg(port_));
            return;
        }
        const QByteArray bytes(reinterpret_cast<const char *>(message.data()), qsizetype(message.size()));
        events.push_back({open_ ? Event::Write : Event::Dropped, port_, bytes});
    }

    int port() const { return port_; }

    // Every message that reached a port, in order, one entry per write.
    QList<QByteArray> writes(int port = 0) const
    {
        QList<QByteArray> out;
        for (const Event &e : events)
            if (e.kind == Event::Write && (port == 0 || e.port == port))
                out << e.bytes;
        return out;
    }
    // The bytes on the wire, written as hex: "ff0264 ff0370".
    QString wire(int port = 0) const
    {
        QStringList parts;
        for (const QByteArray &w : writes(port))
            parts << QString::fromLatin1(w.toHex());
        return parts.join(QLatin1Char(' '));
    }
    QList<Event::Kind> kinds() const
    {
        QList<Event::Kind> out;
        for (const Event &e : events)
            out << e.kind;
        return out;
    }
    void clear() { events.clear(); }

private:
    int port_ = 2;
    bool open_ = false;
};

class ScriptedFileDialogs : public FileDialogs {
public:
    struct Asked {
        bool save;
        FileDialogRequest request;
    };
    // Each answer is used once, in order; nothing scripted means Cancel.
    std::deque<std::optional<FileChoice>> answers;
    std::vector<Asked> asked;

    std::optional<FileChoice> showOpen(const FileDialogRequest &request, QWidget *) override
    {
        return answer(false, request);
    }
    std::optional<FileChoice> showSave(const FileDialogRequest &request, QWidget *) override
    {
        return answer(true, request);
    }

private:
    std::optional<FileChoice> answer(bool save, const FileDialogRequest &request)
    {
        asked.push_back({save, request});
        std::optional<FileChoice> next;
        if (!answers.empty()) {
            next.swap(answers.front());
            answers.pop_front();
        }
        return next;
    }
};

class RecordingHelp : public HelpEngine {
public:
    QStringList shown;
    std::optional<QString> error;
    std::optional<QString> showContents(const QString &helpFile, QWidget *) override
    {
        shown << helpFile;
        return error;
    }
};

} // namespace pelmora::testing
