/*
 * Stamps a write with the converter and break count it was made under, and later checks that stamp
 * against the connected converter and the one that answers.
 */
#include "app/convertergate.h"

#include "app/mainwindow.h"

CWriteMadeFor CConverterGate::MadeForNow() const
{
    return CWriteMadeFor{mWindow.ConnectedConverter(), mWindow.mLinkBreaks,
                         mWindow.ConverterNotAnswering()};
}

CConverterGate::Verdict CConverterGate::Ask(const CWriteMadeFor& madeFor)
{
    const CConverterId connected = mWindow.ConnectedConverter();
    if (!connected.IsKnown() || !mWindow.MayWriteNow(false))
        return Verdict::kNotSent;
    // Made for another: it waits for its own converter.
    if (madeFor.to != connected)
        return Verdict::kAnother;
    const MainWindow::ConverterAct act(mWindow, MainWindow::ActKind::kAsk);
    if (!act.MaySend())
        return Verdict::kNotSent;
    CConverterId answering;
    if (!mWindow.AnsweringIdentity(answering))
        return Verdict::kNotAnswering;
    // madeFor.to equals connected by now, so one comparison covers both.
    if (answering != connected)
    {
        mWindow.AnotherConverterAnswers();
        return Verdict::kAnother;
    }
    // Equal identities prove nothing without a serial number: made at 2 breaks, a write is refused
    // at 3.
    if (!connected.IsTellable() && (madeFor.inSilence || madeFor.breaks != mWindow.mLinkBreaks))
        return Verdict::kNotTellable;
    return Verdict::kPass;
}
