#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

inline constexpr int SimMemoryRecords = 15000;

// Everything the logger keeps. Tests set and read it directly.
struct SimState {
    int firmwareMajor = 1;
    int firmwareMinor = 2;

    double clock = 0.0; // logger clock, days since 1899-12-30; runs with the simulator's clock

    int intervalValue = 10; // 1..255
    int intervalUnit = 0;   // 0 seconds, 1 minutes
    std::optional<double> startTime; // first record of the stored recording
    // How far "01" has moved the clock since the recording started: samples keep their pace.
    double sampleClockShift = 0.0;

    bool recording = false;
    bool paused = false;

    bool reserved = false;
    int reserveDay = 0;
    int reserveHour = 0;
    int reserveMinute = 0;
    int reserveIntervalValue = 0;
    int reserveIntervalUnit = 0;

    bool alarmUpperOn = false;
    bool alarmLowerOn = false;
    quint16 alarmUpperCount = 0; // 15-bit sensor temperature counts
    quint16 alarmLowerCount = 0;

    int recordCount = 0;   // records held, at most SimMemoryRecords
    int writePosition = 0; // 1-based memory position of the last record written
    int wrapCount = 0;     // how often a loop recording has restarted at position 1
    bool loopMode = false; // mode of the stored recording
    bool loopSetting = false; // mode for the next recording ("43" / "50")

    quint16 batteryRaw = 0x03B0; // 3.0 V, a fresh cell
    bool batteryLow = false;
    bool batteryAbnormalEnd = false;

    QByteArray name = "AB12";
    bool downloaded = false;

    // Memory positions 1..15000 at indexes 0..14999: (channel 1, channel 2) raw counts.
    std::vector<std::pair<quint16, quint16>> memory =
        std::vector<std::pair<quint16, quint16>>(SimMemoryRecords, { 0, 0 });
};

// Misbehaviour switches. The counters count down with every command they affect.
struct SimFaults {
    int silentCommands = 0;    // ignore the next N commands entirely
    int errReplies = 0;        // answer "ERR\r" to the next N commands (they take no effect)
    int wrongEchoes = 0;       // answer the next N commands with a wrong code (they take effect)
    int shortBlockRecords = 0; // every "21" reply carries this many records fewer
    int extraBlockRecords = 0; // ... or this many more
    // One hex digit of record `corruptRecord` (numbered as "21" numbers records) is changed in
    // the next `corruptReads` "21" replies that carry it, into a count that no model's sensor
    // gives; six reads in a row are changed six different ways.
    int corruptRecord = 0;
    int corruptReads = 0;
    QByteArray extraBytes;     // appended once, to the next reply
    bool paced = false;        // send replies at the real 115200 baud (11520 bytes/s)
    bool dropCarriageReturn = false; // the next reply goes without its CR
};
