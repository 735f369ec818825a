#pragma once

#include <QString>

// User-message sink handed to the engine; the main window implements it.
class CErrorReportIF
{
public:
    virtual ~CErrorReportIF() = default;
    virtual void PostUserMessage(QString message) = 0;
};
