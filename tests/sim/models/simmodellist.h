// Every model with simulator behaviour: its module type and the function its
// file in this folder defines, void Function(CSimConverter&, const
// CSimSwitches&), which sets the status registers from the settings block.
// Included twice by simmodels.cpp, with SIM_MODEL defined differently.

SIM_MODEL(kPav3GModuleType, FollowPav3gSettings)
SIM_MODEL(kPav3DModuleType, FollowPav3dSettings)
SIM_MODEL(kMub2ModuleType, FollowMub2Settings)
SIM_MODEL(kMub3ModuleType, FollowMub3Settings)
SIM_MODEL(kQ9DigitalModuleType, FollowQ9DigitalSettings)
SIM_MODEL(kQ9AnalogModuleType, FollowQ9AnalogSettings)
SIM_MODEL(kPav4KModuleType, FollowPav4kSettings)
SIM_MODEL(kPav4KPlusModuleType, FollowPav4kPlusSettings)
SIM_MODEL(kKivModuleType, FollowKivSettings)
SIM_MODEL(k3GOxaModuleType, Follow3gOXASettings)
SIM_MODEL(k3GOxModuleType, Follow3gOXSettings)
SIM_MODEL(kOg3GOxModuleType, Follow3gOXSettings)
SIM_MODEL(kZebModuleType, FollowZebSettings)
SIM_MODEL(kFsWispModuleType, FollowZebSettings)
SIM_MODEL(kPavPlusModuleType, FollowPavPlusSettings)
SIM_MODEL(kPavPl1ModuleType, FollowPavPlusSettings)
SIM_MODEL(kPavFiberModuleType, FollowPavPlusSettings)
SIM_MODEL(kPavFb1ModuleType, FollowPavPlusSettings)
SIM_MODEL(kJxTSdiModuleType, FollowPavPlusSettings)
SIM_MODEL(kFenwix4ModuleType, FollowFenwix4Settings)
SIM_MODEL(kKivDpModuleType, FollowKivDpSettings)
SIM_MODEL(kPav12GModuleType, FollowPav12gSettings)
SIM_MODEL(kRuk12GModuleType, FollowRuk12gSettings)
SIM_MODEL(kDyeBinModuleType, FollowDyeBinSettings)
