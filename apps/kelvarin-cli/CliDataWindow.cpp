/*
 * Holds a command's data set, from a download or a real-time recording, and saves it as CSV.
 * AllDataSet fills the data and writes a download at once when SaveDownloadTo gave a path.
 * RealStart connects the core's live recording to handlers owned by m_watching, and ended
 * disconnects them. sampleAdded refreshes or grows the data and ends the recording at the reading
 * limit.
 */
#include "CliDataWindow.h"

#include "CliOutput.h"

#include "ApplicationCore.h"
#include "File.h"
#include "LangageSet.h"

void CliDataWindow::AllDataSet(std::shared_ptr<const Recording> recording)
{
    m_data.AllDataSet(std::move(recording));
    m_filled = true;
    // Only download data are saved here; the outcome and reason stay for downloadSaved and
    // saveError.
    if (m_data.data_form_type == DataFormDownload && !m_downloadPath.isEmpty())
        m_downloadSaved = Save(m_downloadPath, &m_saveError);
}

void CliDataWindow::RealStart(int intervalSeconds)
{
    ApplicationCore* core = Core();
    if (!core)
        return;
    LiveRecording& live = core->Live();
    QObject::connect(&live, &LiveRecording::sampleAdded, &m_watching,
                     [this](std::int32_t count) { sampleAdded(count); });
    QObject::connect(&live, &LiveRecording::ended, &m_watching, [this](LiveRecording::End why) { ended(why); });
    QObject::connect(&live, &LiveRecording::journalFailed, &m_watching, [this](const QString& why) {
        m_journalFailed = true;
        CliOutput::Error(RealTimeJournal::FailureNotice(why));
    });
    core->SetRealDataForm(this);
    m_recording = true;
    live.Start(intervalSeconds, DataSet::RealtimeCapacity);
}

void CliDataWindow::sampleAdded(std::int32_t count)
{
    // A different recording object, or a count of 0 or 1, means a fresh start, so the whole data
    // set is taken again; otherwise the same recording has only grown.
    if (m_data.Taken() != Core()->Live().Taken() || count <= 1) {
        m_data.AllDataSet(Core()->Live().Taken());
        m_filled = true;
    } else {
        m_data.Grown();
    }
    if (m_data.sample_count >= m_readingLimit)
        Core()->Live().EndNow(LiveRecording::End::UserEnd);
}

void CliDataWindow::ended(LiveRecording::End why)
{
    // Disconnecting first keeps any later signal of the live recording from reaching this window.
    QObject::disconnect(&Core()->Live(), nullptr, &m_watching, nullptr);
    m_recording = false;
    m_journal = Core()->Live().TakeJournal();
    if (why == LiveRecording::End::CapacityReached)
        Core()->ShowMessage(LiveRecording::CapacityReachedText());
    // The data are trimmed to the sample count once no more samples arrive.
    m_data.TrimToCount();
}

void CliDataWindow::RequestEnd()
{
    if (ApplicationCore* core = Core(); core && m_recording)
        core->Live().RequestEnd();
}

void CliDataWindow::RealEnd()
{
    if (ApplicationCore* core = Core(); core && m_recording)
        core->Live().EndNow(LiveRecording::End::UserEnd);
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
    // The journal goes only after the CSV is written, so a failed save leaves the readings
    // recoverable.
    m_journal.Remove();
    return true;
}
