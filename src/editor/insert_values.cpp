#include "panel/frm_program.h"

#include <QLabel>
#include <QLocale>

#include "core/number_text.h"
#include "core/program_text.h"
#include "core/rounding.h"

namespace pelmora {

namespace {

// What a program line or a start pose takes from a current-value label: its
// number read with the user's decimal separator, so that a fraction survives
// a decimal comma. A move reads the same label with "." alone.
double readWithDecimalSeparator(const QString &labelText)
{
    QString text = labelText;
    text.replace(QLocale().decimalPoint(), QStringLiteral("."));
    return readNumber(text.toStdU16String());
}

} // namespace

Pose MainWindow::currentPose() const
{
    Pose pose{};
    for (int i = 0; i < 16; ++i)
        pose[i] = toByteSaturated(readNumber(currentValueLabel(i)->text().toStdU16String()));
    return pose;
}

void MainWindow::recordStartPose()
{
    for (int i = 0; i < 16; ++i)
        state.startPose[i] = toByteSaturated(readWithDecimalSeparator(currentValueLabel(i)->text()));
}

// The clipboard is left alone: the lines go straight in at the caret.
void MainWindow::insertCurrentValues()
{
    programEditor()->takeFocus();
    // Decided before the selection goes: a selection over the whole text is
    // not an empty program.
    const bool emptyProgram = programEditor()->text().isEmpty();

    std::string lines;
    for (int i = 0; i < 16; ++i) {
        const QString current = currentValueLabel(i)->text();
        // Texts are compared, not numbers: "5" and "5  " differ.
        if (emptyProgram || current != oldValueLabel(i)->text())
            lines += servoLineText(i, readWithDecimalSeparator(current));
    }
    const QString text = QString::fromStdString(lines);
    if (!programHasRoomFor(text))
        return;

    programEditor()->replaceSelection({});
    if (emptyProgram)
        recordStartPose();
    if (!lines.empty())
        state.programChanged = true;
    for (int i = 0; i < 16; ++i)
        oldValueLabel(i)->setText(currentValueLabel(i)->text());
    programEditor()->replaceSelection(text);
}

} // namespace pelmora
