/*
 * Binds a real-time data window to its core through the core's real-data form. Begin sets that
 * form and points the controller at the core, Finish undoes it, and Recording tests it; each
 * change refreshes the front end's device panel.
 */
#include "RealTimeWindow.h"

#include "ApplicationCore.h"
#include "FrontEnd.h"
#include "LangageSet.h"
#include "RealTimeController.h"

namespace RealTimeWindow {
namespace {

void PanelUpdate(const ApplicationCore& core)
{
    core.GetFrontEnd().UpdateKelvarinInfomation();
}

} // namespace

bool Recording(const DataWindow& window)
{
    const ApplicationCore* core = window.Core();
    return core && core->GetRealDataForm() == &window;
}

void Begin(DataWindow& window, RealTimeController& control)
{
    ApplicationCore* core = window.Core();
    if (!core)
        return;
    core->SetRealDataForm(&window);
    control.SetCore(core);
    PanelUpdate(*core);
}

bool Finish(DataWindow& window, RealTimeController& control)
{
    // Stopped first, so even a window no longer recording asks for no more readings.
    control.Stop();
    if (!Recording(window))
        return false;
    ApplicationCore* core = window.Core();
    core->PortClose();
    core->SetRealDataForm(nullptr);
    PanelUpdate(*core);
    return true;
}

QString CapacityReachedText()
{
    return LangageSet::GetMessageText(Msg::RealEnded);
}

} // namespace RealTimeWindow
