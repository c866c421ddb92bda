/*
 * Builds the edit page from fixed positions in twips: a column of labels per channel, the pause
 * and speed controls, the memory rows, the program editor with its tools, and the player and file
 * buttons. The helpers and MemoryRow create controls as children of the page, which deletes them
 * with itself. No signal is connected here; the controls are public members for other code to use.
 * Tab follows the order of creation by default, so moving a block also changes the keyboard order.
 */
#include "editor/edit_page.h"

#include "core/timing.h"
#include "platform/name_box.h"
#include "platform/pictures.h"
#include "platform/twips.h"

namespace pelmora {

namespace {

// The label comes back without a name or a place; the caller sets both.
QLabel *whiteLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
    return label;
}

// Button cannot be deduced from the arguments, so each call names it: QToolButton for the editing
// tools, QPushButton for player and file buttons. Position and icon size are left to the caller.
template <typename Button>
Button *pictureButton(const char *name, const QIcon &icon, const QString &tip, QWidget *parent)
{
    auto *button = new Button(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(icon);
    button->setToolTip(tip);
    return button;
}

// The caption is passed for both states, so the text stays the same when the button is switched.
// The toggles share one row and size and differ only in left.
ToggleButton *speedToggle(const char *name, const QString &caption, const QString &tip, int left, QWidget *parent)
{
    auto *toggle = new ToggleButton(caption, caption, parent);
    toggle->setObjectName(QLatin1String(name));
    toggle->setToolTip(tip);
    placeTwips(toggle, left, 1560, 375, 375);
    return toggle;
}

} // namespace

// The row object and its three controls are all children of the page, so the controls belong to
// the page and not to the row.
MemoryRow::MemoryRow(int memory, QWidget *page) : QObject(page)
{
    // Memories run down in columns of five. Memory 7 gets column 1 and row 2, so top is 1800 + 720
    // = 2520 and its controls start at 2160, 3120 and 3600.
    const int column = memory / 5;
    const int row = memory % 5;
    const int top = 1800 + 360 * row;
    const QString n = QString::number(memory);

    // Visible texts count from 1 and object names from 0: memory 7 shows "Memo 8" and "M8" but is
    // named memoryNameBox_7.
    nameBox = new NameBox(QStringLiteral("Memo %1").arg(memory + 1), page);
    nameBox->setObjectName(QStringLiteral("memoryNameBox_") + n);
    nameBox->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; }"));
    useCompactFont(nameBox);
    placeTwips(nameBox, 120 + 2040 * column, top, 900, 285);

    const QString caption = QStringLiteral("M%1").arg(memory + 1);
    storeToggle = new ToggleButton(caption, caption, page);
    storeToggle->setObjectName(QStringLiteral("memoryStoreToggle_") + n);
    storeToggle->setToolTip(memory == 0 ? QStringLiteral("Store Memory")
                                    : QStringLiteral("Guarda valores en la Memoria / Store Memory"));
    useCompactFont(storeToggle, 10, true);
    placeTwips(storeToggle, 1080 + 2040 * column, top, 420, 225);

    recallToggle = new ToggleButton(pictures::memoryRecallOff(), pictures::memoryRecallOn(), page);
    recallToggle->setObjectName(QStringLiteral("memoryRecallToggle_") + n);
    recallToggle->setToolTip(QStringLiteral("Recupera la Memoria / Play to Memory"));
    recallToggle->setIconSize(QSize(24, 11));
    placeTwips(recallToggle, 1560 + 2040 * column, top, 420, 225);
}

EditPage::EditPage(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("editPage"));
    placeAsPage(this);

    for (int i = 0; i < ChannelCount; ++i) {
        // Columns are 480 apart and 420 wide, which leaves a gap of 60. The space before the tool
        // buttons at 7900 holds 16 columns: the sixteenth runs from 7320 to 7740, and a
        // seventeenth would overlap the buttons.
        const int left = 120 + 480 * i;
        const QString n = QString::number(i);
        // Channels are shown counting from 0, unlike the memories.
        channelNumberLabels[i] = new QLabel(n, this);
        channelNumberLabels[i]->setObjectName(QStringLiteral("channelNumberLabel_") + n);
        channelNumberLabels[i]->setAlignment(Qt::AlignCenter);
        placeTwips(channelNumberLabels[i], left, 120, 420, 225);

        currentValueLabels[i] = whiteLabel(QString::number(StartPosition), this);
        currentValueLabels[i]->setObjectName(QStringLiteral("currentValueLabel_") + n);
        currentValueLabels[i]->setToolTip(QStringLiteral("Valor Actual del Servo/New Servo Value"));
        placeTwips(currentValueLabels[i], left, 360, 420, 255);

        // The old value starts blank, while the current one starts at StartPosition.
        oldValueLabels[i] = whiteLabel(QString(), this);
        oldValueLabels[i]->setObjectName(QStringLiteral("oldValueLabel_") + n);
        oldValueLabels[i]->setToolTip(QStringLiteral("Valor Anterior del Servo/ Old Servo's Value"));
        placeTwips(oldValueLabels[i], left, 840, 420, 255);
    }

    pauseStepSlider = new ServoSlider(Qt::Horizontal, this);
    pauseStepSlider->setObjectName(QStringLiteral("pauseStepSlider"));
    pauseStepSlider->setToolTip(QStringLiteral("Pause Value"));
    pauseStepSlider->setRange(0, LastPauseStep);
    pauseStepSlider->setPosition(0.0);
    placeTwips(pauseStepSlider, 120, 1200, 7095, 375);

    // Written by hand to match the slider's position of 0. Nothing here ties the two together, so
    // code that moves the slider also has to set this text.
    pauseStepLabel = new QLabel(QStringLiteral("0 ms"), this);
    pauseStepLabel->setObjectName(QStringLiteral("pauseStepLabel"));
    pauseStepLabel->setAlignment(Qt::AlignCenter);
    pauseStepLabel->setToolTip(QStringLiteral("Tiempo de Pausa / Pause time"));
    // The label fills the room between the slider's end and the pause
    // picture, less a small gap; "5000ms" fits there only a size below the
    // compact font.
    useCompactFont(pauseStepLabel, 10);
    // The slider ends at 120 + 7095 = 7215, where this label starts; the label ends at 7860, 40
    // before the tool buttons.
    placeTwips(pauseStepLabel, 7215, 1260, 645, 255);

    fastToggle = speedToggle("fastToggle", QStringLiteral("X2"), QStringLiteral("Fast"), 10200, this);
    slowToggle = speedToggle("slowToggle", QStringLiteral(":2"), QStringLiteral("Slow"), 10680, this);
    slowerToggle = speedToggle("slowerToggle", QStringLiteral(":10"), QStringLiteral("Very Slow"), 11160, this);

    separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("separator"));
    separator->setFrameShape(QFrame::HLine);
    // Placed directly because its height is one pixel, not a length in twips. It lies between the
    // slider, which ends at 1575, and the first memory row at 1800.
    separator->setGeometry(px(120), px(1700), px(8100 - 120), 1);

    for (int m = 0; m < MemoryCount; ++m)
        memories[m] = new MemoryRow(m, this);

    insertValuesButton = pictureButton<QToolButton>("insertValuesButton", pictures::insertValues(), QStringLiteral("Insert Servo 's Values"), this);
    // The three tools are 480 square and 500 apart. They end at 8380, just short of the editor at
    // 8400.
    placeTwips(insertValuesButton, 7900, 180, 480, 480);
    smoothMovementButton = pictureButton<QToolButton>("smoothMovementButton", pictures::smoothMovement(), QStringLiteral("Create smooth movement"), this);
    placeTwips(smoothMovementButton, 7900, 680, 480, 480);
    insertPauseButton = pictureButton<QToolButton>("insertPauseButton", pictures::insertPause(), QStringLiteral("Insert Pause"), this);
    placeTwips(insertPauseButton, 7900, 1180, 480, 480);
    for (QToolButton *tool : {insertValuesButton, smoothMovementButton, insertPauseButton})
        tool->setIconSize(QSize(24, 24));

    programEditor = new ProgramEditor(this);
    programEditor->setObjectName(QStringLiteral("programEditor"));
    QFont mono(QStringLiteral("Monospace"));
    // If no font of that name is installed, the hint makes Qt prefer a typewriter face as the
    // substitute.
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(9);
    programEditor->setFont(mono);
    placeTwips(programEditor, 8400, 120, 1695, 3495);

    playButton = pictureButton<QPushButton>("playButton", pictures::play(), QStringLiteral("Play"), this);
    // The right-hand side shares three left edges, 10200, 10680 and 11160, among the file buttons,
    // the player buttons and the speed toggles; a change to one row puts it out of line with the
    // others.
    placeTwips(playButton, 10200, 1080, 375, 375);
    stopButton = pictureButton<QPushButton>("stopButton", pictures::stop(), QStringLiteral("Stop"), this);
    placeTwips(stopButton, 10680, 1080, 375, 375);
    pauseButton = pictureButton<QPushButton>("pauseButton", pictures::pause(), QStringLiteral("Pause"), this);
    placeTwips(pauseButton, 11160, 1080, 375, 375);

    sendingCaption = new QLabel(QStringLiteral("Enviando/Sending"), this);
    sendingCaption->setObjectName(QStringLiteral("sendingCaption"));
    sendingCaption->setAlignment(Qt::AlignCenter);
    useCompactFont(sendingCaption, 10);
    placeTwips(sendingCaption, 10200, 2040, 1335, 255);
    playerStatusLabel = new StatusLabel(QStringLiteral("255"), this);
    playerStatusLabel->setObjectName(QStringLiteral("playerStatusLabel"));
    // Has to come before the size is fixed below, which freezes whatever size the label has by
    // then.
    placeTwips(playerStatusLabel, 10200, 2280, 1335, 255);
    // At a fixed size a new text asks the page for no new layout.
    playerStatusLabel->setFixedSize(playerStatusLabel->size());

    programNameLabel = new ElidedLabel(QStringLiteral("Nombre"), this);
    programNameLabel->setObjectName(QStringLiteral("programNameLabel"));
    QFont small = programNameLabel->font();
    small.setPointSizeF(8.25);
    programNameLabel->setFont(small);
    placeTwips(programNameLabel, 10200, 240, 1335, 255);
    newProgramButton = pictureButton<QPushButton>("newProgramButton", pictures::newProgram(), QStringLiteral("New Program"), this);
    // File buttons are 420 wide at a spacing of 480, so the last one ends at 11580. They end at
    // 1005 downwards, above the player buttons at 1080.
    placeTwips(newProgramButton, 10200, 600, 420, 405);
    openProgramButton = pictureButton<QPushButton>("openProgramButton", pictures::openProgram(), QStringLiteral("Open Program"), this);
    placeTwips(openProgramButton, 10680, 600, 420, 405);
    saveProgramButton = pictureButton<QPushButton>("saveProgramButton", pictures::saveProgram(), QStringLiteral("Save Program"), this);
    placeTwips(saveProgramButton, 11160, 600, 420, 405);
}

} // namespace pelmora
