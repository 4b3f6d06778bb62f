#include "CommandZEQ02001.h"

// One line per role file of the protocol.
void CommandZEQ02001::Protocol_InstallModes()
{
    RegisterPortSearchModes();
    RegisterStatusModes();
    RegisterSettingModes();
    RegisterDownloadModes();
    RegisterRealTimeModes();
}

