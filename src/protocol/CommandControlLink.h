#pragma once

#include "DeviceLink.h"

class AdapterDetection;
class CommandControl;

// The protocol's link over the serial command engine and the adapter detection of its logger.
class CommandControlLink : public DeviceLink {
public:
    CommandControlLink(CommandControl& engine, AdapterDetection& detection);

    void Port_Setting(quint8& portNumber, const LinkParameters& parameters) override;
    void ComStart(const QList<QByteArray>& commands) override;
    void ComStartOnQuietLine(const QList<QByteArray>& commands) override;
    void ComEntryReset() override;
    void ComEndAfterCurrent() override;
    void Port_Close() override;
    qint32 GetComPortNumber() override;
    void Adapter_ResetPulse() override;

private:
    CommandControl& m_engine;
    AdapterDetection& m_detection;
};
