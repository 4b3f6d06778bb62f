#pragma once

#include "HardStatus.h"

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
// was measured. A normal end removes it; the next start offers what it finds.
class RealTimeJournal {
public:
    RealTimeJournal();
    ~RealTimeJournal();
    RealTimeJournal(const RealTimeJournal&) = delete;
    RealTimeJournal& operator=(const RealTimeJournal&) = delete;

    // Creates the journal with the first sample: channels 0..1 (element 0 the kind), the
    // interval text of the start dialog and the status record of the data window. False
    // (with error()) when the folder or file cannot be written.
    bool Begin(const QString& intervalText, const std::vector<std::vector<double>>& channels,
               double stamp, int mark, const HardStatus& hardStat);
    // One more sample; on disk before it returns. After a failed write the journal takes
    // no more samples (error() says why).
    bool Append(const std::vector<std::vector<double>>& channels, double stamp, int mark);
    // The data are saved or the user declined to: the journal goes.
    void Remove();

    bool isOpen() const;
    QString path() const;
    QString error() const { return m_error; }

    // What the user is told once when the journal cannot be written (`error` as error()
    // gives it): the recording goes on, without crash protection.
    static QString FailureNotice(const QString& error);

    // ---- recovery -------------------------------------------------------------------------

    // <user data folder>/Kelvarin Control/journal, the same for the windowed program and
    // the command-line tool.
    static QString Folder();
    // Journals left behind, oldest first; one that a running recording still writes is not
    // among them.
    static QStringList Find();

    struct Recovered {
        QString path;
        QString intervalText;
        std::vector<std::vector<double>> channels; // each 0..n, element 0 the kind
        std::vector<double> set_date;              // 0..n
        std::vector<int> data_type;                // 0..n
        HardStatus hard_stat{};
        int sampleCount() const { return static_cast<int>(set_date.size()) - 1; }
    };
    // The samples of a journal; a torn or unreadable line is left out. Nothing, and `why`
    // says why, when the file cannot be read, is no regular file or far too large, is no
    // journal or holds no sample.
    static std::optional<Recovered> Read(const QString& path, QString* why = nullptr);
    static bool Discard(const QString& path);

    // For the windowed program at start-up: each journal found becomes a data window of
    // real-time data, not yet saved. The window removes its journal with Discard() once
    // its data are saved or the user declined to save them. A journal whose window the front
    // end did not make or that cannot be read stays on disk and is listed in `unopened`, with
    // the reason in `reasons` where there is one.
    struct Opened {
        DataWindow* window = nullptr;
        QString path;
    };
    static std::vector<Opened> OpenRecovered(ApplicationCore& core, QStringList* unopened = nullptr,
                                             QStringList* reasons = nullptr);

private:
    bool writeLine(const QByteArray& line);

    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QLockFile> m_lock;
    std::size_t m_channelCount = 0;
    bool m_failed = false;
    QString m_error;
};
