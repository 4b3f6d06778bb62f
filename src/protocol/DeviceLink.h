#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// Link settings handed to the serial engine for a run.
struct LinkParameters {
    QString bitrate;
    QString parity;
    QString datalength;
    QString stopbitlength;
    bool rtsEnabled = false;
    quint8 dataType = 1;
    QString comEndword;
    QString errorCom;
    quint16 mouseTime = 0;
    quint16 timeoutTime = 0;
    quint8 timeoutLimitCount = 0;
    quint8 errorLimitCount = 0;
    quint16 bufferSizeIn = 0;
    quint16 bufferSizeOut = 0;
};

// What the protocol needs of the device link: the serial command engine and the adapter.
// The session implements it over CommandControl and the adapter detection; unit tests use
// a recorder.
class DeviceLink {
public:
    virtual ~DeviceLink() = default;

    // A port number of 0 is replaced by 1, also in the caller's variable.
    virtual void Port_Setting(quint8& portNumber, const LinkParameters& parameters) = 0;
    // Starts a run and returns at once; the replies come back through CommandModeEnd.
    virtual void ComStart(const QList<QByteArray>& commands) = 0;
    // As ComStart, at the start of a connection: the first command waits until the line is
    // quiet, and what arrived before it is dropped.
    virtual void ComStartOnQuietLine(const QList<QByteArray>& commands) = 0;
    virtual void ComEntryReset() = 0;
    // The run ends once the command on the line has its reply, which is handed over with
    // the replies before it; the commands after it stay unsent. A link that cannot stop
    // early runs to the end.
    virtual void ComEndAfterCurrent() {}
    virtual void Port_Close() = 0;

    // The serial port number the driver reported for the registered adapter.
    virtual qint32 GetComPortNumber() = 0;
    virtual void Adapter_ResetPulse() = 0;
};
