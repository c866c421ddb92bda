#pragma once
// The program editor. Every position is counted in the text with CR LF line
// ends (each line end two characters), whatever the widget stores inside.
#include <QPlainTextEdit>

#include "platform/program_size_count.h"

namespace pelmora {

class ProgramEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ProgramEditor(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    int selectionStart() const;
    void setSelectionStart(int start);
    int selectionLength() const;
    void setSelectionLength(int length);
    QString selectedText() const;
    // Replaces the selection and leaves the caret behind the new text.
    void replaceSelection(const QString &text);

    void takeFocus() { setFocus(Qt::OtherFocusReason); }

    // Whether the program, with the selection replaced by the text, would
    // still be one that Open Program takes. Typing, pasting and dropping
    // are held to it; the insert tools ask before they insert.
    bool fitsInPlaceOfSelection(const QString &text) const;

    // Marks a stretch as the player marks its line: the caret moves to its
    // start, then the selection takes its length. A stretch that runs off the bottom of the view brings it
    // to the top, so the view, its scroll bar and the lines around move
    // once a page rather than on every line played.
    void highlight(int start, int length);

signals:
    // A paste or a drop was refused: the program would have grown too large.
    void insertionRefused();

protected:
    // Shift+Enter, a typed line separator and pasted text end lines the way
    // the program counts them.
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    // A drag of the selection within the editor moves it whole or not at all.
    void dropEvent(QDropEvent *event) override;
    // Whether the drag that a drop ends began in this editor, as Qt's drag
    // reports it. Virtual: a platform that runs no drag (the offscreen one)
    // reports no drag's start, and a stand-in can answer instead.
    virtual bool isDragFromHere(const QDropEvent &event) const;

private:
    // Whether the program would still be one that Open Program takes after an
    // edit as Qt makes it: the document's stretch takenStart..takenEnd taken
    // out, then the stretch from..to of what is left (counted after the
    // taking out) replaced by the text.
    bool fitsEdit(int takenStart, int takenEnd, int from, int to, const QString &text) const;
    // Moves the selection to the document position as one edit, with the
    // caret behind it; false, with nothing changed, when it would not fit.
    bool moveSelection(int position, const QString &text);
    // The text with a line feed for every line end.
    QString lineFeedText() const;
    int toCrLf(int documentPosition) const;
    int toDocument(int crLfPosition) const;

    ProgramSizeCount sizeCount_;
};

// While it lives, text carets stand still instead of blinking. A played
// program keeps the editor's keyboard focus for as long as it runs, and the
// blinking caret would repaint the editor twice a second: more often than a
// slow delay rewrites its count, with nothing new to show.
class SteadyCaret {
public:
    SteadyCaret();
    ~SteadyCaret();
    SteadyCaret(const SteadyCaret &) = delete;
    SteadyCaret &operator=(const SteadyCaret &) = delete;

private:
    int flashTime_;
};

} // namespace pelmora
