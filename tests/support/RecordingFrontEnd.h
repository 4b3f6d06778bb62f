#pragma once

#include "FrontEnd.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A data window that keeps what it receives. RealStart registers it with the core and starts
// the core's live recording, whose readings the test asks for itself (no timer, no journal);
// the window keeps the first sample as AllDataSet and every later one as OneData, as the
// protocol handed them to the live recording, and counts the recording's ends.
class RecordingDataWindow : public DataWindow {
public:
    struct AllData {
        std::vector<std::vector<double>> channels;
        std::vector<double> setDate;
        std::vector<int> dataType;
        int dataFormType = 0;
        HardStatus hardStatus;
    };
    struct OneData {
        std::vector<std::vector<double>> channels;
        double stamp = 0.0;
    };

    void AllDataSet(std::shared_ptr<const Recording> recording) override;
    void RealStart(int intervalSeconds) override;
    void RealEnd() override;
    QString Caption() const override { return caption; }
    double DataSettingProgressRatio() const override { return progressRatio; }

    QString caption = QStringLiteral("Data 1");
    double progressRatio = 0.0;
    // Runs inside AllDataSet, as a window filling its list would let events run.
    std::function<void(RecordingDataWindow&)> whileFilling;

    std::vector<AllData> allDataSets;
    std::vector<OneData> oneDataSets;
    QList<int> realStarts;
    int realEnds = 0;

private:
    void sampleAdded(std::int32_t count);

    // The live recording's samples shown so far.
    std::shared_ptr<const Recording> m_shown;
    // The connections to the live recording go with the window.
    QObject m_watching;
};

// A front end that records every call and answers Yes/No questions from a script.
class RecordingFrontEnd : public FrontEnd {
public:
    struct Message {
        QString text;
        QString title;
        bool question = false;
    };
    struct Progress {
        double rate = 0.0;
        QString message;
        QString title;
    };

    void MessageOk(const QString& text, const QString& title) override;
    bool MessageYesNo(const QString& text, const QString& title) override;
    void DevicePanelSetEnabled(bool enabled) override;
    void UpdateKelvarinInfomation() override;
    void MainWindowSetEnabled(bool enabled) override;
    void MainWindowToFront() override { ++mainWindowToFront; }
    void MainWindowToBack() override { ++mainWindowToBack; }
    void Disp_ProgressRatio(double rate, const QString& message,
                            const QString& msgTitle) override;
    void ProgressClose() override { ++progressCloses; }
    DataWindow* CreateDataWindow() override;

    QStringList messageTexts() const;
    int messageCount(const QString& text) const;
    RecordingDataWindow* lastWindow() const;

    // Answers to the Yes/No questions, in order; No once the script is used up.
    QList<bool> yesNoAnswers;
    bool createWindows = true;
    // Runs on every window this front end creates, before the core uses it.
    std::function<void(RecordingDataWindow&)> prepareWindow;
    // Runs after each message was recorded (e.g. to stop a wait in a test).
    std::function<void(const Message&)> onMessage;
    std::function<void()> onPanelRedraw;

    QList<Message> messages;
    std::vector<bool> panelStates;
    bool panelEnabled = true;
    int panelRedraws = 0;
    std::vector<bool> mainWindowStates;
    bool mainWindowEnabled = true;
    int mainWindowToFront = 0;
    int mainWindowToBack = 0;
    std::vector<Progress> progress;
    int progressCloses = 0;
    std::vector<std::unique_ptr<RecordingDataWindow>> windows;
};
