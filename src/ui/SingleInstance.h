#pragma once

#include <QLockFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <memory>

class QLocalServer;
class QLocalSocket;

// One running program per user. The first start holds a lock file in the user's private
// runtime folder and listens on a local socket beside it; a later start hands its files
// over through the socket and ends. A lock left by a program that crashed does not count.
// Both ends deal only with a peer of the same user. Without a private folder there is no
// hand-over: each start runs on its own.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // A connection must deliver its whole message within this time.
    static constexpr int MessageTimeoutMs = 5000;
    // Connections served at once; a new one beyond them closes the oldest.
    static constexpr int MaxConnections = 16;

    // `folder` empty: the user's runtime folder. Either is checked, and made when missing.
    explicit SingleInstance(const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // False when no safe folder could be had; problem() says why.
    bool HasFolder() const { return !m_folder.isEmpty(); }
    // True when this is the first running program; it then holds the lock.
    bool Claim();
    // Starts taking hand-overs (after Claim, with an event loop running). Should the
    // listener ever stop (the system refused a connection, e.g. out of file handles), it
    // listens again. False, with problem() saying why, when it cannot.
    bool Listen();
    bool IsListening() const;
    QString problem() const { return m_problem; }
    void SetMessageTimeout(int milliseconds) { m_messageTimeoutMs = milliseconds; }
    void SetRelistenInterval(int milliseconds) { m_relisten.setInterval(milliseconds); }

    // A later start: hands `paths` (made absolute) to the running program and waits for its
    // answer. False, with `error` saying why, when there are too many paths, none answered
    // within `limitMs` or the one listening is another user's.
    bool HandOver(const QStringList& paths, QString& error, int limitMs = 2000) const;

    QString lockPath() const;
    QString socketPath() const;

signals:
    // A later start handed these files over (possibly none): open them and come forward.
    void filesHandedOver(const QStringList& paths);

private:
    void serve();
    void KeepListening();

    QString m_folder;
    QString m_problem;
    std::unique_ptr<QLockFile> m_lock;
    int m_messageTimeoutMs = MessageTimeoutMs;
    QTimer m_relisten;
    std::unique_ptr<QLocalServer> m_server;
    QList<QPointer<QLocalSocket>> m_open; // oldest first
};
