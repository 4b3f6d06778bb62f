#pragma once

#include <QString>
#include <QStringList>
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

// The path of a `samples`-row, 3-channel file named `name` in `folder`, written on first
// use; empty when it could not be written.
QString SampleFileIn(const QString& folder, const QString& name, int samples);

// Wall milliseconds of one whole run of the program at `program` with `arguments`; -1 when
// it did not end within two minutes or ended with a non-zero code.
double ProcessMilliseconds(const QString& program, const QStringList& arguments);

// The value below which `fraction` of the values lie (nearest rank); 0 for none.
double Percentile(std::vector<double> values, double fraction);

} // namespace BenchData
