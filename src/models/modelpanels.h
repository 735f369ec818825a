#pragma once

#include "app/modelpaneltable.h"

// Every model panel the program has, one row each; handed to MainWindow by main.
ModelPanelTable ModelPanels();
