/*
 * Runs the Read and Write buttons of a widget-mailbox form. Each action first asks mMailbox for a
 * mailbox, then checks the typed entry, and only then sends a request. A read request that
 * succeeds starts the one-shot timer, whose end calls ReadAct to fetch the value and fill the
 * labels. Failures that belong to this class go to the status line through mPost.
 */
#include "models/common/widgetmailboxcontrols.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// The mailbox source is called without a test, so it must not be empty, while post may be. Of the
// widgets only mReadDataDecimal may be null.
CWidgetMailboxControls::CWidgetMailboxControls(const Widgets& widgets, MailboxSource mailbox,
                                               StatusPoster post, QObject* parent)
    : QObject(parent), mWidgets(widgets), mMailbox(std::move(mailbox)), mPost(std::move(post)),
      mReadTimer(new QTimer(this))
{
    mReadTimer->setSingleShot(true);
    mReadTimer->setInterval(kReadDelayMs);
    connect(mWidgets.mRead, &QPushButton::clicked, this,
            &CWidgetMailboxControls::ReadButtonPressed);
    connect(mWidgets.mWrite, &QPushButton::clicked, this,
            &CWidgetMailboxControls::WriteButtonPressed);
    connect(mReadTimer, &QTimer::timeout, this, &CWidgetMailboxControls::ReadAct);
}

bool CWidgetMailboxControls::EntryIsValid(bool withData)
{
    const QString number = mWidgets.mWidgetNumber->text();
    const QString reg = mWidgets.mWidgetRegister->text();
    // The data field is looked at for a write only, so leftover text in it cannot block a read.
    const bool valid = withData
                           ? CWidgetMailbox::IsValidEntry(number, reg, mWidgets.mWriteData->text())
                           : CWidgetMailbox::IsValidEntry(number, reg);
    if (!valid && mPost)
        mPost(QCoreApplication::translate("MainWindow", "Invalid widget mailbox entry"));
    return valid;
}

void CWidgetMailboxControls::SetEnabled(bool enabled)
{
    mWidgets.mRead->setEnabled(enabled);
    mWidgets.mWrite->setEnabled(enabled);
}

void CWidgetMailboxControls::SayFailedRequest(const CWidgetMailbox& mailbox)
{
    // FailedRead belongs to the mailbox object that made the request, so callers must pass that
    // same object; one newly obtained from mMailbox would not know of the failure.
    if (mailbox.FailedRead() && mPost)
        mPost(QCoreApplication::translate(
            "MainWindow",
            "Nothing was sent to the widget mailbox: its control register was not read"));
}

void CWidgetMailboxControls::ReadButtonPressed()
{
    std::optional<CWidgetMailbox> mailbox = mMailbox();
    // The mailbox is tested before the entry, so a panel without one gets no message about its
    // entry.
    if (!mailbox || !EntryIsValid(false))
        return;
    // Without a request in the mailbox there is nothing to fetch.
    if (mailbox->GetWidgetDataReady(mWidgets.mWidgetNumber->text(),
                                    mWidgets.mWidgetRegister->text()) == 0)
        mReadTimer->start(kReadDelayMs);
    else
        SayFailedRequest(*mailbox);
}

void CWidgetMailboxControls::WriteButtonPressed()
{
    std::optional<CWidgetMailbox> mailbox = mMailbox();
    if (!mailbox || !EntryIsValid(true))
        return;
    // A read still waiting on the timer is not touched here.
    if (mailbox->WriteWidgetData(mWidgets.mWidgetNumber->text(), mWidgets.mWidgetRegister->text(),
                                 mWidgets.mWriteData->text()) != 0)
        SayFailedRequest(*mailbox);
}

void CWidgetMailboxControls::ReadAct()
{
    // The mailbox is asked for again rather than kept from the button press, because the panel may
    // have lost the use of it during the delay. The labels then keep their old text.
    std::optional<CWidgetMailbox> mailbox = mMailbox();
    if (!mailbox)
        return;
    uint32 value = 0;
    if (mailbox->ReadWidgetData(value) != 0)
    {
        // No value is shown as the register's.
        mWidgets.mReadData->clear();
        if (mWidgets.mReadDataDecimal)
            mWidgets.mReadDataDecimal->clear();
        if (mPost)
            mPost(QCoreApplication::translate("MainWindow", "The widget register was not read"));
        return;
    }
    // A value of 26 shows as "0000001a" here and as "26" in the decimal label.
    mWidgets.mReadData->setText(CWidgetMailbox::DataText(value));
    if (mWidgets.mReadDataDecimal)
        mWidgets.mReadDataDecimal->setText(QStringLiteral("%1").arg(value));
}
