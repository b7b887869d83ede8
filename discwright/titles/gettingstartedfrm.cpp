/*
 * Builds a page of five numbered steps and passes on files dropped on it. The constructor calls
 * setupUi, which creates the widgets row by row from kStepNames into m_steps and ends with
 * retranslateUi for the texts; a language change runs retranslateUi again without rebuilding
 * anything. The name table, m_steps and the three text arrays share one index, so a step must be
 * added, removed or moved in all of them together. Drag events go through FfFileDrop, and a drop
 * that yields local files leaves as the fileDropped signal. The step buttons are not connected to
 * anything in this class.
 */
#include "gettingstartedfrm.h"

#include "fffiledrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QSpacerItem>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Object names of the five step rows: the frame around the row (none for the last), the label
// before the button, the button, the label after it.
struct StepNames
{
    const char *frame;
    const char *before;
    const char *button;
    const char *after;
};
const StepNames kStepNames[5] = {
    {"frmVideoNote1", "label", "lblBtnAddFile", "label_2"},
    {"frmEditNote", "label_3", "lblBtnEffect", "label_8"},
    {"frmEditNote1", "label_19", "lblBtnEffect_2", "label_20"},
    {"frmEditNote2", "label_21", "lblBtnEdit", "label_22"},
    {nullptr, "label_10", "lblBtnConvert", "label_12"},
};

} // namespace

GettingStartedFrm::GettingStartedFrm(QWidget *parent) : QFrame(parent)
{
    // Has to run first, because it creates the two logo buttons that are hidden below.
    setupUi();
    // With this policy a right click emits customContextMenuRequested, so whoever listens to that
    // signal supplies the menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAcceptDrops(true);
    // The hardware logos have nothing to say on this platform.
    m_cudaLogo->hide();
    m_atiLogo->hide();
}

GettingStartedFrm::~GettingStartedFrm() = default;

void GettingStartedFrm::setupUi()
{
    setObjectName(QStringLiteral("GettingStartedFrm"));
    resize(411, 241);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    // Four expanding spacers surround the content in cell (1, 1). They share the spare room on
    // opposite sides, which keeps the block centred when the page grows.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);

    auto *information = new QFrame(this);
    information->setObjectName(QStringLiteral("frmInfomation"));
    grid->addWidget(information, 1, 1);
    auto *column = new QVBoxLayout(information);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setContentsMargins(0, 0, 0, 0);

    auto *titleBar = new QFrame(information);
    titleBar->setObjectName(QStringLiteral("frmGettingStartedTitle"));
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setObjectName(QStringLiteral("horizontalLayout_11"));
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(titleBar);
    m_title->setObjectName(QStringLiteral("lblGettingStarted"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // Scales the inherited size rather than setting a fixed one, so the heading follows the
    // application font: 10 pt becomes 13 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    m_title->setFont(titleFont);
    titleRow->addWidget(m_title);
    titleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_cudaLogo = new QToolButton(titleBar);
    m_cudaLogo->setObjectName(QStringLiteral("lblCUDALogo"));
    m_cudaLogo->setFocusPolicy(Qt::NoFocus);
    titleRow->addWidget(m_cudaLogo);
    m_atiLogo = new QToolButton(titleBar);
    m_atiLogo->setObjectName(QStringLiteral("lblATILogo"));
    m_atiLogo->setFocusPolicy(Qt::NoFocus);
    titleRow->addWidget(m_atiLogo);
    column->addWidget(titleBar);

    auto *line = new QFrame(information);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);

    auto *tips = new QFrame(information);
    tips->setObjectName(QStringLiteral("frmOperateTips"));
    auto *rows = new QVBoxLayout(tips);
    rows->setObjectName(QStringLiteral("verticalLayout"));
    for (int i = 0; i < 5; ++i) {
        QWidget *holder = tips;
        QHBoxLayout *row = nullptr;
        // A step with a frame name gets its own QFrame, and its labels and button become children
        // of that frame. For the last step, whose name is null, holder stays the tips frame.
        if (kStepNames[i].frame) {
            auto *frame = new QFrame(tips);
            frame->setObjectName(QLatin1String(kStepNames[i].frame));
            row = new QHBoxLayout(frame);
            row->setContentsMargins(0, 0, 0, 0);
            rows->addWidget(frame);
            holder = frame;
        } else {
            // Created without a parent on purpose: addLayout hands the layout to rows, which then
            // owns it.
            row = new QHBoxLayout;
            rows->addLayout(row);
        }
        Step &step = m_steps[i];
        step.before = new QLabel(holder);
        step.before->setObjectName(QLatin1String(kStepNames[i].before));
        step.button = new QToolButton(holder);
        step.button->setObjectName(QLatin1String(kStepNames[i].button));
        step.button->setEnabled(true);
        // Keeps the step buttons out of the tab order and stops a click from taking the keyboard
        // focus.
        step.button->setFocusPolicy(Qt::NoFocus);
        step.button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        step.after = new QLabel(holder);
        step.after->setObjectName(QLatin1String(kStepNames[i].after));
        row->addWidget(step.before);
        row->addWidget(step.button);
        row->addWidget(step.after);
        // The trailing spacer takes the remaining width, so label, button and label stay together
        // at the left and read as one sentence.
        row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    }
    column->addWidget(tips);
    // Comes last because it writes to every label and button created above.
    retranslateUi();
}

// Sets the visible texts again in the current language. QT_TR_NOOP merely marks the strings for
// the translation tools; the lookup happens in the tr calls of the loop, so the arrays stay in the
// source language.
void GettingStartedFrm::retranslateUi()
{
    setWindowTitle(tr("Frame"));
    m_title->setText(tr("Getting Started"));
    // The text before a button ends with a quotation mark, the text after it starts with one.
    const char *const before[5] = {
        QT_TR_NOOP("1. Click \""), QT_TR_NOOP("2. Click \""), QT_TR_NOOP("3. Click \""),
        QT_TR_NOOP("4. Click \""), QT_TR_NOOP("5. Click \""),
    };
    const char *const buttons[5] = {
        QT_TR_NOOP("Add Video"), QT_TR_NOOP("Effect"), QT_TR_NOOP("Audio"),
        QT_TR_NOOP("Subtitle"),  QT_TR_NOOP("Burn"),
    };
    const char *const after[5] = {
        QT_TR_NOOP("\" to import video files."),
        QT_TR_NOOP("\" to edit video file."),
        QT_TR_NOOP("\" to edit audio track."),
        QT_TR_NOOP("\" to edit subtitle."),
        QT_TR_NOOP("\" to burn."),
    };
    for (int i = 0; i < 5; ++i) {
        m_steps[i].before->setText(tr(before[i]));
        m_steps[i].button->setText(tr(buttons[i]));
        m_steps[i].after->setText(tr(after[i]));
    }
    m_cudaLogo->setText(QString());
    m_atiLogo->setText(QString());
}

void GettingStartedFrm::dragEnterEvent(QDragEnterEvent *event)
{
    FfFileDrop::acceptUrls(event);
}

// Qt sends move events after the enter event and each can change the answer, so both handlers use
// the same test.
void GettingStartedFrm::dragMoveEvent(QDragMoveEvent *event)
{
    FfFileDrop::acceptUrls(event);
}

void GettingStartedFrm::dragLeaveEvent(QDragLeaveEvent *) {}

void GettingStartedFrm::dropEvent(QDropEvent *event)
{
    // A drop without usable local files gives an empty list and no signal, so receivers of
    // fileDropped never get an empty list.
    const QStringList files = FfFileDrop::localFiles(event);
    if (!files.isEmpty())
        emit fileDropped(files);
}

void GettingStartedFrm::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
