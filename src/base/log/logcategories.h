#pragma once

#include <QLoggingCategory>

// The program's diagnostics, one category per area. Debug lines are off by
// default and warnings on; QT_LOGGING_RULES turns areas on, all of them with
// "vyr.*.debug=true" or one such as "vyr.serial.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcSerial)    // vyr.serial: port search, the serial line, hot-plug
Q_DECLARE_LOGGING_CATEGORY(lcProtocol)  // vyr.protocol: frames, answers, the engine
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue) // vyr.catalogue: module types, discovery, updates
Q_DECLARE_LOGGING_CATEGORY(lcWindow)    // vyr.window: the window, connection, status poll
Q_DECLARE_LOGGING_CATEGORY(lcPanel)     // vyr.panel: the model panels
