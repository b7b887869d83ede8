#pragma once

#include "vobsmith_global.h"

#include <QObject>
#include <QString>

//! Common base of the generation objects of the authoring pipeline (the phase controller, the
//! menu and title generators, the stream converter): the job's folders and the signals through
//! which each reports to whoever drives it. It runs no thread of its own.
//!
//! A generation object ends exactly once: with finished() when it produced its result, or with
//! canceled() when it was stopped or failed (a failure sends error() with the reason first).
class VOBSMITH_EXPORT CDVDBaseGenerate : public QObject
{
    Q_OBJECT
public:
    //! Where a generation object or a pipeline step is.
    enum State { Running = 0, Paused = 1, NotRunning = 2 };

    //! The owner is passed on to the objects this one creates; it is not used otherwise.
    CDVDBaseGenerate(QObject *parent, QObject *owner);

    //! Keeps the application folder and the job's temporary folder.
    virtual bool init(const QString &appDir, const QString &tempDir);

    QObject *owner() const { return m_pOwner; }
    QString appDir() const { return m_strAppDir; }
    QString tempDir() const { return m_strTempDir; }

public slots:
    virtual void onCurrentToDo(QString &text);
    virtual void onError(QString &text);

signals:
    void started();
    void paused();
    void continued();
    void canceled();
    void finished();
    //! Progress of the object's own work in thousandths.
    void progressChanged(int progress);
    //! A line for the user's progress log.
    void currentToDo(const QString &text);
    //! A text for an error message box.
    void error(const QString &text);
    //! A sentence for the end-of-job report about work that ended well but made less than asked.
    void notice(const QString &text);

protected:
    QObject *m_pOwner;
    QString m_strAppDir;
    QString m_strTempDir;
};
