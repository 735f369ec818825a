#pragma once

// The panels' own texts are translated in the main window's context, the one
// the forms' texts are in.
#include <QCoreApplication>
#include <QString>

inline QString WindowTr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}
