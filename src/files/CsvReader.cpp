#include "File.h"

#include "CsvText.h"
#include "LangageSet.h"
#include "MappedFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace File {
namespace {

constexpr int LanguageCount = 2; // Japanese, then English
constexpr int HighestColumnKind = 20;
constexpr int InfoTitleCount = 21;
constexpr int StatusWordCount = 18;
constexpr int YieldEveryLines = 1000;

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

// Lines end at CR LF, a lone CR or a lone LF; a terminator at the very end adds no line.
class LineReader {
public:
    explicit LineReader(std::string_view text)
        : m_text(text)
    {
    }

    bool Next(std::string_view& line)
    {
        if (m_pos >= m_text.size())
            return false;
        // The next CR and LF are remembered, so a file using only one of them is not
        // searched to its end for the other on every line.
        if (!m_started || (m_cr != npos && m_cr < m_pos))
            m_cr = m_text.find('\r', m_pos);
        if (!m_started || (m_lf != npos && m_lf < m_pos))
            m_lf = m_text.find('\n', m_pos);
        m_started = true;
        const std::size_t end = std::min(m_cr, m_lf);
        if (end == npos) {
            line = m_text.substr(m_pos);
            m_pos = m_text.size();
            return true;
        }
        line = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        if (m_text[end] == '\r' && m_pos < m_text.size() && m_text[m_pos] == '\n')
            ++m_pos;
        return true;
    }

    std::string_view Rest() const { return m_text.substr(m_pos); }

private:
    static constexpr std::size_t npos = std::string_view::npos;
    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_cr = npos;
    std::size_t m_lf = npos;
    bool m_started = false;
};

// Estimate of the lines in a text, for sizing the arrays once.
std::size_t CountLines(std::string_view text, std::size_t limit)
{
    // memchr runs over the text several times faster than std::count.
    const auto count = [text](char end) {
        std::size_t found = 0;
        const char* const last = text.data() + text.size();
        for (const char* p = text.data(); p < last; ++found) {
            p = static_cast<const char*>(std::memchr(p, end, static_cast<std::size_t>(last - p)));
            if (p == nullptr)
                break;
            ++p;
        }
        return found;
    };
    std::size_t lines = count('\n');
    if (lines == 0)
        lines = count('\r');
    return std::min(lines + 1, limit);
}

// Splits at ","; calls field(index, text) for each field. A blank line has no field.
template<typename FieldFn>
bool ForEachField(std::string_view line, FieldFn&& field)
{
    if (line.empty())
        return true;
    std::size_t index = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        const std::string_view text = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!field(index, text))
            return false;
        if (comma == std::string_view::npos)
            return true;
        start = comma + 1;
        ++index;
    }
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
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos)
            return false;
        std::string_view value = line.substr(comma + 1);
        value = value.substr(0, value.find(','));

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
    // Control characters of a hostile file go to no terminal or message box.
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString LineRefusal(std::size_t line, const QString& text)
{
    return QStringLiteral("line %1: %2").arg(QString::number(line), text);
}

QString TooManyLines()
{
    static_assert(MaxLineCount == 1000001, "the text below names the limit");
    return QStringLiteral("more than 1,000,001 lines");
}

} // namespace

QString FileNameOfPath(const QString& path)
{
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(separator + 1);
}

bool CsvDataParse(const QByteArray& bytes, const QString& fileName, CsvData& out, const ReadYield& yield,
                  QString* why)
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
    }
    const Vocabulary& words = Words();

    // Information lines, then the head row.
    LineReader lines(text);
    std::vector<std::string_view> infoLines;
    std::string_view headRow;
    bool headFound = false;
    std::size_t lineCount = 0;
    std::string_view line;
    while (lines.Next(line)) {
        if (++lineCount > static_cast<std::size_t>(MaxLineCount))
            return Refuse(why, TooManyLines());
        if (words.IsHeadRow(line)) {
            headRow = line;
            headFound = true;
            break;
        }
        infoLines.push_back(line);
    }
    if (!headFound)
        return Refuse(why, QStringLiteral("no head row with number and date columns"));
    if (infoLines.empty())
        return Refuse(why, QStringLiteral("no data information above the head row"));

    if (yield)
        yield();

    std::vector<int> kinds;
    ForEachField(headRow, [&](std::size_t, std::string_view head) {
        kinds.push_back(ColumnKindOf(head));
        return true;
    });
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
    if (dateColumn == columnCount)
        return Refuse(why, QStringLiteral("no date column"));

    const std::string_view rest = lines.Rest();
    const std::size_t expected = CountLines(rest, static_cast<std::size_t>(MaxLineCount)) + 1;
    std::vector<double> stamps;
    stamps.reserve(expected);
    stamps.push_back(0.0);
    for (auto& channel : channels)
        channel.reserve(expected);

    std::vector<CsvText::DateTimeReader> dateReaders(columnCount);
    bool stampSeen = false;
    auto takeField = [&](std::size_t d, std::string_view field) {
        if (d >= columnCount)
            return Refuse(why, LineRefusal(lineCount, QStringLiteral("more fields than the head row")));
        const int kind = kinds[d];
        if (kind == ColumnDate) {
            const std::optional<double> stamp = dateReaders[d].Read(field);
            if (!stamp)
                return Refuse(why, LineRefusal(lineCount, Quoted(field) + QStringLiteral(" is no date and time")));
            if (d == dateColumn) {
                stamps.push_back(*stamp);
                stampSeen = true;
            }
        } else if (channelOfColumn[d] < columnCount) {
            const std::optional<double> value = CsvText::LeadingNumber(field);
            if (!value)
                return Refuse(why, LineRefusal(lineCount, QStringLiteral("the value %1 is out of range").arg(Quoted(field))));
            channels[channelOfColumn[d]].push_back(*value);
        }
        return true;
    };

    // The sample rows, split in one pass over the bytes.
    std::size_t samples = 0;
    const char* p = rest.data();
    const char* const end = rest.data() + rest.size();
    while (p < end) {
        if (++lineCount > static_cast<std::size_t>(MaxLineCount))
            return Refuse(why, TooManyLines());
        stampSeen = false;
        std::size_t fields = 0;
        const char* fieldStart = p;
        while (true) {
            const char* q = fieldStart;
            while (q < end && *q != ',' && *q != '\r' && *q != '\n')
                ++q;
            const bool comma = q < end && *q == ',';
            // A blank line has no field at all.
            if (comma || q != p) {
                if (!takeField(fields, std::string_view(fieldStart, static_cast<std::size_t>(q - fieldStart))))
                    return false;
                ++fields;
            }
            if (comma) {
                fieldStart = q + 1;
                continue;
            }
            p = q;
            if (p < end)
                p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
            break;
        }
        // Fields missing from a short line read as zero.
        if (!stampSeen)
            stamps.push_back(0.0);
        for (std::size_t d = fields; d < columnCount; ++d) {
            if (channelOfColumn[d] < columnCount)
                channels[channelOfColumn[d]].push_back(0.0);
        }
        ++samples;
        if (yield && samples % YieldEveryLines == 0)
            yield();
    }
    if (samples == 0)
        return Refuse(why, QStringLiteral("no sample below the head row"));

    HardStatus status{};
    if (!BuildStatus(infoLines, status))
        return Refuse(why, QStringLiteral("a data information line without its value"));
    status[StatusSlot::FirstRecordTime] = StatusValue::dateTime(stamps[1]);
    status[StatusSlot::LastRecordTime] = StatusValue::dateTime(stamps[samples]);
    status[StatusSlot::RecordCount] = StatusValue::number(static_cast<double>(samples));
    status[StatusSlot::SourceFile] = StatusValue::text(fileName);

    out.channels = std::move(channels);
    out.set_date = std::move(stamps);
    out.data_type.assign(1, 0);
    out.data_form_type = 2;
    out.hard_stat = status;
    return true;
}

bool CsvFileRead(const QString& path, CsvData& out, const ReadYield& yield, QString* why)
{
    if (!path.contains(QLatin1String(".csv")))
        return Refuse(why, QStringLiteral("the name has no \".csv\""));
    MappedFile file;
    if (!file.Open(path, MaxFileBytes))
        return Refuse(why, file.why());
    return CsvDataParse(file.bytes(), FileNameOfPath(path), out, yield, why);
}

} // namespace File
