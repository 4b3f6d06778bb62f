/*
 * A Qt table model listing a data set's samples: a number column, a date column, then one column
 * per channel. Each cell is formatted as text and coloured when it is beyond the channel's limits.
 * Rows map to sample numbers from 1. In number order SampleOfRow computes the sample from the row;
 * otherwise m_rowSamples holds each row's sample, built by Arrange and kept sorted by
 * RowsAppended. The model keeps a pointer to the data set. SetDataSet resets everything, and
 * RowsAppended follows samples added later. sort rebuilds the order and moves persistent indexes
 * to follow their samples.
 */
#include "DataListModel.h"

#include "DataSet.h"
#include "DateTimeValue.h"
#include "LangageSet.h"
#include "NumberFormat.h"
#include "RangeFigures.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <QColor>

namespace {

constexpr int NumberColumn = 0;
constexpr int DateColumn = 1;
constexpr int FirstChannelColumn = 2;
constexpr QRgb AboveLimitColour = 0xd00000;
constexpr QRgb BelowLimitColour = 0x0040e0;

// A value that is no number sorts below every number.
bool KeyBefore(std::span<const double> keys, int a, int b)
{
    const double ka = keys[static_cast<std::size_t>(a)];
    const double kb = keys[static_cast<std::size_t>(b)];
    const bool noA = std::isnan(ka);
    const bool noB = std::isnan(kb);
    if (noA != noB)
        return noA;
    if (!noA && ka != kb)
        return ka < kb;
    return a < b;
}

} // namespace

DataListModel::DataListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void DataListModel::SetDataSet(const DataSet* data)
{
    beginResetModel();
    m_data = data;
    m_rows = data != nullptr ? data->sample_count : 0;
    // A sort column the new data set lacks falls back to number order; columnCount already reads
    // the new data set at this point.
    if (m_sortColumn >= columnCount())
        m_sortColumn = NumberColumn;
    Arrange();
    endResetModel();
}

std::span<const double> DataListModel::SortKeys() const
{
    // Called only for a date or channel sort column; the keys are indexed by sample number.
    if (m_sortColumn == DateColumn)
        return m_data->set_date;
    return m_data->channels[static_cast<std::size_t>(m_sortColumn - FirstChannelColumn)].values;
}

void DataListModel::Arrange()
{
    // Number order needs no list, since SampleOfRow computes it.
    if (m_sortColumn == NumberColumn || m_data == nullptr) {
        m_rowSamples = {};
        return;
    }
    m_rowSamples.resize(static_cast<std::size_t>(m_rows));
    // Fills sample numbers 1 to m_rows; the descending order is the reverse of the ascending one.
    std::iota(m_rowSamples.begin(), m_rowSamples.end(), 1);
    const std::span<const double> keys = SortKeys();
    std::sort(m_rowSamples.begin(), m_rowSamples.end(), [&keys](int a, int b) { return KeyBefore(keys, a, b); });
    if (m_order == Qt::DescendingOrder)
        std::reverse(m_rowSamples.begin(), m_rowSamples.end());
}

int DataListModel::RowForNewSample(int sample) const
{
    const std::span<const double> keys = SortKeys();
    const bool ascending = m_order == Qt::AscendingOrder;
    // Counts the rows that go before the new sample. A new sample always has the highest number,
    // so it lands after equal keys when ascending and before them when descending. Example:
    // ascending keys 5.0, 7.0 and a new key 6.0 give row 1.
    const auto at = std::partition_point(m_rowSamples.begin(), m_rowSamples.end(), [&](int listed) {
        return ascending ? KeyBefore(keys, listed, sample) : KeyBefore(keys, sample, listed);
    });
    return static_cast<int>(at - m_rowSamples.begin());
}

void DataListModel::RowsAppended()
{
    if (m_data == nullptr || m_data->sample_count <= m_rows)
        return;
    if (m_sortColumn != NumberColumn) {
        // Each new sample goes in at its place: one move of the row order, no sort.
        while (m_rows < m_data->sample_count) {
            // Adding one sample at a time keeps m_rowSamples and m_rows in step with the rows the
            // view has been told about.
            const int sample = m_rows + 1;
            const int row = RowForNewSample(sample);
            beginInsertRows({}, row, row);
            m_rowSamples.insert(m_rowSamples.begin() + row, sample);
            m_rows = sample;
            endInsertRows();
        }
        return;
    }
    const int added = m_data->sample_count - m_rows;
    // Newer samples sit at the end in ascending order and at the top in descending order.
    const int first = m_order == Qt::AscendingOrder ? m_rows : 0;
    // With 10 rows and 3 added, ascending order inserts rows 10 to 12 and descending order rows 0
    // to 2.
    beginInsertRows({}, first, first + added - 1);
    m_rows = m_data->sample_count;
    endInsertRows();
}

void DataListModel::ValuesConverted()
{
    if (m_rows < 1 || columnCount() < 1)
        return;
    // Row and column counts stay the same and only texts change, so every header and cell is
    // signalled.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
}

int DataListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataListModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || m_data == nullptr)
        return 0;
    return FirstChannelColumn + static_cast<int>(m_data->channels.size());
}

int DataListModel::SampleOfRow(int row) const
{
    if (m_sortColumn != NumberColumn)
        return m_rowSamples[static_cast<std::size_t>(row)];
    // In descending order row 0 is the newest: with 100 rows, row 0 is sample 100 and row 99 is
    // sample 1.
    return m_order == Qt::AscendingOrder ? row + 1 : m_rows - row;
}

QVariant DataListModel::data(const QModelIndex& index, int role) const
{
    if (m_data == nullptr || !index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == DateColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole)
        return LimitForeground(index);
    if (role != Qt::DisplayRole)
        return {};

    return CellText(SampleOfRow(index.row()), index.column());
}

QString DataListModel::CellText(int j, int column) const
{
    if (column == NumberColumn)
        return QString::number(j);
    if (column == DateColumn)
        return DateTimeValue::Format(m_data->set_date[static_cast<std::size_t>(j)],
                                     LangageSet::GetMessageText(Msg::DateTimePattern));
    const auto channel = static_cast<std::size_t>(column - FirstChannelColumn);
    if (channel >= m_data->channels.size())
        return {};
    return ValueText(m_data->channels[channel].values[static_cast<std::size_t>(j)]);
}

QVariant DataListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || m_data == nullptr)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == NumberColumn)
        return LangageSet::GetColumnTitle(0);
    if (section == DateColumn)
        return LangageSet::GetColumnTitle(1);
    const auto channel = static_cast<std::size_t>(section - FirstChannelColumn);
    if (section < FirstChannelColumn || channel >= m_data->channels.size())
        return {};
    return LangageSet::GetColumnTitle(static_cast<int>(m_data->channels[channel].view.kind));
}

void DataListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount() || (column == m_sortColumn && order == m_order))
        return;
    // Persistent indexes are read after layoutAboutToBeChanged and replaced before layoutChanged.
    // Their samples are noted before the order changes, so each index can follow its sample.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> samples;
    samples.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        samples.push_back(SampleOfRow(index.row()));
    m_sortColumn = column;
    m_order = order;
    Arrange();
    QModelIndexList after;
    if (!before.isEmpty()) {
        // Indexed by sample number, so slot 0 stays unused.
        std::vector<int> rowOfSample(static_cast<std::size_t>(m_rows) + 1, 0);
        for (int row = 0; row < m_rows; ++row)
            rowOfSample[static_cast<std::size_t>(SampleOfRow(row))] = row;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            after.append(index(rowOfSample[static_cast<std::size_t>(samples[static_cast<std::size_t>(i)])],
                               before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

double DataListModel::DataSettingProgressRatio() const
{
    // Compares the rows shown with the samples the data set holds.
    return ::DataSettingProgressRatio(m_rows, m_data != nullptr ? m_data->sample_count : 0);
}

QStringList DataListModel::WidestTexts(int column) const
{
    if (m_data == nullptr || m_rows < 1 || column < 0 || column >= columnCount())
        return {};
    const auto last = static_cast<std::size_t>(m_rows);
    // The highest sample number is the widest number text.
    if (column == NumberColumn)
        return {QString::number(m_rows)};
    if (column == DateColumn) {
        const QString pattern = LangageSet::GetMessageText(Msg::DateTimePattern);
        // Only the first and last stamps are measured.
        return {DateTimeValue::Format(m_data->set_date[1], pattern), DateTimeValue::Format(m_data->set_date[last], pattern)};
    }
    const ChannelData& channel = m_data->channels[static_cast<std::size_t>(column - FirstChannelColumn)];
    // The envelope gives the extremes in a few reads; a value that is no number has a text of
    // its own, which the walk over every value meets.
    const ValueEnvelope& envelope = channel.Envelope();
    if (envelope.size() == m_rows && !envelope.HasNaN()) {
        // The very samples the walk takes: the first lowest and the last highest.
        const std::span<const double> samples = channel.Samples();
        const std::int32_t low = envelope.Find(samples, 0, m_rows - 1, ValueEnvelope::Ties::First).min_at;
        const std::int32_t high = envelope.Find(samples, 0, m_rows - 1, ValueEnvelope::Ties::Last).max_at;
        return {ValueText(samples[static_cast<std::size_t>(low)]), ValueText(samples[static_cast<std::size_t>(high)])};
    }
    const std::span<const double> values = channel.values;
    // Index 0 is skipped, since samples run from 1 to m_rows.
    const auto [low, high] = std::minmax_element(values.begin() + 1, values.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    return {ValueText(*low), ValueText(*high)};
}

QVariant DataListModel::LimitForeground(const QModelIndex& index) const
{
    const auto channel = static_cast<std::size_t>(index.column() - FirstChannelColumn);
    // Only channel columns with a limit set get a colour, chosen by RangeFigures::Against on the
    // row's sample value.
    if (index.column() < FirstChannelColumn || channel >= m_data->channels.size())
        return {};
    const ChannelData& data = m_data->channels[channel];
    if (data.limits.IsEmpty())
        return {};
    switch (RangeFigures::Against(data.values[static_cast<std::size_t>(SampleOfRow(index.row()))], data.limits)) {
    case RangeFigures::Beyond::Above:
        return QColor(AboveLimitColour);
    case RangeFigures::Beyond::Below:
        return QColor(BelowLimitColour);
    case RangeFigures::Beyond::None:
        break;
    }
    return {};
}

QString DataListModel::ValueText(double value)
{
    // Every value text uses the language set's two-decimal pattern.
    return NumberFormat::Pattern(value, LangageSet::GetMessageText(Msg::TwoDecimals));
}
