/*
 * Shows one low and one high limit box per channel, an activation energy for the mean kinetic
 * temperature, and a table of figures per channel from ChannelSummary. DataLoaded gives every
 * channel its limits in both units from LimitSettings, rebuilds the limit rows and asks for
 * figures. UnitChanged rebuilds and refills the rows but keeps the limits. Figures are computed
 * only while the page is visible; otherwise m_stale defers them to the next show. An edited pair
 * is checked, set on the data set, remembered and announced through LimitsChanged.
 */
#include "SummaryPage.h"

#include "ChannelSummary.h"
#include "DataSet.h"
#include "DateView.h"
#include "LimitSettings.h"
#include "ReportText.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Empty text is no limit and leaves `ok` untouched. Other text is read with a comma taken as a
// point, so "2,5" gives 2.5. Text that is not a finite number clears `ok` yet still returns a
// value, so the caller must test `ok` before using either limit. Since `ok` is only ever and-ed,
// one flag covers both boxes.
std::optional<double> ParseLimit(const QString& text, bool& ok)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool number = false;
    // A decimal comma is what some keyboards give; the number means the same.
    const double value = QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
    ok = ok && number && std::isfinite(value);
    return value;
}

// No limit shows as an empty box.
QString LimitText(const std::optional<double>& value)
{
    return value ? ReportText::Value(*value) : QString();
}

} // namespace

SummaryPage::SummaryPage(DataSet& data, const DateView& dates, QWidget* parent)
    : QWidget(parent), m_data(data), m_dates(dates)
{
    setObjectName(QStringLiteral("Summary_Picture"));
    auto* layout = new QVBoxLayout(this);

    auto* limitsTitle = new QLabel(QStringLiteral("Limits (empty: none). Values beyond a limit show red (above) "
                                                  "or blue (below) in the list, and dashed lines in the graphs."),
                                   this);
    limitsTitle->setObjectName(QStringLiteral("LimitsTitleLabel"));
    limitsTitle->setWordWrap(true);
    layout->addWidget(limitsTitle);
    m_limitGrid = new QGridLayout;
    layout->addLayout(m_limitGrid);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("LimitsMessageLabel"));
    m_message->setStyleSheet(QStringLiteral("color: #b00000"));
    m_message->hide();
    layout->addWidget(m_message);

    auto* energyRow = new QHBoxLayout;
    auto* energyLabel = new QLabel(QStringLiteral("Activation energy of the mean kinetic temperature (kJ/mol):"), this);
    m_energy = new QDoubleSpinBox(this);
    m_energy->setObjectName(QStringLiteral("ActivationEnergyBox"));
    m_energy->setAccessibleName(QStringLiteral("Activation energy in kJ/mol"));
    m_energy->setDecimals(3);
    m_energy->setRange(1.0, 1000.0);
    // The box keeps any value it is given within its range of 1 to 1000.
    m_energy->setValue(LimitSettings::ActivationEnergy());
    energyLabel->setBuddy(m_energy);
    energyRow->addWidget(energyLabel);
    energyRow->addWidget(m_energy);
    energyRow->addStretch();
    layout->addLayout(energyRow);
    m_viewOnly = new QCheckBox(QStringLiteral("Only the samples in the graphs' time view"), this);
    m_viewOnly->setObjectName(QStringLiteral("SummaryViewOnlyCheck"));
    m_viewOnly->setAccessibleName(m_viewOnly->text());
    layout->addWidget(m_viewOnly);
    connect(m_viewOnly, &QCheckBox::toggled, this, &SummaryPage::RefreshFigures);
    // Only a changed value is stored and recomputed, so leaving the box untouched costs no pass
    // over the samples.
    connect(m_energy, &QDoubleSpinBox::editingFinished, this, [this] {
        if (m_energy->value() == LimitSettings::ActivationEnergy())
            return;
        LimitSettings::SetActivationEnergy(m_energy->value());
        RefreshFigures();
    });

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("SummaryTable"));
    m_table->setAccessibleName(QStringLiteral("Figures of every channel"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setTabKeyNavigation(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + fontMetrics().height() / 3);
    layout->addWidget(m_table, 1);
}

void SummaryPage::BuildLimitRows()
{
    // The row widgets are deleted by hand because a new data set may have a different number of
    // channels; the headings are not in m_rows and survive.
    for (LimitRow& row : m_rows) {
        delete row.title;
        delete row.low;
        delete row.high;
    }
    m_rows.clear();
    // Headings stay; rows are made for this data set's channels.
    if (m_limitGrid->count() == 0) {
        m_limitGrid->addWidget(new QLabel(QStringLiteral("Low limit"), this), 0, 1);
        m_limitGrid->addWidget(new QLabel(QStringLiteral("High limit"), this), 0, 2);
        m_limitGrid->setColumnStretch(3, 1);
    }
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < m_data.channels.size(); ++i) {
        LimitRow row;
        const QString title = ReportText::ChannelTitle(static_cast<int>(m_data.channels[i].view.kind));
        row.title = new QLabel(title, this);
        row.low = new QLineEdit(this);
        row.low->setObjectName(QStringLiteral("LimitLow_%1").arg(i));
        row.low->setAccessibleName(title + QStringLiteral(" low limit"));
        row.high = new QLineEdit(this);
        row.high->setObjectName(QStringLiteral("LimitHigh_%1").arg(i));
        row.high->setAccessibleName(title + QStringLiteral(" high limit"));
        for (QLineEdit* edit : {row.low, row.high}) {
            edit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-00000.00")) * 2);
            // Each handler holds its channel index i, which LimitEdited checks before use.
            connect(edit, &QLineEdit::editingFinished, this, [this, i] { LimitEdited(i); });
        }
        row.title->setBuddy(row.low);
        // Row 0 holds the headings, so channel i sits on grid row i + 1.
        const int line = static_cast<int>(i) + 1;
        m_limitGrid->addWidget(row.title, line, 0);
        m_limitGrid->addWidget(row.low, line, 1);
        m_limitGrid->addWidget(row.high, line, 2);
        // Tab runs low, high, then the next channel's low, and after the last high on to the
        // energy box, the check box and the table.
        if (previous)
            setTabOrder(previous, row.low);
        setTabOrder(row.low, row.high);
        previous = row.high;
        m_rows.push_back(row);
    }
    if (previous)
        setTabOrder(previous, m_energy);
    setTabOrder(m_energy, m_viewOnly);
    setTabOrder(m_viewOnly, m_table);
}

void SummaryPage::DataLoaded()
{
    // Both units from what was given, so that a change of unit shows the logger's own alarm
    // values rather than a conversion of the other unit's.
    const std::vector<ChannelLimits> celsius = LimitSettings::Initial(m_data, 0);
    const std::vector<ChannelLimits> fahrenheit = LimitSettings::Initial(m_data, 1);
    // Initial must give one entry per channel in each unit, since both are indexed by the channel.
    for (std::size_t i = 0; i < m_data.channels.size(); ++i)
        m_data.SetLimits(i, celsius[i], fahrenheit[i]);
    BuildLimitRows();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        ShowLimits(i);
    // A message left from the previous data set's edits would no longer apply.
    m_message->hide();
    // The figures walk every sample: a window opens without them and makes them when the
    // page first shows.
    DataGrew();
    // Sent after every channel's limits are set, so a listener reads the new ones.
    emit LimitsChanged();
}

void SummaryPage::UnitChanged()
{
    // Unlike DataLoaded, this keeps the channels' limits and sends no LimitsChanged.
    BuildLimitRows();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        ShowLimits(i);
    m_message->hide();
    DataGrew();
}

void SummaryPage::DataGrew()
{
    // Marked first, so a hidden page still recomputes when it next shows.
    m_stale = true;
    if (isVisible())
        RefreshFigures();
}

void SummaryPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The time view may have moved while the graphs were in front.
    if (m_stale || m_viewOnly->isChecked())
        RefreshFigures();
}

void SummaryPage::ShowLimits(std::size_t channel)
{
    const ChannelLimits& limits = m_data.channels[channel].limits;
    m_rows[channel].low->setText(LimitText(limits.low));
    m_rows[channel].high->setText(LimitText(limits.high));
}

void SummaryPage::LimitEdited(std::size_t channel)
{
    // An index beyond the current rows or channels is ignored.
    if (channel >= m_rows.size() || channel >= m_data.channels.size())
        return;
    bool ok = true;
    ChannelLimits limits;
    limits.low = ParseLimit(m_rows[channel].low->text(), ok);
    limits.high = ParseLimit(m_rows[channel].high->text(), ok);
    // Low 10 with high 5 passes parsing but fails the order test; low "x" fails parsing; either
    // way nothing changes.
    if (!ok || (limits.low && limits.high && *limits.low > *limits.high)) {
        // The limits in force stay, and say so.
        m_message->setText(ok ? QStringLiteral("The low limit lies above the high limit; the limits stay as they were.")
                              : QStringLiteral("A limit is a number such as 8 or -2.5; the limits stay as they were."));
        m_message->show();
        // The boxes are reset to the limits in force.
        ShowLimits(channel);
        return;
    }
    m_message->hide();
    // An unchanged pair, such as "8" retyped as " 8 ", changes nothing and sends nothing.
    if (limits == m_data.channels[channel].limits)
        return;
    m_data.SetShownLimits(channel, limits);
    // The whole list of every channel's limits is handed to Remember, not just the edited one.
    std::vector<ChannelLimits> all;
    for (const ChannelData& data : m_data.channels)
        all.push_back(data.limits);
    LimitSettings::Remember(m_data, all);
    m_stale = true;
    RefreshFigures();
    emit LimitsChanged();
}

void SummaryPage::RefreshFigures()
{
    std::vector<ChannelLimits> limits;
    QStringList titles;
    for (const ChannelData& channel : m_data.channels) {
        limits.push_back(channel.limits);
        titles << ReportText::ChannelTitle(static_cast<int>(channel.view.kind));
    }
    ChannelSummary::Options options;
    options.activation_energy = m_energy->value();
    std::vector<RangeFigures::Figures> figures;
    // With the box checked, the samples inside the graphs' time view are found once and each
    // channel is computed over them; otherwise ComputeAll walks every sample.
    if (m_viewOnly->isChecked()) {
        const ViewRange inView = m_data.FindViewRange(m_dates.view_start, m_dates.view_end);
        for (std::size_t i = 0; i < m_data.channels.size(); ++i)
            figures.push_back(ChannelSummary::Compute(m_data, static_cast<int>(i), inView, limits[i], options));
    } else {
        figures = ChannelSummary::ComputeAll(m_data, limits, options);
    }
    // Each row is a label with one cell per channel, in the order of the column titles.
    const std::vector<ReportText::Row> rows = ReportText::FigureRows(figures, options.activation_energy);
    m_table->setColumnCount(static_cast<int>(titles.size()));
    m_table->setHorizontalHeaderLabels(titles);
    m_table->setRowCount(static_cast<int>(rows.size()));
    QStringList labels;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        labels << rows[r].label;
        for (qsizetype c = 0; c < rows[r].cells.size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r].cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    m_table->setVerticalHeaderLabels(labels);
    // Cleared only once the table holds the fresh figures.
    m_stale = false;
}
