#pragma once

#include "generatebase.h"

#include <QList>

class CDVDBaseElement;
class CDVDItemGenerate;
class CGenerateMenu;
class CGenerateTitle;

//! Runs one phase of the authoring job, the menu pages or the titles, item after item, with one
//! progress in thousandths for the whole phase (titles weighted by their estimated size, held at
//! 990 at most until the last one is done). Pause, continue and stop reach the step that runs.
class VOBSMITH_EXPORT CDVDGenerate : public CDVDBaseGenerate
{
    Q_OBJECT
public:
    enum Mode { NoMode = 0, Menus = 2, Titles = 3 };

    CDVDGenerate(QObject *parent, QObject *owner);
    ~CDVDGenerate() override;

    void setMode(int mode);
    //! Menu mode takes program chains (type 11), title mode titles (type 7).
    void addItem(CDVDBaseElement *element);
    //! False when a folder is empty, or (after error()) when the temporary folder cannot be made.
    bool init(const QString &appDir, const QString &tempDir) override;
    //! Starts the next item; after the last one nothing happens. Without any item the phase
    //! fails at once (error() and canceled()).
    void generateNext();

    void pause();
    void resume();
    void stop();

    int state() const { return m_nState; }
    int itemCount() const { return m_nItemCount; }

private slots:
    void onStarted();
    void onPaused();
    void onContinued();
    void onCanceled();
    void onFinished();
    void onProgressChanged(int progress);

private:
    template <class Generator>
    void connectGenerator(Generator *generator);
    CDVDItemGenerate *currentGenerator() const;

    int m_nMode = NoMode;
    int m_nState = NotRunning;
    QList<CDVDBaseElement *> m_listItems;
    CGenerateMenu *m_pMenuGenerator = nullptr;
    CGenerateTitle *m_pTitleGenerator = nullptr;
    int m_nItemCount = 0;
    int m_nCurrent = -1;
    int m_nLastProgress = 0;
    bool m_bStopRequested = false;
    int m_nFinishedStepsProgress = 0;
    int m_nItemWeight = 0;
    quint64 m_nTotalSize = 0;
    quint64 m_nDoneSize = 0;
};
