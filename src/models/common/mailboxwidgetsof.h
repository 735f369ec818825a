#pragma once

#include "models/common/widgetmailboxcontrols.h"

// The mailbox controls of a form that names them the way the 12G and 4K
// debug pages do, the decimal read-out included.
template <class Form> CWidgetMailboxControls::Widgets MailboxWidgetsOf(Form& ui)
{
    CWidgetMailboxControls::Widgets mailbox;
    mailbox.mWidgetNumber = ui.mWidNumLineEdit;
    mailbox.mWidgetRegister = ui.mWidRegLineEdit;
    mailbox.mWriteData = ui.mWriteWidDataLineEdit;
    mailbox.mRead = ui.mReadWidDataButton;
    mailbox.mWrite = ui.mWriteWidDataButton;
    mailbox.mReadData = ui.mReadWidDataLabel;
    mailbox.mReadDataDecimal = ui.mReadWidDataLabel_2;
    return mailbox;
}
