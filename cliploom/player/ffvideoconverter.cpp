/*
 * Runs the conversion of one model item at a time and shows its picture and progress.
 * setCurrentItem chooses the item and output, and onConvert reads the inputs, creates the
 * converter on first use and starts it. The converter's signals come back to the slots here, which
 * set the item's state and pass the news on. When a conversion stops, the converter is given up,
 * so the next item gets a new one. Finished lengths add up across items for the total progress, so
 * setTotalConvertLength has to come before the first item.
 */
#include "ffvideoconverter.h"

#include "ffvideomodel.h"
#include "ffvideomodelitem.h"
#include "ovsettings.h"
#include "ovvideoviewer.h"
#include "qffconverterwrapper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cstring>

namespace {
// Both pages of the stack use this fixed size, so switching between them does not change the
// layout.
const QSize kPreviewSize(400, 300);
}

FfVideoConverter::FfVideoConverter(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FfVideoConverter"));
    resize(402, 302);
    setMidLineWidth(3);
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    verticalLayout->addLayout(horizontalLayout);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    horizontalLayout->addWidget(m_stack);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_preview = new OvVideoViewer(page);
    m_preview->setObjectName(QStringLiteral("wdgPreview"));
    m_preview->setMinimumSize(kPreviewSize);
    m_preview->setMaximumSize(kPreviewSize);
    pageLayout->addWidget(m_preview);
    m_stack->addWidget(page);

    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("page_2"));
    auto *page2Layout = new QHBoxLayout(page2);
    page2Layout->setObjectName(QStringLiteral("horizontalLayout_3"));
    m_black = new QLabel(page2);
    m_black->setObjectName(QStringLiteral("wdgPreviewBlack"));
    m_black->setMinimumSize(kPreviewSize);
    m_black->setMaximumSize(kPreviewSize);
    // The viewer already has its fixed size here, so the black picture is 400 by 300 and covers
    // the label.
    QPixmap black(m_preview->size());
    black.fill(Qt::black);
    m_black->setPixmap(black);
    page2Layout->addWidget(m_black);
    m_stack->addWidget(page2);
    m_stack->setCurrentIndex(0);
}

// Disconnected first, so that a signal sent while the converter is being destroyed cannot reach
// this half-destroyed object.
FfVideoConverter::~FfVideoConverter()
{
    if (m_converter) {
        disconnect(m_converter, nullptr, this, nullptr);
        delete m_converter;
    }
}

// On false the former item stays current. On success only this item's figures are reset; the sum
// of finished lengths is kept for the total progress.
bool FfVideoConverter::setCurrentItem(const QModelIndex &index, int outputIndex)
{
    const auto *model = qobject_cast<const FfVideoModel *>(index.model());
    if (!model)
        return false;
    FfVideoModelItem *item = model->itemByModelIndex(index);
    if (!item)
        return false;
    m_item = item;
    m_outputIndex = outputIndex;
    m_convertStart = 0;
    m_convertLength = 0;
    m_preview->ClearVideo();
    return true;
}

// Fractions of a second are cut off: 12.9 becomes 12.
void FfVideoConverter::setTotalConvertLength(double seconds)
{
    m_convertTotal = int(seconds);
    m_convertFinish = 0;
}

void FfVideoConverter::clearWidget()
{
    m_preview->ClearVideo();
}

// Shows the black page without touching m_previewOn, so the converter's preview setting stays as
// it was.
void FfVideoConverter::showAudioPriview()
{
    m_stack->setCurrentIndex(1);
}

// Accepts the inputs unchanged. A false here would make onConvert give up before it creates or
// starts a converter.
bool FfVideoConverter::prepareInputs(CIInput *, int, const COOutput *)
{
    return true;
}

// The item can be deleted or leave the model while a conversion runs, so each slot asks for it
// again here instead of keeping a pointer.
FfVideoModelItem *FfVideoConverter::liveItem() const
{
    FfVideoModelItem *item = m_item.data();
    if (!item || !item->model() || !item->model()->isItemValid(item))
        return nullptr;
    return item;
}

void FfVideoConverter::onConvert()
{
    FfVideoModelItem *item = liveItem();
    if (!item)
        return;
    // Called twice: without a buffer it gives the number of inputs, then it fills a buffer of that
    // size.
    const int count = item->inputList(nullptr, 0);
    if (count <= 0)
        return;
    std::vector<CIInput> inputs(static_cast<size_t>(count));
    std::memset(static_cast<void *>(inputs.data()), 0, sizeof(CIInput) * inputs.size());
    item->inputList(inputs.data(), count);
    const COOutput *profile = item->output(m_outputIndex, true);
    if (!profile || !prepareInputs(inputs.data(), count, profile))
        return;

    // An existing converter keeps the task and inputs it was given; those read above are then not
    // used.
    if (!m_converter) {
        m_converter = new QFFConverterWrapper(this);
        connect(m_converter, &QFFConverterWrapper::gotOutputPicture, m_preview,
                &OvVideoViewer::onUpdateVideo);
        connect(m_converter, &QFFConverterWrapper::gotOutputLog, this,
                &FfVideoConverter::gotOutputLog);
        connect(m_converter, &QFFConverterWrapper::convertStarted, this,
                &FfVideoConverter::onConvertStarted);
        connect(m_converter, &QFFConverterWrapper::convertPaused, this,
                &FfVideoConverter::onConvertPaused);
        connect(m_converter, &QFFConverterWrapper::convertStopped, this,
                &FfVideoConverter::onConvertStopped);
        connect(m_converter, &QFFConverterWrapper::progressChanged, this,
                &FfVideoConverter::onProgressChanged);
        const QSize previewSize =
            m_preview->calcVideoHint(QSize(profile->width, profile->height), 0, 0);
        m_preview->setInputVideo(previewSize);
        if (!m_converter->Init(OvSettings::ffpresetDir(), true, previewSize, 1)) {
            // Nothing was started: the next try makes a converter of its own.
            releaseConverter();
            return;
        }
        // A single input makes a plain task, several are joined into one output.
        const bool added = count == 1 ? m_converter->AddTask(profile, inputs.data())
                                      : m_converter->AddMergeTask(profile, count, inputs.data());
        if (!added) {
            releaseConverter();
            return;
        }
        // The preview can only be toggled. A new converter is taken to start with it on, so one
        // call brings it in line with m_previewOn.
        if (!m_previewOn)
            m_converter->TogglePreview();
        // Moving the vector keeps its buffer, so addresses handed to the converter above still
        // point at the same records.
        m_inputs = std::move(inputs);
    }
    // The length is measured only for a fresh start. Each sum is cut to whole seconds: trims of
    // 10.6 and 5.7 give 10, then 15, not 16.
    if (m_converter->ffConverterState() == QFFConverterWrapper::Idle) {
        m_convertStart = 0;
        m_convertLength = 0;
        for (const CIInput &input : m_inputs)
            m_convertLength = int(m_convertLength + input.trimLength);
    }
    m_converter->Start();
}

void FfVideoConverter::onPause()
{
    if (m_converter)
        m_converter->Pause();
}

void FfVideoConverter::onContinue()
{
    if (m_converter)
        m_converter->Continue();
}

void FfVideoConverter::onCancel()
{
    if (m_converter)
        m_converter->Stop();
}

void FfVideoConverter::onConvertStarted()
{
    if (FfVideoModelItem *item = liveItem())
        item->setProcessState(FfVideoModelItem::State_Process);
    emit convertStarted();
}

void FfVideoConverter::onConvertPaused()
{
    if (FfVideoModelItem *item = liveItem())
        item->setProcessState(FfVideoModelItem::State_Paused);
    emit convertPaused();
}

// The converter is released before convertStopped is emitted, so a receiver may call onConvert at
// once and gets a new one. Failure takes precedence over cancelling. The length is added in all
// three cases, so the total moves on past a failed item too.
void FfVideoConverter::onConvertStopped(bool failed, bool stopped)
{
    releaseConverter();
    m_inputs.clear();
    if (FfVideoModelItem *item = liveItem()) {
        // A cancelled conversion did not finish: the item goes back to no state at all.
        item->setProcessState(failed    ? FfVideoModelItem::State_Error
                              : stopped ? FfVideoModelItem::State_Undef
                                        : FfVideoModelItem::State_Finish);
        m_convertFinish += m_convertLength;
    }
    emit convertStopped(failed, stopped);
}

// The total adds what earlier items took: with 120 seconds finished, second 30 of this item
// reports 150.
void FfVideoConverter::onProgressChanged(int seconds)
{
    emit progressChanged(seconds);
    emit totalProgressChanged(m_convertFinish + seconds - m_convertStart);
}

// Without a converter nothing changes, not even the remembered setting. The toggle is called only
// on a real change, since a second call would undo the first.
void FfVideoConverter::showPreview(bool on)
{
    if (!m_converter)
        return;
    if (on != m_previewOn)
        m_converter->TogglePreview();
    m_previewOn = on;
    m_stack->setCurrentIndex(on ? 0 : 1);
}

void FfVideoConverter::releaseConverter()
{
    if (!m_converter)
        return;
    disconnect(m_converter, nullptr, this, nullptr);
    // Pictures go straight to the viewer and not through this object, so that connection has to be
    // cut separately; otherwise late frames could still arrive before the deletion.
    disconnect(m_converter, nullptr, m_preview, nullptr);
    // It may be the sender of the signal being handled: it goes once control is back.
    m_converter->deleteLater();
    // Cleared at once, although the object lives a little longer, so that onConvert sees no
    // converter and makes a new one.
    m_converter = nullptr;
}

void FfVideoConverter::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
}
