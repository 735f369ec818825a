// A family base that knows one of its members.
#include "models/kiv/kivpanel.h"
