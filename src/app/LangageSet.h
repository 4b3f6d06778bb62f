/*
 * Declares the text getters and the Msg index constants that callers pass to the message getter.
 * Each getter has a plain form using the fixed language. The three two-language tables also have a
 * _Lang form that takes the language code explicitly. The Msg values must stay equal to the
 * indexes in the message table, since lookups match by value, not by position.
 */
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Every text the program shows or writes, by table and index. English is in force;
// three tables also exist in Japanese so that files written in either language open.
namespace LangageSet {

// Language codes exactly as the table code switches on them; no other value has texts.
inline constexpr std::uint8_t Japanese = 0;
inline constexpr std::uint8_t English = 1;

// Always English in the shown code.
std::uint8_t GetLangage();

// Takes a Msg value. Indexes 19 to 21 are built from the product name, and unnamed or absent
// values give an empty text.
QString GetMessageText(int index);
QString GetColumnTitle(int kind);
// The language is an int here while the codes are uint8_t. Values other than 0 and 1 give an empty
// text.
QString GetColumnTitle_Lang(int language, int kind);
// An empty index (std::nullopt) asks for the "not set" word.
QString GetStatusText(std::optional<int> index);
QString GetStatusText_Lang(int language, std::optional<int> index);
QString GetInfoTitle(int index);
QString GetInfoTitle_Lang(int language, int index);
// Kinds 0 to 2 only, in English only.
QString GetDataKindText(int kind);
QString GetCompanyName();

} // namespace LangageSet

// Indexes of the message table (LangageSet::GetMessageText) by what the texts say.
namespace Msg {
// Numbering starts at 1. Each value is the index of the matching message-table entry, so
// renumbering a constant silently shows another text.
inline constexpr int High = 1;
inline constexpr int Low = 2;
inline constexpr int AverageTitle = 3;
inline constexpr int DateLabelSample = 4;
inline constexpr int SoftVersion = 5;
inline constexpr int MoreSettingsShown = 6;
inline constexpr int PanelShown = 7;
inline constexpr int MoreSettingsHidden = 8;
inline constexpr int PanelHidden = 9;
inline constexpr int FahrenheitSign = 10;
inline constexpr int WholeNumber = 11;
inline constexpr int OneDecimal = 12;
inline constexpr int TwoDecimals = 13;
inline constexpr int DigitsSample = 14;
inline constexpr int CelsiusSign = 15;
inline constexpr int CsvFilter = 16;
inline constexpr int ReservationDayPattern = 17;
inline constexpr int WebPage = 18;
// Indexes 19 to 21 name texts composed from the product name in GetMessageText, not table entries.
inline constexpr int StatusFrame = 19;
inline constexpr int PanelCaption = 20;
inline constexpr int PanelItem = 21;
inline constexpr int Ok = 22;
inline constexpr int WebPageItem = 23;
// 24 is skipped here, though the table holds a text under it that can be fetched only by the bare
// number.
inline constexpr int DateTimePattern = 25;
inline constexpr int HourPattern = 26;
inline constexpr int HourColonPattern = 27;
inline constexpr int MinutePattern = 28;
inline constexpr int ReservableFromPattern = 29;
inline constexpr int ReservableToPattern = 30;
inline constexpr int ReservationPattern = 31;
inline constexpr int DatePattern = 32;
inline constexpr int VersionItem = 33;
// 34 is skipped, yet the table has a text under it, reachable only by the bare number.
inline constexpr int Window = 35;
inline constexpr int WindowMenu = 36;
inline constexpr int WindowSelect = 37;
inline constexpr int Cancel = 38;
inline constexpr int GraphTab = 40;
// The table maps this index to an empty text, so fetching it returns an empty string just as an
// absent index would.
inline constexpr int GraphFrame = 41;
inline constexpr int Download = 42;
inline constexpr int DownloadIt = 43;
inline constexpr int NoDownloadData = 44;
inline constexpr int DownloadFailure = 45;
inline constexpr int Downloading = 46;
inline constexpr int ToolMenu = 47;
inline constexpr int Open = 48;
inline constexpr int DataInformation = 49;
inline constexpr int DataProgressing = 50;
inline constexpr int SaveQuestion = 51;
inline constexpr int Version = 52;
inline constexpr int VersionMenu = 53;
inline constexpr int FileMenu = 54;
inline constexpr int OpenTitle = 55;
inline constexpr int SaveTitle = 56;
inline constexpr int NotOpened = 57;
inline constexpr int NotSaved = 58;
inline constexpr int PrinterSelection = 59;
inline constexpr int Page = 60;
inline constexpr int PortRange = 61;
inline constexpr int RealTime = 62;
inline constexpr int RealTimeRecordCaption = 64;
inline constexpr int RecordingInRealTime = 65;
inline constexpr int ListPrint = 66;
inline constexpr int LogFrame = 67;
inline constexpr int TemporaryStop = 68;
inline constexpr int Undownloaded = 69;
inline constexpr int List = 70;
inline constexpr int Print = 71;
// 72 is skipped but has a table text, reachable only by the bare number.
inline constexpr int Printing = 73;
inline constexpr int TemperatureUnitSetting = 74;
inline constexpr int Fahrenheit = 75;
inline constexpr int TimesWord = 76;
inline constexpr int Start = 77;
inline constexpr int RecModeSetting = 78;
inline constexpr int PreviousDataLost = 79;
inline constexpr int StopAndDownload = 80;
inline constexpr int RecordStartCaption = 81;
inline constexpr int RecordStart = 82;
inline constexpr int ReserveCheck = 83;
inline constexpr int IntervalFrame = 84;
inline constexpr int NoRecord = 85;
inline constexpr int Update = 86;
inline constexpr int Retry = 87;
inline constexpr int Minimum = 88;
// 89 has no name, so Maximum follows Minimum at 90.
inline constexpr int Maximum = 90;
inline constexpr int ClockSetting = 91;
inline constexpr int AutoScroll = 92;
inline constexpr int End = 93;
inline constexpr int EndItem = 94;
inline constexpr int Cascade = 95;
inline constexpr int TileSideBySide = 97;
inline constexpr int Centigrade = 98;
inline constexpr int Setting = 99;
inline constexpr int SettingItem = 100;
inline constexpr int SetIt = 101;
inline constexpr int AllRange = 102;
inline constexpr int RecordingStart = 103;
inline constexpr int RecordingRestart = 104;
inline constexpr int RealEnd = 105;
inline constexpr int NotBegun = 107;
inline constexpr int BatteryExchange = 108;
inline constexpr int NoRegistration = 109;
inline constexpr int ForbiddenNameCharacters = 110;
inline constexpr int RecoNameSetting = 111;
inline constexpr int DisplayData = 112;
inline constexpr int GraphPrint = 113;
inline constexpr int Average = 114;
inline constexpr int Save = 115;
inline constexpr int Unconnection = 116;
inline constexpr int Some = 117;
inline constexpr int ReservationCancel = 118;
inline constexpr int ReservableDates = 119;
inline constexpr int InfoPrint = 120;
inline constexpr int DateSpacePattern = 121;
inline constexpr int EndFrame = 122;
inline constexpr int CommunicationFault = 123;
inline constexpr int RealEnded = 124;
inline constexpr int CapacityNote = 125;
} // namespace Msg
