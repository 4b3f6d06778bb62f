#include "File.h"

#include "CsvRowPath.h"
#include "CsvText.h"
#include "DataNotices.h"
#include "LangageSet.h"
#include "WholeFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace File {
namespace {

constexpr int LanguageCount = 2; // Japanese, then English
constexpr int HighestColumnKind = 20;
constexpr int InfoTitleCount = 21;
constexpr int StatusWordCount = 18;
constexpr int YieldEveryLines = 1000;
// Read bytes go back to the system in pieces of about this size.
constexpr std::ptrdiff_t GiveBackBytes = 4 << 20;
// The arrays' room is made resident this many samples ahead of the reading, and more.
constexpr std::size_t PopulateAhead = 32768;

enum ColumnKind : int {
    ColumnIgnored = 0,
    ColumnDate = 1,
    ColumnFirstChannel = 11,
    ColumnLastChannel = 15,
};

enum InfoItem : int {
    InfoRecognitionName = 0,
    InfoRecordInterval = 3,
    InfoModelName = 5,
    InfoFirmwareVersion = 6,
};

// A field quoted in a refusal is cut to this many characters.
constexpr qsizetype QuotedFieldChars = 40;

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString Text(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool Contains(std::string_view text, const QByteArray& part)
{
    return !part.isEmpty() && text.find(View(part)) != std::string_view::npos;
}

// The texts the reader looks for, in UTF-8, made once.
struct Vocabulary {
    std::array<QByteArray, LanguageCount> numberHead;
    std::array<QByteArray, LanguageCount> dateHead;
    std::vector<std::pair<int, QByteArray>> columnTitles; // language 0 then 1, kinds 0..20
    std::vector<std::pair<int, QByteArray>> infoTitles;   // language 0 then 1, titles 0..20
    std::vector<std::pair<int, QByteArray>> statusWords;  // language 0 then 1, words 0..17

    Vocabulary()
    {
        for (int language = 0; language < LanguageCount; ++language) {
            numberHead[language] = LangageSet::GetColumnTitle_Lang(language, 0).toUtf8();
            dateHead[language] = LangageSet::GetColumnTitle_Lang(language, 1).toUtf8();
        }
        for (int language = 0; language < LanguageCount; ++language) {
            for (int kind = 0; kind <= HighestColumnKind; ++kind) {
                const QByteArray title = LangageSet::GetColumnTitle_Lang(language, kind).toUtf8();
                if (!title.isEmpty())
                    columnTitles.emplace_back(kind, title);
            }
            for (int index = 0; index < InfoTitleCount; ++index) {
                const QByteArray title = LangageSet::GetInfoTitle_Lang(language, index).toUtf8();
                if (!title.isEmpty())
                    infoTitles.emplace_back(index, title);
            }
            for (int index = 0; index < StatusWordCount; ++index) {
                const QByteArray word = LangageSet::GetStatusText_Lang(language, index).toUtf8();
                if (!word.isEmpty())
                    statusWords.emplace_back(index, word);
            }
        }
    }

    bool IsHeadRow(std::string_view line) const
    {
        for (int language = 0; language < LanguageCount; ++language) {
            if (Contains(line, numberHead[language]) && Contains(line, dateHead[language]))
                return true;
        }
        return false;
    }

    static int FirstFound(const std::vector<std::pair<int, QByteArray>>& table, std::string_view text)
    {
        for (const auto& [index, entry] : table) {
            if (Contains(text, entry))
                return index;
        }
        return -1;
    }
};

const Vocabulary& Words()
{
    static const Vocabulary words;
    return words;
}

enum class FieldStop { Comma, LineEnd, TextEnd };

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Reads the field at `p` into `field` (a view of the text, or of `scratch` when the field is
// quoted); `stopAt` is the comma or line end after it (or `end`), and the result is where the
// next field starts. Lines end at CR LF, a lone CR or a lone LF; a quoted field may hold line
// breaks, which are added to `lineBreaks`.
inline const char* ReadField(const char* p, const char* end, std::string_view& field, FieldStop& stop,
                             const char*& stopAt, std::string& scratch, std::size_t& lineBreaks)
{
    const char* after = nullptr;
    if (p < end && *p == '"')
        after = CsvText::ReadQuotedField(p, end, scratch, lineBreaks);
    if (after != nullptr) {
        field = scratch;
    } else {
        after = p;
        while (after < end && *after != ',' && !IsLineEnd(*after))
            ++after;
        field = std::string_view(p, static_cast<std::size_t>(after - p));
    }
    stopAt = after;
    if (after == end) {
        stop = FieldStop::TextEnd;
        return after;
    }
    if (*after == ',') {
        stop = FieldStop::Comma;
        return after + 1;
    }
    stop = FieldStop::LineEnd;
    return after + ((*after == '\r' && after + 1 < end && after[1] == '\n') ? 2 : 1);
}

// Bytes of the word equal to `byte`, each as a 1 in its byte.
inline std::uint64_t BytesEqual(std::uint64_t word, char byte)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t Lows = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t x = word ^ (Ones * static_cast<unsigned char>(byte));
    // High bit set where the byte of x is not zero, without carries between bytes.
    const std::uint64_t notZero = ((x & Lows) + Lows) | x;
    return (~notZero >> 7) & Ones;
}

// As many rows as [p, end) can hold: one a line end, a CR LF counted once. A file that mixes
// line ends may hold more, which only costs the arrays a reallocation. Both ends are counted
// in one pass, eight bytes at a time: this pass runs over the whole file before a row is read.
std::size_t RowsAtMost(const char* p, const char* end)
{
    constexpr std::size_t WordsPerSum = 255; // a byte of the sums holds no more
    std::size_t lineFeeds = 0;
    std::size_t returns = 0;
    while (end - p >= 8) {
        const std::size_t words = std::min(WordsPerSum, static_cast<std::size_t>(end - p) / 8);
        std::uint64_t feedSums = 0;
        std::uint64_t returnSums = 0;
        for (std::size_t i = 0; i < words; ++i, p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            feedSums += BytesEqual(word, '\n');
            returnSums += BytesEqual(word, '\r');
        }
        auto total = [](std::uint64_t sums) {
            const std::uint64_t pairs = (sums & 0x00FF00FF00FF00FFULL) + ((sums >> 8) & 0x00FF00FF00FF00FFULL);
            return static_cast<std::size_t>((pairs * 0x0001000100010001ULL) >> 48);
        };
        lineFeeds += total(feedSums);
        returns += total(returnSums);
    }
    lineFeeds += static_cast<std::size_t>(std::count(p, end, '\n'));
    returns += static_cast<std::size_t>(std::count(p, end, '\r'));
    return std::max(lineFeeds, returns) + 1;
}

// Nothing but line ends from `p` on: blank lines at the very end of a file hold no sample.
bool OnlyLineEndsFrom(const char* p, const char* end)
{
    while (p < end && IsLineEnd(*p))
        ++p;
    return p == end;
}

// What a column of the sample rows gives.
enum class Take : unsigned char { Nothing, Stamp, Channel };

// The quick path through a sample row as this program writes it: unquoted fields, as many as
// the head row has, each stamp on the day of the one above it, numbers in their short form.
// The result is where the next row starts, with the last stamp column's value in `stamp` and
// the channels' values in `values`. Null for anything else and for every fault: the general
// path then reads the row from its start, so a row goes one way or the other whole and both
// give the same. Nothing here changes the readers' state.
inline const char* QuickRow(const char* p, const char* end, const std::vector<Take>& takes,
                            const std::vector<CsvText::DateTimeReader>& dateReaders, double& stamp, double* values)
{
    const std::size_t last = takes.size() - 1;
    std::size_t channel = 0;
    for (std::size_t d = 0;; ++d) {
        const char* const start = p;
        if (p < end && *p == '"')
            return nullptr;
        while (p < end && *p != ',' && !IsLineEnd(*p))
            ++p;
        if (p == end)
            return nullptr;
        const std::string_view field(start, static_cast<std::size_t>(p - start));
        switch (takes[d]) {
        case Take::Stamp: {
            const std::optional<double> read = dateReaders[d].ReadOnSameDay(field);
            if (!read)
                return nullptr;
            stamp = *read;
            break;
        }
        case Take::Channel: {
            const auto value = ::LeadingNumber::Read(field, ::LeadingNumber::Form::Real, ::LeadingNumber::Blanks::Anywhere);
            if (!value || !value->inRange)
                return nullptr;
            values[channel++] = value->value;
            break;
        }
        case Take::Nothing:
            break;
        }
        if (d == last)
            break;
        if (*p != ',')
            return nullptr;
        ++p;
    }
    if (!IsLineEnd(*p))
        return nullptr;
    return p + ((*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1);
}

// One record above the sample rows: a line, or more where a quoted field holds a line break.
struct Record {
    std::string_view text; // without its line end, as it stands in the file
    std::size_t lines = 1;
};

// The record at `p`; `p` moves to the next one.
Record NextRecord(const char*& p, const char* end, std::string& scratch)
{
    const char* const start = p;
    const char* stopAt = p;
    std::size_t breaks = 0;
    FieldStop stop = FieldStop::Comma;
    while (stop == FieldStop::Comma) {
        std::string_view field;
        p = ReadField(p, end, field, stop, stopAt, scratch, breaks);
    }
    return {std::string_view(start, static_cast<std::size_t>(stopAt - start)), breaks + 1};
}

// The fields of a record's text, unquoted. A blank line has none.
std::vector<std::string> FieldsOf(std::string_view text)
{
    std::vector<std::string> fields;
    if (text.empty())
        return fields;
    const char* p = text.data();
    const char* const end = p + text.size();
    std::string scratch;
    std::size_t breaks = 0;
    FieldStop stop = FieldStop::Comma;
    while (stop == FieldStop::Comma) {
        std::string_view field;
        const char* stopAt = nullptr;
        p = ReadField(p, end, field, stop, stopAt, scratch, breaks);
        fields.emplace_back(field);
    }
    return fields;
}

int ColumnKindOf(std::string_view head)
{
    const int kind = Vocabulary::FirstFound(Words().columnTitles, head);
    return kind < 0 ? ColumnIgnored : kind;
}

// The status record from the information lines above the head row.
bool BuildStatus(const std::vector<std::string_view>& infoLines, HardStatus& status)
{
    const Vocabulary& words = Words();
    for (const std::string_view line : infoLines) {
        const int title = Vocabulary::FirstFound(words.infoTitles, line);
        if (title != InfoRecognitionName && title != InfoRecordInterval && title != InfoModelName
            && title != InfoFirmwareVersion)
            continue;
        const std::vector<std::string> fields = FieldsOf(line);
        if (fields.size() < 2)
            return false;
        const std::string_view value = fields[1];

        switch (title) {
        case InfoRecognitionName:
            status[StatusSlot::RecognitionName] = StatusValue::text(Text(value));
            break;
        case InfoRecordInterval: {
            const std::optional<double> interval = CsvText::LeadingNumber(value);
            if (!interval)
                return false;
            status[StatusSlot::IntervalValue] = StatusValue::number(*interval);
            status[StatusSlot::IntervalUnit] = StatusValue::number(
                Vocabulary::FirstFound(words.statusWords, value) == StatusWord::Minutes ? 1.0 : 0.0);
            break;
        }
        case InfoModelName:
            status[StatusSlot::Model] = StatusValue::text(Text(value));
            break;
        case InfoFirmwareVersion:
            status[StatusSlot::Firmware] = StatusValue::text(Text(value));
            break;
        default:
            break;
        }
    }
    return true;
}

bool Refuse(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
    return false;
}

QString Quoted(std::string_view field)
{
    QString text = Text(field.substr(0, static_cast<std::size_t>(QuotedFieldChars) * 4));
    if (text.size() > QuotedFieldChars)
        text = text.left(QuotedFieldChars) + QStringLiteral("...");
    return QLatin1Char('"') + MaskControls(text) + QLatin1Char('"');
}

QString LineRefusal(std::size_t line, const QString& text)
{
    return QStringLiteral("line %1: %2").arg(QString::number(line), text);
}

QString FieldRefusal(std::size_t line, std::size_t column, const QString& text)
{
    return QStringLiteral("line %1, column %2: %3").arg(QString::number(line), QString::number(column), text);
}

QString TooManyLines()
{
    static_assert(MaxLineCount == 1000001, "the text below names the limit");
    return QStringLiteral("more than 1,000,001 lines");
}

// The whole blocks of [from, to) go back to the system: the reader never looks at the bytes
// of rows it has read, and a large file would otherwise stay in memory beside its samples.
// While reading, blocks of 2 MiB leave the huge pages the file may be read into whole. The
// result is where the bytes still held begin.
const char* GiveBack(const char* from, const char* to, std::uintptr_t block = 2 << 20)
{
    const auto first = (reinterpret_cast<std::uintptr_t>(from) + block - 1) & ~(block - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(to) & ~(block - 1);
    if (last <= first)
        return from;
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    return from + (last - reinterpret_cast<std::uintptr_t>(from));
}

// Reads `bytes`; with `giveBack`, the bytes are the reader's own to give back as it goes.
bool Parse(const QByteArray& bytes, bool giveBack, RowPath rowPath, const QString& fileName, CsvData& out,
           const ReadYield& yield, QString* why);

} // namespace

QString MaskControls(QString text)
{
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return text;
}

QString FileNameOfPath(const QString& path)
{
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(separator + 1);
}

bool CsvDataParse(const QByteArray& bytes, const QString& fileName, CsvData& out, const ReadYield& yield,
                  QString* why)
{
    return Parse(bytes, false, RowPath::QuickFirst, fileName, out, yield, why);
}

bool CsvDataParse(const QByteArray& bytes, const QString& fileName, CsvData& out, RowPath rowPath, QString* why)
{
    return Parse(bytes, false, rowPath, fileName, out, {}, why);
}

namespace {

bool Parse(const QByteArray& bytes, bool giveBack, RowPath rowPath, const QString& fileName, CsvData& out,
           const ReadYield& yield, QString* why)
{
    if (bytes.isEmpty())
        return Refuse(why, QStringLiteral("the file is empty"));
    // UTF-8 is read in place; other encodings are converted first.
    static constexpr std::string_view Bom = "\xEF\xBB\xBF";
    std::string_view text = View(bytes);
    QByteArray converted;
    if (text.substr(0, Bom.size()) == Bom) {
        text.remove_prefix(Bom.size());
    } else if (!CsvText::IsValidUtf8(text)) {
        converted = CsvText::DecodeToUtf8(bytes);
        text = View(converted);
        giveBack = giveBack || !converted.isSharedWith(bytes);
    }
    const Vocabulary& words = Words();
    const char* p = text.data();
    const char* const end = text.data() + text.size();
    std::string scratch;

    // Information lines, then the head row.
    std::vector<std::string_view> infoLines;
    std::string_view headRow;
    bool headFound = false;
    std::size_t line = 1; // of the record at p
    while (p < end) {
        const Record record = NextRecord(p, end, scratch);
        if (line + record.lines - 1 > static_cast<std::size_t>(MaxLineCount))
            return Refuse(why, TooManyLines());
        line += record.lines;
        if (words.IsHeadRow(record.text)) {
            headRow = record.text;
            headFound = true;
            break;
        }
        infoLines.push_back(record.text);
    }
    if (!headFound)
        return Refuse(why, QStringLiteral("no head row with number and date columns"));
    if (infoLines.empty())
        return Refuse(why, QStringLiteral("no data information above the head row"));

    if (yield)
        yield();

    std::vector<int> kinds;
    for (const std::string& head : FieldsOf(headRow))
        kinds.push_back(ColumnKindOf(head));
    const std::size_t columnCount = kinds.size();

    // Only the last time-stamp column is kept; every one must parse.
    std::size_t dateColumn = columnCount;
    std::vector<std::size_t> channelOfColumn(columnCount, columnCount);
    std::vector<std::vector<double>> channels;
    for (std::size_t d = 0; d < columnCount; ++d) {
        if (kinds[d] == ColumnDate) {
            dateColumn = d;
        } else if (kinds[d] >= ColumnFirstChannel && kinds[d] <= ColumnLastChannel) {
            channelOfColumn[d] = channels.size();
            channels.push_back({static_cast<double>(kinds[d])});
        }
    }
    if (channels.empty())
        return Refuse(why, QStringLiteral("no temperature, humidity or dew point column"));
    if (channels.size() > MaxChannels) {
        static_assert(MaxChannels == 3, "the text below names the limit");
        return Refuse(why, QStringLiteral("more than 3 channel columns (the head row has %1); no logger records more")
                               .arg(channels.size()));
    }
    if (dateColumn == columnCount)
        return Refuse(why, QStringLiteral("no date column"));

    // Sized once for the rows the rest holds, and made resident a piece ahead of the rows:
    // faulting in arrays of this size page by page costs more than reading the file, and a
    // piece at a time the arrays grow as the file's bytes go back.
    const std::size_t expected = std::min(RowsAtMost(p, end), static_cast<std::size_t>(MaxLineCount)) + 1;
    std::vector<double> stamps;
    stamps.reserve(expected);
    stamps.push_back(0.0);
    for (auto& channel : channels)
        channel.reserve(expected);
    std::vector<std::vector<double>*> arrays{&stamps};
    for (auto& channel : channels)
        arrays.push_back(&channel);
    std::size_t resident = 0; // elements of room made resident
    auto populateAhead = [&](std::size_t samplesRead) {
        if (resident > samplesRead + PopulateAhead)
            return;
        const std::size_t to = samplesRead + 2 * PopulateAhead;
        for (std::vector<double>* array : arrays) {
            if (resident < array->capacity())
                WholeFile::Populate(array->data() + resident, (std::min(to, array->capacity()) - resident) * sizeof(double));
        }
        resident = to;
    };
    populateAhead(0);

    std::vector<Take> takes(columnCount, Take::Nothing);
    for (std::size_t d = 0; d < columnCount; ++d) {
        if (kinds[d] == ColumnDate)
            takes[d] = Take::Stamp;
        else if (channelOfColumn[d] < columnCount)
            takes[d] = Take::Channel;
    }
    std::vector<CsvText::DateTimeReader> dateReaders(columnCount);
    // Takes field d of a sample row; false with `refusal` when the file does not hold it
    // correctly.
    QString refusal;
    auto takeField = [&](std::size_t d, std::string_view field) {
        if (d >= columnCount) {
            refusal = LineRefusal(line, QStringLiteral("more fields than the head row"));
            return false;
        }
        const int kind = kinds[d];
        if (kind == ColumnDate) {
            const std::optional<double> stamp = dateReaders[d].Read(field);
            if (!stamp) {
                refusal = LineRefusal(line, Quoted(field) + QStringLiteral(" is no date and time"));
                return false;
            }
            if (d == dateColumn)
                stamps.push_back(*stamp);
        } else if (channelOfColumn[d] < columnCount) {
            const auto value = ::LeadingNumber::Read(field, ::LeadingNumber::Form::Real, ::LeadingNumber::Blanks::Anywhere);
            if (!value) {
                refusal = FieldRefusal(line, d + 1, Quoted(field) + QStringLiteral(" is no number"));
                return false;
            }
            if (!value->inRange) {
                refusal = LineRefusal(line, QStringLiteral("the value %1 is out of range").arg(Quoted(field)));
                return false;
            }
            channels[channelOfColumn[d]].push_back(value->value);
        }
        return true;
    };

    // The sample rows, split in one pass over the bytes. The writer ends every row with a line
    // end and never leaves a field empty, so a last row without its line end or with fewer
    // fields than the head row is one that a crash or a full disk cut short.
    QStringList notices;
    DataFormSupport::DateSeriesStep stampCheck;
    DataFormSupport::DateSeriesMoves stampMoves;
    std::size_t samples = 0;
    const char* givenBack = p;
    while (p < end) {
        if (line > static_cast<std::size_t>(MaxLineCount))
            return Refuse(why, TooManyLines());
        if (IsLineEnd(*p)) {
            if (OnlyLineEndsFrom(p, end))
                break;
            return Refuse(why, LineRefusal(line, QStringLiteral("a blank line among the samples")));
        }
        std::size_t breaks = 0;
        double stamp = 0.0;
        std::array<double, MaxChannels> values{};
        const char* const next = rowPath == RowPath::QuickFirst
            ? QuickRow(p, end, takes, dateReaders, stamp, values.data())
            : nullptr;
        if (next != nullptr) {
            p = next;
            stamps.push_back(stamp);
            for (std::size_t c = 0; c < channels.size(); ++c)
                channels[c].push_back(values[c]);
        } else {
            bool refused = false;
            std::size_t fields = 0;
            FieldStop stop = FieldStop::Comma;
            while (stop == FieldStop::Comma) {
                std::string_view field;
                const char* stopAt = nullptr;
                p = ReadField(p, end, field, stop, stopAt, scratch, breaks);
                refused = refused || !takeField(fields, field);
                ++fields;
            }
            if (OnlyLineEndsFrom(p, end) && (stop == FieldStop::TextEnd || fields < columnCount)) {
                // What the cut row gave is taken back.
                stamps.resize(samples + 1);
                for (auto& channel : channels)
                    channel.resize(samples + 1);
                notices << DataNotices::IncompleteLine(static_cast<qint64>(line));
                break;
            }
            if (refused)
                return Refuse(why, refusal);
            if (fields < columnCount)
                return Refuse(why, FieldRefusal(line, fields + 1, QStringLiteral("missing; the row ends before it")));
            stamp = stamps.back();
        }
        ++samples;
        // The stamps stay as read (the data set orders them); here the lines are counted.
        stampMoves.Count(line, stampCheck.Take(stamp));
        line += breaks + 1;
        if (breaks > 0 && line - 1 > static_cast<std::size_t>(MaxLineCount))
            return Refuse(why, TooManyLines());
        if (samples % YieldEveryLines == 0) {
            populateAhead(samples);
            if (giveBack && p - givenBack >= GiveBackBytes)
                givenBack = GiveBack(givenBack, p);
            if (yield)
                yield();
        }
    }
    if (giveBack)
        GiveBack(givenBack, end, static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)));
    if (samples == 0) {
        return Refuse(why, notices.isEmpty() ? QStringLiteral("no sample below the head row")
                                             : QStringLiteral("no complete sample below the head row; ") + notices.front());
    }
    notices << DataNotices::StampMoves(stampMoves, QStringLiteral("line"));

    HardStatus status{};
    if (!BuildStatus(infoLines, status))
        return Refuse(why, QStringLiteral("a data information line without its value"));
    status[StatusSlot::FirstRecordTime] = StatusValue::dateTime(stamps[1]);
    status[StatusSlot::LastRecordTime] = StatusValue::dateTime(stamps[samples]);
    status[StatusSlot::RecordCount] = StatusValue::number(static_cast<double>(samples));
    status[StatusSlot::SourceFile] = StatusValue::text(fileName);

    out.origin = RecordingOrigin::File;
    out.data_form_type = DataFormFile;
    out.channels = std::move(channels);
    out.set_date = std::move(stamps);
    out.data_type.assign(1, MarkContinue);
    out.hard_stat = status;
    out.notices = notices;
    out.stamp_moves = {};
    out.moved_stamps.clear();
    return true;
}

} // namespace

bool CsvFileRead(const QString& path, CsvData& out, const ReadYield& yield, QString* why)
{
    if (!path.contains(QLatin1String(".csv")))
        return Refuse(why, QStringLiteral("the name has no \".csv\""));
    std::optional<QByteArray> bytes = WholeFile::Read(path, MaxFileBytes, why);
    if (!bytes)
        return false;
    // Nobody else holds these bytes: the reader may give them back as it goes.
    return Parse(*bytes, true, RowPath::QuickFirst, FileNameOfPath(path), out, yield, why);
}

} // namespace File
