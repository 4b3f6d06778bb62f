#include "BenchData.h"

#include "DateTimeValue.h"
#include "File.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <vector>

namespace BenchData {

Series MakeSeries(int samples, int channels)
{
    const double start = DateTimeValue::FromParts(2024, 3, 5, 13, 22, 7);
    std::vector<double> stamps{0.0};
    stamps.reserve(static_cast<std::size_t>(samples) + 1);
    const double kinds[] = {11, 13, 14};
    std::vector<std::vector<double>> data;
    for (int c = 0; c < channels; ++c) {
        data.push_back({kinds[c % 3]});
        data.back().reserve(static_cast<std::size_t>(samples) + 1);
    }
    for (int j = 1; j <= samples; ++j) {
        stamps.push_back(start + (j - 1) * DateTimeValue::OneSecond);
        const double phase = j / 3600.0;
        const double noise = ((j * 37) % 17) / 100.0;
        const double values[] = {22.0 + 3.0 * std::sin(phase), 50.0 + 10.0 * std::cos(phase * 0.7),
                                 11.0 + 2.0 * std::sin(phase * 1.3)};
        for (int c = 0; c < channels; ++c)
            data[static_cast<std::size_t>(c)].push_back(std::floor((values[c % 3] + noise) * 100 + 0.5) / 100);
    }
    return {std::move(stamps), std::move(data)};
}

bool MakeFile(const QString& path, int samples, int channels)
{
    const Series series = MakeSeries(samples, channels);
    HardStatus status{};
    status[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    status[StatusSlot::Firmware] = StatusValue::text(QStringLiteral("v1.02"));
    status[StatusSlot::IntervalValue] = StatusValue::number(1);
    status[StatusSlot::IntervalUnit] = StatusValue::number(0);
    status[StatusSlot::RecordCount] = StatusValue::number(samples);
    status[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("BNCH"));
    status[StatusSlot::FirstRecordTime] = StatusValue::dateTime(series.stamps[1]);
    status[StatusSlot::LastRecordTime] = StatusValue::dateTime(series.stamps.back());
    return File::CsvFileSave(path, series.channels, series.stamps, 1, status);
}

QString SampleFileIn(const QString& folder, const QString& name, int samples)
{
    const QString path = QDir(folder).filePath(name);
    return QFile::exists(path) || MakeFile(path, samples, 3) ? path : QString();
}

double ProcessMilliseconds(const QString& program, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    const bool done = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
                      && process.exitCode() == 0;
    return done ? static_cast<double>(timer.nsecsElapsed()) / 1e6 : -1.0;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace BenchData
