#pragma once

#include "HardStatus.h"

#include <QString>

// A stopped logger with a good battery that holds no records.
inline HardStatus StoppedLoggerStatus()
{
    HardStatus s;
    s[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    s[StatusSlot::Firmware] = StatusValue::text(QStringLiteral("1.02"));
    s[StatusSlot::RecordingState] = StatusValue::number(4);
    s[StatusSlot::ReservationState] = StatusValue::number(7);
    s[StatusSlot::BatteryState] = StatusValue::number(9);
    s[StatusSlot::AbnormalEnd] = StatusValue::number(11);
    s[StatusSlot::BatteryVoltage] = StatusValue::number(3.0);
    s[StatusSlot::RecordCount] = StatusValue::number(0);
    s[StatusSlot::DownloadMark] = StatusValue::number(16);
    return s;
}
