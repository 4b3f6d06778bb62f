#include "DataListView.h"

#include "DataListModel.h"
#include "DataSet.h"
#include "LangageSet.h"
#include "Twips.h"

#include <QHeaderView>
#include <QStyle>

namespace {

constexpr int NumberWidthTwips = 1000;
constexpr int DateWidthTwips = 2000;
constexpr int ValueWidthTwips = 1000;

} // namespace

DataListView::DataListView(QWidget* parent)
    : QTableView(parent)
    , m_model(new DataListModel(this))
{
    setObjectName(QStringLiteral("DataListView"));
    setAccessibleName(LangageSet::GetMessageText(Msg::List));
    setModel(m_model);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // A header click sorts by its column, a second one reverses; the model keeps the order.
    horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    setSortingEnabled(true);

    // Every row has the same height, so 500,000 rows cost no per-row measuring.
    QHeaderView* rows = verticalHeader();
    rows->setVisible(false);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);

    QHeaderView* columns = horizontalHeader();
    columns->setSectionsClickable(true);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    // No mark until there are rows to sort.
    columns->setSortIndicatorShown(false);

    // The selection stays visible when the list loses the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
}

void DataListView::ListInit()
{
    m_model->SetDataSet(nullptr);
    m_columnWidthsTwips.clear();
    horizontalHeader()->setSortIndicatorShown(false);
}

void DataListView::AddListColumn(int widthTwips)
{
    m_columnWidthsTwips.push_back(widthTwips);
}

void DataListView::ListFillAll(const DataSet& data)
{
    m_model->SetDataSet(&data);
    applyColumnWidths();
}

void DataListView::ValuesConverted()
{
    m_model->ValuesConverted();
    applyColumnWidths();
}

void DataListView::ListAddRow(int j)
{
    if (j > m_model->rowCount()) {
        const int before = m_model->rowCount();
        m_model->RowsAppended();
        // A new sample may be longer than every one before it.
        for (int sample = before + 1; sample <= m_model->rowCount(); ++sample)
            widenFor(sample);
    }
}

void DataListView::ListSortInit()
{
    horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    m_model->sort(0, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorShown(true);
    // The sort mark takes room in every header.
    applyColumnWidths();
}

void DataListView::AllDataSet(const DataSet& data)
{
    ListInit();
    AddListColumn(NumberWidthTwips);
    AddListColumn(DateWidthTwips);
    for (std::size_t i = 0; i < data.channels.size(); ++i)
        AddListColumn(ValueWidthTwips);
    ListFillAll(data);
    ListSortInit();
}

int DataListView::cellWidth(const QString& text) const
{
    // The item delegate's text margins on either side, and one average character of air.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return fontMetrics().horizontalAdvance(text) + 2 * margin + fontMetrics().averageCharWidth();
}

void DataListView::applyColumnWidths()
{
    const int count = std::min(static_cast<int>(m_columnWidthsTwips.size()), m_model->columnCount());
    const int rows = m_model->rowCount();
    for (int c = 0; c < count; ++c) {
        // The designed width is the least; the widest header and value decide beyond it.
        int width = std::max(Twips::ToPixelsX(m_columnWidthsTwips[static_cast<std::size_t>(c)], *this),
                             horizontalHeader()->sectionSizeHint(c));
        for (const QString& text : m_model->WidestTexts(c))
            width = std::max(width, cellWidth(text));
        if (rows > 0)
            width = std::max(width, cellWidth(m_model->data(m_model->index(0, c)).toString()));
        setColumnWidth(c, width);
    }
}

void DataListView::widenFor(int sample)
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int width = cellWidth(m_model->CellText(sample, c));
        if (width > columnWidth(c))
            setColumnWidth(c, width);
    }
}
