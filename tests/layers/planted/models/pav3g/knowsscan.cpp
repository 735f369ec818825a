// A model that is not a member of the scan family stands on its base.
#include "models/scan/scanpanel.h"
