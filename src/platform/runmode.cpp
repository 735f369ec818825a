/*
 * Defines the process-wide run mode, starting at the lowest level, 0.
 */
#include "platform/runmode.h"

UserRunMode sUserRunMode = kEndUserMode;
