#pragma once

#include "AdapterDetection.h"
#include "ApplicationCore.h"
#include "CommandControl.h"
#include "CommandControlLink.h"
#include "CommandZEQ02001.h"

class AdapterHost;
class FrontEnd;

// Everything the program holds about one logger: the core facade the windows reach it
// through (status record, record setting, its data windows, progress), the detection of
// its adapter, the serial engine on its port and the protocol with its modes, frames and
// downloaded records. Made with the front end it reports to and the machine's adapters;
// nothing of it lives outside this object, so several loggers can be served side by side.
class LoggerCore {
public:
    LoggerCore(AdapterHost& host, FrontEnd& frontEnd);
    ~LoggerCore();
    LoggerCore(const LoggerCore&) = delete;
    LoggerCore& operator=(const LoggerCore&) = delete;

    ApplicationCore& app() { return m_app; }
    AdapterDetection& detection() { return m_detection; }
    CommandControl& engine() { return m_engine; }
    CommandZEQ02001& protocol() { return m_protocol; }

private:
    ApplicationCore m_app;
    AdapterDetection m_detection;
    CommandControl m_engine;
    CommandControlLink m_link;
    CommandZEQ02001 m_protocol;
};
