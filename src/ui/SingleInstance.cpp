#include "SingleInstance.h"

#include "HandOverMessage.h"
#include "SingleInstanceFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char LockName[] = "kelvarin-control.lock";
constexpr char SocketName[] = "kelvarin-control.socket";
constexpr char Answer = '1';
constexpr int RelistenMs = 1000;

// The private folder keeps other users out, but root, or a folder opened up by hand,
// could still let one in: the process at the other end must be this user's.
bool PeerIsThisUser(qintptr descriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && size == sizeof peer && peer.uid == ::geteuid();
}

int Remaining(const QDeadlineTimer& deadline)
{
    return static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent)
{
    const SingleInstanceFolder checked =
        folder.isEmpty() ? SingleInstanceFolder::ForUser() : SingleInstanceFolder::Checked(folder);
    m_folder = checked.path;
    m_problem = checked.problem;
    if (HasFolder()) {
        m_lock = std::make_unique<QLockFile>(lockPath());
        // Only a lock whose program is gone is stale, however old it is.
        m_lock->setStaleLockTime(0);
    }
    m_relisten.setInterval(RelistenMs);
    connect(&m_relisten, &QTimer::timeout, this, &SingleInstance::KeepListening);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::lockPath() const
{
    return HasFolder() ? QDir(m_folder).filePath(QString::fromLatin1(LockName)) : QString();
}

QString SingleInstance::socketPath() const
{
    return HasFolder() ? QDir(m_folder).filePath(QString::fromLatin1(SocketName)) : QString();
}

bool SingleInstance::Claim()
{
    return m_lock && (m_lock->isLocked() || m_lock->tryLock(0));
}

bool SingleInstance::Listen()
{
    if (!m_lock || !m_lock->isLocked())
        return false;
    if (!m_server) {
        m_server = std::make_unique<QLocalServer>();
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::serve);
    }
    m_relisten.start();
    if (m_server->isListening())
        return true;
    // A socket left by a crashed program (or by this one's stopped listener) is in the way;
    // the lock says it is not in use.
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        m_problem = m_server->errorString();
        return false;
    }
    return true;
}

bool SingleInstance::IsListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::KeepListening()
{
    // A connection the system could not accept closes Qt's listener for good.
    if (m_server && !m_server->isListening())
        Listen();
}

void SingleInstance::serve()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Connections that hold on make way for a new one: a hand-over takes milliseconds.
        m_open.removeAll(nullptr);
        while (m_open.size() >= MaxConnections) {
            QLocalSocket* oldest = m_open.takeFirst();
            oldest->abort();
            oldest->deleteLater();
        }
        m_open.append(socket);
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        deadline->start(m_messageTimeoutMs);
        auto message = std::make_shared<HandOverMessage>();
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, deadline, message] {
            switch (message->Feed(socket->readAll())) {
            case HandOverMessage::State::Incomplete:
                return; // the rest is still on its way
            case HandOverMessage::State::Refused:
                deadline->stop();
                socket->abort();
                socket->deleteLater();
                return;
            case HandOverMessage::State::Complete:
                break;
            }
            deadline->stop();
            socket->write(&Answer, 1);
            socket->flush();
            // Opening files lets events run, and the socket may go meanwhile: open them
            // after this handler has returned.
            QMetaObject::invokeMethod(
                this, [this, paths = message->paths()] { emit filesHandedOver(paths); }, Qt::QueuedConnection);
        });
    }
}

bool SingleInstance::HandOver(const QStringList& paths, QString& error, int limitMs) const
{
    QStringList absolute;
    for (const QString& path : paths)
        absolute << QFileInfo(path).absoluteFilePath();
    const QByteArray message = HandOverMessage::Encode(absolute);
    if (message.isEmpty()) {
        error = QStringLiteral("too many files for the running program: at most %1 at a time (%2 KiB of names)")
                    .arg(HandOverMessage::MaxPaths)
                    .arg(HandOverMessage::MaxBytes / 1024);
        return false;
    }

    if (!HasFolder()) {
        error = m_problem;
        return false;
    }

    const QDeadlineTimer deadline(limitMs);
    QLocalSocket socket;
    // The first program may still be starting and not listen yet.
    for (;;) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(Remaining(deadline)))
            break;
        if (deadline.hasExpired()) {
            error = QStringLiteral("the running program does not answer");
            return false;
        }
        QThread::msleep(20);
    }
    if (!PeerIsThisUser(socket.socketDescriptor())) {
        error = QStringLiteral("the program listening on \"%1\" belongs to another user").arg(socketPath());
        return false;
    }
    socket.write(message);
    bool answered = socket.waitForBytesWritten(Remaining(deadline));
    while (answered && socket.bytesAvailable() < 1)
        answered = !deadline.hasExpired() && socket.waitForReadyRead(Remaining(deadline));
    if (!answered || socket.read(1) != QByteArray(1, Answer)) {
        error = QStringLiteral("the running program did not take the files");
        return false;
    }
    return true;
}
