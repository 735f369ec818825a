// The toolbox every model uses, standing on one family.
#include "models/mub/mubpanel.h"
