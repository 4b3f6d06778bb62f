#pragma once

#include "ApplicationCore.h"
#include "CommandEngine.h"
#include "CommandZEQ02001.h"
#include "DeviceLink.h"
#include "RecordingFrontEnd.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// Stands in for the serial engine and the adapter: records what the protocol asks of it,
// and a test ends a run by handing the core the replies, as the engine does.
class RecordingLink : public DeviceLink, public CommandEngine {
public:
    struct Run {
        quint8 port = 0;
        QList<QByteArray> frames;
        bool quietLineFirst = false;
    };

    void Port_Setting(quint8& portNumber, const LinkParameters& p) override
    {
        if (portNumber == 0)
            portNumber = 1;
        currentPort = portNumber;
        parameters = p;
        ++portSettings;
    }
    void ComStart(const QList<QByteArray>& commands) override
    {
        runs.push_back({currentPort, commands});
        running = true;
        unsent = commands.isEmpty() ? 0 : static_cast<quint16>(commands.size() - 1);
    }
    void ComStartOnQuietLine(const QList<QByteArray>& commands) override
    {
        ComStart(commands);
        runs.back().quietLineFirst = true;
    }
    void ComEntryReset() override
    {
        ++entryResets;
        running = false;
        unsent = 0;
    }
    void Port_Close() override { ++portCloses; }
    qint32 GetComPortNumber() override { return driverPort; }
    void Adapter_ResetPulse() override { ++resetPulses; }

    quint16 OutComCount() const override { return unsent; }
    double Input_ProgressRatio() const override { return progressRatio; }
    bool IsRunning() const override { return running; }

    // The engine's end of run.
    void finish(const QStringList& replies)
    {
        running = false;
        unsent = 0;
        if (core)
            core->CommandModeEnd(replies);
    }

    QStringList lastCodes() const
    {
        QStringList codes;
        if (!runs.empty()) {
            for (const QByteArray& frame : runs.back().frames)
                codes << QString::fromLatin1(frame.left(2));
        }
        return codes;
    }

    // The core the engine's end of run goes to.
    ApplicationCore* core = nullptr;
    std::vector<Run> runs;
    quint8 currentPort = 0;
    LinkParameters parameters;
    int portSettings = 0;
    int entryResets = 0;
    int portCloses = 0;
    int resetPulses = 0;
    qint32 driverPort = 1;
    double progressRatio = 0.0;
    bool running = false;
    quint16 unsent = 0;
};

// A protocol of its own for a test of one operation that runs nothing.
struct StandaloneProtocol {
    RecordingFrontEnd frontEnd;
    ApplicationCore core{frontEnd};
    CommandZEQ02001 protocol{core};
};

// The core wired to the protocol, a recording front end and a recording link.
class ProtocolFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        link.core = &core;
        core.SetCommandEngine(&link);
        core.RegisterDeviceProtocol(QStringLiteral("ZEQ02001"), &protocol);
        core.SetDeviceTypeSource([this] { return deviceType; });
        protocol.SetComPortNumber(1);
    }

    RecordingFrontEnd frontEnd;
    RecordingLink link;
    ApplicationCore core{frontEnd};
    CommandZEQ02001 protocol{core, &link};
    QString deviceType = QStringLiteral("ZEQ02001");
};

inline QString Reply(const QString& code, const QString& field)
{
    return code + QLatin1Char(' ') + field + QLatin1Char('\r');
}

// Well-formed data fields of a humidity logger's status list.
inline QString GoodField(const QString& code, const QString& model = QStringLiteral("KV710-TH"))
{
    static const QList<QPair<QString, QString>> fields = {
        {"02", "180C1F173B3B"}, {"12", "000A"},     {"13", "180C1F0A0000"},
        {"15", "05071E010A"},   {"23", "000C"},     {"42", "01"},
        {"44", "0000"},         {"45", "0200"},     {"47", "41424344"},
        {"49", "00"},           {"50", "01"},       {"1A", "8000"},
        {"1B", "0000"},
    };
    if (code == QLatin1String("00"))
        return model + QStringLiteral("12");
    for (const auto& entry : fields) {
        if (entry.first == code)
            return entry.second;
    }
    return QString();
}

inline QStringList GoodReplies(const QStringList& codes,
                               const QString& model = QStringLiteral("KV710-TH"))
{
    QStringList replies;
    for (const QString& code : codes)
        replies << Reply(code, GoodField(code, model));
    return replies;
}
