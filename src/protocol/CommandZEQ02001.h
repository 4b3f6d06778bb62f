#pragma once

#include "ApplicationCore.h"
#include "DeviceLink.h"
#include "HardStatus.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The logger protocol of device type "ZEQ02001" for one logger: its frames and command
// queue, its modes, its working status record and the records of a download. Every
// operation is a member, so two loggers have two of these and never share a state.
//
// Every request for logger work is a mode number. A mode is a list builder and, for modes
// that send commands, a result handler:
//   - the builder runs from ModeCommandSet after Command_Clear(mode). A builder of a mode
//     that talks to the logger closes the port (Port_Close), queues frames (Command_Add /
//     Command_Entry with Command_Make, or Command_StatusList), calls PortSet() and
//     ComStart(). Real-time modes skip Port_Close and PortSet.
//   - the handler gets the reply list after the common checks of ModeResult have passed:
//     no "TimeOut"/"ComPortError" reply, every reply echoes its code. Mode 1 alone gets its
//     replies without these checks (the port search judges silence itself).
// A role file (StatusRead.cpp, Download.cpp, RealTime.cpp...) defines its builders and
// handlers and a Register...Modes() member that calls RegisterMode for each of its modes;
// that member is added to Protocol_InstallModes in ModeList.cpp. A handler that starts a
// follow-up mode calls the core's CommandModeStart.
class CommandZEQ02001 : public DeviceProtocol {
public:
    using ModeBuilder = void (CommandZEQ02001::*)();
    using ModeHandler = void (CommandZEQ02001::*)(const QStringList& replies);

    // --- The status record (StatusRecord.cpp) ---
    static constexpr char ModelKV710TH[] = "KV710-TH";
    static constexpr char ModelKV810TK[] = "KV810-TK";
    static constexpr char ModelQY710TH[] = "QY-710TH";
    static constexpr char ModelQY810TK[] = "QY-810TK";
    static constexpr int LoggerMemoryRecords = 15000;

    // --- Modes (ModeTable.cpp and the role files) ---
    static constexpr quint16 ModeCount = 16;
    static constexpr quint16 ModePortSearch = 0;
    static constexpr quint16 ModeModelCheck = 1;
    static constexpr quint16 ModeStatusRead = 2;
    static constexpr quint16 ModeRecStart = 3;
    static constexpr quint16 ModeStopDownload = 4;
    static constexpr quint16 ModeDownload = 5;
    static constexpr quint16 ModeReserve = 7;
    static constexpr quint16 ModeReserveCancel = 8;
    static constexpr quint16 ModeClockSet = 9;
    static constexpr quint16 ModeRecoNameSet = 10;
    static constexpr quint16 ModeRecModeSet = 11;
    static constexpr quint16 ModeRealFirst = 13;
    static constexpr quint16 ModeRealNext = 14;
    static constexpr quint16 ModeDownloadMark = 15;

    static constexpr int HighestPortNumber = 16;
    static constexpr int DownloadBlockRecords = 1000;
    // The alarm field holds the sensor count in bits 0..14 and the switch in bit 15.
    static constexpr int AlarmCountHighest = 0x7FFF;
    static constexpr int AlarmSwitchBit = 0x8000;

    // The record arrays of a download, each 0..N with N = the record count of the status, sized by every
    // status read. Channel arrays get their kind in element 0 when a data set is built.
    struct RecordArrays {
        std::vector<qint32> rawChannel1;
        std::vector<qint32> rawChannel2;
        std::vector<double> timeStamps;
        std::vector<int> marks;
        std::vector<double> humidity;
        std::vector<double> temperatureC;
        std::vector<double> dewPointC;
        std::vector<double> temperatureF;
        std::vector<double> dewPointF;
    };

    struct RealCounts {
        qint32 channel1 = 0;
        qint32 channel2 = 0;
    };

    // Reports to `core`; `link` (not owned) may be set later.
    explicit CommandZEQ02001(ApplicationCore& core, DeviceLink* link = nullptr);
    CommandZEQ02001(const CommandZEQ02001&) = delete;
    CommandZEQ02001& operator=(const CommandZEQ02001&) = delete;

    ApplicationCore& Core() const { return m_core; }

    // DeviceProtocol
    void ModeCommandSet(quint16 mode) override;
    void ModeResult(const QStringList& replies) override;
    void DownloadCancel() override;

    // --- The status record and its decoders (StatusRecord.cpp) ---
    HardStatus& WorkingHardStatus() { return m_hardStatus; }
    const HardStatus& WorkingHardStatus() const { return m_hardStatus; }
    void HardStatus_INIT();
    void Protocol_Reset();

    // The model of the last accepted "00" reply; emptied when a port search starts.
    QString ModelName() const { return m_modelName; }
    void SetModelName(const QString& model);
    static bool IsThermocoupleModel(const QString& model);
    static bool IsHumidityModel(const QString& model);

    // Hexadecimal digits at 1-based position `position` of the field, `count` characters;
    // empty when the field is too short there or a character is no hexadecimal digit.
    static std::optional<int> HexAt(QStringView field, int position, int count);

    // Replaces reply by its data field (the second blank-separated token, the first when
    // there is only one; the trailing CR stays) and decodes it into the working record.
    bool Reply_Parse(const QString& code, QString& reply);
    // The second blank-separated token without its CR as hexadecimal; 0 when it does not parse.
    static qint32 Reply_HexValue(const QString& reply);

    bool Reply_ModelVersion(QStringView field);
    bool Reply_Clock(QStringView field);
    bool Reply_RecInterval(QStringView field);
    bool Reply_RecStartTime(QStringView field);
    bool Reply_Reserve(QStringView field);
    bool Reply_AlarmUpper(QStringView field);
    bool Reply_AlarmLower(QStringView field);
    bool Reply_DataCount(QStringView field);
    bool Reply_State(QStringView field);
    bool Reply_LoopState(QStringView field);
    bool Reply_Battery(QStringView field);
    bool Reply_RecoName(QStringView field);
    bool Reply_DownloadFlag(QStringView field);
    bool Reply_RecMode(QStringView field);

    // --- The mode table (ModeTable.cpp, ModeList.cpp) ---
    void RegisterMode(quint16 mode, ModeBuilder builder, ModeHandler handler);
    bool ModeRegistered(quint16 mode) const;
    // Registers every mode of the protocol; safe to call more than once.
    void Protocol_InstallModes();
    // Runs in a row whose replies failed the echo check, shared by all modes.
    int EchoFailureCount() const { return m_echoFailures; }
    // A new session starts with a clean count.
    void ResetEchoFailures();

    // --- Frames, the command queue and the link (CommandFrames.cpp) ---
    void SetDeviceLink(DeviceLink* link);
    DeviceLink* Link() const { return m_link; }

    // Code, a blank, the parameter (possibly empty) and CR.
    static QString Command_Make(const QString& code, const QString& parameter);
    void Command_Entry(const QString& code, const QString& frame);
    void Command_Add(const QString& code);
    // Stores the mode now being built and empties the queue.
    void Command_Clear(quint16 mode);

    quint16 CommandMode() const { return m_mode; }
    int CommandCount() const;
    QStringList QueuedCodes() const;
    QList<QByteArray> QueuedFrames() const;

    // The last two / four hexadecimal digits (capital letters) of value, zero-padded.
    static QString HexByte(qint64 value);
    static QString HexWord(qint64 value);

    // The port number the protocol's runs use; stepped down by the port search.
    quint8 ComPortNumber() const { return m_comPortNumber; }
    void SetComPortNumber(quint8 port);

    static LinkParameters ProtocolLinkParameters();
    // Port_Setting with the protocol's link parameters on ComPortNumber.
    void PortSet();
    // Hands the queued frames to the engine.
    void ComStart();
    // The same for the first run on a port opened for a logger: replies still on their way
    // to a program that went away are waited out and dropped first.
    void ComStartOnQuietLine();
    void Port_Close();

    // Progress closed, queue dropped, real-time recording ended.
    void Com_Abort();

    // --- Port search (PortSearch.cpp): reset pulse, then "00" from the driver's port down ---
    void Mode_PortSearch();
    void Mode_ModelCheck();
    void Result_ModelCheck(const QStringList& replies);
    void RegisterPortSearchModes();

    // --- The status read and the record time stamps (StatusRead.cpp) ---
    RecordArrays& Records() { return m_records; }
    const RecordArrays& Records() const { return m_records; }
    // Sizes every record array to 0..n, all entries 0; n = 0 frees them.
    void DataArray_Redim(int n);

    // "00", "02", "12", "13", "15", "23", "42", "44", "45", "47", "49", "50", and "1A", "1B"
    // unless ModelName is a thermocouple model.
    QStringList StatusListCodes() const;
    // Empties the working status record and queues the status list.
    void Command_StatusList();

    void DataTime_Set();

    void Mode_StatusRead();
    void Result_StatusRead(const QStringList& replies);
    // Modes that change a setting: "Set it", then as the status read.
    void Result_SettingDone(const QStringList& replies);
    void RegisterStatusModes();

    // --- Settings (SettingCommands.cpp): start a recording now, register or cancel a
    // reserved start, set the clock, the recognition name or the record mode. Their values
    // come from the core's RecordSetting; every queue ends with the status list. ---
    static QString RecoNameParameter(const HardStatus& setting);
    static QString RecModeParameter(const HardStatus& setting);
    // Two-digit year, month, day, hour (24-hour), minute, second of `now`, as hex bytes.
    static QString ClockParameter(double now);
    // The sensor count of a limit in °C, rounded to nearest (halves to even) and held
    // inside the 15 bits of the alarm field, so a limit the sensor cannot represent never
    // reaches the switch bit.
    static int AlarmSensorCount(double celsius);
    // The upper or lower alarm limit in Celsius as the sensor count, bit 15 set when the switch is 2 (on).
    static QString AlarmParameter(const StatusValue& switchSlot, const StatusValue& limitSlot);
    static QString IntervalParameter(const HardStatus& setting);
    static QString ReserveTimeParameter(const HardStatus& setting);

    void Command_RecoName();
    void Command_RecMode();
    // Reads the computer's clock now, when the list is built.
    void Command_ClockSet();
    void Command_AlarmUpper();
    void Command_AlarmLower();
    void Command_RecStart();
    void Command_Reserve();

    void Mode_RecStart();
    void Mode_Reserve();
    void Mode_ReserveCancel();
    void Mode_ClockSet();
    void Mode_RecoNameSet();
    void Mode_RecModeSet();
    void RegisterSettingModes();

    // --- The download (Download.cpp): stop and status (mode 4), the "21" blocks (mode 5),
    // the records back into time order and converted, a data window opened with them, then
    // the downloaded mark (mode 15). ---

    // "21" parameters for `recordCount` records: first and last record number of each
    // block of 1000 as hex words ("000103E8", "03E907D0", ...).
    static QStringList DataReadParameters(int recordCount);
    // One "21" per block of the status record count.
    void Command_DataRead();
    // Fills the raw arrays from the "21" replies of the run and restores their time order.
    // Fails when a reply lacks "21 " or its CR, when a record is not eight hexadecimal
    // digits, or when the record count differs from the status record count.
    // The link has no checksum: a block holding a record that the model's sensor cannot give
    // (RecordInRange) is kept as doubtful, and the time order waits until a second read of
    // it agrees (DoubtfulBlockCount).
    bool Reply_DataRead(const QStringList& replies);
    // On the humidity models both counts within the sensor's bits and at most 100 % humidity;
    // on the thermocouple models both counts within their tables.
    static bool RecordInRange(bool humidityModel, qint32 channel1, qint32 channel2);
    // Reads of one doubtful block in all, the first included, for two of them to agree: as
    // often as the engine sends a command that gets no reply.
    static int BlockReadLimit();
    // Blocks of the download under way whose reads have not agreed yet.
    int DoubtfulBlockCount() const { return static_cast<int>(m_doubtfulBlocks.size()); }
    // A wrapped loop memory (wrap count above 0, write position below 15000) in time
    // order: the record after the write position becomes record 1.
    void LoopData_Sort(std::vector<qint32>& records) const;

    // Per-record conversion into the record arrays, each value rounded with Round2.
    void DataConvert_TH();
    void DataConvert_TK();
    // Conversion, the channel list in the download's unit, the data window, arrays freed. False
    // when the window has not secured the data (DataWindow::SecureDownload).
    bool DataSet_TH();
    bool DataSet_TK();

    void Mode_StopDownload();
    void Result_StopDownload(const QStringList& replies);
    void Mode_Download();
    void Result_Download(const QStringList& replies);
    void Mode_DownloadMark();
    void Result_DownloadMark(const QStringList& replies);
    // A download cancelled from its progress: what was read is dropped, the logger keeps its
    // data not downloaded.
    void Result_DownloadCancelled();
    void RegisterDownloadModes();

    // --- Real-time readings (RealTime.cpp): "31" and "32" read the current raw counts,
    // converted like a downloaded record and handed to the core's RealDataForm. ---
    void Command_RealData();
    // The counts of the "31" and "32" replies of the run (Reply_HexValue, 0 when unreadable).
    RealCounts RealData_Counts(const QStringList& replies) const;
    // One sample: channels 0..1, element 0 the kind, element 1 the value rounded with
    // Round2; unit 1 Fahrenheit, anything else Celsius.
    static std::vector<std::vector<double>> RealData_TH(const RealCounts& counts, int unit);
    static std::vector<std::vector<double>> RealData_TK(const RealCounts& counts, int unit);
    // By the status model and the unit of the recording under way.
    std::vector<std::vector<double>> RealData_Convert(const QStringList& replies) const;

    void Mode_RealFirst();
    void Mode_RealNext();
    // A sample for which no window is registered any more is dropped.
    void Result_RealFirst(const QStringList& replies);
    void Result_RealNext(const QStringList& replies);
    void RegisterRealTimeModes();

private:
    struct ModeEntry {
        ModeBuilder builder = nullptr;
        ModeHandler handler = nullptr;
    };
    struct QueueEntry {
        QString code;
        QByteArray frame;
    };
    // A block of a download read again until two of its reads agree.
    struct DoubtfulBlock {
        QString frame;           // its "21" command
        std::size_t firstRecord; // array index of its first record
        qint64 records;          // records of its first read
        QStringList reads;       // the data fields read so far
    };

    const ModeEntry* entryOf(quint16 mode) const;
    bool alarm(QStringView field, StatusSlot switchSlot, StatusSlot celsiusSlot, StatusSlot fahrenheitSlot);
    void sizeArrays(std::size_t size);
    int slotCount(StatusSlot slot) const;
    std::vector<std::vector<double>> channelList(bool humidityModel);
    bool dataSet(bool humidityModel);
    bool humidityDownload() const;
    std::optional<qint64> blockRecords(QStringView field, std::size_t first, bool humidityModel,
                                       bool& doubtful);
    bool takeRereads(const QStringList& replies);
    void rereadDoubtfulBlocks();
    void queue(const QString& code, const QString& parameter);
    void runWithStatusList(ModeBuilder commands);
    void recStartCommands();
    void reserveCommands();
    void reserveCancelCommands();
    void queueAndStart();

    ApplicationCore& m_core;
    DeviceLink* m_link = nullptr;

    HardStatus m_hardStatus;
    QString m_modelName;

    std::array<ModeEntry, ModeCount> m_modes{};
    int m_echoFailures = 0;

    QList<QueueEntry> m_queue;
    quint16 m_mode = 0;
    quint8 m_comPortNumber = 0;

    RecordArrays m_records;
    std::vector<DoubtfulBlock> m_doubtfulBlocks;
    // The unit of the download or real-time recording under way, taken from the core when it
    // starts, so a setting changed meanwhile cannot mix units within one data set.
    std::optional<std::uint8_t> m_unit;
    std::uint8_t operationUnit() const;
};
