/*
 * Tests DataForm windows opened through DataFormFixture, checking the layout of the data list, the
 * display labels, the graph pictures and the information panel. The fixture pins the clock to one
 * second before the first sample and restores it on tear down. Open loads a download of sample
 * data through the core and returns the form it shows. Graph alignment is compared pixel by pixel
 * through TimeGridColumns on each channel's graph image. A real-time window is fed through the
 * core's live recording before its range button is checked.
 */
#include "DataFormFixture.h"
#include "HandedRecording.h"

#include "ApplicationStatus.h"
#include "Clock.h"
#include "DataInfoPicture.h"
#include "DataListModel.h"
#include "DataListView.h"
#include "DateTimeValue.h"
#include "GraphDraw.h"
#include "GraphNavigator.h"
#include "GraphPicture.h"
#include "LangageSet.h"
#include "LiveRecording.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>

namespace {

// The stamp of the first sample in every data set here; later samples follow ten seconds apart.
constexpr double FirstStamp = 45356.5;
constexpr double Second = DateTimeValue::OneSecond;

// Temperature, humidity and dew point (shown only on request), ten seconds apart.
void OpenDownload(ApplicationCore& core, int samples = 60)
{
    std::vector<std::vector<double>> channels{{11}, {13}, {14}};
    std::vector<double> stamps{0.0};
    std::vector<int> marks{0};
    // Only the first sample gets mark 1. Humidity swings between 5 and 95, and the ramps give each
    // row distinct text: sample 3 reads -12.2 and -19.85.
    for (int i = 0; i < samples; ++i) {
        stamps.push_back(FirstStamp + i * 10 * Second);
        marks.push_back(i == 0 ? 1 : 0);
        channels[0].push_back(-12.5 + i / 10.0);
        channels[1].push_back(i % 2 == 0 ? 5.0 : 95.0);
        channels[2].push_back(-20.0 + i / 20.0);
    }
    // Only the model slot of the hard status is filled.
    HardStatus status{};
    status[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    core.DataFormOpen(channels, stamps, marks, DataFormDownload, status);
}

class DataWindowViewTest : public DataFormFixture {
protected:
    void SetUp() override
    {
        DataFormFixture::SetUp();
        // Every read of the clock returns one second before the first sample until TearDown clears
        // the source.
        Clock::SetNowSource([] { return FirstStamp - Second; });
        StartWithDataForms();
        mainForm->resize(1300, 900);
    }

    void TearDown() override
    {
        // The source is cleared before the base tear down, so no later test sees the fixed time.
        Clock::SetNowSource(nullptr);
        DataFormFixture::TearDown();
    }

    DataForm* Open()
    {
        OpenDownload(core());
        return ShownForm();
    }

    static GraphPicture* Picture(DataForm* form, int channel)
    {
        // Pictures are found by object name, with the channel index as the suffix.
        return form->findChild<GraphPicture*>(QStringLiteral("GraphPicture_%1").arg(channel));
    }

    // The columns of a picture's time grid: mostly of the grid's colour, which the value grid
    // lines crossing them, or smoothed text, never make a column.
    static QList<int> TimeGridColumns(const QImage& image)
    {
        QList<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            int grid = 0;
            for (int y = 0; y < image.height(); ++y)
                grid += image.pixelColor(x, y) == DataGraph::GridColour ? 1 : 0;
            // A column counts when over a third of its pixels are grid colour: in an image 300
            // pixels high, that means over 100 pixels.
            if (grid > image.height() / 3)
                columns << x;
        }
        return columns;
    }
};

// The header's own measure of a section.
class OpenHeader : public QHeaderView {
public:
    using QHeaderView::sectionSizeFromContents;
};

class ListWidthTest : public DataWindowViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(ListWidthTest, EveryColumnShowsItsWholeHeaderAndValues)
{
    QFont font = mainForm->font();
    font.setPointSize(GetParam());
    mainForm->setFont(font);
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    // Index 1 is the tab holding the list; the short wait below lets it lay out before widths are
    // read.
    Control<QTabWidget>(form, QStringLiteral("MainTabStrip"))->setCurrentIndex(1);
    auto* list = Control<DataListView>(form, QStringLiteral("DataListView"));
    ASSERT_NE(list, nullptr);
    QTest::qWait(1);
    const DataListModel* model = list->listModel();
    const QFontMetrics metrics = list->fontMetrics();
    // The room a cell needs besides its text: the focus frame margin plus one pixel, on both
    // sides.
    const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    // Rows ten seconds apart read differently: the seconds show.
    EXPECT_NE(model->data(model->index(0, 1)).toString(), model->data(model->index(1, 1)).toString());
    for (int c = 0; c < model->columnCount(); ++c) {
        // OpenHeader only exposes the header's protected measure, so each column must be at least
        // as wide as its header contents need.
        EXPECT_GE(list->columnWidth(c), static_cast<OpenHeader*>(list->horizontalHeader())->sectionSizeFromContents(c).width())
            << model->headerData(c, Qt::Horizontal).toString().toStdString();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->data(model->index(row, c)).toString();
            // ASSERT stops at the first clipped cell instead of reporting every row.
            ASSERT_GE(list->columnWidth(c), metrics.horizontalAdvance(text) + margin) << text.toStdString();
        }
    }
}

// Runs every width check at a small and a large point size.
INSTANTIATE_TEST_SUITE_P(FontSizes, ListWidthTest, ::testing::Values(9, 15));

TEST_F(DataWindowViewTest, DisplayLabelsStayWholeInANarrowWindow)
{
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    // The host is narrowed so the labels come under pressure; each must still keep its size hint
    // width.
    HostOf(form)->resize(420, 500);
    QTest::qWait(20);
    for (int i = 0; i < 3; ++i) {
        auto* label = Control<QLabel>(form, QStringLiteral("DataDispLabel_%1").arg(i));
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
}

TEST_F(DataWindowViewTest, AGraphShownAgainLinesUpWithTheOthersAtOnce)
{
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    // Records full redraws, so the wait below can detect the one caused by showing the dew point.
    QSignalSpy redrawn(&form->Navigator(), &GraphNavigator::redrawnAll);
    // Each picture drew its statistics line once.
    form->Navigator().RedrawAll();
    auto* dewPoint = Control<QCheckBox>(form, QStringLiteral("DataDispCheck_2"));
    ASSERT_FALSE(dewPoint->isChecked());
    // Cleared so that only the redraw after checking the box counts.
    redrawn.clear();
    dewPoint->setChecked(true);
    // Waits up to two seconds for the redraw; the extra wait lets pending paints finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !redrawn.isEmpty(); }, 2000));
    QTest::qWait(1);
    // Equal picture sizes make the grid column positions comparable.
    ASSERT_EQ(Picture(form, 2)->size(), Picture(form, 0)->size());
    const QList<int> reference = TimeGridColumns(form->Data().channels[0].view.graph_image);
    ASSERT_FALSE(reference.isEmpty());
    // The newly shown graph must draw its time grid in the same pixel columns as the first
    // channel, with no further redraw.
    EXPECT_EQ(TimeGridColumns(form->Data().channels[2].view.graph_image), reference);
}

TEST_F(DataWindowViewTest, ARecordingShowsItsOwnRangeAndInformationFromTheFirstSample)
{
    ASSERT_NE(mainForm->CreateDataWindow(), nullptr);
    DataForm* form = forms.last();
    form->RealStart(10);
    // The logger reports a record count of 389, which the information panel must not show.
    HardStatus logger{};
    logger[StatusSlot::IntervalValue] = StatusValue::number(1);
    logger[StatusSlot::IntervalUnit] = StatusValue::number(3);
    logger[StatusSlot::RecordCount] = StatusValue::number(389);
    // One sample at FirstStamp; index 0 of the stamps and marks is the header slot, as in
    // OpenDownload.
    form->Core()->Live().AllDataSet(HandedRecording({{11, 20.0}}, {0.0, FirstStamp}, {0, 1}, DataFormRealtime, logger));
    ASSERT_EQ(ShownForm(), form);
    // A real-time window opens whole and active like any other.
    EXPECT_TRUE(mainForm->mdiArea()->viewport()->rect().contains(HostOf(form)->geometry()));
    EXPECT_EQ(mainForm->mdiArea()->activeSubWindow(), HostOf(form));
    // The information shows the recording's own interval and count, not the logger's.
    const QStringList items = form->Data().DataInfoTexts();
    // The expected description is the kind text, then one "title: value" line per information
    // item, joined by newlines.
    QStringList lines{LangageSet::GetDataKindText(DataFormRealtime)};
    for (int i = 0; i < items.size(); ++i)
        lines << LangageSet::GetInfoTitle(i) + QStringLiteral(": ") + items[i];
    const QString shown = Control<DataInfoPicture>(form, QStringLiteral("DataInfoPicture"))->accessibleDescription();
    EXPECT_EQ(shown, lines.join(QLatin1Char('\n')));
    EXPECT_FALSE(shown.contains(QStringLiteral("389")));

    // Thirty more samples ten seconds apart, so the last falls 300 seconds after FirstStamp.
    for (int i = 1; i <= 30; ++i)
        form->Core()->Live().OneDataSet({{11, 20.0 + i / 10.0}}, FirstStamp + i * 10 * Second);
    const double last = FirstStamp + 30 * 10 * Second;
    // Clicks the range button and expects the view to span from the first sample to the last, that
    // is FirstStamp to FirstStamp + 300 s.
    const auto allRange = [&] {
        auto* button = Control<QPushButton>(form, QStringLiteral("G_Just_Command"));
        ASSERT_TRUE(button->isEnabled());
        button->click();
        const DateView& dates = form->Navigator().Dates();
        EXPECT_DOUBLE_EQ(dates.view_start, FirstStamp);
        EXPECT_DOUBLE_EQ(dates.view_end, last);
    };
    // The view follows the newest sample until automatic scrolling is off.
    auto* follow = Control<QCheckBox>(form, QStringLiteral("RealAutoCheck"));
    // Automatic scrolling is turned off if it is on, so the range set by the button is not moved
    // to follow the newest sample.
    if (follow->isChecked())
        follow->click();
    allRange(); // while recording
    // After RealEnd, the button must still give the same range.
    form->RealEnd();
    allRange(); // and after it
}

} // namespace
