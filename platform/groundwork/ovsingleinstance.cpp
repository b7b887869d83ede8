#include "ovsingleinstance.h"

#include "ovproductinfo.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

#include <unistd.h>

namespace {

constexpr char kActivate[] = "activate\n";

QString runtimeDir()
{
    // The lock is named per user, so the shared temporary folder serves without a session.
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

// The socket lies beside the lock: a bare name would put it in the shared temporary folder,
// where copies that keep their locks apart (another runtime folder) would still meet.
QString socketPath(const QString &key)
{
    return runtimeDir() + "/" + key + ".socket";
}

} // namespace

OvSingleInstance *OvSingleInstance::instance()
{
    static OvSingleInstance *single = new OvSingleInstance(OvProductInfo::productName().toLower() +
                                                           "-" + QString::number(getuid()));
    return single;
}

OvSingleInstance::OvSingleInstance(const QString &key, QObject *parent)
    : QObject(parent), m_key(key)
{
}

OvSingleInstance::~OvSingleInstance()
{
    release();
}

bool OvSingleInstance::isAppRunnabled()
{
    if (isHoldingLock())
        return true;
    delete m_lock;
    m_lock = new QLockFile(runtimeDir() + "/" + m_key + ".lock");
    // A lock left by a crashed copy is stale (its process is gone) and is taken over.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(100)) {
        delete m_lock;
        m_lock = nullptr;
        QLocalSocket socket;
        socket.connectToServer(socketPath(m_key));
        if (socket.waitForConnected(1000)) {
            socket.write(kActivate);
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
        }
        return false;
    }
    // We hold the lock, so a socket of that name is a leftover of a crashed copy.
    QLocalServer::removeServer(socketPath(m_key));
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &OvSingleInstance::onNewConnection);
    m_server->listen(socketPath(m_key));
    return true;
}

void OvSingleInstance::release()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        delete m_lock;
        m_lock = nullptr;
    }
}

QString OvSingleInstance::serverName() const
{
    return socketPath(m_key);
}

bool OvSingleInstance::isHoldingLock() const
{
    return m_lock && m_lock->isLocked();
}

void OvSingleInstance::setTopLevelWidget(QWidget *widget)
{
    m_topLevel = widget;
}

void OvSingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto readRequest = [this, socket] {
            if (!socket->canReadLine() || socket->readLine() != kActivate)
                return;
            if (m_topLevel) {
                if (m_topLevel->isMinimized())
                    m_topLevel->showNormal();
                m_topLevel->show();
                m_topLevel->raise();
                m_topLevel->activateWindow();
            }
            emit activationRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        readRequest();
    }
}
