// A member that reaches sideways into another model.
#include "models/pav3g/pav3gpanel.h"
