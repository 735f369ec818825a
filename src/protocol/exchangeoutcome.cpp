/*
 * Chooses a translated phrase from the outcome of a failed exchange and, for a plain refusal, from
 * its command too.
 */
#include "protocol/exchangeoutcome.h"

#include <QCoreApplication>

QString ExchangeFailureWords(const CExchangeRecord& failed)
{
    switch (failed.mOutcome)
    {
    case ExchangeOutcome::kNotUnderstood:
        return QCoreApplication::translate("MainWindow",
                                           "the converter's reply was not understood");
    case ExchangeOutcome::kBusy:
        return QCoreApplication::translate("MainWindow", "the converter stayed busy");
    // A command that was never sent reads the same as one that got no reply.
    case ExchangeOutcome::kSilent:
    case ExchangeOutcome::kNothingSent:
        return QCoreApplication::translate("MainWindow", "the converter did not answer");
    case ExchangeOutcome::kWithheld:
        return QCoreApplication::translate("MainWindow", "the converter refused to be read");
    case ExchangeOutcome::kRefused:
        // The command decides here: a refused reading gets the same words as kWithheld, a refused
        // change the milder ones.
        if (CExchangeRecord::RefusalWithholdsReading(failed.mCommand))
            return QCoreApplication::translate("MainWindow", "the converter refused to be read");
        return QCoreApplication::translate("MainWindow", "the converter did not take it");
    default:
        return QCoreApplication::translate("MainWindow", "the converter did not take it");
    }
}
