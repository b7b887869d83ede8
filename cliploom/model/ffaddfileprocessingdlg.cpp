/*
 * Builds and drives a progress dialog made of two pages in a stacked widget. The constructor nests
 * the frames and layouts by hand, puts the processing page at index 0 and the scanning page at
 * index 1, and starts on the latter. A run then switches pages with showScanningPage() and feeds
 * the path, result and progress through the setters. The Cancel button, reject() and the close
 * event all meet in onBtnCancelClicked(), which sets a flag for polling and emits a signal but
 * leaves the dialog open.
 */
#include "ffaddfileprocessingdlg.h"

#include "ovresourcemgr.h"
#include "ovwaitingbar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Passing owner to the constructor installs the layout on that widget, which then owns it. Margins
// are zeroed so that nested frames sit flush. A negative spacing, the default, keeps the spacing
// of the style, while 0 is applied as a real value.
QVBoxLayout *verticalLayout(QWidget *owner, const char *name, int spacing = -1)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

QFrame *frame(QWidget *parent, const char *name)
{
    auto *result = new QFrame(parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

} // namespace

FfAddFileProcessingDlg::FfAddFileProcessingDlg(QWidget *parent) : OvDialogBase(parent)
{
    setObjectName(QStringLiteral("FfAddFileProcessingDlg"));
    const QSize designed(418, 137);
    resize(designed);

    QVBoxLayout *outer = verticalLayout(this, "verticalLayout_4", 0);
    QFrame *client = frame(this, "ovDialogExClient");
    outer->addWidget(client);
    QVBoxLayout *clientLayout = verticalLayout(client, "verticalLayout_3", 0);
    QFrame *content = frame(client, "frmContent");
    clientLayout->addWidget(content);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("verticalLayout_8"));
    QFrame *container = frame(content, "frmContentContainer");
    contentLayout->addWidget(container);
    QVBoxLayout *containerLayout = verticalLayout(container, "verticalLayout_2", 6);

    m_pages = new QStackedWidget(container);
    m_pages->setObjectName(QStringLiteral("stackedWidget"));
    containerLayout->addWidget(m_pages);

    // This page is added first and so gets index 0; showScanningPage() depends on that order.
    auto *processing = new QWidget(m_pages);
    processing->setObjectName(QStringLiteral("page"));
    QVBoxLayout *processingLayout = verticalLayout(processing, "verticalLayout");
    m_lblProcessFilePath = new QLabel(processing);
    m_lblProcessFilePath->setObjectName(QStringLiteral("lblProcessFilePath"));
    m_lblProcessFilePath->setMinimumSize(400, 32);
    m_lblProcessResult = new QLabel(processing);
    m_lblProcessResult->setObjectName(QStringLiteral("lblProcessResult"));
    m_lblProcessResult->setMinimumSize(400, 32);
    m_loadProgress = new QProgressBar(processing);
    m_loadProgress->setObjectName(QStringLiteral("loadProgress"));
    m_loadProgress->setMinimumSize(400, 20);
    m_loadProgress->setTextVisible(false);
    processingLayout->addWidget(m_lblProcessFilePath);
    processingLayout->addWidget(m_lblProcessResult);
    processingLayout->addWidget(m_loadProgress);
    m_pages->addWidget(processing);

    auto *scanning = new QWidget(m_pages);
    scanning->setObjectName(QStringLiteral("page_2"));
    QVBoxLayout *scanningLayout = verticalLayout(scanning, "verticalLayout_7");
    m_lblInfo = new QLabel(scanning);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setMinimumWidth(400);
    m_lblInfo->setWordWrap(true);
    m_scanBar = new OvWaitingBar(scanning);
    m_scanBar->setObjectName(QStringLiteral("lblScan"));
    m_scanBar->setMinimumSize(400, 20);
    auto *busy = new QProgressBar(scanning);
    busy->setObjectName(QStringLiteral("progressBar"));
    // A maximum equal to the minimum of 0 puts a QProgressBar into its busy state, with no
    // percentage to show.
    busy->setMaximum(0);
    busy->setTextVisible(false);
    busy->hide();
    scanningLayout->addWidget(m_lblInfo);
    scanningLayout->addWidget(m_scanBar);
    scanningLayout->addWidget(busy);
    m_pages->addWidget(scanning);
    // This must follow both addWidget() calls: QStackedWidget ignores an index that has no page,
    // and the first page added would stay current.
    m_pages->setCurrentIndex(1);

    QFrame *buttons = frame(client, "frmButtonBoxBackGround");
    clientLayout->addWidget(buttons);
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addStretch();
    m_btnCancel = new QPushButton(buttons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttonLayout->addWidget(m_btnCancel);

    // retranslate() writes to m_lblInfo and m_btnCancel, so it can run only once both exist.
    retranslate();
    const double zoom = OvResourceMgr::getZoomDPI();
    // The minimum follows the display zoom: at 1.5, 418 x 137 becomes 627 x 206, as 205.5 is
    // rounded up. A dialog still smaller than this is enlarged to it.
    setMinimumSize(int(std::lround(designed.width() * zoom)),
                   int(std::lround(designed.height() * zoom)));
    // Done before the dialog is shown, because setWindowFlags() hides a visible widget.
    setWindowFlags(windowFlags() & ~(Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowMaximizeButtonHint));
    connect(m_btnCancel, &QPushButton::clicked, this, &FfAddFileProcessingDlg::onBtnCancelClicked);
    postCreateDerivedDialog(true, false, nullptr);
}

FfAddFileProcessingDlg::~FfAddFileProcessingDlg() = default;

void FfAddFileProcessingDlg::retranslate()
{
    setWindowTitle(tr("Add File(s)"));
    m_lblInfo->setText(tr("Scanning. Please wait a moment."));
    m_btnCancel->setText(tr("Cancel"));
}

void FfAddFileProcessingDlg::changeEvent(QEvent *event)
{
    // Only the fixed texts are redone here; the path and result labels are translated by their
    // setters at each call.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    OvDialogBase::changeEvent(event);
}

void FfAddFileProcessingDlg::setResultText(const QString &text)
{
    m_lblProcessResult->setText(tr("Result:%1").arg(text));
}

// The minimum stays at 0, so a maximum of 0 would turn the bar into a busy indicator.
void FfAddFileProcessingDlg::setProgressMaximum(int maximum)
{
    m_loadProgress->setMaximum(maximum);
}

// QProgressBar ignores a value outside its range, so the maximum has to be set before larger
// values are sent.
void FfAddFileProcessingDlg::setProgressValue(int value)
{
    m_loadProgress->setValue(value);
}

void FfAddFileProcessingDlg::showScanningPage(bool scanning)
{
    m_pages->setCurrentIndex(scanning ? 1 : 0);
}

void FfAddFileProcessingDlg::onBtnCancelClicked()
{
    // Set before the signal, so that a directly connected slot already sees isCancelRequested()
    // return true. No method clears the flag again.
    m_cancelRequested = true;
    emit userCancelProcess();
}

// QDialog calls this on Escape. The base version is left out because it would close the dialog
// while the run is still working.
void FfAddFileProcessingDlg::reject()
{
    onBtnCancelClicked();
}

void FfAddFileProcessingDlg::closeEvent(QCloseEvent *event)
{
    event->ignore();
    onBtnCancelClicked();
}

void FfAddFileProcessingDlg::setProcessingFilePath(const QString &path)
{
    // Prefix and path are shortened as one string, so a long path loses its end. The cut uses the
    // label's width at the time of the call and is not redone on a resize.
    const QString text = tr("Processing:%1").arg(path);
    m_lblProcessFilePath->setText(m_lblProcessFilePath->fontMetrics().elidedText(
        text, Qt::ElideRight, m_lblProcessFilePath->width()));
}
