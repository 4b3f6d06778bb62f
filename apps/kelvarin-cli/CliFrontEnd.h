#pragma once

#include "FrontEnd.h"

#include <QString>

// The terminal as the core's front end: messages and questions on stderr, questions
// answered from the command line, a progress bar on stderr when it is a terminal. There
// are no windows: the panel and main-window states go nowhere; how a run ended comes from
// the core (ApplicationCore::runEnded).
class CliFrontEnd : public FrontEnd {
public:
    enum class Answer { No, Yes };
    explicit CliFrontEnd(Answer answer = Answer::No);

    void MessageOk(const QString& text, const QString& title) override;
    bool MessageYesNo(const QString& text, const QString& title) override;
    void DevicePanelSetEnabled(bool) override {}
    void UpdateKelvarinInfomation() override;
    void MainWindowSetEnabled(bool enabled) override;
    void MainWindowToFront() override {}
    void MainWindowToBack() override {}
    void Disp_ProgressRatio(double rate, const QString& message, const QString& msgTitle) override;
    void ProgressClose() override;
    DataWindow* CreateDataWindow() override;

private:
    Answer m_answer;
    bool m_progressShown = false;
    bool m_terminal = false;
};
