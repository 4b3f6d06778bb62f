#include "CommandZEQ02001.h"

#include "LangageSet.h"

namespace {

constexpr int EchoRunLimit = 3;

bool echoes(const QString& reply, const QString& code)
{
    return reply.contains(code + QLatin1Char(' ')) || reply.contains(code + QLatin1Char('\r'));
}

} // namespace

CommandZEQ02001::CommandZEQ02001(ApplicationCore& core, DeviceLink* link)
    : m_core(core)
    , m_link(link)
{
    Protocol_InstallModes();
}

const CommandZEQ02001::ModeEntry* CommandZEQ02001::entryOf(quint16 mode) const
{
    return mode < ModeCount ? &m_modes[mode] : nullptr;
}

void CommandZEQ02001::RegisterMode(quint16 mode, ModeBuilder builder, ModeHandler handler)
{
    if (mode < ModeCount)
        m_modes[mode] = {builder, handler};
}

bool CommandZEQ02001::ModeRegistered(quint16 mode) const
{
    const ModeEntry* entry = entryOf(mode);
    return entry && entry->builder;
}

void CommandZEQ02001::ModeCommandSet(quint16 mode)
{
    Command_Clear(mode);
    const ModeEntry* entry = entryOf(mode);
    if (entry && entry->builder)
        (this->*entry->builder)();
}

void CommandZEQ02001::ModeResult(const QStringList& replies)
{
    const quint16 mode = CommandMode();
    const ModeEntry* entry = entryOf(mode);

    // Whatever the cut-off run brought, the user no longer wants it.
    if (mode == ModeDownload && m_core.ProgressCancelled()) {
        Result_DownloadCancelled();
        return;
    }

    if (mode == ModeModelCheck) {
        if (entry && entry->handler)
            (this->*entry->handler)(replies);
        return;
    }

    for (const QString& reply : replies) {
        for (const QLatin1String failure : {QLatin1String("TimeOut"), QLatin1String("ComPortError")}) {
            if (reply.contains(failure)) {
                m_core.FailRun(RunResult::Failure::LinkFault);
                m_core.ShowMessage(failure);
                Com_Abort();
                return;
            }
        }
    }

    const QStringList codes = QueuedCodes();
    bool echoed = replies.size() >= codes.size();
    for (int i = 0; echoed && i < codes.size(); ++i)
        echoed = echoes(replies[i], codes[i]);
    if (!echoed) {
        ++m_echoFailures;
        if (m_echoFailures < EchoRunLimit) {
            m_core.CommandModeStart(mode);
        } else {
            m_echoFailures = 0;
            m_core.FailRun(RunResult::Failure::LinkFault);
            m_core.ShowMessage(LangageSet::GetMessageText(Msg::CommunicationFault));
            Com_Abort();
        }
        return;
    }
    m_echoFailures = 0;

    if (entry && entry->handler)
        (this->*entry->handler)(replies);
}

void CommandZEQ02001::ResetEchoFailures()
{
    m_echoFailures = 0;
}

