/*
 * Defines the declared categories once for the linker; the QtInfoMsg threshold lets info messages
 * through too.
 */
#include "base/log/logcategories.h"

Q_LOGGING_CATEGORY(lcSerial, "vyr.serial", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProtocol, "vyr.protocol", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCatalogue, "vyr.catalogue", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWindow, "vyr.window", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPanel, "vyr.panel", QtInfoMsg)
