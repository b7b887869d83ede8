#pragma once

#include "cliploom_global.h"

#include <QFrame>
#include <QModelIndex>
#include <QPointer>

#include <vector>

struct CIInput;
struct COOutput;
class FfVideoModelItem;
class OvVideoViewer;
class QFFConverterWrapper;
class QLabel;
class QStackedWidget;

//! Converts one item of the title list (a title, or a merged title of several parts) into one
//! of its ticked output profiles, with a preview of the pictures written and a total progress
//! over a batch of items.
class CLIPLOOM_EXPORT FfVideoConverter : public QFrame
{
    Q_OBJECT

public:
    explicit FfVideoConverter(QWidget *parent = nullptr);
    ~FfVideoConverter() override;

    //! The item behind index and which of its ticked outputs to write; false without an item.
    bool setCurrentItem(const QModelIndex &index, int outputIndex);
    //! Starts a batch of seconds in all.
    void setTotalConvertLength(double seconds);
    void clearWidget();
    //! Shows the black picture instead of the preview.
    void showAudioPriview();

    FfVideoModelItem *getm_pFfVMItem() const { return m_item; }
    int getm_nConvertStart() const { return m_convertStart; }
    int getm_nConvertLength() const { return m_convertLength; }
    int getm_nConvertTotal() const { return m_convertTotal; }
    int getm_nConvertFinish() const { return m_convertFinish; }

    OvVideoViewer *previewViewer() const { return m_preview; }
    bool isPreviewShown() const { return m_previewOn; }

signals:
    void convertStarted();
    void convertPaused();
    void convertStopped(bool failed, bool stopped);
    void progressChanged(int seconds);
    void totalProgressChanged(int seconds);
    void gotOutputLog(QString text);

public slots:
    void onConvert();
    void onPause();
    void onContinue();
    void onCancel();
    void onConvertStarted();
    void onConvertPaused();
    void onConvertStopped(bool failed, bool stopped);
    void onProgressChanged(int seconds);
    void showPreview(bool on);

protected:
    void changeEvent(QEvent *event) override;
    bool prepareInputs(CIInput *inputs, int count, const COOutput *output);

private:
    //! The item, when it is still one of its model's.
    FfVideoModelItem *liveItem() const;
    void releaseConverter();

    QStackedWidget *m_stack = nullptr;
    OvVideoViewer *m_preview = nullptr;
    QLabel *m_black = nullptr;

    QPointer<FfVideoModelItem> m_item;
    int m_outputIndex = 0;
    QFFConverterWrapper *m_converter = nullptr;
    // The records the converter was given, kept until it reports its stop.
    std::vector<CIInput> m_inputs;
    bool m_previewOn = true;
    int m_convertStart = 0;
    int m_convertLength = 0;
    int m_convertTotal = 0;
    int m_convertFinish = 0;
};
