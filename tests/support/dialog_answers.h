#pragma once
// Answers to the modal dialogs and menus a test case opens, as the case plans
// them. Each window is matched to the plan the moment it is shown, so the
// order the program opens them in decides, never the time they take. Its
// answer runs from the event loop once it is the window in front, as a
// person answers the dialog on top first, however the dialogs nest. Nothing
// waits on a clock: a window the plan does not hold fails the case at once
// and is closed, and a planned one that never opened fails the case when the
// plan is checked, at the latest when the case ends.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "dialogs/save_changes_prompt.h"

namespace pelmora::testing {

using DialogAnswer = std::function<void(QWidget *)>;

// Which test (and row) is running now, to tell one test's windows from the next's.
inline QByteArray currentTest()
{
    const char *function = QTest::currentTestFunction();
    const char *row = QTest::currentDataTag();
    return QByteArray(function ? function : "") + '/' + (row ? row : "");
}

// The window's class, caption and question, for a failure message.
inline QString describeWindow(const QWidget *window)
{
    QString text = QString::fromLatin1(window->metaObject()->className());
    if (!window->windowTitle().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(window->windowTitle());
    if (const auto *box = qobject_cast<const QMessageBox *>(window))
        text += QStringLiteral(": ") + box->text();
    else if (const auto *prompt = qobject_cast<const SaveChangesPrompt *>(window))
        text += QStringLiteral(": ") + prompt->questionLabel->text();
    return text;
}

// Closes a window as its close box does; a dialog that refuses is rejected.
inline void closeWindow(QWidget *window)
{
    window->close();
    if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
        dialog->reject();
}

namespace detail {

// Anything that holds answers for windows about to open.
class Answerer {
public:
    Answerer();
    virtual ~Answerer();
    Answerer(const Answerer &) = delete;
    Answerer &operator=(const Answerer &) = delete;

    // The answer for a window just shown, or none when this plan has no
    // place for it. A window claimed is taken off the plan.
    virtual DialogAnswer claim(QWidget *window) = 0;
    // What the plan still waits for, for a failure message.
    virtual QStringList expected() const = 0;
};

// Sees each modal window and each menu as it is shown, has the answerers
// alive now claim it, the newest first, and runs its answer once it is in
// front. The answer is a queued call: the window's own event loop runs it.
class ModalWindows : public QObject {
public:
    static ModalWindows &instance()
    {
        if (!one())
            one() = new ModalWindows;
        return *one();
    }
    // None once the application has gone, with this among its children.
    static ModalWindows *existing() { return one(); }

    void add(Answerer *answerer) { answerers_.push_back(answerer); }
    void remove(Answerer *answerer) { std::erase(answerers_, answerer); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (!object->isWidgetType() || (event->type() != QEvent::Show && event->type() != QEvent::Hide))
            return false;
        auto *window = static_cast<QWidget *>(object);
        open_.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
        const bool known = open_.contains(window);
        if (event->type() == QEvent::Show && !known && window->isWindow()
            && (window->isModal() || qobject_cast<QMenu *>(window))) {
            open_.append(window);
            shown(window);
        } else if (event->type() == QEvent::Hide && known) {
            // Gone before its answer ran (the program closed it): there is nothing left to answer.
            open_.removeAll(window);
            std::erase_if(waiting_, [window](const Waiting &w) { return w.window == window; });
        } else {
            return false;
        }
        // The window in front may have changed: the next turn of the event loop answers it.
        QMetaObject::invokeMethod(this, &ModalWindows::answerFront, Qt::QueuedConnection);
        return false;
    }

private:
    struct Waiting {
        QPointer<QWidget> window;
        DialogAnswer answer;
    };

    ModalWindows() : QObject(qApp) { qApp->installEventFilter(this); }

    static QPointer<ModalWindows> &one()
    {
        static QPointer<ModalWindows> hub;
        return hub;
    }

    void shown(QWidget *window)
    {
        for (auto answerer = answerers_.rbegin(); answerer != answerers_.rend(); ++answerer) {
            if (DialogAnswer answer = (*answerer)->claim(window)) {
                waiting_.push_back({window, std::move(answer)});
                return;
            }
        }
        QStringList expected;
        for (const Answerer *answerer : answerers_)
            expected << answerer->expected();
        const QString message = QStringLiteral("a window opened that the case did not plan for: %1; the case expected %2. "
                                               "It is closed unanswered.")
                                    .arg(describeWindow(window),
                                         expected.isEmpty() ? QStringLiteral("none") : expected.join(QStringLiteral(", ")));
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        waiting_.push_back({window, closeWindow});
    }

    void answerFront()
    {
        // A popup of the program's own (a completer's list) is not in front of anything the case answers.
        QWidget *front = QApplication::activePopupWidget();
        if (!front || !open_.contains(front))
            front = QApplication::activeModalWidget();
        const auto found = std::find_if(waiting_.begin(), waiting_.end(),
                                        [front](const Waiting &w) { return front && w.window == front; });
        if (found == waiting_.end())
            return;
        // Taken off first: the answer may run the event loop, and this call with it.
        const DialogAnswer answer = std::move(found->answer);
        waiting_.erase(found);
        const QPointer<QWidget> window = front;
        answer(front);
        if (window && window->isVisible()) {
            const QString message =
                QStringLiteral("%1 was still open after its answer; it is closed.").arg(describeWindow(window));
            QTest::qFail(qPrintable(message), __FILE__, __LINE__);
            closeWindow(window);
        }
    }

    std::vector<Answerer *> answerers_;
    QList<QPointer<QWidget>> open_;
    std::vector<Waiting> waiting_;
};

inline Answerer::Answerer() { ModalWindows::instance().add(this); }
inline Answerer::~Answerer()
{
    if (ModalWindows *windows = ModalWindows::existing())
        windows->remove(this);
}

} // namespace detail

// A case's plan for the windows it opens: the dialogs it expects, in the
// order they open, and the kinds it allows any number of times. Each answer
// gets the window as the kind it was planned for.
class DialogAnswers : public detail::Answerer {
public:
    DialogAnswers() = default;
    ~DialogAnswers() override { checkAllOpened(__FILE__, __LINE__); }

    // The next window to open is a Dialog (or a class derived from it).
    template <typename Dialog, typename Answer>
    DialogAnswers &expect(Answer answer)
    {
        planned_.push_back(step<Dialog>(std::move(answer)));
        return *this;
    }
    // Any number of Dialogs, none included, may open at any point.
    template <typename Dialog, typename Answer>
    DialogAnswers &allow(Answer answer)
    {
        allowed_.push_back(step<Dialog>(std::move(answer)));
        return *this;
    }

    // The expected windows that have not opened yet, by their class.
    QStringList missing() const
    {
        QStringList names;
        for (const Step &step : planned_)
            names << QString::fromLatin1(step.kind->className());
        return names;
    }

    // Fails the running case at file and line when an expected window has
    // not opened, and takes it off the plan; true when all of them opened.
    bool checkAllOpened(const char *file, int line)
    {
        if (planned_.empty())
            return true;
        const QString message = QStringLiteral("expected windows that never opened: ") + missing().join(QStringLiteral(", "));
        planned_.clear();
        // A case that has failed already may well have stopped before its dialogs.
        if (QTest::currentTestFunction() && !QTest::currentTestFailed())
            QTest::qFail(qPrintable(message), file, line);
        return false;
    }

private:
    struct Step {
        const QMetaObject *kind;
        DialogAnswer answer;
    };

    template <typename Dialog, typename Answer>
    static Step step(Answer answer)
    {
        return {&Dialog::staticMetaObject,
                [answer = std::move(answer)](QWidget *window) { answer(static_cast<Dialog *>(window)); }};
    }

    DialogAnswer claim(QWidget *window) override
    {
        if (!planned_.empty() && planned_.front().kind->cast(window)) {
            DialogAnswer answer = std::move(planned_.front().answer);
            planned_.pop_front();
            return answer;
        }
        for (const Step &step : allowed_)
            if (step.kind->cast(window))
                return step.answer;
        return {};
    }

    QStringList expected() const override
    {
        QStringList names;
        if (!planned_.empty())
            names << QStringLiteral("next a ") + QString::fromLatin1(planned_.front().kind->className());
        for (const Step &step : allowed_)
            names << QStringLiteral("any ") + QString::fromLatin1(step.kind->className());
        return names;
    }

    std::deque<Step> planned_;
    std::vector<Step> allowed_;
};

namespace detail {

// The next modal dialog of the test that armed it, of any kind.
class NextModalAnswer : public QObject, public Answerer {
public:
    explicit NextModalAnswer(DialogAnswer answer)
        : QObject(&ModalWindows::instance()), test_(currentTest()), answer_(std::move(answer))
    {
    }

private:
    DialogAnswer claim(QWidget *window) override
    {
        if (!answer_ || currentTest() != test_) {
            deleteLater();
            return {};
        }
        if (!window->isModal())
            return {};
        deleteLater();
        return std::exchange(answer_, {});
    }

    QStringList expected() const override
    {
        return answer_ ? QStringList{QStringLiteral("any modal dialog (whenModalOpens)")} : QStringList();
    }

    QByteArray test_;
    DialogAnswer answer_;
};

} // namespace detail

// Answers the next modal dialog that opens in this test with the given
// action, whenever it opens. The watch ends with its answer or with the
// test; deleting the returned object ends it sooner. A case that knows its
// dialogs plans them on a DialogAnswers instead, which also fails the case
// when one does not come.
template <typename Action>
QPointer<QObject> whenModalOpens(Action action)
{
    return new detail::NextModalAnswer(DialogAnswer(std::move(action)));
}

// Answers a save-changes prompt No, as a click on its button, and closes any
// other dialog: a prompt closed without an answer would stop its command.
inline void answerNo(QWidget *modal)
{
    if (auto *prompt = qobject_cast<SaveChangesPrompt *>(modal))
        QTest::mouseClick(prompt->noButton, Qt::LeftButton);
    else
        modal->close();
}

} // namespace pelmora::testing
