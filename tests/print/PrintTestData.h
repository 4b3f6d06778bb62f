#pragma once

#include "DataSet.h"
#include "DateTimeValue.h"
#include "LangageSet.h"

#include <QString>
#include <vector>

namespace PrintTest {

inline double FirstStamp()
{
    return DateTimeValue::FromParts(2024, 3, 5, 0, 0, 0);
}

// n samples one minute apart, so every row of a list print has a time stamp of its own;
// channels temperature, humidity and dew point (the first `channels` of them).
inline DataSet MinuteData(int n, int channels = 3, int kind = DataFormDownload)
{
    const double kinds[] = {11, 13, 14};
    std::vector<double> stamps{0.0};
    std::vector<std::vector<double>> values;
    for (int c = 0; c < channels; ++c)
        values.push_back({kinds[c]});
    for (int i = 1; i <= n; ++i) {
        stamps.push_back(FirstStamp() + (i - 1) * DateTimeValue::OneMinute);
        for (int c = 0; c < channels; ++c)
            values[static_cast<std::size_t>(c)].push_back(20.0 + c * 10.0 + (i % 50) * 0.25);
    }
    HardStatus status{};
    status[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    status[StatusSlot::Firmware] = StatusValue::text(QStringLiteral("v1.02"));
    status[StatusSlot::IntervalValue] = StatusValue::number(1);
    status[StatusSlot::IntervalUnit] = StatusValue::number(1);
    status[StatusSlot::RecordCount] = StatusValue::number(n);
    status[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("AB12"));
    status[StatusSlot::SourceFile] = StatusValue::text(QStringLiteral("oven.csv"));
    DataSet data;
    data.AllDataSet(values, stamps, {0}, kind, status);
    return data;
}

inline QString StampText(const DataSet& data, int sample)
{
    return DateTimeValue::Format(data.set_date[static_cast<std::size_t>(sample)],
                                 LangageSet::GetMessageText(25));
}

} // namespace PrintTest
