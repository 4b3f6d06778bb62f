#include "CliDataWindow.h"

#include "CliOutput.h"

#include "ApplicationCore.h"
#include "File.h"
#include "LangageSet.h"
#include "RealTimeJournal.h"
#include "RealTimeWindow.h"

CliDataWindow::CliDataWindow()
{
    m_control.SetEnd([this] { RealEnd(); });
    m_control.SetJournalFailed([this](const QString& why) {
        m_journalFailed = true;
        CliOutput::Error(RealTimeJournal::FailureNotice(why));
    });
}

void CliDataWindow::AllDataSet(std::shared_ptr<const Recording> recording)
{
    m_data.AllDataSet(std::move(recording));
    m_filled = true;
    if (m_data.data_form_type == DataFormDownload && !m_downloadPath.isEmpty())
        m_downloadSaved = Save(m_downloadPath, &m_saveError);
    if (m_data.data_form_type != DataFormRealtime || !RealTimeWindow::Recording(*this))
        return;
    afterSample(m_control.FirstSample(m_data.Taken()->channels, m_data.set_date.back(), m_data.hard_stat,
                                      m_data.sample_count));
}

void CliDataWindow::OneDataSet(const std::vector<std::vector<double>>& channels, double stamp)
{
    if (!RealTimeWindow::Recording(*this))
        return;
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
            core->ShowMessage(RealTimeWindow::CapacityReachedText());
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

void CliDataWindow::RealStart(int intervalSeconds)
{
    RealTimeWindow::Begin(*this, m_control);
    m_control.Start(intervalSeconds, DataSet::RealtimeCapacity);
}

void CliDataWindow::RequestEnd()
{
    if (m_control.RequestEnd())
        RealEnd();
}

void CliDataWindow::RealEnd()
{
    RealTimeWindow::Finish(*this, m_control);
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

bool CliDataWindow::SecureDownload()
{
    return m_downloadPath.isEmpty() || m_downloadSaved;
}

bool CliDataWindow::Save(const QString& path, QString* why)
{
    if (!File::CsvFileSave(path, m_data.ChannelArrays(), m_data.StampsAsTaken(), m_data.data_form_type,
                           m_data.hard_stat, why))
        return false;
    m_control.DataSettled();
    return true;
}
