/*
 * Builds the CSV data file in memory and saves it. The layout is a head row naming the data kind,
 * seven info lines of title and value, a blank line, a column-title row, and then one row per time
 * stamp holding its number, its stamp and each channel's value. Index 0 of each array is never
 * written as a row. CsvFileSave checks the channel lengths before SafeOutput::Write stores the
 * bytes.
 */
#include "File.h"

#include "CsvText.h"
#include "DataFormSupport.h"
#include "LangageSet.h"
#include "SafeOutput.h"

#include <string>

namespace File {
namespace {

constexpr int InfoLineCount = 7;
constexpr int NumberColumnKind = 0;
constexpr int DateColumnKind = 1;
constexpr char LineEnd[] = "\r\n";

void AppendText(std::string& out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    CsvText::AppendField(out, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

QByteArray CsvFileBytes(const std::vector<std::vector<double>>& add_data,
                        const std::vector<double>& set_date,
                        int data_form_type,
                        const HardStatus& hard_stat)
{
    // Rows are numbered from 1 because index 0 is skipped; for example, 4 stamps give rows 1 to 3.
    const std::size_t n = set_date.empty() ? 0 : set_date.size() - 1;
    std::string out;
    // About 12 bytes per number and 20 per time stamp.
    out.reserve(1024 + n * (32 + 12 * add_data.size()));

    AppendText(out, LangageSet::GetDataKindText(data_form_type));
    out += LineEnd;
    const QStringList info = HardStatusText(hard_stat, DataFormSupport::TempModeOf(add_data));
    for (int i = 0; i < InfoLineCount; ++i) {
        AppendText(out, LangageSet::GetInfoTitle(i));
        out += ',';
        // A missing info entry is written as an empty field.
        AppendText(out, info.value(i));
        out += LineEnd;
    }
    out += LineEnd;

    AppendText(out, LangageSet::GetColumnTitle(NumberColumnKind));
    out += ',';
    AppendText(out, LangageSet::GetColumnTitle(DateColumnKind));
    for (const std::vector<double>& channel : add_data) {
        out += ',';
        // A channel's element 0 selects its column title; an empty channel gets title 0.
        AppendText(out, LangageSet::GetColumnTitle(channel.empty() ? 0 : static_cast<int>(channel[0])));
    }
    out += LineEnd;

    for (std::size_t r = 1; r <= n; ++r) {
        out += std::to_string(r);
        out += ',';
        CsvText::AppendStamp(out, set_date[r]);
        for (const std::vector<double>& channel : add_data) {
            out += ',';
            // A channel shorter than the stamps leaves its field empty.
            if (r < channel.size())
                CsvText::AppendGeneral(out, channel[r]);
        }
        out += LineEnd;
    }
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

bool CsvFileSave(const QString& path,
                 const std::vector<std::vector<double>>& add_data,
                 const std::vector<double>& set_date,
                 int data_form_type,
                 const HardStatus& hard_stat,
                 QString* why)
{
    const std::size_t n = set_date.empty() ? 0 : set_date.size() - 1;
    for (const std::vector<double>& channel : add_data) {
        // Each channel needs n + 1 values because its index 0 is not a row.
        if (channel.size() < n + 1) {
            if (why)
                *why = QStringLiteral("a channel lacks values");
            return false;
        }
    }
    return SafeOutput::Write(path, CsvFileBytes(add_data, set_date, data_form_type, hard_stat), why);
}

} // namespace File
