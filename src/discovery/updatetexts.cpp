#include "discovery/updatetexts.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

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

// When the converter failed step, on image, after what it did: "while it
// rewrote FPGA 1".
QString During(const CUpdateStep& step, const QString& image)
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
        return Tr("while it rewrote %1").arg(image);
    }
}

// The converter answered step with a refusal, or answered everything and
// the step still failed.
QString NotTaken(const CUpdateStep& step, const QString& image)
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
        return Tr("the converter did not take %1").arg(image);
    }
}

// Names as one list: "FPGA 1 and FPGA 2", "FPGA 1, FPGA 2 and LUT 1".
QString Listed(const QStringList& names)
{
    if (names.size() < 2)
        return names.join(QString());
    return Tr("%1 and %2")
        .arg(names.mid(0, names.size() - 1).join(QStringLiteral(", ")), names.last());
}

// Why step failed, on the images named (one, or several that failed alike).
QString StepFailure(const CUpdateStep& step, const QStringList& images, int result,
                    const CExchangeRecord& failed)
{
    const QString image = Listed(images);
    if (UpdateImageFileFailed(result, failed) && !image.isEmpty())
        return (images.size() > 1 ? Tr("the files of %1 could not be read")
                                  : Tr("the file of %1 could not be read"))
            .arg(image);
    const bool sent = failed.mCommand != 0;
    if (!sent && !image.isEmpty())
        return Tr("%1 could not be sent: %2").arg(image, CCmdEngine::GetResultText(result));
    if (sent && (failed.mOutcome == ExchangeOutcome::kRefused ||
                 failed.mOutcome == ExchangeOutcome::kAnswered))
        return NotTaken(step, image);
    // A frame held back after a failure, or a link lost, is the converter
    // not answering for the user.
    const QString during = During(step, image);
    const QString how = ExchangeFailureWords(failed);
    return during.isEmpty() ? how : Tr("%1 %2").arg(how, during);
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
    return StepFailure(step, {ImageWords(step)}, result, failed);
}

QString UpdateStepsFailure(const std::vector<CUpdateStepFailure>& failures)
{
    // Failures that read the same but for their image, each said with a
    // stand-in name, failed alike: their images are named together.
    struct Alike
    {
        QString mWords;
        const CUpdateStepFailure* mFirst;
        QStringList mImages;
    };
    const QStringList standIn = {QStringLiteral("the image")};
    std::vector<Alike> ways;
    for (const CUpdateStepFailure& f : failures)
    {
        const QString words = StepFailure(f.mStep, standIn, f.mResult, f.mFailed);
        const auto same = std::find_if(ways.begin(), ways.end(),
                                       [&](const Alike& way) { return way.mWords == words; });
        if (same == ways.end())
            ways.push_back({words, &f, {ImageWords(f.mStep)}});
        else
            same->mImages << ImageWords(f.mStep);
    }
    QStringList whys;
    for (const Alike& way : ways)
        whys << StepFailure(way.mFirst->mStep, way.mImages, way.mFirst->mResult,
                            way.mFirst->mFailed);
    return whys.join(QStringLiteral("; "));
}

bool UpdateStepsRetryHelps(const std::vector<CUpdateStepFailure>& failures)
{
    return std::none_of(failures.begin(), failures.end(),
                        [](const CUpdateStepFailure& f)
                        { return UpdateImageFileFailed(f.mResult, f.mFailed); });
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

QString UpdateFailedPage(const QString& outcome, int error)
{
    return QStringLiteral("%1 Update Failed: Error=%2").arg(outcome).arg(error);
}
