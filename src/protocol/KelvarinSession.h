#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

class AdapterBackend;
class AdapterHost;
class ApplicationCore;
class CommandControl;
class FrontEnd;
class LoggerCore;

// The running program below the windows for one logger: its core (engine, protocol,
// adapter detection and the facade the windows use) and the adapter check. Several
// sessions may share the machine's adapters and run side by side.
class KelvarinSession : public QObject {
    Q_OBJECT

public:
    // A session of a program that serves this one logger on `host`'s adapters.
    KelvarinSession(AdapterHost& host, FrontEnd& frontEnd, QObject* parent = nullptr);
    // A session with adapters of its own, listed by `backend`.
    KelvarinSession(FrontEnd& frontEnd, std::unique_ptr<AdapterBackend> backend,
                    QObject* parent = nullptr);
    ~KelvarinSession() override;

    // The start-up sequence: conversion tables, empty adapter information and status, the
    // panel drawn, then the adapter check every 100 ms.
    void start();
    void stop();

    LoggerCore& core();
    ApplicationCore& app();
    CommandControl& engine();
    AdapterHost& host();
    AdapterBackend& backend();
    // The engine's polling period; tests shorten it.
    void setPollInterval(int milliseconds);
    void setHardCheckInterval(int milliseconds);

private:
    void onConnect();
    void onDisconnect();

    std::unique_ptr<AdapterHost> m_ownHost;
    AdapterHost& m_host;
    FrontEnd& m_frontEnd;
    std::unique_ptr<LoggerCore> m_core;
    QTimer m_hardCheckTimer;
    bool m_started = false;
};
