#include "CliRunner.h"

#include "File.h"
#include "PdfText.h"
#include "PrintTestData.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int Samples = 400;

class PrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(File::CsvFileSave(Csv(), m_data.ChannelArrays(), m_data.set_date, m_data.data_form_type,
                                      m_data.hard_stat));
    }

    QString Csv() const { return m_folder.filePath(QStringLiteral("oven.csv")); }
    QString Pdf() const { return m_folder.filePath(QStringLiteral("out.pdf")); }

    CliTest::Result Print(const QStringList& options)
    {
        return CliTest::Run(QStringList{QStringLiteral("print"), Csv(), QStringLiteral("-o"), Pdf()} + options);
    }

    QTemporaryDir m_folder;
    const DataSet m_data = PrintTest::MinuteData(Samples, 3);
};

struct ListCase {
    const char* name;
    QStringList options;
    int first;
    int last;
    bool info;
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintListTest : public PrintCommandTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(PrintListTest, PrintsTheRowsAskedForOnNumberedPages)
{
    const ListCase& c = GetParam();
    const CliTest::Result result = Print(QStringList{QStringLiteral("--list")} + c.options);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    const QStringList pages = PdfText::Pages(Pdf());
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(result.out.contains(QStringLiteral(": %1 page").arg(pages.size())));
    for (qsizetype i = 0; pages.size() > 1 && i < pages.size(); ++i) {
        const QStringList lines = PdfText::Lines(pages[i]);
        EXPECT_EQ(lines.isEmpty() ? QString() : lines.back(), QString::number(i + 1)) << "footer of page " << i + 1;
    }
    const QString all = pages.join(QString());
    for (int s = 1; s <= Samples; ++s)
        EXPECT_EQ(all.contains(PrintTest::StampText(m_data, s)), s >= c.first && s <= c.last) << "sample " << s;
    EXPECT_EQ(all.contains(QStringLiteral("File data - \"oven.csv\"")), c.info);
    EXPECT_EQ(all.contains(QStringLiteral("Average")), c.info);
}

INSTANTIATE_TEST_SUITE_P(
    Options, PrintListTest,
    ::testing::Values(ListCase{"FirstHundredByDefault", {}, 1, 100, true},
                      ListCase{"ChosenRows", {QStringLiteral("--rows"), QStringLiteral("95-260")}, 95, 260, true},
                      ListCase{"LastRowsWithoutInformation",
                               {QStringLiteral("--rows=390-400"), QStringLiteral("--no-info")}, 390, 400, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintCommandTest, GraphPrintFollowsTheGivenSize)
{
    // Two graphs (the dew point is not shown at first) across the page width: flat ones
    // share a page, square ones take one page each.
    const struct {
        const char* size;
        int pages;
    } cases[] = {{"900x300", 1}, {"300x300", 2}};
    for (const auto& c : cases) {
        const CliTest::Result result = Print({QStringLiteral("--size"), QString::fromLatin1(c.size)});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QStringList pages = PdfText::Pages(Pdf());
        EXPECT_EQ(pages.size(), c.pages) << c.size;
        EXPECT_TRUE(pages.value(0).contains(QStringLiteral("Recognition name AB12"))) << c.size;
    }
    const CliTest::Result bare = Print({QStringLiteral("--no-info")});
    ASSERT_EQ(bare.exitCode, 0);
    EXPECT_FALSE(PdfText::Pages(Pdf()).join(QString()).contains(QStringLiteral("AB12")));
    // The graphs are pictures: their data lines, drawn cyan on black, print red on white.
    const QImage page = PdfText::PageImage(Pdf(), 1, 100);
    ASSERT_FALSE(page.isNull());
    int red = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            red += qRed(pixel) > qGreen(pixel) + 60 && qRed(pixel) > qBlue(pixel) + 60 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 100);
}

TEST_F(PrintCommandTest, WrongArgumentsAndFailuresAreReported)
{
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("--rows"), QStringLiteral("1-5")}, 2},
        {{QStringLiteral("--list"), QStringLiteral("--rows"), QStringLiteral("5-2")}, 2},
        {{QStringLiteral("--list"), QStringLiteral("--rows"), QStringLiteral("0-2")}, 2},
        {{QStringLiteral("--list"), QStringLiteral("--rows"), QStringLiteral("a-b")}, 2},
        {{QStringLiteral("--list"), QStringLiteral("--rows"), QStringLiteral("300-401")}, 2},
        {{QStringLiteral("--size"), QStringLiteral("0x300")}, 2},
        {{QStringLiteral("--size"), QStringLiteral("900")}, 2},
        {{QStringLiteral("--landscape")}, 2},
    };
    for (const auto& c : cases) {
        const CliTest::Result result = Print(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty());
        EXPECT_FALSE(QFile::exists(Pdf())) << c.arguments.join(u' ').toStdString();
    }

    EXPECT_EQ(CliTest::Run({QStringLiteral("print"), Csv()}).exitCode, 2) << "no -o";
    const CliTest::Result missing = CliTest::Run(
        {QStringLiteral("print"), m_folder.filePath(QStringLiteral("none.csv")), QStringLiteral("-o"), Pdf()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("The file was not opened")));
    const CliTest::Result unwritable = CliTest::Run(
        {QStringLiteral("print"), Csv(), QStringLiteral("-o"), m_folder.filePath(QStringLiteral("no/out.pdf"))});
    EXPECT_EQ(unwritable.exitCode, 1);
}

} // namespace
