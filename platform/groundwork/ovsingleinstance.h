#pragma once

#include "groundwork_global.h"

#include <QObject>
#include <QPointer>

class QLocalServer;
class QLockFile;
class QWidget;

//! Keeps one running copy of the application per user. The first copy holds a lock file and
//! listens on a local socket; a later copy finds the lock, asks the first to come to the
//! front, and is told not to run.
class GROUNDWORK_EXPORT OvSingleInstance : public QObject
{
    Q_OBJECT

public:
    static OvSingleInstance *instance();

    //! key names the lock and the socket; copies with the same key exclude each other.
    explicit OvSingleInstance(const QString &key, QObject *parent = nullptr);
    ~OvSingleInstance() override;

    //! True when this copy may run (it now holds the lock); false when another copy runs,
    //! which has then been asked to show its window.
    bool isAppRunnabled();
    //! Gives up the lock, so that a new copy may start.
    void release();
    bool isHoldingLock() const;
    //! Where the running copy listens for later copies (beside its lock).
    QString serverName() const;

    //! The window a later copy brings to the front.
    void setTopLevelWidget(QWidget *widget);

signals:
    //! Another copy was started and asked this one to show itself.
    void activationRequested();

private:
    void onNewConnection();

    QString m_key;
    QLockFile *m_lock = nullptr;
    QLocalServer *m_server = nullptr;
    QPointer<QWidget> m_topLevel;
};
