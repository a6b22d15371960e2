// CFileSwitches: whether the runs of the functions and duties write their packet trace files
// ("Trace Files" of section "Diagnostic") and their log files ("Generate Log Files" of section
// "Options"). The main window owns them; engines and duties read them when a run starts.
#pragma once

struct CFileSwitches {
    bool traceFiles = false;
    bool logFiles = true;
};
