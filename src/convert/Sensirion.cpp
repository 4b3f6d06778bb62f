/*
 * Turns raw temperature and humidity counts into °C, relative humidity, dew point and °F, using
 * stateless functions over fixed constants. HumiditySensorConvert runs the whole chain in order.
 * TempConvert gives °C, and compensatedHumidity uses that °C to correct the quadratic of the
 * humidity count. The humidity is then floored at HumidityFloor, DewPointCalc takes both values,
 * and both temperatures are turned into Fahrenheit. TempToSensorCount inverts TempConvert, and
 * SampleInRange checks raw counts before any conversion.
 */
#include "Sensirion.h"

#include "DataFormSupport.h"

#include <algorithm>
#include <cmath>

namespace SENSIRION {

namespace {

constexpr double TempOffset = -39.6;
constexpr double TempSlope = 0.01;
constexpr double TempCurvature = -0.00000002;
constexpr double CurvatureCentre = 7000.0;

constexpr double HumidityOffset = -4.0;
constexpr double HumiditySlope = 0.0405;
constexpr double HumidityCurvature = -0.0000028;

constexpr double CompensationBase = 0.01;
constexpr double CompensationSlope = 0.00008;
constexpr double CompensationReference = 25.0;

constexpr double HumidityFloor = 0.01;

constexpr double HumidityCeiling = 100.0;

constexpr double WaterTn = 243.12;
constexpr double WaterM = 17.62;
constexpr double IceTn = 272.62;
constexpr double IceM = 22.46;

// Temperature-compensated relative humidity, before the floor.
double compensatedHumidity(double celsius, double humidityCount)
{
    // The humidity is quadratic in the count, and the compensation term below vanishes at 25 °C.
    // Count 1000 gives -4 + 40.5 - 2.8 = 33.7 %RH at 25 °C; at 24.3928 °C the term adds -0.6072 ×
    // 0.09, giving about 33.645.
    const double linear = (HumidityOffset + HumiditySlope * humidityCount)
        + HumidityCurvature * (humidityCount * humidityCount);
    return (celsius - CompensationReference) * (CompensationBase + CompensationSlope * humidityCount)
        + linear;
}

} // namespace

double TempConvert(double count)
{
    // The temperature is quadratic in the count, bent around CurvatureCentre. Count 6400 gives d =
    // -600, so -39.6 + 64 - 0.0072 = 24.3928 °C.
    const double d = count - CurvatureCentre;
    return (TempOffset + TempSlope * count) + TempCurvature * (d * d);
}

double TempToSensorCount(double celsius)
{
    // TempConvert is rewritten as k2·c² + k1·c + k0 = 0 for the count c. Since k2 is negative, the
    // + root is the smaller one, on the branch where temperature rises with the count. With a zero
    // discriminant it is -k1 / (2·k2) = 0.01028 / 0.00000004 = 257000.
    const double k2 = TempCurvature;
    const double k1 = TempSlope - 2.0 * k2 * CurvatureCentre;
    const double k0 = (TempOffset + k2 * (CurvatureCentre * CurvatureCentre)) - celsius;
    // Above the sensor's highest temperature (about 1280.4 °C) there is no root; the count of
    // that highest temperature is the nearest the sensor can say, and no NaN reaches a caller.
    const double discriminant = std::max(k1 * k1 - 4.0 * k2 * k0, 0.0);
    return (-k1 + std::sqrt(discriminant)) / (2.0 * k2);
}

double DewPointCalc(double celsius, double humidity)
{
    // Water constants are used at or above 0 °C and ice constants below it. Flooring the humidity
    // keeps the log finite. For example, 25 °C and 50 % give h ≈ -0.6931 + 1.6429 = 0.9498, and a
    // dew point of about 13.85 °C.
    double tn = WaterTn;
    double m = WaterM;
    if (celsius < 0.0) {
        tn = IceTn;
        m = IceM;
    }
    if (humidity < HumidityFloor)
        humidity = HumidityFloor;
    const double h = std::log(humidity / 100.0) + (m * celsius) / (tn + celsius);
    return tn * h / (m - h);
}

bool SampleInRange(double tempCount, double humidityCount)
{
    // The test is written negated so that a NaN count fails it too. The ceiling is tested on the
    // humidity before the floor, since the floor only ever raises values.
    if (!(tempCount >= 0.0 && tempCount <= TempCountHighest && humidityCount >= 0.0
          && humidityCount <= HumidityCountHighest))
        return false;
    return compensatedHumidity(TempConvert(tempCount), humidityCount) <= HumidityCeiling;
}

void HumiditySensorConvert(double tempCount, double humidityCount, double& humidity,
                           double& celsius, double& dewPoint, double& fahrenheit,
                           double& dewPointFahrenheit)
{
    celsius = TempConvert(tempCount);
    humidity = compensatedHumidity(celsius, humidityCount);
    // Same floor as DewPointCalc applies, so the returned humidity is the one the dew point was
    // computed from.
    if (humidity < HumidityFloor)
        humidity = HumidityFloor;
    dewPoint = DewPointCalc(celsius, humidity);
    fahrenheit = DataFormSupport::CelsiusToFahrenheit(celsius);
    dewPointFahrenheit = DataFormSupport::CelsiusToFahrenheit(dewPoint);
}

} // namespace SENSIRION
