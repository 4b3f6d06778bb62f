/*
 * Composes the texts that printing needs from a DataSet: the window caption, the information block
 * with optional range figures per channel, the footer name and the dialog strings. Labels, date
 * patterns and number patterns all come from LangageSet, so the texts follow the chosen language.
 * Lines are joined with CRLF, and InfoLines splits them back into lines for printing.
 */
#include "PrintText.h"

#include "DataSet.h"
#include "DateTimeValue.h"
#include "LangageSet.h"
#include "NumberFormat.h"

#include <QStringList>

namespace PrintText {
namespace {

constexpr int NameItem = 0;
constexpr int FirstDateItem = 1;
constexpr int ItemCount = 7;

const QString LineEnd = QStringLiteral("\r\n");

QString Stamp(double value)
{
    return DateTimeValue::Format(value, LangageSet::GetMessageText(Msg::DateTimePattern));
}

QString Value(double value)
{
    return NumberFormat::Pattern(value, LangageSet::GetMessageText(Msg::TwoDecimals));
}

// Gives the title of item `index`, the separator, then the item; a missing item leaves an empty
// string after the title.
QString LabelledItem(const QStringList& items, int index, const QString& separator)
{
    return LangageSet::GetInfoTitle(index) + separator + items.value(index);
}

} // namespace

QString DataFormCaption(const DataSet& data)
{
    const QString kind = LangageSet::GetDataKindText(data.data_form_type);
    // File data are named by their quoted source file; other data by their name and first date.
    if (data.data_form_type == DataFormFile)
        return kind + QStringLiteral(" - \"") + data.hard_stat[StatusSlot::SourceFile].toText()
            + QLatin1Char('"');
    const QStringList items = data.DataInfoTexts();
    return kind + QStringLiteral(" - ") + LabelledItem(items, NameItem, QStringLiteral(":"))
           + QLatin1Char(' ') + LabelledItem(items, FirstDateItem, QStringLiteral(":"));
}

QString DataInfo(const DataSet& data, const QString& caption)
{
    const QStringList items = data.DataInfoTexts();
    const QString space = QStringLiteral(" ");
    QString text = caption + LineEnd;
    // Grouped as the window's information panel groups them.
    for (int i = 0; i < ItemCount; ++i)
        text += (i == 0 || i == 1 || i == 5 ? LineEnd : QString()) + LabelledItem(items, i, space) + LineEnd;
    // Notices follow after one blank line; when there are no notices, no blank line is added.
    const QStringList notices = data.Notices();
    if (!notices.isEmpty())
        text += LineEnd;
    for (const QString& notice : notices)
        text += QStringLiteral("Note ") + notice + LineEnd;
    // Drops the CRLF that ends the last line, so the text never ends in an empty line.
    text.chop(LineEnd.size());
    return text;
}

QString FooterName(const DataSet& data, const QString& caption)
{
    const QString file = data.hard_stat[StatusSlot::SourceFile].toText();
    return file.isEmpty() ? caption : file;
}

QString RangeInfo(const QString& dataInfo, const DataSet& data, int first, int last)
{
    QString text = dataInfo;
    // An empty or out-of-range choice leaves the information block as it was.
    if (first < 1 || last > data.sample_count || first > last)
        return text;
    for (const ChannelData& channel : data.channels) {
        // A scratch copy takes the range statistics, so the channel's own view is left untouched.
        ChannelData range{channel.values, channel.view, channel.limits, {}};
        DataSet::ViewStatistics(range, ViewRange{first, last});
        // The max and min indices serve both values and set_date, which pairs each extreme with
        // its time.
        const auto high = static_cast<std::size_t>(range.view.view_max_index);
        const auto low = static_cast<std::size_t>(range.view.view_min_index);
        text += LineEnd + LineEnd + LangageSet::GetColumnTitle(static_cast<int>(channel.view.kind)) + LineEnd;
        text += LangageSet::GetMessageText(Msg::High) + QLatin1Char(' ') + Value(channel.values[high])
            + QStringLiteral(" - ") + Stamp(data.set_date[high]) + QLatin1Char(' ') + LineEnd;
        text += LangageSet::GetMessageText(Msg::Low) + QLatin1Char(' ') + Value(channel.values[low])
            + QStringLiteral(" - ") + Stamp(data.set_date[low]) + QLatin1Char(' ') + LineEnd;
        text +=
            LangageSet::GetMessageText(Msg::AverageTitle) + QLatin1Char(' ') + Value(range.view.view_average);
    }
    return text;
}

QString RangeItemText(const DataSet& data, int sample)
{
    // Outside 1..sample_count only the number is shown, with no date.
    if (sample < 1 || sample > data.sample_count)
        return QString::number(sample);
    return QString::number(sample) + QStringLiteral(" - ")
           + Stamp(data.set_date[static_cast<std::size_t>(sample)]);
}

QString PageEstimateText(int pages)
{
    return LangageSet::GetMessageText(Msg::Some) + QLatin1Char(' ') + QString::number(pages)
        + QLatin1Char(' ') + LangageSet::GetMessageText(Msg::Page);
}

QString ProgressText(int percent)
{
    return LangageSet::GetMessageText(Msg::Printing) + QStringLiteral("  ") + QString::number(percent)
        + QLatin1Char('%');
}

QStringList InfoLines(const QString& text)
{
    QString unified = text;
    // CRLF is replaced first so that a pair counts as one break: "a\r\nb\rc" gives "a", "b", "c".
    unified.replace(LineEnd, QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

} // namespace PrintText
