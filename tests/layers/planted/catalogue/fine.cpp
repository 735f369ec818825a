// What the catalogue may include, in each form: the guard names none of it.
#include <QString>

#include <sys/types.h>

#include <protocol/serialif.h>

#include "../base/vyrtypes.h"
#include "catalogue/version.h"
#include "protocol/moduletypeid.h"
