#include "discovery/updatetexts.h"

#include <QCoreApplication>

#include "engine/cmdengine.h"

namespace
{
QString Tr(const char* text)
{
    return QCoreApplication::translate("UpdateStepThread", text);
}

// The image step rewrites, as the texts name it: "FPGA 1"; empty for a
// step that writes none.
QString ImageWords(const CUpdateStep& step)
{
    switch (step.mKind)
    {
    case CUpdateStep::Kind::kControllerImage:
        return Tr("its controller image");
    case CUpdateStep::Kind::kFPGA:
        return Tr("FPGA %1").arg(step.mNumber);
    case CUpdateStep::Kind::kLookupTable:
        return Tr("LUT %1").arg(step.mNumber);
    default:
        return QString();
    }
}

// When the converter failed step, after what it did: "while it rewrote FPGA 1".
QString During(const CUpdateStep& step)
{
    switch (step.mKind)
    {
    case CUpdateStep::Kind::kReset:
        return Tr("when told to restart");
    case CUpdateStep::Kind::kModuleType:
        return Tr("while it stored its module type");
    case CUpdateStep::Kind::kNone:
        return QString();
    default:
        return Tr("while it rewrote %1").arg(ImageWords(step));
    }
}

// The converter answered step with a refusal, or answered everything and
// the step still failed.
QString NotTaken(const CUpdateStep& step)
{
    switch (step.mKind)
    {
    case CUpdateStep::Kind::kReset:
        return Tr("the converter refused to restart");
    case CUpdateStep::Kind::kModuleType:
        return Tr("the converter did not take its module type");
    case CUpdateStep::Kind::kNone:
        return Tr("the converter did not take it");
    default:
        return Tr("the converter did not take %1").arg(ImageWords(step));
    }
}
// why as the start of a sentence.
QString Capitalised(const QString& why)
{
    return why.left(1).toUpper() + why.mid(1);
}
} // namespace

QString UpdateStepDoing(const CUpdateStep& step)
{
    switch (step.mKind)
    {
    case CUpdateStep::Kind::kNone:
        return QString();
    case CUpdateStep::Kind::kReset:
        return Tr("before it restarts");
    case CUpdateStep::Kind::kModuleType:
        return Tr("storing its module type");
    default:
        return Tr("rewriting %1").arg(ImageWords(step));
    }
}

bool UpdateImageFileFailed(int result, const CExchangeRecord& failed)
{
    const bool converterFailed =
        failed.mCommand != 0 && failed.mOutcome != ExchangeOutcome::kAnswered;
    return result == CCmdEngine::kImageStreamFailed && !converterFailed;
}

QString UpdateStepFailure(const CUpdateStep& step, int result, const CExchangeRecord& failed)
{
    const QString image = ImageWords(step);
    if (UpdateImageFileFailed(result, failed) && !image.isEmpty())
        return Tr("the file of %1 could not be read").arg(image);
    const bool sent = failed.mCommand != 0;
    if (!sent && !image.isEmpty())
        return Tr("%1 could not be sent: %2").arg(image, CCmdEngine::GetResultText(result));
    if (sent && (failed.mOutcome == ExchangeOutcome::kRefused ||
                 failed.mOutcome == ExchangeOutcome::kAnswered))
        return NotTaken(step);
    // A frame held back after a failure, or a link lost, is the converter
    // not answering for the user.
    const QString during = During(step);
    const QString how = ExchangeFailureWords(failed);
    return during.isEmpty() ? how : Tr("%1 %2").arg(how, during);
}

QString UpdateFailureLine(const QString& why, bool retryHelps)
{
    return retryHelps ? Tr("%1: run the update again").arg(Capitalised(why))
                      : Capitalised(why) + QLatin1Char('.');
}

QString UpdateFailureOutcome(const QString& why, bool controllerImageWritten, bool retryHelps)
{
    QString outcome = Capitalised(why) + QLatin1Char('.');
    if (controllerImageWritten && retryHelps)
        outcome += Tr(" Its controller image may already be new: run the update again.");
    else if (controllerImageWritten)
        outcome += Tr(" Its controller image may already be new.");
    else if (retryHelps)
        outcome += Tr(" Run the update again.");
    return outcome;
}
