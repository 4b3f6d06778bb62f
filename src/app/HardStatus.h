#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>

// One slot of the device status record: the empty text, a number, a text or a date-time.
// The empty text is distinct from 0.
class StatusValue {
public:
    enum class Kind { Empty, Number, Text, DateTime };

    StatusValue() = default;
    static StatusValue number(double value);
    static StatusValue text(const QString& value);
    static StatusValue dateTime(double days);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNumber() const { return m_kind == Kind::Number; }
    // Number or date-time value; 0 for the empty text, the leading number of a text.
    double toDouble() const;
    int toInt() const; // toDouble() truncated towards zero
    // Numbers in general form, date-times as "yyyy/mm/dd hh:nn:ss", texts as they are.
    QString toText() const;

    bool operator==(const StatusValue&) const = default;

private:
    Kind m_kind = Kind::Empty;
    double m_number = 0.0;
    QString m_text;
};

// The slots of the device status record, in the order the CSV file and the record start
// dialog hand them over.
enum class StatusSlot : int {
    Model = 0,             // "KV710-TH", "KV810-TK", "QY-710TH" or "QY-810TK"
    Firmware,              // "v1.02"
    RecordingState,        // StatusWord::Stopped, Recording or Paused
    ReservationState,      // StatusWord::NoReservation or Reserved
    BatteryState,          // StatusWord::BatteryNormal or VoltageLow
    AbnormalEnd,           // StatusWord::NoAbnormality or BatteryAbnormalEnd
    BatteryVoltage,        // volts, one decimal
    RecordingStart,        // date-time
    IntervalValue,         // 1..255
    IntervalUnit,          // StatusWord::Seconds or Minutes
    RecordCount,           // records held; 15000 once the loop memory has wrapped
    WritePosition,         // in records
    ReservedStart,         // date-time; only its day of month, hour and minute count
    ReservedIntervalValue, // 1..255
    ReservedIntervalUnit,  // StatusWord::Seconds or Minutes
    StoredMode,            // StatusWord::OneTime or Loop: how the stored records were made
    LoopWrapCount,         // 0..4
    RecognitionName,       // exactly 4 characters
    DownloadMark,          // StatusWord::NotDownloaded or Downloaded
    UpperAlarmSwitch,      // StatusWord::On or Off
    LowerAlarmSwitch,      // StatusWord::On or Off
    UpperLimitC,           // whole degrees
    LowerLimitC,
    UpperLimitF,
    LowerLimitF,
    LoggerClock,           // date-time when read
    FirstRecordTime,       // date-time of the first record held
    LastRecordTime,        // date-time of the last record held
    SourceFile,            // file name, only in records read from a CSV file
    NextRecordMode,        // StatusWord::OneTime or Loop for the next recording
    ShortestInterval,      // seconds: 2 on the humidity models, 5 on the thermocouple models
};

inline constexpr int HardStatusSlotCount = 31;
inline constexpr int HardStatusTextCount = 21;

// Every slot in layout order, for code that walks the whole record.
inline constexpr std::array<StatusSlot, HardStatusSlotCount> AllStatusSlots = [] {
    std::array<StatusSlot, HardStatusSlotCount> all{};
    for (int i = 0; i < HardStatusSlotCount; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<StatusSlot>(i);
    return all;
}();

// The status word codes that slots hold (LangageSet::GetStatusText shows them).
namespace StatusWord {
inline constexpr int Seconds = 0;
inline constexpr int Minutes = 1;
inline constexpr int On = 2;
inline constexpr int Off = 3;
inline constexpr int Stopped = 4;
inline constexpr int Recording = 5;
inline constexpr int Paused = 6;
inline constexpr int NoReservation = 7;
inline constexpr int Reserved = 8;
inline constexpr int BatteryNormal = 9;
inline constexpr int VoltageLow = 10;
inline constexpr int NoAbnormality = 11;
inline constexpr int BatteryAbnormalEnd = 12;
inline constexpr int OneTime = 13;
inline constexpr int Loop = 14;
inline constexpr int NotDownloaded = 15;
inline constexpr int Downloaded = 16;
inline constexpr int Points = 17;
} // namespace StatusWord

// The device status record, addressed by slot name. Files that store the record as a row
// of fields reach the slots in order through begin() and end().
class HardStatus {
public:
    using Slots = std::array<StatusValue, HardStatusSlotCount>;

    StatusValue& operator[](StatusSlot slot) { return m_slots[static_cast<std::size_t>(slot)]; }
    const StatusValue& operator[](StatusSlot slot) const { return m_slots[static_cast<std::size_t>(slot)]; }

    Slots::iterator begin() { return m_slots.begin(); }
    Slots::iterator end() { return m_slots.end(); }
    Slots::const_iterator begin() const { return m_slots.begin(); }
    Slots::const_iterator end() const { return m_slots.end(); }
    static constexpr std::size_t size() { return HardStatusSlotCount; }
    void fill(const StatusValue& value) { m_slots.fill(value); }

    bool operator==(const HardStatus&) const = default;

private:
    Slots m_slots{};
};

// The 21 display texts of a status record, in the language in force; the alarm limits in
// Fahrenheit when tempMode is 1, else in Celsius.
QStringList HardStatusText(const HardStatus& status, int tempMode);
