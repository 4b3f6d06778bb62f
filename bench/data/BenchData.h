#pragma once

#include <QString>
#include <vector>

namespace BenchData {

// `samples` stamps 1 s apart (element 0 unused) and the channels' arrays (element 0 the
// kind): temperature, humidity and dew point with a little noise.
struct Series {
    std::vector<double> stamps;
    std::vector<std::vector<double>> channels;
};
Series MakeSeries(int samples, int channels);

// Writes a download-like data file of `samples` rows (1 s apart, temperature, humidity and
// dew point for three channels). Returns false when the file could not be written.
bool MakeFile(const QString& path, int samples, int channels);

// The value below which `fraction` of the values lie (nearest rank); 0 for none.
double Percentile(std::vector<double> values, double fraction);

} // namespace BenchData
