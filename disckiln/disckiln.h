#pragma once

#include "callbackinterface.h"
#include "disckiln_global.h"
#include "dvddevice.h"

#include <QList>
#include <QObject>
#include <QString>

struct DVDAUTHORPARAMS;

//! The burner: drives the burn engine and turns its events into signals, always on the
//! thread the burner lives in. Each job ends with exactly one of finished() or failed().
class DISCKILN_EXPORT Disckiln : public QObject, public CallBackInterface
{
    Q_OBJECT
    Q_INTERFACES(CallBackInterface)

public:
    explicit Disckiln(QObject *parent = nullptr);
    ~Disckiln() override;

    //! Starts the engine and sends the first drive list; true when the engine started.
    bool init();
    void release();
    void setWriter(int index);
    //! Hands a job to the engine: an ISO path or a writer and speed; the engine then
    //! reports the medium. The record stays the caller's and must outlive the job.
    void setParam(DVDAUTHORPARAMS *params);
    void start();
    void blankDisc();
    //! Free bytes of the medium (what a blank leaves, for a medium that holds data).
    unsigned long long getMediaSize();
    void openTray();
    void closeTray();
    void deviceOrDiscArrival();
    void deviceOrDiscRemove();

    const QList<dvd_device> &devices() const { return m_lstDevice; }
    const QList<SpeedData *> &speeds() const { return m_lstSpeed; }

    void callback_deviceChanged(const std::list<dvd_device> &devices,
                                int reason,
                                std::string drive) override;
    void callback_acceptDisc() override;
    void callback_rejectDisc(bool rejected) override;
    void callback_mediaSize(unsigned long long bytes) override;
    void callback_readyToWrite(bool mustBlank) override;
    void callback_progressChanged(int type, int progress) override;
    void callback_finished(int status) override;
    void callback_writeSpeed(const std::list<SpeedData *> &speeds) override;
    void callback_failed(const std::string &message) override;

signals:
    //! The drive list sorted by address; read it during the call, it is replaced later.
    void deviceChanged(const QList<dvd_device> *pDevice, int reason, QString c);
    void acceptDisc();
    void rejectDisc(bool);
    void mediaSize(unsigned long long);
    //! The speeds of the current writer and medium; read the entries during the call.
    void writeSpeed(const QList<SpeedData *> *pLstSpeed);
    void readyToWrite(bool isBlank);
    //! type 0 format, 1 finalise, 2 write; progress in percent.
    void progressChanged(int type, int progress);
    //! 1 after a blank, 0 after writing.
    void finished(int status);
    //! A write or a blank failed; nothing was finished.
    void failed(const QString &message);

private:
    void failLater(const QString &message);

    EngineLink *m_pLink;
    QList<dvd_device> m_lstDevice;
    QList<SpeedData *> m_lstSpeed;
};
