/*
 * Serves every user-visible text from constant tables keyed by an integer index. Lookups scan a
 * table from front to back and return the first entry whose index matches, or an empty string when
 * none does. Message and data-kind texts come in one language. Column titles, status words and
 * information titles carry Japanese and English, and select picks one by language code. The
 * getters without a language argument pass GetLangage, which is fixed to English, to their _Lang
 * twins, so only callers of the _Lang functions ever receive Japanese.
 */
#include "LangageSet.h"

#include "ApplicationStatus.h"

#include <array>
#include <cstddef>

namespace LangageSet {
namespace {

// One text of a single-language table. The index is the number callers pass, not the position in
// the array, so entries may skip indexes and need no order.
struct Entry {
    int index;
    const char* text; // UTF-8
};

// Entries 19 to 21 join the product name at fetch time; indexes 39, 63, 89, 96 and 106
// carry no text.
constexpr Entry MessageTable[] = {
    {Msg::High, "   High"},
    {Msg::Low, "   Low"},
    {Msg::AverageTitle, "   Average"},
    {Msg::DateLabelSample, "  0000/00/00  "},
    {Msg::SoftVersion, "Application soft version"},
    {Msg::MoreSettingsShown, "▲  more settings  ▲"},
    {Msg::PanelShown, "▲▲"},
    {Msg::MoreSettingsHidden, "▼  more settings  ▼"},
    {Msg::PanelHidden, "▼▼"},
    {Msg::FahrenheitSign, "°F"},
    {Msg::WholeNumber, "0"},
    {Msg::OneDecimal, "0.0"},
    {Msg::TwoDecimals, "0.00"},
    {Msg::DigitsSample, "0123456789"},
    {Msg::CelsiusSign, "°C"},
    {Msg::CsvFilter, "csv\u3000File\u3000(*.csv)"},
    {Msg::ReservationDayPattern, "hh:nn the ddth"},
    {Msg::WebPage, "https://www.brennmoor.example/kelvarin"},
    {Msg::Ok, "OK"},
    {Msg::WebPageItem, "ZEQ WEB PAGE (&W)"},
    {24, "yyyy/mm/dd hh:00:00"},
    {Msg::DateTimePattern, "yyyy/mm/dd hh:nn:ss"},
    {Msg::HourPattern, "yyyy/mm/dd hh"},
    {Msg::HourColonPattern, "yyyy/mm/dd hh:"},
    {Msg::MinutePattern, "yyyy/mm/dd hh:nn"},
    {Msg::ReservableFromPattern, "yyyy/mm/dd hh:nn:00 - "},
    {Msg::ReservableToPattern, "yyyy/mm/dd hh:nn:00"},
    {Msg::ReservationPattern, "yyyy/mm/dd hh:nn"},
    {Msg::DatePattern, "yyyy/mm/dd"},
    {Msg::VersionItem, "Application version (&V)"},
    {34, "Alarm setting"},
    {Msg::Window, "Window"},
    {Msg::WindowMenu, "Window (&W)"},
    {Msg::WindowSelect, "Selection of window(&M) "},
    {Msg::Cancel, "Cancel"},
    {Msg::GraphTab, "Graph"},
    {Msg::GraphFrame, ""},
    {Msg::Download, "Download"},
    {Msg::DownloadIt, "Do you download it?"},
    {Msg::NoDownloadData, "There is no download data"},
    {Msg::DownloadFailure, "Download failure"},
    {Msg::Downloading, "Be downloading it"},
    {Msg::ToolMenu, "Tool (&T)"},
    {Msg::Open, "Opens the data file(&O) "},
    {Msg::DataInformation, "Data information"},
    {Msg::DataProgressing, "Data is progressing"},
    {Msg::SaveQuestion, "Is data saved?"},
    {Msg::Version, "Version"},
    {Msg::VersionMenu, "Version (&V)"},
    {Msg::FileMenu, "File (&F)"},
    {Msg::OpenTitle, "The file is opened"},
    {Msg::SaveTitle, "The file is saved"},
    {Msg::NotOpened, "The file was not opened"},
    {Msg::NotSaved, "The file was not able to be saved"},
    {Msg::PrinterSelection, "Printer selection"},
    {Msg::Page, "Page"},
    {Msg::PortRange, "Please set the port number to 1-16"},
    {Msg::RealTime, "Real time"},
    {Msg::RealTimeRecordCaption, "Realtime record"},
    {Msg::RecordingInRealTime, "It is recording in real time. "},
    {Msg::ListPrint, "List print"},
    {Msg::LogFrame, "Log"},
    {Msg::TemporaryStop, "Temporary stop"},
    {Msg::Undownloaded, "There is data to which as much as one degree is not downloaded"},
    {Msg::List, "List"},
    {Msg::Print, "Print"},
    {72, "Print selection"},
    {Msg::Printing, "Be printing"},
    {Msg::TemperatureUnitSetting, "Temperature Unit Setting"},
    {Msg::Fahrenheit, "Fahrenheit"},
    {Msg::TimesWord, "Times "},
    {Msg::Start, "Start"},
    {Msg::RecModeSetting, "Record mode setting"},
    {Msg::PreviousDataLost, "When the record is started, the previous data is lost "},
    {Msg::StopAndDownload, "The record is stopped and download it "},
    {Msg::RecordStartCaption, "Record start"},
    {Msg::RecordStart, "Record start/         Reservation registration"},
    {Msg::ReserveCheck, "The record start date is reserved"},
    {Msg::IntervalFrame, "Record interval"},
    {Msg::NoRecord, "There is no record"},
    {Msg::Update, "Update"},
    {Msg::Retry, "Do you retry it?"},
    {Msg::Minimum, "Minimum"},
    {Msg::Maximum, "Maximum"},
    {Msg::ClockSetting, "Clock setting"},
    {Msg::AutoScroll, "Automatic scroll"},
    {Msg::End, "End"},
    {Msg::EndItem, "End (&X)"},
    {Msg::Cascade, "It piles it up (&D)"},
    {Msg::TileSideBySide, "It lines up (&T)"},
    {Msg::Centigrade, "Centigrade"},
    {Msg::Setting, "Setting"},
    {Msg::SettingItem, "Setting (&S)"},
    {Msg::SetIt, "Set it"},
    {Msg::AllRange, "All range display"},
    {Msg::RecordingStart, "Recording start"},
    {Msg::RecordingRestart, "Recording restart"},
    {Msg::RealEnd, "Recording end"},
    {Msg::NotBegun, "The communication was not able to begin"},
    {Msg::BatteryExchange, "Battery exchange"},
    {Msg::NoRegistration, "There is no registration"},
    {Msg::ForbiddenNameCharacters, "The following character cannot be used for the recognition name"},
    {Msg::RecoNameSetting, "Recognition name setting"},
    {Msg::DisplayData, "Display data"},
    {Msg::GraphPrint, "Graph Print (Displayed area only)"},
    {Msg::Average, "Average "},
    {Msg::Save, "Save (csv)"},
    {Msg::Unconnection, "Unconnection"},
    {Msg::Some, "Some"},
    {Msg::ReservationCancel, "Reservation cancellation"},
    {Msg::ReservableDates, "Date when the reservation can be registered"},
    {Msg::InfoPrint, "Print"},
    {Msg::DateSpacePattern, "yyyy/mm/dd "},
    {Msg::EndFrame, "(15,000 point date)"},
    {Msg::CommunicationFault, "Communication fault"},
    {Msg::RealEnded, "A real-time record is ended."},
    {Msg::CapacityNote, "A real-time record does the record stop by 500,000 points. "},
};

// One text in both languages under a single index; the language code decides which pointer select
// returns.
struct TwoLanguageEntry {
    int index;
    const char* japanese;
    const char* english;
};

// Column titles by kind. Only kinds 0, 1, 3 and 11 to 15 exist, so any other kind, 2 for one,
// yields an empty string.
constexpr TwoLanguageEntry ColumnTitleTable[] = {
    {0, "番号", "Number"},
    {1, "日時", "Date"},
    {3, "備考", "Remarks"},
    {11, "温度[℃]", "Temperature [°C]"},
    {12, "温度[°F]", "Temperature [°F]"},
    {13, "湿度[%RH]", "Humidity [%RH]"},
    {14, "露点[℃]", "Dew point [°C]"},
    {15, "露点[°F]", "Dew point [°F]"},
};

// Status words 0 to 17. A present index outside that range gives an empty string, not the not-set
// word.
constexpr TwoLanguageEntry StatusWordTable[] = {
    {0, "秒", "Second "},
    {1, "分", "Minute"},
    {2, "ＯＮ", "ON"},
    {3, "ＯＦＦ", "OFF"},
    {4, "記録停止中", "The record is stopping "},
    {5, "記録中", "Be recording "},
    {6, "一時停止中", "It is stopping temporarily"},
    {7, "予約無し", "There is no reservation "},
    {8, "予約登録中", "It is reserving it"},
    {9, "正常", "Normality"},
    {10, "電圧低下", "Voltage decrease"},
    {11, "異常なし", "Abnormality none"},
    {12, "電池異常により記録終了", "Abnormal termination of battery"},
    {13, "ワンタイム", "One time"},
    {14, "ループ", "Loop"},
    {15, "未ダウンロード", "Undownload"},
    {16, "ダウンロード済み", "Downloaded it "},
    {17, "点", "Point"},
};

// Reached only through select when the status index is empty. It sits in no table, so lookup never
// matches its index of -1.
constexpr TwoLanguageEntry StatusNotSet = {-1, "未設定", "Unsetting"};

// Information titles 0 to 20. Some titles repeat under two indexes, and each index is found on its
// own.
constexpr TwoLanguageEntry InfoTitleTable[] = {
    {0, "認識名称", "Recognition name"},
    {1, "先頭記録日時", "First record date"},
    {2, "最終記録日時", "Final record date"},
    {3, "記録間隔", "Record interval"},
    {4, "記録点数", "Record point"},
    {5, "機種名", "Model name"},
    {6, "ﾌｧｰﾑｳｪｱﾊﾞｰｼﾞｮﾝ", "Firmware version"},
    {7, "動作状態", "State of operation"},
    {8, "電池電圧", "Voltage of battery"},
    {9, "記録開始日時", "Record start date"},
    {10, "記録モード", "Record mode"},
    {11, "アラーム", "Alarm"},
    {12, "上限温度", "Temp Alarm (Max)"},
    {13, "下限温度", "Temp Alarm (Min)"},
    {14, "アラーム上限温度", "Temp Alarm (Max)"},
    {15, "アラーム下限温度", "Temp Alarm (Min)"},
    {16, "ループ回数", "Loop frequency"},
    {17, "記録開始日時", "Record start date"},
    {18, "記録間隔", "Record interval"},
    {19, "時計", "Clock"},
    {20, "予約", "Reservation"},
};

// Kinds of data by their source, single-language, indexes 0 to 2.
constexpr Entry DataKindTable[] = {
    {0, "Download data"},
    {1, "Realtime data"},
    {2, "File data"},
};

constexpr char CompanyName[] = "Brennmoor Ltd.";

// N is deduced from the array reference, so each table is passed whole and no separate length can
// drift from it.
template <std::size_t N>
QString lookup(const Entry (&table)[N], int index)
{
    // A linear scan, so the cost grows with the table. When an index appears twice, the earlier
    // entry wins.
    for (const Entry& entry : table) {
        if (entry.index == index)
            return QString::fromUtf8(entry.text);
    }
    // An index absent from the table ends here with an empty QString; 0 in the message table is
    // one such index.
    return {};
}

// Only Japanese (0) and English (1) are known. Any other code gives an empty string rather than
// falling back to a default language.
QString select(const TwoLanguageEntry& entry, int language)
{
    switch (language) {
    case Japanese:
        return QString::fromUtf8(entry.japanese);
    case English:
        return QString::fromUtf8(entry.english);
    default:
        return {};
    }
}

// Finds the entry by index first and then lets select choose the language. A known index with an
// unknown language code and an unknown index both come back empty.
template <std::size_t N>
QString lookup(const TwoLanguageEntry (&table)[N], int language, int index)
{
    for (const TwoLanguageEntry& entry : table) {
        if (entry.index == index)
            return select(entry, language);
    }
    return {};
}

} // namespace

// Fixed to English, so every getter without a language argument returns English text.
std::uint8_t GetLangage()
{
    return English;
}

QString GetMessageText(int index)
{
    // The product name is fetched on every call, whichever index is asked for, before the three
    // composed indexes are checked.
    const QString product = ApplicationStatus::GetProductName();
    switch (index) {
    // Indexes 19 to 21 are answered here and never reach the table; with a product name P, index
    // 20 becomes "P operation panel".
    case 19:
        return QStringLiteral("State of ") + product;
    case 20:
        return product + QStringLiteral(" operation panel");
    case 21:
        return product + QStringLiteral(" operation panel display (&L)");
    default:
        // Every other index goes to the table, and a missing one yields an empty string.
        return lookup(MessageTable, index);
    }
}

QString GetColumnTitle(int kind)
{
    return GetColumnTitle_Lang(GetLangage(), kind);
}

QString GetColumnTitle_Lang(int language, int kind)
{
    return lookup(ColumnTitleTable, language, kind);
}

QString GetStatusText(std::optional<int> index)
{
    return GetStatusText_Lang(GetLangage(), index);
}

QString GetStatusText_Lang(int language, std::optional<int> index)
{
    // An empty optional asks for the not-set word. A present index that the table lacks, 18 for
    // one, gives an empty string instead.
    if (!index)
        return select(StatusNotSet, language);
    return lookup(StatusWordTable, language, *index);
}

QString GetInfoTitle(int index)
{
    return GetInfoTitle_Lang(GetLangage(), index);
}

QString GetInfoTitle_Lang(int language, int index)
{
    return lookup(InfoTitleTable, language, index);
}

QString GetDataKindText(int kind)
{
    // Single-language, so there is no language argument: kinds 0 to 2 give text, and anything else
    // gives an empty string.
    return lookup(DataKindTable, kind);
}

QString GetCompanyName()
{
    return QString::fromUtf8(CompanyName);
}

} // namespace LangageSet
