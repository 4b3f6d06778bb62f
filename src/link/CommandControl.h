#pragma once

#include "CommandEngine.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class PortTable;

// The serial command engine: owns the serial port and runs one command list at a time,
// one command after another, retrying on time-outs and error replies, and hands the list
// of replies to the run-end handler (the core's CommandModeEnd) from its ComEndTimer.
//
// Replies are stored as text, one character per received byte (Latin-1), for both data
// types; data type 0 differs only in name. A failed command is stored as "TimeOut" or
// "ComPortError" and the entries after it stay empty.
//
// Everything runs on the thread that created the object.
class CommandControl : public QObject, public CommandEngine {
    Q_OBJECT

public:
    using RunEndedHandler = std::function<void(const QStringList& replies)>;

    // Port numbers are opened as `ports` names them; the table must outlive the engine.
    explicit CommandControl(const PortTable& ports, QObject* parent = nullptr);
    ~CommandControl() override;

    // Closes the port and keeps the link settings until the next call. A port number of 0
    // selects port 1, and 1 is written back to the caller's variable.
    void Port_Setting(quint8& port_number, const QString& bitrate, const QString& parity,
                      const QString& datalength, const QString& stopbitlength, bool rts_Enabled,
                      quint8 data_type, const QString& com_endword, const QString& error_com,
                      quint16 mouse_time, quint16 timeout_time, quint8 timeout_limit_count,
                      quint8 error_limit_count, quint16 BufferSize_In, quint16 BufferSize_Out);

    // Starts a run and returns at once; the end is reported through the run-end handler.
    void ComStart(const QList<QByteArray>& Output_Comm);
    // A run at the start of a connection: the first command goes out once the line has been
    // quiet for as long as the pause before a send, and what came in until then is dropped,
    // so that the rest of a reply to a program that went away mid-run is not taken for an
    // answer. A line that does not fall quiet delays it by QuietLineLimitMs at most.
    void ComStartOnQuietLine(const QList<QByteArray>& Output_Comm);
    // About a 1000-record block reply at 115200 baud (0.8 s), with room to spare.
    static constexpr int QuietLineLimitMs = 1500;
    // Drops the current list (and stops a run in progress without reporting it).
    void ComEntryReset();
    // Ends the run in progress once the command on the line has its reply (or has failed),
    // so the line is quiet; the replies so far are reported, the later entries stay empty.
    void ComEndAfterCurrent();

    quint16 OutComCount() const override;
    double Input_ProgressRatio() const override;
    bool IsRunning() const override;

    void Port_Open();
    void Port_Close();
    quint16 GetInputBufferSize() const;
    // Port numbers 1..16 that open without error; leaves the port closed.
    QList<quint8> CheckComPort();

    void setRunEndedHandler(RunEndedHandler handler);
    // Period of the polling timer; a time-out is `timeout_time` silent ticks of it.
    void setPollInterval(int milliseconds);
    int pollInterval() const;

signals:
    // true once the busy-cursor time of a run has passed, false when that run ends.
    void busyChanged(bool busy);

private:
    struct LinkSettings {
        quint8 portNumber = 1;
        qint32 baudRate = 115200;
        QSerialPort::Parity parity = QSerialPort::NoParity;
        QSerialPort::DataBits dataBits = QSerialPort::Data8;
        QSerialPort::StopBits stopBits = QSerialPort::OneStop;
        bool valid = true;
        bool rtsEnabled = false;
        quint8 dataType = 1;
        QByteArray endWord = "\r";
        QByteArray errorWord = "ERR\r";
        quint16 mouseTime = 1000;
        quint16 timeoutTime = 50;
        quint8 timeoutLimitCount = 5;
        quint8 errorLimitCount = 20;
        quint16 inputBufferSize = 32766;
        quint16 outputBufferSize = 1024;
    };

    void startRun(const QList<QByteArray>& commands, bool quietLineFirst);
    void awaitQuietLine();
    void onQuietLine();
    void sendCurrent();
    void writeCurrent();
    void discardInput();
    void onInputTick();
    void onReadyRead();
    // One look at the port; only polling ticks count towards a time-out.
    void serviceInput(bool pollingTick);
    void onComEnd();
    void onMousePointer();
    void onPortError(QSerialPort::SerialPortError error);

    bool portFailed() const;
    void failRun();
    void endRun();
    void stopRunTimers();
    void storeReply(const QString& reply);
    void appendReceived(const QByteArray& piece);
    static void setTimer(QTimer& timer, int milliseconds);

    const PortTable& m_ports;
    QSerialPort m_port;
    QTimer m_inputTimer;
    QTimer m_comEndTimer;
    QTimer m_mousePointerTimer;
    QTimer m_quietTimer;
    QDeadlineTimer m_quietLimit;
    int m_pollInterval = 20;

    LinkSettings m_settings;
    bool m_portError = false;
    quint64 m_openCount = 0;

    QList<QByteArray> m_commands;
    int m_nextIndex = 1;
    QByteArray m_currentCommand;
    QStringList m_replies;
    int m_storedCount = 1;
    QByteArray m_received;

    int m_idleTicks = 0;
    int m_timeouts = 0;
    int m_errors = 0;

    // Changes whenever a run starts or is dropped, so that a send resumed after a wait can
    // tell that the run it belonged to is gone.
    quint64 m_runId = 0;
    bool m_running = false;
    bool m_sending = false;
    bool m_awaitingQuiet = false;
    bool m_endAfterCurrent = false;
    bool m_busyShown = false;

    RunEndedHandler m_runEnded;
};
