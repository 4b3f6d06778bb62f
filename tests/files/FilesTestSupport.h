#pragma once

#include "DateTimeValue.h"
#include "HardStatus.h"

#include <QFile>
#include <QString>
#include <vector>

namespace FilesTest {

inline QString Fixture(const char* name)
{
    return QStringLiteral(KELVARIN_FILES_FIXTURES "/") + QString::fromUtf8(name);
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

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
