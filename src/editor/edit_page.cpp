#include "editor/edit_page.h"

#include "platform/name_box.h"
#include "platform/pictures.h"
#include "platform/twips.h"

namespace pelmora {

namespace {

QLabel *whiteLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
    return label;
}

template <typename Button>
Button *pictureButton(const char *name, const QIcon &icon, const QString &tip, QWidget *parent)
{
    auto *button = new Button(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(icon);
    button->setToolTip(tip);
    return button;
}

ToggleButton *speedToggle(const char *name, const QString &caption, const QString &tip, int left, QWidget *parent)
{
    auto *toggle = new ToggleButton(caption, caption, parent);
    toggle->setObjectName(QLatin1String(name));
    toggle->setToolTip(tip);
    placeTwips(toggle, left, 1560, 375, 375);
    return toggle;
}

} // namespace

MemoryRow::MemoryRow(int memory, QWidget *page) : QObject(page)
{
    const int column = memory / 5;
    const int row = memory % 5;
    const int top = 1800 + 360 * row;
    const QString n = QString::number(memory);

    TxtNameMemo = new NameBox(QStringLiteral("Memo %1").arg(memory + 1), page);
    TxtNameMemo->setObjectName(QStringLiteral("TxtNameMemo_") + n);
    TxtNameMemo->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; }"));
    useCompactFont(TxtNameMemo);
    placeTwips(TxtNameMemo, 120 + 2040 * column, top, 900, 285);

    const QString caption = QStringLiteral("M%1").arg(memory + 1);
    TglMemo = new ToggleButton(caption, caption, page);
    TglMemo->setObjectName(QStringLiteral("TglMemo_") + n);
    TglMemo->setToolTip(memory == 0 ? QStringLiteral("Store Memory")
                                    : QStringLiteral("Guarda valores en la Memoria / Store Memory"));
    useCompactFont(TglMemo, 10, true);
    placeTwips(TglMemo, 1080 + 2040 * column, top, 420, 225);

    TglPlay = new ToggleButton(pictures::memoryPlayOff(), pictures::memoryPlayOn(), page);
    TglPlay->setObjectName(QStringLiteral("TglPlay_") + n);
    TglPlay->setToolTip(QStringLiteral("Recupera la Memoria / Play to Memory"));
    TglPlay->setIconSize(QSize(24, 11));
    placeTwips(TglPlay, 1560 + 2040 * column, top, 420, 225);
}

EditPage::EditPage(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrmEdit"));
    placeAsPage(this);

    for (int i = 0; i < 16; ++i) {
        const int left = 120 + 480 * i;
        const QString n = QString::number(i);
        Label25[i] = new QLabel(n, this);
        Label25[i]->setObjectName(QStringLiteral("Label25_") + n);
        Label25[i]->setAlignment(Qt::AlignCenter);
        placeTwips(Label25[i], left, 120, 420, 225);

        LblPreloadServo[i] = whiteLabel(QStringLiteral("127"), this);
        LblPreloadServo[i]->setObjectName(QStringLiteral("LblPreloadServo_") + n);
        LblPreloadServo[i]->setToolTip(QStringLiteral("Valor Actual del Servo/New Servo Value"));
        placeTwips(LblPreloadServo[i], left, 360, 420, 255);

        LblPreloadValue[i] = whiteLabel(QString(), this);
        LblPreloadValue[i]->setObjectName(QStringLiteral("LblPreloadValue_") + n);
        LblPreloadValue[i]->setToolTip(QStringLiteral("Valor Anterior del Servo/ Old Servo's Value"));
        placeTwips(LblPreloadValue[i], left, 840, 420, 255);
    }

    GSPausa = new ServoSlider(Qt::Horizontal, this);
    GSPausa->setObjectName(QStringLiteral("GSPausa"));
    GSPausa->setToolTip(QStringLiteral("Pause Value"));
    GSPausa->setRange(0, 25);
    GSPausa->setValue(0.0);
    placeTwips(GSPausa, 120, 1200, 7095, 375);

    LblPause = new QLabel(QStringLiteral("0 ms"), this);
    LblPause->setObjectName(QStringLiteral("LblPause"));
    LblPause->setAlignment(Qt::AlignCenter);
    LblPause->setToolTip(QStringLiteral("Tiempo de Pausa / Pause time"));
    // The label fills the room between the slider's end and the pause
    // picture, less a small gap; "5000ms" fits there only a size below the
    // compact font.
    useCompactFont(LblPause, 10);
    placeTwips(LblPause, 7215, 1260, 645, 255);

    TglRapid = speedToggle("TglRapid", QStringLiteral("X2"), QStringLiteral("Fast"), 10200, this);
    TglSlow = speedToggle("TglSlow", QStringLiteral(":2"), QStringLiteral("Slow"), 10680, this);
    TglSlow2 = speedToggle("TglSlow2", QStringLiteral(":10"), QStringLiteral("Very Slow"), 11160, this);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setGeometry(px(120), px(1700), px(8100 - 120), 1);

    for (int m = 0; m < 20; ++m)
        memories[m] = new MemoryRow(m, this);

    Image7 = pictureButton<QToolButton>("Image7", pictures::insertValues(), QStringLiteral("Insert Servo 's Values"), this);
    placeTwips(Image7, 7900, 180, 480, 480);
    Image1 = pictureButton<QToolButton>("Image1", pictures::smoothMovement(), QStringLiteral("Create smooth movement"), this);
    placeTwips(Image1, 7900, 680, 480, 480);
    Image9 = pictureButton<QToolButton>("Image9", pictures::insertPause(), QStringLiteral("Insert Pause"), this);
    placeTwips(Image9, 7900, 1180, 480, 480);
    for (QToolButton *tool : {Image7, Image1, Image9})
        tool->setIconSize(QSize(24, 24));

    RtbEdit = new ProgramEditor(this);
    RtbEdit->setObjectName(QStringLiteral("RtbEdit"));
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(9);
    RtbEdit->setFont(mono);
    placeTwips(RtbEdit, 8400, 120, 1695, 3495);

    CmdPlay = pictureButton<QPushButton>("CmdPlay", pictures::play(), QStringLiteral("Play"), this);
    placeTwips(CmdPlay, 10200, 1080, 375, 375);
    CmdStop = pictureButton<QPushButton>("CmdStop", pictures::stop(), QStringLiteral("Stop"), this);
    placeTwips(CmdStop, 10680, 1080, 375, 375);
    CmdPause = pictureButton<QPushButton>("CmdPause", pictures::pause(), QStringLiteral("Pause"), this);
    placeTwips(CmdPause, 11160, 1080, 375, 375);

    Label15 = new QLabel(QStringLiteral("Enviando/Sending"), this);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label15->setAlignment(Qt::AlignCenter);
    useCompactFont(Label15, 10);
    placeTwips(Label15, 10200, 2040, 1335, 255);
    LblSending = new StatusLabel(QStringLiteral("255"), this);
    LblSending->setObjectName(QStringLiteral("LblSending"));
    placeTwips(LblSending, 10200, 2280, 1335, 255);
    // At a fixed size a new text asks the page for no new layout.
    LblSending->setFixedSize(LblSending->size());

    LblNameEdit = new ElidedLabel(QStringLiteral("Nombre"), this);
    LblNameEdit->setObjectName(QStringLiteral("LblNameEdit"));
    QFont small = LblNameEdit->font();
    small.setPointSizeF(8.25);
    LblNameEdit->setFont(small);
    placeTwips(LblNameEdit, 10200, 240, 1335, 255);
    EditNew = pictureButton<QPushButton>("EditNew", pictures::newProgram(), QStringLiteral("New Program"), this);
    placeTwips(EditNew, 10200, 600, 420, 405);
    EditOpen = pictureButton<QPushButton>("EditOpen", pictures::openProgram(), QStringLiteral("Open Program"), this);
    placeTwips(EditOpen, 10680, 600, 420, 405);
    EditSave = pictureButton<QPushButton>("EditSave", pictures::saveProgram(), QStringLiteral("Save Program"), this);
    placeTwips(EditSave, 11160, 600, 420, 405);
}

} // namespace pelmora
