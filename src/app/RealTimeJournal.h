#pragma once

#include "HardStatus.h"
#include "Recording.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class ApplicationCore;
class DataWindow;
class QFile;
class QLockFile;

// While a real-time recording runs, every sample also goes to a journal file in the user's
// data folder, written through to the disk, so a crash or a power cut loses nothing that
// was measured. A download waiting to be saved is kept there too, whole. Saving the data,
// or the user's choice not to, removes it; the next start offers what it finds.
class RealTimeJournal {
public:
    RealTimeJournal();
    ~RealTimeJournal();
    RealTimeJournal(const RealTimeJournal&) = delete;
    RealTimeJournal& operator=(const RealTimeJournal&) = delete;
    // Moving hands the journal on; one moved over is left on disk, as a crash would leave it.
    RealTimeJournal(RealTimeJournal&&) noexcept;
    RealTimeJournal& operator=(RealTimeJournal&&) noexcept;

    // Creates the journal with the first sample: channels 0..1 (element 0 the kind), the
    // interval text of the start dialog and the status record of the data window. False
    // (with error()) when the folder or file cannot be written.
    bool Begin(const QString& intervalText, const std::vector<std::vector<double>>& channels,
               double stamp, int mark, const HardStatus& hardStat);
    // One more sample; on disk before it returns. After a failed write the journal takes
    // no more samples (error() says why).
    bool Append(const std::vector<std::vector<double>>& channels, double stamp, int mark);
    // A download not saved yet, all of it at once: written beside its name, on the disk,
    // then renamed, so that a journal found is a whole download. False (with error()) when
    // it cannot be written; then nothing is left behind.
    bool WriteDownload(const std::vector<std::vector<double>>& channels, const std::vector<double>& set_date,
                       const std::vector<int>& data_type, const HardStatus& hardStat);
    // A journal left behind whose data a window now shows: held (locked, so no other program
    // offers it) until Remove().
    void Hold(const QString& path);
    // The data are saved or the user declined to: the journal goes.
    void Remove();

    bool isOpen() const;
    QString path() const;
    QString error() const { return m_error; }

    // What the user is told once when the journal cannot be written (`error` as error()
    // gives it): the recording goes on, without crash protection.
    static QString FailureNotice(const QString& error);
    // The same for a download whose journal cannot be written: the logger is then not told
    // that its records were downloaded.
    static QString DownloadFailureNotice(const QString& error);

    // ---- recovery -------------------------------------------------------------------------

    // <user data folder>/Kelvarin Control/journal, the same for the windowed program and
    // the command-line tool.
    static QString Folder();
    // Journals left behind, oldest first; one that a running recording still writes is not
    // among them.
    static QStringList Find();

    // The recording of a journal (a real-time recording's or a download's, as its data kind
    // says), with where it was found.
    struct Recovered : Recording {
        QString path;
        QString intervalText; // of a real-time recording
        int sampleCount() const { return static_cast<int>(set_date.size()) - 1; }
    };
    // The samples of a journal; a torn or unreadable line is left out. Nothing, and `why`
    // says why, when the file cannot be read, is no regular file or far too large, is no
    // journal or holds no sample.
    static std::optional<Recovered> Read(const QString& path, QString* why = nullptr);
    static bool Discard(const QString& path);

    // For the windowed program at start-up: each journal found becomes a data window of
    // its data (real-time or downloaded), not yet saved. The window holds its journal (Hold)
    // and removes it once its data are saved or the user declined to save them. A journal
    // whose window the front end did not make or that cannot be read stays on disk and is
    // listed in `unopened`, with the reason in `reasons` where there is one.
    struct Opened {
        DataWindow* window = nullptr;
        QString path;
    };
    static std::vector<Opened> OpenRecovered(ApplicationCore& core, QStringList* unopened = nullptr,
                                             QStringList* reasons = nullptr);

private:
    bool writeLine(const QByteArray& line);
    // Makes the folder and locks a new journal name in it beginning with `prefix`; "" with
    // m_error when none can be had.
    QString claimName(const QString& prefix);

    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QLockFile> m_lock;
    std::size_t m_channelCount = 0;
    bool m_failed = false;
    QString m_error;
};
