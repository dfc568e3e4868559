// monkey_test.cpp: the monkey on the whole program, one run per seed; VELMORA_MONKEY_INPUTS sets the inputs of each run.
#include "monkey.h"
#include "program_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

/* A short run per seed keeps the test command quick; scripts/monkey.sh
   asks for thousands. */
constexpr int DEFAULT_INPUTS = 400;

int InputsPerSeed()
{
    const char *lpValue = std::getenv("VELMORA_MONKEY_INPUTS");
    int nInputs = lpValue ? std::atoi(lpValue) : 0;
    return nInputs > 0 ? nInputs : DEFAULT_INPUTS;
}

/* The widgets still there, by class, for a message. */
std::string LeftWidgets()
{
    std::string Names;
    for (QWidget *lpWidget : QApplication::allWidgets())
        Names += std::string(Names.empty() ? "" : ", ") + lpWidget->metaObject()->className();
    return Names;
}

class MonkeyTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MonkeyTest, RandomInputsKeepEveryPromise)
{
    int nLiveBefore = Win16LiveProcInstances();
    Monkey Run(GetParam(), InputsPerSeed());
    EXPECT_EQ(0, RunProgramTicking([&] { return Run.Tick(); }, 0)) << "the window manager's close returns 0 from WinMain";
    EXPECT_EQ(nLiveBefore, Win16LiveProcInstances()) << "procedure instances released";
    EXPECT_EQ("", LeftWidgets()) << "widgets of the program left after it ended";
    std::cout << "seed " << GetParam() << ": " << Run.Tally().Summary() << std::endl;
    if (Run.Failed())
        return;
    /* A run that never got this far tested less than it seems to. */
    EXPECT_GT(Run.Tally().nCalculations, 0);
    EXPECT_GT(Run.Tally().nSteps, 0);
    EXPECT_GT(Run.Tally().nTypedChanges, 0);
    EXPECT_GT(Run.Tally().nAboutOpened, 0);
}

/* Fixed seeds, so that every run can be replayed. */
const std::uint32_t SEEDS[] = {1, 2, 3, 1990, 31337, 0x5eed5};

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::ValuesIn(SEEDS),
                         [](const ::testing::TestParamInfo<std::uint32_t> &Info) { return "seed" + std::to_string(Info.param); });

} // namespace
