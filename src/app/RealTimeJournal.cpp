/*
 * Keeps an append-only file of the samples of a real-time recording or a downloaded data set, so
 * they can be recovered after a crash before the data are saved. Begin or WriteDownload claims a
 * fresh, locked name in the journal folder and writes a head of marker line, optional data kind,
 * interval, status record and channel kinds, followed by one tab-separated line per sample; Append
 * adds one line per later sample, forced to the disk. The lock file beside each journal marks it
 * as held by a running process. Find lists journals whose lock can be taken, Read parses one back
 * into a data set, and OpenRecovered opens each in a data window; Remove and Discard delete a
 * journal with its lock.
 */
#include "RealTimeJournal.h"

#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "FrontEnd.h"
#include "SafeOutput.h"
#include "WholeFile.h"
#include "WriteThrough.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr char Magic[] = "KelvarinJournal 1";
// Each key includes its trailing space; Read strips sizeof(key) − 1 characters to reach the value.
constexpr char IntervalKey[] = "interval ";
constexpr char StatusKey[] = "status ";
constexpr char KindsKey[] = "kinds ";
// Absent in the journal of a real-time recording, which came first.
constexpr char DataKey[] = "data ";
constexpr char DownloadData[] = "download";
constexpr char Suffix[] = ".journal";
// A recording holds at most 500,000 samples of at most about 100 bytes a line, after a head
// of a few hundred bytes; a larger file is no journal of this program and is not read.
constexpr qint64 MaxJournalBytes = 500000LL * 128 + 64 * 1024;

QByteArray numberText(double value)
{
    // 17 significant digits let every finite double read back as the same value.
    return QByteArray::number(value, 'g', 17);
}

std::optional<double> numberOf(QByteArrayView text)
{
    bool ok = false;
    const double value = text.toByteArray().toDouble(&ok);
    // A field that is no number, or is infinite or NaN, makes its sample line unusable.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Slots as "", "n:<number>", "d:<days>" or "t:<percent-encoded text>", tab-separated.
QByteArray statusText(const HardStatus& status)
{
    QByteArrayList fields;
    for (const StatusValue& value : status) {
        switch (value.kind()) {
        case StatusValue::Kind::Empty:
            fields << QByteArray();
            break;
        case StatusValue::Kind::Number:
            fields << "n:" + numberText(value.toDouble());
            break;
        case StatusValue::Kind::DateTime:
            fields << "d:" + numberText(value.toDouble());
            break;
        case StatusValue::Kind::Text:
            // Percent-encoding keeps tabs and line ends in a text from splitting the field or the
            // line.
            fields << "t:" + value.toText().toUtf8().toPercentEncoding();
            break;
        }
    }
    return fields.join('\t');
}

HardStatus statusOf(const QByteArray& text)
{
    // Slots past the last field, and fields of unknown form or with a bad number, keep their
    // default value.
    HardStatus status{};
    const QByteArrayList fields = text.split('\t');
    auto field = fields.cbegin();
    for (StatusValue& slot : status) {
        if (field == fields.cend())
            break;
        // Drops the two-character prefix; an empty field fails every test below.
        const QByteArray body = field->mid(2);
        if (field->startsWith("t:")) {
            slot = StatusValue::text(QString::fromUtf8(QByteArray::fromPercentEncoding(body)));
        } else if (const auto number = numberOf(body); number && field->startsWith("n:")) {
            slot = StatusValue::number(*number);
        } else if (number && field->startsWith("d:")) {
            slot = StatusValue::dateTime(*number);
        }
        ++field;
    }
    return status;
}

// The sample at `index` of the channels.
QByteArray sampleLine(const std::vector<std::vector<double>>& channels, std::size_t index, double stamp, int mark)
{
    // Stamp, mark, then one value per channel; a channel shorter than `index` writes 0.
    QByteArray line = numberText(stamp) + '\t' + QByteArray::number(mark);
    for (const std::vector<double>& channel : channels)
        line += '\t' + numberText(channel.size() > index ? channel[index] : 0.0);
    return line + '\n';
}

QByteArray statusAndKinds(const HardStatus& status, const std::vector<std::vector<double>>& channels)
{
    QByteArrayList kinds;
    for (const std::vector<double>& channel : channels)
        kinds << numberText(channel.empty() ? 0.0 : channel[0]);
    return StatusKey + statusText(status) + '\n' + KindsKey + kinds.join(' ') + '\n';
}

QString systemReason()
{
    // errno is read straight after the failed call, before any other library call can change it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString lockPath(const QString& journal)
{
    return journal + QStringLiteral(".lock");
}

// `error` ("cannot write ...") and what follows from it, as one sentence.
QString Sentence(const QString& error, const QString& consequence)
{
    QString notice = error + consequence;
    notice[0] = notice[0].toUpper();
    return notice;
}

} // namespace

RealTimeJournal::RealTimeJournal() = default;

RealTimeJournal::~RealTimeJournal() = default;

RealTimeJournal::RealTimeJournal(RealTimeJournal&&) noexcept = default;

RealTimeJournal& RealTimeJournal::operator=(RealTimeJournal&&) noexcept = default;

bool RealTimeJournal::Begin(const QString& intervalText,
                            const std::vector<std::vector<double>>& channels, double stamp,
                            int mark, const HardStatus& hardStat)
{
    // claimName holds the lock on success; a failed open releases it again.
    const QString path = claimName(QStringLiteral("realtime"));
    if (path.isEmpty())
        return false;
    auto file = std::make_unique<QFile>(path);
    // Append mode with no buffer, so each writeLine reaches the file as one write at its end.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        m_error = QStringLiteral("cannot write the journal %1: %2").arg(QDir::toNativeSeparators(path), file->errorString());
        m_lock.reset();
        return false;
    }
    m_file = std::move(file);
    m_channelCount = channels.size();
    m_failed = false;
    m_error.clear();

    QByteArray head = QByteArray(Magic) + '\n';
    head += IntervalKey + QUrl::toPercentEncoding(intervalText) + '\n';
    head += statusAndKinds(hardStat, channels);
    // Head and first sample go out in one write and one sync.
    return writeLine(head + sampleLine(channels, 1, stamp, mark));
}

bool RealTimeJournal::WriteDownload(const std::vector<std::vector<double>>& channels,
                                    const std::vector<double>& set_date, const std::vector<int>& data_type,
                                    const HardStatus& hardStat)
{
    const QString path = claimName(QStringLiteral("download"));
    if (path.isEmpty())
        return false;

    // The whole download is built in memory from index 1 onward; a sample missing from data_type
    // gets mark 0.
    QByteArray text = QByteArray(Magic) + '\n' + DataKey + DownloadData + '\n' + statusAndKinds(hardStat, channels);
    for (std::size_t i = 1; i < set_date.size(); ++i)
        text += sampleLine(channels, i, set_date[i], i < data_type.size() ? data_type[i] : 0);

    QString reason;
    if (!SafeOutput::Write(path, text, &reason)) {
        m_lock.reset();
        m_error = QStringLiteral("cannot write the journal %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    }
    // A closed QFile naming the written journal: Append refuses it, while Remove can still delete
    // it.
    m_file = std::make_unique<QFile>(path);
    m_channelCount = channels.size();
    m_failed = false;
    m_error.clear();
    return true;
}

QString RealTimeJournal::claimName(const QString& prefix)
{
    const QString folder = Folder();
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot create the journal folder %1").arg(QDir::toNativeSeparators(folder));
        return {};
    }
    // Prefix, local date and time to the second, and the process id.
    const QString stem = QStringLiteral("%1-%2-%3")
                             .arg(prefix, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))
                             .arg(QCoreApplication::applicationPid());
    // Two downloads within one second get names of their own.
    constexpr int MaxTries = 100;
    QString path;
    for (int n = 1; n <= MaxTries; ++n) {
        // The bare stem first, then the stem with -2 up to -100.
        path = QDir(folder).filePath((n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n)) + QLatin1String(Suffix));
        auto lock = std::make_unique<QLockFile>(lockPath(path));
        lock->setStaleLockTime(0);
        // A name is taken only with its lock held and no journal of that name on disk; a lock
        // taken on an existing file is released when `lock` goes out of scope.
        if (lock->tryLock(0) && !QFileInfo::exists(path)) {
            m_lock = std::move(lock);
            return path;
        }
    }
    // After 100 names the error names the last one tried.
    m_error = QStringLiteral("cannot lock the journal %1").arg(QDir::toNativeSeparators(path));
    return {};
}

bool RealTimeJournal::Append(const std::vector<std::vector<double>>& channels, double stamp,
                             int mark)
{
    // A download is written once, and left closed.
    if (!m_file || !m_file->isOpen() || m_failed)
        return false;
    return writeLine(sampleLine(channels, 1, stamp, mark));
}

bool RealTimeJournal::writeLine(const QByteArray& line)
{
    // One write per line and the data on the disk before the next reading.
    if (WriteThrough(m_file->handle(), line) && ::fdatasync(m_file->handle()) == 0)
        return true;
    m_error = QStringLiteral("cannot write the journal %1: %2")
                  .arg(QDir::toNativeSeparators(m_file->fileName()), systemReason());
    // The line after a torn one would be lost with it and later lines would hide the gap:
    // the journal stops at its first failure and keeps what it holds until the data are
    // saved.
    m_failed = true;
    return false;
}

void RealTimeJournal::Hold(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(lockPath(path));
    lock->setStaleLockTime(0);
    // Unlocked only when another program took it since it was found; it is removed all the same.
    m_lock = lock->tryLock(0) ? std::move(lock) : nullptr;
    // The file is not opened: the journal is only held, for Remove to delete it.
    m_file = std::make_unique<QFile>(path);
    m_failed = false;
    m_error.clear();
}

void RealTimeJournal::Remove()
{
    if (!m_file)
        return;
    const QString path = m_file->fileName();
    m_file->close();
    m_file.reset();
    QFile::remove(path);
    // Released after the file is gone, so no other process can claim the name while the journal
    // still exists.
    m_lock.reset(); // unlocks and removes the lock file
}

bool RealTimeJournal::isOpen() const
{
    // True whenever a journal is held, including a written download or a held journal whose file
    // is closed.
    return m_file != nullptr;
}

QString RealTimeJournal::path() const
{
    return m_file ? m_file->fileName() : QString();
}

QString RealTimeJournal::FailureNotice(const QString& error)
{
    return Sentence(error, QStringLiteral(". The recording goes on without crash protection: a crash or power "
                                          "cut now loses the readings not yet saved."));
}

QString RealTimeJournal::DownloadFailureNotice(const QString& error)
{
    return Sentence(error, QStringLiteral(". The downloaded data are not protected against a crash until they are "
                                          "saved, and the logger keeps them marked as not downloaded."));
}

QString RealTimeJournal::Folder()
{
    // A journal subfolder under the application's title in the generic data location.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(ApplicationStatus::GetAppTitle() + QStringLiteral("/journal"));
}

QStringList RealTimeJournal::Find()
{
    const QDir folder(Folder());
    QStringList found;
    const QFileInfoList entries = folder.entryInfoList({QStringLiteral("*") + QLatin1String(Suffix)},
                                                       QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& entry : entries) {
        // A lock whose process is gone is stale and taken over; a live one is a running
        // recording.
        QLockFile lock(lockPath(entry.filePath()));
        lock.setStaleLockTime(0);
        // The lock is released when the loop body ends; Find lists journals without keeping them
        // locked.
        if (!lock.tryLock(0))
            continue;
        found << entry.filePath();
    }
    return found;
}

std::optional<RealTimeJournal::Recovered> RealTimeJournal::Read(const QString& path, QString* why)
{
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // `why` is passed on, so a file too large or unreadable gets its reason from WholeFile::Read.
    const std::optional<QByteArray> bytes = WholeFile::Read(path, MaxJournalBytes, why);
    if (!bytes)
        return std::nullopt;
    QByteArrayList lines = bytes->split('\n');
    // The text after the last line end is a line the crash cut off.
    lines.removeLast();
    if (lines.isEmpty() || lines.first() != Magic)
        return refuse(QStringLiteral("not a journal of real-time readings"));

    Recovered data;
    data.origin = RecordingOrigin::Journal;
    data.data_form_type = DataFormRealtime;
    data.path = path;
    // Index 0 of dates, marks and channels is the slot before the first sample; each channel gets
    // its kind there.
    data.set_date = {0.0};
    data.data_type = {MarkContinue};
    bool kindsRead = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        // A data line counts only in the head; an unknown kind of data refuses the whole file.
        if (line.startsWith(DataKey) && !kindsRead) {
            if (line.mid(qsizetype(sizeof(DataKey)) - 1) != DownloadData)
                return refuse(QStringLiteral("a journal of data this program does not know"));
            data.data_form_type = DataFormDownload;
        } else if (line.startsWith(IntervalKey)) {
            data.intervalText = QUrl::fromPercentEncoding(line.mid(qsizetype(sizeof(IntervalKey)) - 1));
        } else if (line.startsWith(StatusKey)) {
            data.hard_stat = statusOf(line.mid(qsizetype(sizeof(StatusKey)) - 1));
        } else if (line.startsWith(KindsKey) && !kindsRead) {
            for (const QByteArray& kind : line.mid(qsizetype(sizeof(KindsKey)) - 1).split(' ')) {
                if (const auto value = numberOf(kind))
                    data.channels.push_back({*value});
            }
            // A kinds line with no valid number leaves the head open, so no sample line is read
            // until a kinds line gives channels.
            kindsRead = !data.channels.empty();
        } else if (kindsRead) {
            const QByteArrayList fields = line.split('\t');
            // Stamp and mark plus one field per channel; a line of any other length, such as a
            // torn one, is skipped rather than refusing the file.
            if (fields.size() != qsizetype(data.channels.size()) + 2)
                continue;
            std::vector<double> values;
            for (const QByteArray& field : fields) {
                const auto value = numberOf(field);
                if (!value)
                    break;
                values.push_back(*value);
            }
            // A single field that is no number drops the whole line.
            if (values.size() != std::size_t(fields.size()))
                continue;
            data.set_date.push_back(values[0]);
            // The mark was read as a number and is cut to an int.
            data.data_type.push_back(static_cast<int>(values[1]));
            for (std::size_t k = 0; k < data.channels.size(); ++k)
                data.channels[k].push_back(values[k + 2]);
        }
    }
    if (data.sampleCount() < 1)
        return refuse(QStringLiteral("holds no reading"));
    // A recording's status was written with its first sample; the dates are those of the
    // samples read. A download's was written with all of them.
    if (data.data_form_type == DataFormRealtime)
        data.hard_stat[StatusSlot::RecordCount] = StatusValue::number(data.sampleCount());
    // The first and last record times come from the first and last sample lines read.
    data.hard_stat[StatusSlot::FirstRecordTime] = StatusValue::dateTime(data.set_date[1]);
    data.hard_stat[StatusSlot::LastRecordTime] = StatusValue::dateTime(data.set_date.back());
    return data;
}

bool RealTimeJournal::Discard(const QString& path)
{
    // The lock file goes first in any case; the result reports only the journal's removal.
    QFile::remove(lockPath(path));
    return QFile::remove(path);
}

std::vector<RealTimeJournal::Opened> RealTimeJournal::OpenRecovered(ApplicationCore& core,
                                                                   QStringList* unopened,
                                                                   QStringList* reasons)
{
    std::vector<Opened> opened;
    const auto leave = [&](const QString& path, const QString& why) {
        if (unopened)
            *unopened << path;
        if (reasons)
            *reasons << why;
    };
    for (const QString& path : Find()) {
        QString why;
        std::optional<Recovered> data = Read(path, &why);
        if (!data)
            leave(path, why);
        else if (DataWindow* window = core.DataFormOpen(Recording::Share(std::move(*data))))
            opened.push_back({window, path});
        else
            leave(path, QString());
    }
    return opened;
}
