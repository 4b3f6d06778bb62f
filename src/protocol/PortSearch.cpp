#include "CommandZEQ02001.h"

#include "LangageSet.h"

namespace {

} // namespace

void CommandZEQ02001::Mode_PortSearch()
{
    Port_Close();
    SetModelName(QString());
    DeviceLink* link = Link();
    if (!link)
        return;
    link->Adapter_ResetPulse();
    const qint32 port = link->GetComPortNumber();
    if (port > HighestPortNumber) {
        m_core.FailRun(RunResult::Failure::PortRange);
        m_core.ShowMessage(LangageSet::GetMessageText(Msg::PortRange));
        return;
    }
    SetComPortNumber(static_cast<quint8>(port > 0 ? port : HighestPortNumber));
    m_core.CommandModeStart(ModeModelCheck);
}

void CommandZEQ02001::Mode_ModelCheck()
{
    Port_Close();
    Command_Add(QStringLiteral("00"));
    PortSet();
    // The connection starts here, on a line that may still carry replies to an earlier
    // program's run.
    ComStartOnQuietLine();
}

void CommandZEQ02001::Result_ModelCheck(const QStringList& replies)
{
    Port_Close();
    QString reply = replies.value(0);
    if (Reply_Parse(QStringLiteral("00"), reply)) {
        m_core.CommandModeStart(ModeStatusRead);
        return;
    }
    const quint8 next = static_cast<quint8>(ComPortNumber() - 1);
    SetComPortNumber(next);
    if (next > 0) {
        m_core.CommandModeStart(ModeModelCheck);
        return;
    }
    const QString question = LangageSet::GetMessageText(Msg::NotBegun) + QStringLiteral("\r\n")
        + LangageSet::GetMessageText(Msg::Retry);
    if (m_core.AskYesNo(question))
        m_core.CommandModeStart(ModePortSearch);
    else
        m_core.FailRun(RunResult::Failure::NoLogger);
}

void CommandZEQ02001::RegisterPortSearchModes()
{
    RegisterMode(ModePortSearch, &CommandZEQ02001::Mode_PortSearch, nullptr);
    RegisterMode(ModeModelCheck, &CommandZEQ02001::Mode_ModelCheck,
                 &CommandZEQ02001::Result_ModelCheck);
}

