/*
 * Checks how limits for a logger's channels are chosen and kept. Limits remembered under a
 * logger's recognition name come back in either temperature unit. A downloaded logger's status
 * alarm values are the default until something is remembered, and limits are read from text only
 * when well formed. The fixture points Settings at a fresh temporary folder before each test and
 * clears it afterwards, so remembered values never carry over between tests. The text tests need
 * no storage and use no fixture.
 */
#include "LimitSettings.h"

#include "DataSet.h"
#include "Settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LimitSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary folder could not be created, Settings would write somewhere else, so
        // the test stops here.
        ASSERT_TRUE(m_folder.isValid());
        Settings::SetStorageFolder(m_folder.path());
    }
    // Clearing the folder means no later test reads this one, whose temporary folder QTemporaryDir
    // removes with the fixture.
    void TearDown() override { Settings::SetStorageFolder({}); }

    // One temperature channel of `kind` and a humidity channel, from logger `name`.
    static DataSet Data(const QString& name, int kind, int dataKind = DataFormDownload, bool alarmsOn = false)
    {
        // Only the name, the two alarm switches and the limits in both units are filled in. The
        // switches hold 2 when alarmsOn is set and 3 otherwise. The °F limits 36 and 46 are given
        // apart from the °C ones, so a test can tell them from a conversion, which would give 35.6
        // and 46.4.
        HardStatus status{};
        status[StatusSlot::RecognitionName] = StatusValue::text(name);
        status[StatusSlot::UpperAlarmSwitch] = StatusValue::number(alarmsOn ? 2 : 3);
        status[StatusSlot::LowerAlarmSwitch] = StatusValue::number(alarmsOn ? 2 : 3);
        status[StatusSlot::UpperLimitC] = StatusValue::number(8);
        status[StatusSlot::LowerLimitC] = StatusValue::number(2);
        status[StatusSlot::UpperLimitF] = StatusValue::number(46);
        status[StatusSlot::LowerLimitF] = StatusValue::number(36);
        DataSet data;
        // Each channel array starts with its kind and each stamp array with a 0.0 placeholder, so
        // both channels hold a single sample at index 1.
        data.AllDataSet({{static_cast<double>(kind), 5.0}, {13, 50.0}}, {0.0, 45000.0}, {0}, dataKind, status);
        return data;
    }

    QTemporaryDir m_folder;
};

TEST_F(LimitSettingsTest, RememberedPerRecognitionNameInEitherUnit)
{
    // One entry per channel; the humidity channel gets only a high limit.
    LimitSettings::Remember(Data(QStringLiteral("AB12"), 11), {ChannelLimits{2.0, 8.0}, ChannelLimits{std::nullopt, 60.0}});

    const std::vector<ChannelLimits> same = LimitSettings::Initial(Data(QStringLiteral("AB12"), 11));
    EXPECT_EQ(same, (std::vector<ChannelLimits>{{2.0, 8.0}, {std::nullopt, 60.0}}));
    // Read back for kind 12 data, the °C limits come converted: 2 × 1.8 + 32 = 35.6 and 8 × 1.8 +
    // 32 = 46.4. The humidity limit is unchanged.
    const std::vector<ChannelLimits> fahrenheit = LimitSettings::Initial(Data(QStringLiteral("AB12"), 12));
    EXPECT_EQ(fahrenheit, (std::vector<ChannelLimits>{{35.6, 46.4}, {std::nullopt, 60.0}}));
    // Nothing is remembered under this name and the alarms are off, so each of the two channels
    // gets empty limits.
    EXPECT_EQ(LimitSettings::Initial(Data(QStringLiteral("CD34"), 11)), (std::vector<ChannelLimits>(2)));
    // A name holding the key separator stays one key.
    LimitSettings::Remember(Data(QStringLiteral("a/b "), 11), {ChannelLimits{1.0, std::nullopt}, {}});
    EXPECT_EQ(LimitSettings::Initial(Data(QStringLiteral("a/b "), 11)).front(), (ChannelLimits{1.0, std::nullopt}));
}

TEST_F(LimitSettingsTest, AlarmsThatWereOnAreTheDefaultForDownloads)
{
    // With alarmsOn and a download, the status limits are the default: 2..8 for kind 11, and for
    // kind 12 the status's own 36..46, not converted values.
    EXPECT_EQ(LimitSettings::Initial(Data(QStringLiteral("AB12"), 11, DataFormDownload, true)).front(),
              (ChannelLimits{2.0, 8.0}));
    EXPECT_EQ(LimitSettings::Initial(Data(QStringLiteral("AB12"), 12, DataFormDownload, true)).front(),
              (ChannelLimits{36.0, 46.0}));
    // There is no default when the alarm switches are off, or when the data is not a download even
    // with alarms on.
    EXPECT_TRUE(LimitSettings::Initial(Data(QStringLiteral("AB12"), 11, DataFormDownload, false)).front().IsEmpty());
    EXPECT_TRUE(LimitSettings::Initial(Data(QStringLiteral("AB12"), 11, DataFormFile, true)).front().IsEmpty());
    // What the user set last wins over the alarms, even no limits at all.
    LimitSettings::Remember(Data(QStringLiteral("AB12"), 11), {ChannelLimits{}, ChannelLimits{}});
    EXPECT_TRUE(LimitSettings::Initial(Data(QStringLiteral("AB12"), 11, DataFormDownload, true)).front().IsEmpty());
}

TEST_F(LimitSettingsTest, EitherUnitOfTheSameDataFromWhatWasGiven)
{
    // The logger's own alarm values in each unit, not a conversion of the other's.
    const DataSet download = Data(QStringLiteral("AB12"), 11, DataFormDownload, true);
    // The second argument picks the unit regardless of the channel's kind: 0 gives the °C status
    // values, 1 the °F ones. The humidity channel gets no default.
    EXPECT_EQ(LimitSettings::Initial(download, 0), (std::vector<ChannelLimits>{{2.0, 8.0}, {}}));
    EXPECT_EQ(LimitSettings::Initial(download, 1), (std::vector<ChannelLimits>{{36.0, 46.0}, {}}));
    // Kind 12 data asked for with 0 still gives the °C status values.
    EXPECT_EQ(LimitSettings::Initial(Data(QStringLiteral("AB12"), 12, DataFormDownload, true), 0).front(),
              (ChannelLimits{2.0, 8.0}));
    // Remembered ones are kept in °C.
    LimitSettings::Remember(download, {ChannelLimits{-1.5, 8.0}, ChannelLimits{std::nullopt, 60.0}});
    // -1.5 × 1.8 + 32 = 29.3 and 8 × 1.8 + 32 = 46.4. The remembered limits replace the alarm
    // defaults of 36..46.
    EXPECT_EQ(LimitSettings::Initial(download, 1), (std::vector<ChannelLimits>{{29.3, 46.4}, {std::nullopt, 60.0}}));
}

TEST_F(LimitSettingsTest, ActivationEnergyIsTheDefaultUntilChosen)
{
    EXPECT_EQ(LimitSettings::ActivationEnergy(), 83.144);
    LimitSettings::SetActivationEnergy(60.5);
    EXPECT_EQ(LimitSettings::ActivationEnergy(), 60.5);
    // A negative value written straight into the Limits group under ActivationEnergy is not
    // accepted, and the getter falls back to its default.
    Settings::Write(QStringLiteral("Limits"), QStringLiteral("ActivationEnergy"), QStringLiteral("-3"));
    EXPECT_EQ(LimitSettings::ActivationEnergy(), 83.144) << "a spoilt setting";
}

TEST(LimitSettingsText, ReadsOnlyWellFormedLimits)
{
    // Text is low:high, and either side may be blank for no limit.
    EXPECT_EQ(LimitSettings::FromText(QStringLiteral("2:8")), (ChannelLimits{2.0, 8.0}));
    EXPECT_EQ(LimitSettings::FromText(QStringLiteral(":-1.5")), (ChannelLimits{std::nullopt, -1.5}));
    EXPECT_EQ(LimitSettings::FromText(QStringLiteral(":")), ChannelLimits{});
    // Rejected: a low above the high, no separator, a non-number, three parts, and NaN.
    for (const char* bad : {"8:2", "2", "a:8", "1:2:3", "nan:2"})
        EXPECT_FALSE(LimitSettings::FromText(QString::fromLatin1(bad)).has_value()) << bad;
    // A missing low is written as nothing before the colon, the same form FromText reads.
    EXPECT_EQ(LimitSettings::ToText(ChannelLimits{std::nullopt, 8.5}), QStringLiteral(":8.5"));
}

} // namespace
