/*
 * Serves the core's front-end calls on the terminal. Messages and yes/no questions go to stderr,
 * and each question gets the answer fixed at construction. Progress is drawn as a bar only when
 * stderr is a terminal. A message first closes an open bar, so the message starts on its own line.
 */
#include "CliFrontEnd.h"

#include "CliOutput.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

CliFrontEnd::CliFrontEnd(Answer answer)
    : m_answer(answer)
    , m_terminal(::isatty(STDERR_FILENO) == 1)
{
}

void CliFrontEnd::MessageOk(const QString& text, const QString& title)
{
    ProgressClose();
    CliOutput::Err() << title << ": " << CliOutput::Lines(text) << '\n';
    CliOutput::Err().flush();
}

bool CliFrontEnd::MessageYesNo(const QString& text, const QString& title)
{
    ProgressClose();
    const bool yes = m_answer == Answer::Yes;
    CliOutput::Err() << title << ": " << CliOutput::Lines(text) << (yes ? " [yes]" : " [no]") << '\n';
    CliOutput::Err().flush();
    return yes;
}

void CliFrontEnd::UpdateKelvarinInfomation()
{
}

void CliFrontEnd::MainWindowSetEnabled(bool)
{
}

void CliFrontEnd::Disp_ProgressRatio(double rate, const QString& message, const QString&)
{
    if (!m_terminal)
        return;
    constexpr int Width = 30;
    const double clamped = std::clamp(rate, 0.0, 100.0);
    // E.g. rate 50 fills 15 of 30 cells; the leading CR redraws the same line and ESC [K clears
    // what a longer earlier text left.
    const int filled = static_cast<int>(clamped / 100.0 * Width);
    const QString firstLine = CliOutput::Lines(message).section(QLatin1Char('\n'), -1);
    CliOutput::Err() << "\r[" << QString(filled, QLatin1Char('#')) << QString(Width - filled, QLatin1Char(' '))
                     << "] " << QString::number(std::lround(clamped)).rightJustified(3) << "% "
                     << firstLine << "\x1b[K";
    CliOutput::Err().flush();
    m_progressShown = true;
}

void CliFrontEnd::ProgressClose()
{
    if (!m_progressShown)
        return;
    m_progressShown = false;
    CliOutput::Err() << '\n';
    CliOutput::Err().flush();
}

DataWindow* CliFrontEnd::CreateDataWindow()
{
    return nullptr;
}
