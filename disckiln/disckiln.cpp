/*
 * Forwards the burner's requests to the shared engine and emits the engine's callbacks as signals.
 * init() comes first; until then the engine calls are skipped because canCall() or a null handle
 * stops them. A write is prepared by setParam(), which stores the job record, and begun by
 * start(), which reads it again, while blankDisc() needs no record. Drives and speeds are kept as
 * local lists whose addresses go out with the signals.
 */
#include "disckiln.h"
#include "burnengine.h"
#include "drivelist.h"
#include "dvdauthorparams.h"

#include "scribbit.h"

#include <QMetaObject>

#include <algorithm>

Disckiln::Disckiln(QObject *parent) : QObject(parent), m_pLink(new EngineLink) {}

Disckiln::~Disckiln()
{
    // An engine left running would call back into this object after it is gone.
    releaseEngineOf(m_pLink);
    // Deleted only after the release, because the engine state holds this pointer.
    delete m_pLink;
}

bool Disckiln::init()
{
    // Set first, since initEngine() registers this callback and sends the first drive list through
    // it. deviceChanged() is therefore emitted before init() returns.
    m_pLink->callback = this;
    return initEngine(m_pLink);
}

void Disckiln::release()
{
    releaseEngine();
    // The entries were freed with the engine's list.
    m_lstSpeed.clear();
}

// The published speeds belonged to the previous writer, so an empty list replaces them until the
// engine reports the new writer's medium.
void Disckiln::setWriter(int index)
{
    if (!canCall(hwe().Hwe_SetWriter))
        return;
    Log("Discwright", 1, "HWE:set writer %d", index);
    hwe().Hwe_SetWriter(engineHandle(), index);
    publishSpeedList(this, {});
}

// The record is kept even when no engine runs, and a null record makes start() do nothing. An
// image job sets only the ISO path; a disc job sets the writer and then its write speed.
void Disckiln::setParam(DVDAUTHORPARAMS *params)
{
    setBlankFlag(false);
    m_pLink->params = params;
    if (!params || !engineHandle())
        return;
    const HweEntryPoints &entries = hwe();
    if (params->kind == DVDAUTHORPARAMS::KindIsoImage && entries.Hwe_SetIsoPath) {
        entries.Hwe_SetIsoPath(engineHandle(),
                               DvdAuthorParams::text(params->target).toUtf8().constData());
    } else if (params->kind == DVDAUTHORPARAMS::KindDisc) {
        if (entries.Hwe_SetWriter)
            entries.Hwe_SetWriter(engineHandle(), params->writerIndex);
        if (entries.Hwe_SetWriteSpeed)
            entries.Hwe_SetWriteSpeed(engineHandle(), params->writeSpeed);
    }
}

// Returns silently without an engine, its write entry point or a job record. A missing work folder
// is reported through failed() instead.
void Disckiln::start()
{
    DVDAUTHORPARAMS *params = m_pLink->params;
    const HweEntryPoints &entries = hwe();
    if (!canCall(entries.Hwe_StartWriting) || !params)
        return;
    setBlankFlag(false);
    if (entries.Hwe_SetStrictMediaEnforcment)
        entries.Hwe_SetStrictMediaEnforcment(engineHandle(), params->strictMedia);
    // The source path is built whole; a work folder that did not fit its field is refused.
    const QString workDVD = DvdAuthorParams::text(params->workDVD);
    if (workDVD.isEmpty()) {
        failLater(tr("The folder to write from is not set, or its path is too long."));
        return;
    }
    // Held in a variable so the bytes outlive the call below; a work folder /tmp/dvd becomes
    // /tmp/dvd/VIDEO_TS.
    const QByteArray source = (workDVD + "/VIDEO_TS").toUtf8();
    Log("Discwright", 1, "hwe will burn from %s", workDVD.toUtf8().constData());
    entries.Hwe_StartWriting(engineHandle(), source.constData(),
                             DvdAuthorParams::text(params->label).toUtf8().constData());
}

void Disckiln::blankDisc()
{
    Log("Discwright", 1, "HWE:start blank disc");
    if (!canCall(hwe().Hwe_Blank))
        return;
    // Set before the engine is called, because dispatch() reads the flag at the job's end to
    // choose between status 1 for a blank and 0 for a write.
    setBlankFlag(true);
    hwe().Hwe_Blank(engineHandle(), 0, 1);
}

// Asks the engine directly, unlike mediaSize(), which carries the size read when the medium was
// reported. Zero also stands for no running engine.
unsigned long long Disckiln::getMediaSize()
{
    if (!canCall(hwe().Hwe_EmptyMediaSize))
        return 0;
    return static_cast<unsigned long long>(hwe().Hwe_EmptyMediaSize(engineHandle())) *
           HWE_SECTOR_SIZE;
}

void Disckiln::openTray()
{
    if (canCall(hwe().Hwe_OpenTray))
        hwe().Hwe_OpenTray(engineHandle());
}

void Disckiln::closeTray()
{
    if (canCall(hwe().Hwe_CloseTray))
        hwe().Hwe_CloseTray(engineHandle());
}

void Disckiln::deviceOrDiscArrival()
{
    rescanDevices(m_pLink);
}

void Disckiln::deviceOrDiscRemove()
{
    rescanDevices(m_pLink);
}

void Disckiln::callback_deviceChanged(const std::list<dvd_device> &devices,
                                      int reason,
                                      std::string drive)
{
    // A sorted copy, so the order of the engine side's list stays untouched. The signal passes its
    // address, and the next change overwrites it.
    m_lstDevice = QList<dvd_device>(devices.begin(), devices.end());
    std::stable_sort(m_lstDevice.begin(), m_lstDevice.end(), driveLessThan);
    emit deviceChanged(&m_lstDevice, reason, QString::fromStdString(drive));
}

void Disckiln::callback_acceptDisc()
{
    emit acceptDisc();
}

void Disckiln::callback_rejectDisc(bool rejected)
{
    emit rejectDisc(rejected);
}

void Disckiln::callback_mediaSize(unsigned long long bytes)
{
    emit mediaSize(bytes);
}

void Disckiln::callback_readyToWrite(bool mustBlank)
{
    emit readyToWrite(mustBlank);
}

void Disckiln::callback_progressChanged(int type, int progress)
{
    emit progressChanged(type, progress);
}

void Disckiln::callback_finished(int status)
{
    emit finished(status);
}

void Disckiln::callback_writeSpeed(const std::list<SpeedData *> &speeds)
{
    // Copies the pointers, not the entries, which stay owned by the engine state and are freed
    // after the next list is published.
    m_lstSpeed = QList<SpeedData *>(speeds.begin(), speeds.end());
    emit writeSpeed(&m_lstSpeed);
}

void Disckiln::callback_failed(const std::string &message)
{
    const QString text = message.empty() ? tr("The burn engine reported a failure.")
                                         : QString::fromStdString(message);
    emit failed(text);
}

// Queues failed() so that it arrives after start() has returned, as an engine failure would. With
// this object as context, the call is dropped if the burner is destroyed first.
void Disckiln::failLater(const QString &message)
{
    Log("Discwright", 2, "HWE: %s", message.toUtf8().constData());
    setBlankFlag(false);
    QMetaObject::invokeMethod(
        this, [this, message]() { emit failed(message); }, Qt::QueuedConnection);
}
