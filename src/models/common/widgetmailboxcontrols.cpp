#include "models/common/widgetmailboxcontrols.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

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
    const bool valid = withData
                           ? CWidgetMailbox::IsValidEntry(number, reg, mWidgets.mWriteData->text())
                           : CWidgetMailbox::IsValidEntry(number, reg);
    if (!valid && mPost)
        mPost(QCoreApplication::translate("MainWindow", "Invalid widget mailbox entry"));
    return valid;
}

void CWidgetMailboxControls::ReadButtonPressed()
{
    std::optional<CWidgetMailbox> mailbox = mMailbox();
    if (!mailbox || !EntryIsValid(false))
        return;
    // Without a request in the mailbox there is nothing to fetch.
    if (mailbox->GetWidgetDataReady(mWidgets.mWidgetNumber->text(),
                                    mWidgets.mWidgetRegister->text()) == 0)
        mReadTimer->start(kReadDelayMs);
}

void CWidgetMailboxControls::WriteButtonPressed()
{
    std::optional<CWidgetMailbox> mailbox = mMailbox();
    if (!mailbox || !EntryIsValid(true))
        return;
    mailbox->WriteWidgetData(mWidgets.mWidgetNumber->text(), mWidgets.mWidgetRegister->text(),
                             mWidgets.mWriteData->text());
}

void CWidgetMailboxControls::ReadAct()
{
    std::optional<CWidgetMailbox> mailbox = mMailbox();
    if (!mailbox)
        return;
    uint32 value = 0;
    mailbox->ReadWidgetData(value);
    mWidgets.mReadData->setText(CWidgetMailbox::DataText(value));
    if (mWidgets.mReadDataDecimal)
        mWidgets.mReadDataDecimal->setText(QStringLiteral("%1").arg(value));
}
