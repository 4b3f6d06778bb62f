#include "DataFormSupport.h"
#include "Sensirion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace SENSIRION;

namespace {

struct TempCase {
    double count;
    double celsius;
};

TEST(SensirionTemperature, CountToCelsius)
{
    const TempCase cases[] = {
        {0.0, -40.58}, {7000.0, 30.4}, {16383.0, 122.46918622}, {6500.0, 25.395}, {6000.0, 20.38},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TempConvert(c.count), c.celsius) << "count " << c.count;
}

struct ConvertCase {
    double tempCount;
    double humidityCount;
    double humidity;
    double humidityTolerance;
    double celsius;
    std::optional<double> dewPoint;
    double dewPointTolerance;
};

class SensirionConvert : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(SensirionConvert, FiveResultsInOrder)
{
    const ConvertCase& c = GetParam();
    double humidity = -1, celsius = -1, dewPoint = -1, fahrenheit = -1, dewPointF = -1;
    HumiditySensorConvert(c.tempCount, c.humidityCount, humidity, celsius, dewPoint, fahrenheit,
                          dewPointF);

    EXPECT_NEAR(humidity, c.humidity, c.humidityTolerance);
    EXPECT_DOUBLE_EQ(celsius, c.celsius);
    EXPECT_TRUE(std::isfinite(dewPoint));
    if (c.dewPoint) {
        EXPECT_NEAR(dewPoint, *c.dewPoint, c.dewPointTolerance);
    }
    EXPECT_EQ(fahrenheit, DataFormSupport::CelsiusToFahrenheit(celsius));
    EXPECT_EQ(dewPointF, DataFormSupport::CelsiusToFahrenheit(dewPoint));
}

INSTANTIATE_TEST_SUITE_P(
    WorkedSamples, SensirionConvert,
    ::testing::Values(
        // Worked sample of the sensor's data.
        ConvertCase {6500, 1500, 50.50135, 1e-9, 25.395, 14.36872, 5e-6},
        // Humidity floored, ice constants.
        ConvertCase {0, 0, 0.01, 0.0, -40.58, -100.615782, 5e-7},
        ConvertCase {6000, 100, 0.01, 0.0, 20.38, -74.91, 0.01},
        // Above 100 % is passed on unclamped.
        ConvertCase {16383, 4095, 147.80, 0.005, 122.46918622, std::nullopt, 0.0}));

TEST(SensirionConvert, WorkedSampleInFahrenheit)
{
    double humidity, celsius, dewPoint, fahrenheit, dewPointF;
    HumiditySensorConvert(6500, 1500, humidity, celsius, dewPoint, fahrenheit, dewPointF);
    EXPECT_DOUBLE_EQ(fahrenheit, 77.711);
    EXPECT_NEAR(dewPointF, 57.863695, 5e-7);
    EXPECT_GT(humidity, 0.0);
}

TEST(SensirionConvert, HighCountsGiveMoreThanFullHumidity)
{
    double humidity, celsius, dewPoint, fahrenheit, dewPointF;
    HumiditySensorConvert(16383, 4095, humidity, celsius, dewPoint, fahrenheit, dewPointF);
    EXPECT_GT(humidity, 100.0);
}

double magnus(double tn, double m, double celsius, double humidity)
{
    const double h = std::log(humidity / 100.0) + (m * celsius) / (tn + celsius);
    return tn * h / (m - h);
}

struct DewCase {
    double celsius;
    double humidity;
    bool overIce;
};

TEST(SensirionDewPoint, WaterFromZeroIceBelow)
{
    const DewCase cases[] = {
        {0.0, 50.0, false},   {-0.01, 50.0, true}, {25.0, 60.0, false},
        {-20.0, 80.0, true},  {0.01, 30.0, false}, {-40.58, 0.01, true},
    };
    for (const auto& c : cases) {
        const double water = magnus(243.12, 17.62, c.celsius, c.humidity);
        const double ice = magnus(272.62, 22.46, c.celsius, c.humidity);
        ASSERT_NE(water, ice);
        EXPECT_DOUBLE_EQ(DewPointCalc(c.celsius, c.humidity), c.overIce ? ice : water)
            << "celsius " << c.celsius;
    }
}

TEST(SensirionDewPoint, SaturatedAirIsAtItsDewPoint)
{
    for (double t : {-40.0, -10.0, -0.01, 0.0, 12.5, 30.4, 80.0})
        EXPECT_NEAR(DewPointCalc(t, 100.0), t, 1e-9) << "celsius " << t;
}

TEST(SensirionDewPoint, HumidityBelowFloorIsRaised)
{
    for (double t : {-20.0, 0.0, 20.38})
        for (double rh : {0.0, 0.005, -5.0, -1e9})
            EXPECT_EQ(DewPointCalc(t, rh), DewPointCalc(t, 0.01)) << t << " " << rh;
}

struct InverseCase {
    double celsius;
    double count;
};

TEST(SensirionInverse, TemperatureToCount)
{
    const InverseCase cases[] = {
        {-40.0, 56.43}, {0.0, 3978.26}, {25.0, 6460.58}, {125.0, 16646.09}, {30.4, 7000.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TempToSensorCount(c.celsius), c.count, 0.005) << "celsius " << c.celsius;
}

TEST(SensirionInverse, RoundTripOnRisingBranch)
{
    for (double t = -60.0; t <= 1280.0; t += 0.37)
        EXPECT_NEAR(TempConvert(TempToSensorCount(t)), t, 1e-9) << "celsius " << t;
}

TEST(SensirionInverse, BelowSensorRangeGivesNegativeCount)
{
    EXPECT_LT(TempToSensorCount(-41.0), 0.0);
}

TEST(SensirionInverse, AboveSensorRangeGivesHighestCountNotNaN)
{
    // The highest temperature the formula reaches is at count 257000.
    const double top = TempToSensorCount(1280.5);
    EXPECT_NEAR(top, 257000.0, 1e-6);
    for (double t : {1281.0, 3000.0, 1e300}) {
        EXPECT_TRUE(std::isfinite(TempToSensorCount(t))) << t;
        EXPECT_EQ(TempToSensorCount(t), top) << t;
    }
    EXPECT_NEAR(TempConvert(top), 1280.4, 1e-9);
}

struct RangeCase {
    const char* name;
    double tempCount;
    double humidityCount;
    bool inRange;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SensirionRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SensirionRange, CountsTheSensorCanGive)
{
    EXPECT_EQ(SampleInRange(GetParam().tempCount, GetParam().humidityCount), GetParam().inRange);
}

// At 6500 counts (25.4 °C) humidity 3330 converts to 99.93 %, 3340 to 100.14 %.
INSTANTIATE_TEST_SUITE_P(
    Counts, SensirionRange,
    ::testing::Values(RangeCase{"Room", 6500, 1500, true}, RangeCase{"BothZero", 0, 0, true},
                      RangeCase{"Highest14BitTemperature", 16383, 1500, true},
                      RangeCase{"TemperatureBeyond14Bits", 16384, 1500, false},
                      RangeCase{"HumidityBeyond12Bits", 6500, 4096, false},
                      RangeCase{"JustBelowFullHumidity", 6500, 3330, true},
                      RangeCase{"JustAboveFullHumidity", 6500, 3340, false},
                      RangeCase{"HighestCountsOfBoth", 16383, 4095, false},
                      RangeCase{"AllBitsSet", 65535, 65535, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
