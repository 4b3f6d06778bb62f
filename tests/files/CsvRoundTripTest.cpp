#include "File.h"

#include "FilesTestSupport.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <random>

namespace {

struct RoundTripCase {
    std::vector<double> kinds;
    const char* locale;
    int unit; // interval unit
    const char* model;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.kinds.size() << " channel(s), kind " << c.kinds[0] << ", " << c.locale << ", " << c.model;
}

class CsvRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {
protected:
    void SetUp() override
    {
        m_previousNumeric = std::setlocale(LC_NUMERIC, nullptr);
        const QString name = QString::fromUtf8(GetParam().locale);
        QLocale::setDefault(QLocale(name.section(u'.', 0, 0)));
        // scripts/install-deps.sh generates de_DE.UTF-8; without it this case would test nothing.
        ASSERT_NE(std::setlocale(LC_ALL, GetParam().locale), nullptr)
            << GetParam().locale << " is not installed";
    }

    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        std::setlocale(LC_NUMERIC, m_previousNumeric.c_str());
        QLocale::setDefault(QLocale::c());
    }

private:
    std::string m_previousNumeric;
};

TEST_P(CsvRoundTripTest, SaveThenOpenGivesTheSameData)
{
    const RoundTripCase& c = GetParam();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-40.0, 120.0);
    std::uniform_int_distribution<int> gap(1, 90);


    // Stamps as a download makes them: start plus a multiple of the interval, with gaps.
    const double start = DateTimeValue::FromParts(2023, 12, 31, 23, 58, 0);
    const double interval = 30 * (c.unit == 1 ? DateTimeValue::OneMinute : DateTimeValue::OneSecond);
    std::vector<double> stamps{0};
    std::vector<std::vector<double>> channels;
    for (double kind : c.kinds)
        channels.push_back({kind});
    int step = 0;
    for (int j = 1; j <= 2000; ++j) {
        stamps.push_back(start + interval * step);
        step += gap(random) == 1 ? 40 : 1;
        for (auto& channel : channels) {
            // Values as the conversions deliver them: rounded to two decimals.
            channel.push_back(std::floor(value(random) * 100 + 0.5) / 100);
        }
    }
    HardStatus status = FilesTest::DownloadStatus(QStringLiteral("R T1"), QString::fromUtf8(c.model), 30, c.unit);
    status[StatusSlot::RecordCount] = StatusValue::number(2000);
    status[StatusSlot::FirstRecordTime] = StatusValue::dateTime(stamps[1]);
    status[StatusSlot::LastRecordTime] = StatusValue::dateTime(stamps.back());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("R T1_231231_235800.csv"));
    ASSERT_TRUE(File::CsvFileSave(path, channels, stamps, 0, status));

    File::CsvData data;
    ASSERT_TRUE(File::CsvFileRead(path, data));
    EXPECT_EQ(data.channels, channels);
    // Time stamps are kept to the second.
    ASSERT_EQ(data.set_date.size(), stamps.size());
    for (std::size_t j = 1; j < stamps.size(); ++j)
        ASSERT_EQ(DateTimeValue::ToParts(data.set_date[j]), DateTimeValue::ToParts(stamps[j])) << j;
    EXPECT_EQ(data.data_form_type, 2);
    EXPECT_EQ(data.hard_stat[StatusSlot::RecognitionName], status[StatusSlot::RecognitionName]);
    EXPECT_EQ(data.hard_stat[StatusSlot::Firmware], status[StatusSlot::Firmware]);
    const QString model = QString::fromUtf8(c.model) == QLatin1String("QY-810TK") ? QStringLiteral("QY-810K")
                                                                                  : QString::fromUtf8(c.model);
    EXPECT_EQ(data.hard_stat[StatusSlot::Model], StatusValue::text(model));
    EXPECT_EQ(data.hard_stat[StatusSlot::IntervalValue], status[StatusSlot::IntervalValue]);
    EXPECT_EQ(data.hard_stat[StatusSlot::IntervalUnit], status[StatusSlot::IntervalUnit]);
    EXPECT_EQ(data.hard_stat[StatusSlot::RecordCount], status[StatusSlot::RecordCount]);
    EXPECT_EQ(data.hard_stat[StatusSlot::FirstRecordTime].toText(),
              status[StatusSlot::FirstRecordTime].toText());
    EXPECT_EQ(data.hard_stat[StatusSlot::LastRecordTime].toText(),
              status[StatusSlot::LastRecordTime].toText());
    EXPECT_EQ(data.hard_stat[StatusSlot::SourceFile],
              StatusValue::text(QStringLiteral("R T1_231231_235800.csv")));

    // Saving the reopened data again writes the same file.
    const QByteArray first = FilesTest::ReadAll(path);
    const QByteArray again = File::CsvFileBytes(data.channels, data.set_date, 0, data.hard_stat);
    EXPECT_EQ(again, first);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRoundTripTest,
    ::testing::Values(RoundTripCase{{11}, "C", 0, "KV810-TK"}, RoundTripCase{{12}, "C", 1, "QY-810TK"},
                      RoundTripCase{{11, 13, 14}, "C", 0, "KV710-TH"}, RoundTripCase{{12, 13, 15}, "C", 1, "QY-710TH"},
                      RoundTripCase{{11}, "de_DE.UTF-8", 1, "KV810-TK"},
                      RoundTripCase{{12}, "de_DE.UTF-8", 0, "QY-810TK"},
                      RoundTripCase{{11, 13, 14}, "de_DE.UTF-8", 1, "KV710-TH"},
                      RoundTripCase{{12, 13, 15}, "de_DE.UTF-8", 0, "QY-710TH"}));

} // namespace

namespace {

// Values of up to 15 significant digits come back exactly.
TEST(CsvRoundTripValuesTest, FifteenDigitValuesComeBackExactly)
{
    const std::vector<double> values{11, 35.5555555555556, -459.67, 0.000123456789012345, 123456789.012345,
                                     1e-05, 1e+15, -0.5, 5432};
    std::vector<double> stamps(values.size(), 40000.0);
    stamps[0] = 0;
    File::CsvData data;
    ASSERT_TRUE(File::CsvDataParse(File::CsvFileBytes({values}, stamps, 0, {}), QStringLiteral("v.csv"), data));
    EXPECT_EQ(data.channels, std::vector<std::vector<double>>{values});
}

} // namespace
