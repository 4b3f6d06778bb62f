#pragma once

#include "HardStatus.h"

#include <QString>

// A stopped logger with a good battery that holds no records.
inline HardStatus StoppedLoggerStatus()
{
    HardStatus s;
    s[0] = StatusValue::text(QStringLiteral("KV710-TH"));
    s[1] = StatusValue::text(QStringLiteral("1.02"));
    s[2] = StatusValue::number(4);
    s[3] = StatusValue::number(7);
    s[4] = StatusValue::number(9);
    s[5] = StatusValue::number(11);
    s[6] = StatusValue::number(3.0);
    s[10] = StatusValue::number(0);
    s[18] = StatusValue::number(16);
    return s;
}
