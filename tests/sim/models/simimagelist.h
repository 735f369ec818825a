// Every model that runs its settings apart from the block it keeps: its
// module type and the function its file in this folder defines,
// CSimRunningPlace Function(), which says where. Included by simimages.cpp
// with SIM_RUNNING defined.

SIM_RUNNING(kKivModuleType, KivRunningPlace)
SIM_RUNNING(kKivDpModuleType, KivDpRunningPlace)
SIM_RUNNING(kKivDviModuleType, KivDviRunningPlace)
SIM_RUNNING(kKivHdmiModuleType, KivDviRunningPlace)
SIM_RUNNING(kKivSdiModuleType, KivSdiRunningPlace)
SIM_RUNNING(kDyeBinModuleType, DyeBinRunningPlace)
SIM_RUNNING(kZeb4KModuleType, Zeb4kRunningPlace)
