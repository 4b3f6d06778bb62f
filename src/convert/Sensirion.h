#pragma once

// Raw counts of the digital humidity/temperature sensor of the KV710-TH and QY-710TH
// into temperature, relative humidity and dew point. Pure functions, no rounding.
namespace SENSIRION {

double TempConvert(double count);
// Not rounded. Above the highest temperature the sensor formula reaches (about 1280.4 °C)
// it returns the count of that temperature (257000), far outside the 15-bit alarm field.
double TempToSensorCount(double celsius);
double DewPointCalc(double celsius, double humidity);

// The sensor's readings are 14 bits (temperature) and 12 bits (humidity) wide.
inline constexpr int TempCountHighest = 16383;
inline constexpr int HumidityCountHighest = 4095;

// Whether the sensor can have given these counts: both within its bits, and a humidity of
// no more than 100 % after conversion.
bool SampleInRange(double tempCount, double humidityCount);

// Results come back in this order: %RH, °C, dew point °C, °F, dew point °F.
void HumiditySensorConvert(double tempCount, double humidityCount, double& humidity,
                           double& celsius, double& dewPoint, double& fahrenheit,
                           double& dewPointFahrenheit);

} // namespace SENSIRION
