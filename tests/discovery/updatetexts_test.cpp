// The update's texts for each of its steps, on their own: what the line says
// while the converter stays busy on the step, and what the outcome says when
// the converter leaves it unanswered or refuses it, or its file is at fault.
#include <gtest/gtest.h>

#include "app/answeringstate.h"
#include "discovery/updatetexts.h"
#include "engine/cmdengine.h"
#include "protocol/commprotocol.h"

TEST(UpdateTexts, EachStepIsSaidInWordsWhileTheConverterIsBusyAndWhenItFails)
{
    using Kind = CUpdateStep::Kind;
    const CExchangeRecord busy{ExchangeOutcome::kBusy, kFPGAFirmwareUpdateCmd};
    const CExchangeRecord refused{ExchangeOutcome::kRefused, kFPGAFirmwareUpdateCmd};
    const CExchangeRecord none;
    const struct
    {
        CUpdateStep step;
        const char* line; // busy for 84 s, given up after 120 s
        const char* busy;
        const char* refused;
        const char* file; // empty: the step sends no file
    } cases[] = {
        {{Kind::kControllerImage, 1},
         "The converter has been busy for 84 s rewriting its controller image (given up after "
         "120 s)",
         "the converter stayed busy while it rewrote its controller image",
         "the converter did not take its controller image",
         "the file of its controller image could not be read"},
        {{Kind::kReset, 1},
         "The converter has been busy for 84 s before it restarts (given up after 120 s)",
         "the converter stayed busy when told to restart",
         "the converter refused to restart",
         ""},
        {{Kind::kModuleType, 1},
         "The converter has been busy for 84 s storing its module type (given up after 120 s)",
         "the converter stayed busy while it stored its module type",
         "the converter did not take its module type",
         ""},
        {{Kind::kFPGA, 2},
         "The converter has been busy for 84 s rewriting FPGA 2 (given up after 120 s)",
         "the converter stayed busy while it rewrote FPGA 2",
         "the converter did not take FPGA 2",
         "the file of FPGA 2 could not be read"},
        {{Kind::kLookupTable, 3},
         "The converter has been busy for 84 s rewriting LUT 3 (given up after 120 s)",
         "the converter stayed busy while it rewrote LUT 3",
         "the converter did not take LUT 3",
         "the file of LUT 3 could not be read"},
        // Between the steps (the converter on its way back from a restart).
        {{Kind::kNone, 0},
         "The converter has been busy for 84 s (given up after 120 s)",
         "the converter stayed busy",
         "the converter did not take it",
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CAnsweringState::BusyText(UpdateStepDoing(c.step), 84900, 119001),
                  QLatin1String(c.line));
        EXPECT_EQ(UpdateStepFailure(c.step, CCmdEngine::kTimedOut, busy), QLatin1String(c.busy));
        EXPECT_EQ(UpdateStepFailure(c.step, CCmdEngine::kBadResponse, refused),
                  QLatin1String(c.refused));
        if (*c.file)
        {
            EXPECT_EQ(UpdateStepFailure(c.step, CCmdEngine::kImageStreamFailed, none),
                      QLatin1String(c.file));
        }
    }
    // Only a file at fault keeps running the update again from helping: a
    // stream cut short by a converter that left it unanswered is not one.
    EXPECT_TRUE(UpdateImageFileFailed(CCmdEngine::kImageStreamFailed, none));
    EXPECT_FALSE(UpdateImageFileFailed(CCmdEngine::kImageStreamFailed, busy));
    EXPECT_FALSE(UpdateImageFileFailed(CCmdEngine::kTimedOut, none));
}

// The images of one update that failed alike are named together, in the
// order they were written; failures that differ follow one another.
TEST(UpdateTexts, ImagesThatFailedAlikeAreNamedInOneSentence)
{
    using Kind = CUpdateStep::Kind;
    const CExchangeRecord refused{ExchangeOutcome::kRefused, kFPGAFirmwareUpdateCmd};
    const CExchangeRecord silent{ExchangeOutcome::kSilent, kFPGAFirmwareUpdateCmd};
    const CExchangeRecord none;
    const CUpdateStepFailure fpga1Refused{{Kind::kFPGA, 1}, CCmdEngine::kBadResponse, refused};
    const CUpdateStepFailure fpga2Refused{{Kind::kFPGA, 2}, CCmdEngine::kBadResponse, refused};
    const CUpdateStepFailure fpga3Refused{{Kind::kFPGA, 3}, CCmdEngine::kBadResponse, refused};
    const CUpdateStepFailure fpga1File{{Kind::kFPGA, 1}, CCmdEngine::kImageStreamFailed, none};
    const CUpdateStepFailure fpga2File{{Kind::kFPGA, 2}, CCmdEngine::kImageStreamFailed, none};
    const CUpdateStepFailure fpga2Silent{{Kind::kFPGA, 2}, CCmdEngine::kTimedOut, silent};
    const CUpdateStepFailure lut1Refused{
        {Kind::kLookupTable, 1}, CCmdEngine::kBadResponse, refused};
    const struct
    {
        std::vector<CUpdateStepFailure> failures;
        const char* why;
        bool retryHelps;
    } cases[] = {
        {{fpga1Refused}, "the converter did not take FPGA 1", true},
        {{fpga1Refused, fpga2Refused}, "the converter did not take FPGA 1 and FPGA 2", true},
        {{fpga1Refused, fpga2Refused, fpga3Refused},
         "the converter did not take FPGA 1, FPGA 2 and FPGA 3",
         true},
        {{fpga1Refused, lut1Refused}, "the converter did not take FPGA 1 and LUT 1", true},
        {{fpga1File, fpga2File}, "the files of FPGA 1 and FPGA 2 could not be read", false},
        {{fpga1Refused, fpga2File},
         "the converter did not take FPGA 1; the file of FPGA 2 could not be read",
         false},
        {{fpga1Refused, fpga2Silent},
         "the converter did not take FPGA 1; the converter did not answer while it rewrote "
         "FPGA 2",
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(UpdateStepsFailure(c.failures), QLatin1String(c.why));
        EXPECT_EQ(UpdateStepsRetryHelps(c.failures), c.retryHelps);
    }
}
