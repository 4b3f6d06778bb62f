#pragma once

#include "DataSet.h"
#include "FrontEnd.h"
#include "LiveRecording.h"
#include "RealTimeJournal.h"

#include <QObject>
#include <QString>

// The data window of the command-line tool: it holds the data set of a download or of a
// real-time recording and saves it as a CSV file. A real-time recording is its core's live
// recording, which times the readings and journals every sample; the window watches it and
// ends it after its reading limit.
class CliDataWindow : public DataWindow {
public:
    void AllDataSet(std::shared_ptr<const Recording> recording) override;
    void RealStart(int intervalSeconds) override;
    void RealEnd() override;
    QString Caption() const override;
    double DataSettingProgressRatio() const override;
    // A download handed over after SaveDownloadTo is secured once its file is written.
    bool SecureDownload() override;

    // The user's end (Ctrl-C): after the reading under way.
    void RequestEnd();

    const DataSet& data() const { return m_data; }
    bool filled() const { return m_filled; }
    bool recording() const { return m_recording; }
    // The journal of the ended recording, until its data are saved.
    const RealTimeJournal& journal() const { return m_journal; }
    // The recording ends by itself after this many readings.
    void setReadingLimit(int readings) { m_readingLimit = readings; }

    // A saved real-time recording no longer needs its journal. `why` gets the reason of a
    // failure.
    bool Save(const QString& path, QString* why = nullptr);

    // A download is written to `path` as soon as it arrives, before the logger is told
    // to mark it as downloaded; saveError() is the reason when that failed.
    void SaveDownloadTo(const QString& path) { m_downloadPath = path; }
    bool downloadSaved() const { return m_downloadSaved; }
    const QString& saveError() const { return m_saveError; }
    // The journal of the recording could not be written (said once on stderr).
    bool journalFailed() const { return m_journalFailed; }

private:
    void sampleAdded(std::int32_t count);
    void ended(LiveRecording::End why);

    DataSet m_data;
    bool m_filled = false;
    bool m_recording = false;
    int m_readingLimit = DataSet::RealtimeCapacity;
    RealTimeJournal m_journal;
    QString m_downloadPath;
    bool m_downloadSaved = false;
    QString m_saveError;
    bool m_journalFailed = false;
    // The connections to the live recording go with the window.
    QObject m_watching;
};
