#include "CommandZEQ02001.h"

#include "ApplicationStatus.h"
#include "CommandEngine.h"
#include "DataFormSupport.h"
#include "FrontEnd.h"
#include "LangageSet.h"
#include "Sensirion.h"
#include "ThermoCoupleKJis.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int RecordDigits = 8;
const QString DataReadCode = QStringLiteral("21");

using DataFormSupport::Round2;

// The second blank-separated token of the reply (blanks trimmed from both ends first),
// cut before its first CR; nullopt when the reply has no second token.
std::optional<QStringView> dataField(QStringView reply)
{
    while (reply.startsWith(u' '))
        reply = reply.mid(1);
    while (reply.endsWith(u' '))
        reply.chop(1);
    const qsizetype firstBlank = reply.indexOf(u' ');
    if (firstBlank < 0)
        return std::nullopt;
    QStringView token = reply.mid(firstBlank + 1);
    const qsizetype nextBlank = token.indexOf(u' ');
    if (nextBlank >= 0)
        token = token.left(nextBlank);
    const qsizetype cr = token.indexOf(u'\r');
    if (cr >= 0)
        token = token.left(cr);
    return token;
}

} // namespace

int CommandZEQ02001::slotCount(StatusSlot slot) const
{
    const StatusValue& value = WorkingHardStatus()[slot];
    return value.isEmpty() ? 0 : value.toInt();
}

std::vector<std::vector<double>> CommandZEQ02001::channelList(bool humidityModel)
{
    RecordArrays& r = m_records;
    const bool fahrenheit = operationUnit() == 1;
    std::vector<std::vector<double>> channels;
    auto add = [&channels](std::vector<double>& values, int kind) {
        channels.push_back(std::move(values));
        if (channels.back().empty())
            channels.back().resize(1);
        channels.back()[0] = kind;
    };
    if (fahrenheit)
        add(r.temperatureF, DataFormSupport::KindTemperatureF);
    else
        add(r.temperatureC, DataFormSupport::KindTemperatureC);
    if (humidityModel) {
        add(r.humidity, DataFormSupport::KindHumidity);
        if (fahrenheit)
            add(r.dewPointF, DataFormSupport::KindDewPointF);
        else
            add(r.dewPointC, DataFormSupport::KindDewPointC);
    }
    return channels;
}

// False when the data window has not secured the data, so no downloaded mark may follow.
bool CommandZEQ02001::dataSet(bool humidityModel)
{
    if (humidityModel)
        DataConvert_TH();
    else
        DataConvert_TK();
    Recording recording;
    recording.origin = RecordingOrigin::Download;
    recording.data_form_type = DataFormDownload;
    recording.hard_stat = WorkingHardStatus();
    recording.channels = channelList(humidityModel);
    m_unit.reset();
    recording.set_date = std::move(m_records.timeStamps);
    recording.data_type = std::move(m_records.marks);
    DataWindow* window = m_core.DataFormOpen(Recording::Share(std::move(recording)));
    DataArray_Redim(0);
    m_core.ProgressEnd();
    return window == nullptr || window->SecureDownload();
}

QStringList CommandZEQ02001::DataReadParameters(int recordCount)
{
    QStringList parameters;
    for (int first = 1; first <= recordCount; first += DownloadBlockRecords) {
        const int last = std::min(first + DownloadBlockRecords - 1, recordCount);
        parameters << HexWord(first) + HexWord(last);
    }
    return parameters;
}

void CommandZEQ02001::Command_DataRead()
{
    for (const QString& parameter : DataReadParameters(slotCount(StatusSlot::RecordCount)))
        Command_Entry(DataReadCode, Command_Make(DataReadCode, parameter));
}

bool CommandZEQ02001::RecordInRange(bool humidityModel, qint32 channel1, qint32 channel2)
{
    if (humidityModel)
        return SENSIRION::SampleInRange(channel1, channel2);
    return ThermoCouple_K_JIS_Module::SampleInTables(channel1, channel2);
}

int CommandZEQ02001::BlockReadLimit()
{
    return ProtocolLinkParameters().timeoutLimitCount;
}

bool CommandZEQ02001::humidityDownload() const
{
    return IsHumidityModel(WorkingHardStatus()[StatusSlot::Model].toText());
}

// The records of one data field into the raw arrays from index `first` on; those beyond the
// status record count are counted but not kept. Nothing when a record is not eight
// hexadecimal digits.
std::optional<qint64> CommandZEQ02001::blockRecords(QStringView field, std::size_t first,
                                                    bool humidityModel, bool& doubtful)
{
    RecordArrays& r = m_records;
    const std::size_t size = r.rawChannel1.size();
    // An empty field stands for one empty record.
    if (field.isEmpty())
        return std::nullopt;
    doubtful = false;
    qint64 count = 0;
    // Every record ends with a comma, the last one's possibly missing from the reply.
    qsizetype start = 0;
    while (start < field.size()) {
        qsizetype end = field.indexOf(u',', start);
        if (end < 0)
            end = field.size();
        const QStringView record = field.mid(start, end - start);
        if (record.size() != RecordDigits)
            return std::nullopt;
        const std::optional<int> channel1 = HexAt(record, 1, 4);
        const std::optional<int> channel2 = HexAt(record, 5, 4);
        if (!channel1 || !channel2)
            return std::nullopt;
        if (!doubtful && !RecordInRange(humidityModel, *channel1, *channel2))
            doubtful = true;
        const std::size_t index = first + static_cast<std::size_t>(count);
        if (index < size) {
            r.rawChannel1[index] = *channel1;
            r.rawChannel2[index] = *channel2;
        }
        ++count;
        start = end + 1;
    }
    return count;
}

bool CommandZEQ02001::Reply_DataRead(const QStringList& replies)
{
    m_doubtfulBlocks.clear();
    const int expected = slotCount(StatusSlot::RecordCount);
    RecordArrays& r = m_records;
    const std::size_t size = static_cast<std::size_t>(expected) + 1;
    // No records, or arrays not sized by the status read of this download, give no data set.
    if (expected <= 0 || r.rawChannel1.size() != size || r.rawChannel2.size() != size
        || r.timeStamps.size() != size)
        return false;

    const bool humidityModel = humidityDownload();
    const QString echo = DataReadCode + QLatin1Char(' ');
    qint64 count = 0;
    for (int i = 0; i < m_queue.size(); ++i) {
        if (m_queue.at(i).code != DataReadCode)
            continue;
        const QString& reply = i < replies.size() ? replies.at(i) : QString();
        if (!reply.contains(echo) || !reply.contains(QLatin1Char('\r')))
            return false;
        const std::optional<QStringView> field = dataField(reply);
        if (!field)
            return false;
        const std::size_t first = static_cast<std::size_t>(count) + 1;
        bool doubtful = false;
        const std::optional<qint64> records = blockRecords(*field, first, humidityModel, doubtful);
        if (!records)
            return false;
        if (doubtful) {
            m_doubtfulBlocks.push_back({QString::fromLatin1(m_queue.at(i).frame), first, *records,
                                        {field->toString()}});
        }
        count += *records;
    }
    if (count != expected) {
        m_doubtfulBlocks.clear();
        return false;
    }
    if (m_doubtfulBlocks.empty()) {
        LoopData_Sort(r.rawChannel1);
        LoopData_Sort(r.rawChannel2);
    }
    return true;
}

// The replies of a run that read the doubtful blocks again, in their order. A block is taken
// when its new read equals an earlier one; its reads run out at BlockReadLimit.
bool CommandZEQ02001::takeRereads(const QStringList& replies)
{
    const bool humidityModel = humidityDownload();
    const QString echo = DataReadCode + QLatin1Char(' ');
    std::vector<DoubtfulBlock> stillDoubtful;
    for (std::size_t b = 0; b < m_doubtfulBlocks.size(); ++b) {
        DoubtfulBlock& block = m_doubtfulBlocks[b];
        const QString reply = replies.value(static_cast<qsizetype>(b));
        if (!reply.contains(echo) || !reply.contains(QLatin1Char('\r')))
            return false;
        const std::optional<QStringView> field = dataField(reply);
        if (!field)
            return false;
        const QString read = field->toString();
        if (block.reads.contains(read)) {
            bool doubtful = false;
            // The records after this block keep their places only if it keeps its length.
            if (blockRecords(read, block.firstRecord, humidityModel, doubtful) != block.records)
                return false;
            continue;
        }
        if (block.reads.size() + 1 >= BlockReadLimit())
            return false;
        block.reads << read;
        stillDoubtful.push_back(std::move(block));
    }
    m_doubtfulBlocks = std::move(stillDoubtful);
    if (m_doubtfulBlocks.empty()) {
        LoopData_Sort(m_records.rawChannel1);
        LoopData_Sort(m_records.rawChannel2);
    }
    return true;
}

// Another run of mode 5 with one "21" per doubtful block; the progress of the download stays.
void CommandZEQ02001::rereadDoubtfulBlocks()
{
    Command_Clear(ModeDownload);
    for (const DoubtfulBlock& block : m_doubtfulBlocks)
        Command_Entry(DataReadCode, block.frame);
    PortSet();
    ComStart();
}

void CommandZEQ02001::LoopData_Sort(std::vector<qint32>& records) const
{
    const HardStatus& s = WorkingHardStatus();
    const int wraps = s[StatusSlot::LoopWrapCount].toInt();
    const qsizetype writePosition = s[StatusSlot::WritePosition].toInt();
    const qsizetype last = static_cast<qsizetype>(records.size()) - 1;
    if (wraps <= 0 || writePosition >= LoggerMemoryRecords || writePosition <= 0
        || writePosition >= last)
        return;
    std::rotate(records.begin() + 1, records.begin() + 1 + writePosition, records.end());
}

void CommandZEQ02001::DataConvert_TH()
{
    RecordArrays& r = m_records;
    const int count =
        std::min(slotCount(StatusSlot::RecordCount), static_cast<int>(r.rawChannel1.size()) - 1);
    for (std::size_t i = 1; i <= static_cast<std::size_t>(std::max(count, 0)); ++i) {
        double humidity = 0;
        double celsius = 0;
        double dewPoint = 0;
        double fahrenheit = 0;
        double dewPointF = 0;
        SENSIRION::HumiditySensorConvert(r.rawChannel1[i], r.rawChannel2[i], humidity, celsius,
                                         dewPoint, fahrenheit, dewPointF);
        r.humidity[i] = Round2(humidity);
        r.temperatureC[i] = Round2(celsius);
        r.dewPointC[i] = Round2(dewPoint);
        r.temperatureF[i] = Round2(fahrenheit);
        r.dewPointF[i] = Round2(dewPointF);
    }
}

void CommandZEQ02001::DataConvert_TK()
{
    RecordArrays& r = m_records;
    const int count =
        std::min(slotCount(StatusSlot::RecordCount), static_cast<int>(r.rawChannel1.size()) - 1);
    for (std::size_t i = 1; i <= static_cast<std::size_t>(std::max(count, 0)); ++i) {
        const double celsius =
            ThermoCouple_K_JIS_Module::SampleTemperature(r.rawChannel1[i], r.rawChannel2[i]);
        r.temperatureC[i] = Round2(celsius);
        r.temperatureF[i] = Round2(DataFormSupport::CelsiusToFahrenheit(celsius));
    }
}

bool CommandZEQ02001::DataSet_TH()
{
    return dataSet(true);
}

bool CommandZEQ02001::DataSet_TK()
{
    return dataSet(false);
}

void CommandZEQ02001::Mode_StopDownload()
{
    m_unit = m_core.TempMode();
    Port_Close();
    Command_Add(QStringLiteral("17"));
    Command_StatusList();
    PortSet();
    ComStart();
}

void CommandZEQ02001::Result_StopDownload(const QStringList& replies)
{
    Port_Close();
    Result_StatusRead(replies);
    const StatusValue& records = WorkingHardStatus()[StatusSlot::RecordCount];
    if (records.isEmpty() || records.toDouble() <= 0) {
        m_unit.reset();
        m_core.FailRun(RunResult::Failure::NoDownloadData);
        m_core.ShowMessage(LangageSet::GetMessageText(Msg::NoDownloadData));
        return;
    }
    m_core.CommandModeStart(ModeDownload);
}

void CommandZEQ02001::Mode_Download()
{
    m_doubtfulBlocks.clear();
    if (!m_unit)
        m_unit = m_core.TempMode();
    Port_Close();
    Command_DataRead();
    PortSet();
    ComStart();
    // Starting the run serves pending events; a run aborted meanwhile (the logger unplugged)
    // has already closed its progress, and one opened now would never be closed.
    const CommandEngine* engine = m_core.GetCommandEngine();
    if (!engine || engine->IsRunning())
        m_core.ProgressStart(ApplicationStatus::ProgressDownload);
}

void CommandZEQ02001::Result_Download(const QStringList& replies)
{
    Port_Close();
    // A run of the download reads either every block or, after it, the doubtful ones again.
    const bool read = m_doubtfulBlocks.empty() ? Reply_DataRead(replies) : takeRereads(replies);
    if (read && !m_doubtfulBlocks.empty()) {
        rereadDoubtfulBlocks();
        return;
    }
    if (read) {
        const bool secured = humidityDownload() ? DataSet_TH() : DataSet_TK();
        if (secured)
            m_core.CommandModeStart(ModeDownloadMark);
        else
            m_core.FailRun(RunResult::Failure::NotSecured);
        return;
    }
    m_doubtfulBlocks.clear();
    m_unit.reset();
    DataArray_Redim(0);
    m_core.ProgressEnd();
    m_core.FailRun(RunResult::Failure::DownloadFailure);
    m_core.ShowMessage(LangageSet::GetMessageText(Msg::DownloadFailure));
}

void CommandZEQ02001::DownloadCancel()
{
    if (CommandMode() == ModeDownload && m_link)
        m_link->ComEndAfterCurrent();
}

void CommandZEQ02001::Result_DownloadCancelled()
{
    m_core.FailRun(RunResult::Failure::Cancelled);
    Port_Close();
    m_doubtfulBlocks.clear();
    m_echoFailures = 0;
    m_unit.reset();
    DataArray_Redim(0);
    m_core.ProgressEnd();
}

void CommandZEQ02001::Mode_DownloadMark()
{
    Port_Close();
    Command_Entry(QStringLiteral("48"), Command_Make(QStringLiteral("48"), QStringLiteral("01")));
    PortSet();
    ComStart();
}

void CommandZEQ02001::Result_DownloadMark(const QStringList& replies)
{
    Port_Close();
    if (!replies.value(0).contains(QLatin1String("48")))
        return;
    HardStatus& s = WorkingHardStatus();
    s[StatusSlot::DownloadMark] = StatusValue::number(StatusWord::Downloaded);
    m_core.SetHardStatus(s);
}

void CommandZEQ02001::RegisterDownloadModes()
{
    RegisterMode(ModeStopDownload, &CommandZEQ02001::Mode_StopDownload,
                 &CommandZEQ02001::Result_StopDownload);
    RegisterMode(ModeDownload, &CommandZEQ02001::Mode_Download, &CommandZEQ02001::Result_Download);
    RegisterMode(ModeDownloadMark, &CommandZEQ02001::Mode_DownloadMark,
                 &CommandZEQ02001::Result_DownloadMark);
}

