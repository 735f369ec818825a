#pragma once

// The Debug tab's widget-mailbox controls, as the 12G panels have them: the
// widget number, register and data fields, Read and Write, and the one-shot
// timer that fetches a read's value a fixed time after the request (the
// FPGA answers well within it). A panel hands over its widgets and says
// where the mailbox is; this keeps the rules the same on every panel.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "models/common/widgetmailbox.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class CWidgetMailboxControls : public QObject
{
    Q_OBJECT

public:
    static constexpr int kReadDelayMs = 100;

    struct Widgets
    {
        QLineEdit* mWidgetNumber = nullptr;
        QLineEdit* mWidgetRegister = nullptr;
        QLineEdit* mWriteData = nullptr;
        QPushButton* mRead = nullptr;
        QPushButton* mWrite = nullptr;
        QLabel* mReadData = nullptr;        // eight hexadecimal digits
        QLabel* mReadDataDecimal = nullptr; // the same value in decimal, where the form has it
    };

    // The mailbox of the panel's FPGA while the panel may use it (a
    // converter that answers, the panel's own block, no update or job under
    // way), else none: then the buttons and the timer send nothing.
    using MailboxSource = std::function<std::optional<CWidgetMailbox>()>;
    // Posts a text on the window's status line.
    using StatusPoster = std::function<void(const QString&)>;

    // Connects the buttons and the timer (single shot, created here).
    CWidgetMailboxControls(const Widgets& widgets, MailboxSource mailbox, StatusPoster post,
                           QObject* parent);

    QTimer* ReadTimer() const { return mReadTimer; }
    // Read and Write, off as the panel's other controls are (while the
    // converter does not answer).
    void SetEnabled(bool enabled);

    // Read: a read request for the widget register, and the timer that
    // fetches its value. Write: the data into the widget register. An entry
    // the mailbox cannot take sends nothing and says so on the status line;
    // a request that fails is said (its writes by the window, a failed read
    // of the mailbox here).
    void ReadButtonPressed();
    void WriteButtonPressed();
    // The timer's end: the value read back into the two labels; a read that
    // failed empties them and is said.
    void ReadAct();

private:
    bool EntryIsValid(bool withData);
    // Says a request whose read of the mailbox failed.
    void SayFailedRequest(const CWidgetMailbox& mailbox);

    Widgets mWidgets;
    MailboxSource mMailbox;
    StatusPoster mPost;
    QTimer* mReadTimer;
};
