#pragma once

#include "DateTimeValue.h"
#include "FileBytes.h"
#include "HardStatus.h"

#include <QFile>
#include <QString>
#include <vector>

namespace FilesTest {

inline QString Fixture(const char* name)
{
    return QStringLiteral(KELVARIN_FILES_FIXTURES "/") + QString::fromUtf8(name);
}

using FileBytes::ReadAll;
using FileBytes::WriteAll;

// A downloaded status record as the data window holds it.
inline HardStatus DownloadStatus(const QString& name, const QString& model, int interval, int unit)
{
    HardStatus status{};
    status[StatusSlot::Model] = StatusValue::text(model);
    status[StatusSlot::Firmware] = StatusValue::text(QStringLiteral("v1.02"));
    status[StatusSlot::IntervalValue] = StatusValue::number(interval);
    status[StatusSlot::IntervalUnit] = StatusValue::number(unit);
    status[StatusSlot::RecognitionName] = StatusValue::text(name);
    return status;
}

} // namespace FilesTest
