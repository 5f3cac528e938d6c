#pragma once

// The driver probe program's own work (DriverProbe.h): argv[1] holds the driver application flags
// (decimal), every further argument a plug-in's path. Loads each plug-in in turn, asks it what a
// scan asks (its brand, each terminal family's support, its file version), unloads it and reports
// its verdict on the report descriptor (DriverProbeReport.h). Its exit status.
int RunDriverProbe(int argc, char* argv[]);
