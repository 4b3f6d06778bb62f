#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <memory>

class QLocalServer;

// One running program per user. The first start holds a lock file in the user's runtime
// folder and listens on a local socket beside it; a later start hands its files over
// through the socket and ends. A lock left by a program that crashed does not count.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `folder` empty: the user's runtime folder.
    explicit SingleInstance(const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first running program; it then holds the lock.
    bool Claim();
    // Starts taking hand-overs (after Claim, with an event loop running).
    bool Listen();

    // A later start: hands `paths` (made absolute) to the running program and waits for its
    // answer. False when none answered within `limitMs`.
    bool HandOver(const QStringList& paths, int limitMs = 2000) const;

    QString lockPath() const;
    QString socketPath() const;

signals:
    // A later start handed these files over (possibly none): open them and come forward.
    void filesHandedOver(const QStringList& paths);

private:
    void serve();

    QString m_folder;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
