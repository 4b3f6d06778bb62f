#pragma once

#include "DataSet.h"
#include "FrontEnd.h"
#include "RealTimeController.h"

#include <QString>
#include <functional>

// The data window of the command-line tool: it holds the data set of a download or of a
// real-time recording and saves it as a CSV file. A real-time recording is timed by the
// controller the program's data window uses, which also journals every sample.
class CliDataWindow : public DataWindow {
public:
    // `closePort` closes the serial port when a real-time recording ends.
    explicit CliDataWindow(std::function<void()> closePort);

    void AllDataSet(const std::vector<std::vector<double>>& channels,
                    const std::vector<double>& set_date, const std::vector<int>& data_type,
                    int data_form_type, const HardStatus& hard_stat) override;
    void OneDataSet(const std::vector<std::vector<double>>& channels, double stamp) override;
    void RealStart(const QString& realInterval) override;
    void RealEnd() override;
    QString Caption() const override;
    double DataSettingProgressRatio() const override;

    // The user's end (Ctrl-C): after the reading under way.
    void RequestEnd();

    const DataSet& data() const { return m_data; }
    bool filled() const { return m_filled; }
    bool recording() const { return m_control.recording(); }
    const RealTimeController& control() const { return m_control; }
    // The recording ends by itself after this many readings.
    void setReadingLimit(int readings) { m_readingLimit = readings; }

    // A saved real-time recording no longer needs its journal.
    bool Save(const QString& path);

private:
    void afterSample(RealTimeController::Next next);

    DataSet m_data;
    bool m_filled = false;
    std::function<void()> m_closePort;
    RealTimeController m_control;
    int m_readingLimit = DataSet::RealtimeCapacity;
};
