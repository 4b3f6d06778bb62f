#include "CliDataWindow.h"

#include "CliOutput.h"

#include "ApplicationCore.h"
#include "File.h"
#include "LangageSet.h"
#include "RealTimeJournal.h"

namespace {

} // namespace

CliDataWindow::CliDataWindow(std::function<void()> closePort)
    : m_closePort(std::move(closePort))
{
    m_control.SetEnd([this] { RealEnd(); });
    m_control.SetJournalFailed([this](const QString& why) {
        m_journalFailed = true;
        CliOutput::Error(RealTimeJournal::FailureNotice(why));
    });
}

void CliDataWindow::AllDataSet(const std::vector<std::vector<double>>& channels,
                               const std::vector<double>& set_date,
                               const std::vector<int>& data_type, int data_form_type,
                               const HardStatus& hard_stat)
{
    m_data.AllDataSet(channels, set_date, data_type, data_form_type, hard_stat);
    m_filled = true;
    if (data_form_type == DataFormDownload && !m_downloadPath.isEmpty())
        m_downloadSaved = Save(m_downloadPath, &m_saveError);
    if (data_form_type != DataFormRealtime || !m_control.recording())
        return;
    const RealInterval& interval = m_control.interval();
    m_data.hard_stat[StatusSlot::IntervalValue] = StatusValue::number(interval.number);
    m_data.hard_stat[StatusSlot::IntervalUnit] = StatusValue::number(interval.unit);
    m_data.hard_stat[StatusSlot::RecordCount] = StatusValue::number(m_data.sample_count);
    afterSample(m_control.FirstStored(channels, m_data.set_date.back(), m_data.hard_stat));
}

void CliDataWindow::OneDataSet(const std::vector<std::vector<double>>& channels, double stamp)
{
    const int mark = m_control.TakePendingMark();
    if (!m_data.OneDataSet(channels, stamp, mark))
        return;
    afterSample(m_control.SampleStored(channels, stamp, mark, m_data.sample_count));
}

void CliDataWindow::afterSample(RealTimeController::Next next)
{
    switch (next) {
    case RealTimeController::Next::CapacityReached:
        if (ApplicationCore* core = Core())
            core->ShowMessage(LangageSet::GetMessageText(Msg::RealEnded));
        RealEnd();
        break;
    case RealTimeController::Next::End:
        RealEnd();
        break;
    case RealTimeController::Next::Continue:
        if (m_data.sample_count >= m_readingLimit)
            RealEnd();
        break;
    }
}

void CliDataWindow::RealStart(const QString& realInterval)
{
    if (ApplicationCore* core = Core()) {
        core->SetRealDataForm(this);
        m_control.SetCore(core);
    }
    m_control.Start(realInterval, DataSet::RealtimeCapacity);
}

void CliDataWindow::RequestEnd()
{
    if (m_control.RequestEnd())
        RealEnd();
}

void CliDataWindow::RealEnd()
{
    m_control.Stop();
    if (m_closePort)
        m_closePort();
    if (ApplicationCore* core = Core(); core && core->GetRealDataForm() == this)
        core->SetRealDataForm(nullptr);
    m_data.TrimToCount();
}

QString CliDataWindow::Caption() const
{
    return LangageSet::GetDataKindText(m_data.data_form_type);
}

double CliDataWindow::DataSettingProgressRatio() const
{
    // The data set takes the data in one piece; there is no list to fill.
    return m_filled ? 100.0 : 0.0;
}

bool CliDataWindow::DownloadSecured() const
{
    return m_downloadPath.isEmpty() || m_downloadSaved;
}

bool CliDataWindow::Save(const QString& path, QString* why)
{
    if (!File::CsvFileSave(path, m_data.ChannelArrays(), m_data.set_date, m_data.data_form_type,
                           m_data.hard_stat, why))
        return false;
    m_control.DataSettled();
    return true;
}
