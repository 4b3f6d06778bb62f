#include "CommandZEQ02001.h"

#include "Clock.h"
#include "DataFormSupport.h"
#include "FrontEnd.h"
#include "LiveRecording.h"
#include "Sensirion.h"
#include "ThermoCoupleKJis.h"

namespace {

using DataFormSupport::Round2;

std::vector<double> channel(int kind, double value)
{
    return {static_cast<double>(kind), Round2(value)};
}

} // namespace

// Real-time runs keep the port and the link settings of the previous run.
void CommandZEQ02001::queueAndStart()
{
    Command_RealData();
    ComStart();
}

void CommandZEQ02001::Command_RealData()
{
    Command_Add(QStringLiteral("31"));
    Command_Add(QStringLiteral("32"));
}

CommandZEQ02001::RealCounts CommandZEQ02001::RealData_Counts(const QStringList& replies) const
{
    RealCounts counts;
    const QStringList codes = QueuedCodes();
    for (int i = 0; i < codes.size(); ++i) {
        if (codes.at(i) == u"31")
            counts.channel1 = Reply_HexValue(replies.value(i));
        else if (codes.at(i) == u"32")
            counts.channel2 = Reply_HexValue(replies.value(i));
    }
    return counts;
}

std::vector<std::vector<double>> CommandZEQ02001::RealData_TH(const RealCounts& counts, int unit)
{
    double humidity = 0;
    double celsius = 0;
    double dewPoint = 0;
    double fahrenheit = 0;
    double dewPointF = 0;
    SENSIRION::HumiditySensorConvert(counts.channel1, counts.channel2, humidity, celsius,
                                     dewPoint, fahrenheit, dewPointF);
    if (unit == 1) {
        return {channel(DataFormSupport::KindTemperatureF, fahrenheit),
                channel(DataFormSupport::KindHumidity, humidity),
                channel(DataFormSupport::KindDewPointF, dewPointF)};
    }
    return {channel(DataFormSupport::KindTemperatureC, celsius),
            channel(DataFormSupport::KindHumidity, humidity),
            channel(DataFormSupport::KindDewPointC, dewPoint)};
}

std::vector<std::vector<double>> CommandZEQ02001::RealData_TK(const RealCounts& counts, int unit)
{
    const double celsius =
        ThermoCouple_K_JIS_Module::SampleTemperature(counts.channel1, counts.channel2);
    if (unit == 1)
        return {channel(DataFormSupport::KindTemperatureF,
                        DataFormSupport::CelsiusToFahrenheit(celsius))};
    return {channel(DataFormSupport::KindTemperatureC, celsius)};
}

std::vector<std::vector<double>> CommandZEQ02001::RealData_Convert(const QStringList& replies) const
{
    const RealCounts counts = RealData_Counts(replies);
    const int unit = operationUnit();
    if (IsHumidityModel(WorkingHardStatus()[StatusSlot::Model].toText()))
        return RealData_TH(counts, unit);
    return RealData_TK(counts, unit);
}

void CommandZEQ02001::Mode_RealFirst()
{
    m_unit = m_core.TempMode();
    queueAndStart();
}

void CommandZEQ02001::Mode_RealNext()
{
    if (!m_unit)
        m_unit = m_core.TempMode();
    queueAndStart();
}

void CommandZEQ02001::Result_RealFirst(const QStringList& replies)
{
    LiveRecording& live = m_core.Live();
    if (!live.Recording())
        return;
    Recording first;
    first.origin = RecordingOrigin::RealTime;
    first.data_form_type = DataFormRealtime;
    first.hard_stat = WorkingHardStatus();
    first.set_date = {0.0, Clock::Now()};
    first.data_type = {MarkContinue, MarkRecordStart};
    first.channels = RealData_Convert(replies);
    live.AllDataSet(Recording::Share(std::move(first)));
    m_core.RecordingGrown(m_core.GetRealDataForm());
}

void CommandZEQ02001::Result_RealNext(const QStringList& replies)
{
    LiveRecording& live = m_core.Live();
    if (!live.Recording())
        return;
    live.OneDataSet(RealData_Convert(replies), Clock::Now());
    m_core.RecordingGrown(m_core.GetRealDataForm());
}

void CommandZEQ02001::RegisterRealTimeModes()
{
    RegisterMode(ModeRealFirst, &CommandZEQ02001::Mode_RealFirst, &CommandZEQ02001::Result_RealFirst);
    RegisterMode(ModeRealNext, &CommandZEQ02001::Mode_RealNext, &CommandZEQ02001::Result_RealNext);
}

