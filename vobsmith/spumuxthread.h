#pragma once

#include "vobsmith_global.h"

#include <QAtomicInteger>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class CDVDBaseElement;
class CDVDSubpicture;
class OVConsoleProcess;
class QThread;
struct INTERNALSUBINFO;

//! Adds subpictures to a multiplexed VOB with spumux. Title mode: every subtitle stream of the
//! title, one run per stream, each run reading the VOB the previous one wrote; the pictures of a
//! stream are prepared on a worker thread (decoded from the title's file or drawn from the
//! user's subtitle file). Menu mode: the button highlights of one menu page.
//!
//! Ends with finished(3), or with canceled() (after error() with the reason when something
//! failed: non-zero exit, an "ERR:" line, no output, too many buttons, a program that cannot
//! start). A stop ends with canceled() alone.
class VOBSMITH_EXPORT CSpumuxThread : public QObject
{
    Q_OBJECT
public:
    enum Kind { Title = 0, Menu = 1 };
    enum State { Running = 0, Paused = 1, NotRunning = 2 };
    enum Mode { Idle = 0, Preparing = 1, Muxing = 2 };

    explicit CSpumuxThread(QObject *parent = nullptr);
    ~CSpumuxThread() override;

    void setElement(CDVDBaseElement *element, int kind);
    //! False, keeping nothing, when either folder is empty.
    bool setDirs(const QString &appDir, const QString &tempDir);
    void start();
    void pause();
    void resume();
    void stop();

    int state() const { return m_nState; }
    int mode() const { return m_nMode; }

    //! "hh:mm:ss.mmm" of a time in milliseconds (hours not wrapped).
    static QString timeText(quint32 ms);
    //! The subpicture area of a menu button of rectangle rect (inclusive edges): title buttons
    //! grow by 3 pixels up and left and 4 right and down. The area lies inside the frame and
    //! starts and ends on even lines; x1 and y1 are exclusive.
    static QRect buttonArea(const QRect &rect, bool titleButton, QSize frame);
    //! Buttons one menu page may hold: 36, or 18 for a 16:9 menu, whose buttons exist once per
    //! display mode.
    static int maxButtons(int aspectRatio);

signals:
    void started();
    void paused();
    void continued();
    void canceled();
    void finished(int kind);
    void error(const QString &text);
    void currentToDo(const QString &text);
    void updateSteps();
    //! Thousandths of the current subtitle stream that spumux has added (title mode).
    void progressChanged(int progress);

private slots:
    void onStarted();
    void onPaused();
    void onContinued();
    void onCanceled();
    void onFinished();

private:
    struct Prepared;
    void runNext();
    void prepareStream(Prepared *result);
    void onPrepared(Prepared *result);
    bool prepareMenu(QString *reason);
    void startSpumux(const QString &input, const QString &streamNumber);
    int onPicture(INTERNALSUBINFO *info);
    bool writePictureXml(const QList<QStringList> &spus, QString *reason) const;
    void fail(const QString &text);
    void end(bool success);
    void waitWhilePaused();
    void onErrLine(const QByteArray &line);
    static int pictureCallback(INTERNALSUBINFO *info, int unused, void *context);

    CDVDBaseElement *m_pElement = nullptr;
    int m_nKind = Title;
    QString m_strAppDir;
    QString m_strTempDir;
    QString m_strXmlPath;
    QString m_strOutputPath;
    QString m_strImageFolder;
    OVConsoleProcess *m_pProcess = nullptr;
    CDVDSubpicture *m_pCurrent = nullptr;
    int m_nIndex = -1;
    int m_nCount = 0;
    //! Streams added to the VOB so far: the number spumux gives the next one.
    int m_nAdded = 0;
    int m_nRetries = 0;
    QAtomicInteger<int> m_bPauseRequested{0};
    QAtomicInteger<int> m_bAbortRequested{0};
    int m_nState = NotRunning;
    int m_nMode = Idle;
    bool m_bEnded = false;
    bool m_bStopping = false;
    int m_nImageCount = 0;
    qint64 m_nLastStart = -1;
    QList<QStringList> m_listSpus;
    QStringList m_listErrLines;
    QThread *m_pWorker = nullptr;
};
