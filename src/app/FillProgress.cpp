#include "FillProgress.h"

#include "FrontEnd.h"
#include "LangageSet.h"

#include <algorithm>

namespace FillProgress {

double Percent(const DataWindow& window)
{
    return std::clamp(window.DataSettingProgressRatio(), 0.0, 100.0);
}

QString Message(const DataWindow& window)
{
    return window.Caption() + QStringLiteral("\r\n") + LangageSet::GetMessageText(Msg::DataProgressing);
}

} // namespace FillProgress
