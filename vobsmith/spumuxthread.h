#pragma once

#include "childprogramstep.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class CDVDBaseElement;
class CDVDSubpicture;

//! Adds subpictures to a multiplexed VOB with spumux. Title mode: every subtitle stream of the
//! title, one spumux run per stream, each run reading the VOB the previous one wrote; the
//! pictures of a stream are the step's preparation, made on a worker (decoded from the title's
//! file or drawn from the user's subtitle file). Menu mode: the button highlights of one menu
//! page.
//!
//! Ends with finished(3), or with canceled() (after error() with the reason when something
//! failed: non-zero exit, an "ERR:" line, no output, too many buttons, a program that cannot
//! start). A stop ends with canceled() alone.
class VOBSMITH_EXPORT CSpumuxThread : public ChildProgramStep
{
    Q_OBJECT
public:
    enum Kind { Title = 0, Menu = 1 };
    enum Mode { Idle = 0, Preparing = 1, Muxing = 2 };

    explicit CSpumuxThread(QObject *parent = nullptr);
    ~CSpumuxThread() override;

    void setElement(CDVDBaseElement *element, int kind);
    //! False, keeping nothing, when either folder is empty.
    bool setDirs(const QString &appDir, const QString &tempDir);
    void start() override;

    int mode() const;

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
    void finished(int kind);
    //! Thousandths of the current subtitle stream that spumux has added (title mode).
    void progressChanged(int progress);

protected:
    QString prepareChild(ChildCommand &command, Preparation &work) override;
    bool afterPreparation() override;
    void childLine(const QByteArray &line, int channel) override;
    QString checkChildResult(int exitCode, bool normalExit) override;
    bool runAgain() override;
    bool preparationCanPause() const override { return true; }
    QString failureHeadline() const override { return failedHeadline(); }
    void succeeded() override { emit finished(3); }

private:
    struct Prepared;
    //! Checks the page and writes the spumux project; work then draws the pictures.
    bool prepareMenu(QString *reason, Preparation *work);
    QString failedHeadline() const;

    CDVDBaseElement *m_pElement = nullptr;
    int m_nKind = Title;
    QString m_strXmlPath;
    QString m_strOutputPath;
    QString m_strImageFolder;
    CDVDSubpicture *m_pCurrent = nullptr;
    int m_nIndex = -1;
    int m_nCount = 0;
    //! Streams added to the VOB so far: the number spumux gives the next one.
    int m_nAdded = 0;
    int m_nRetries = 0;
    bool m_bRetry = false;
    bool m_bNothingLeft = false;
    //! The answer of the current stream's preparation.
    std::shared_ptr<Prepared> m_pPrepared;
};
