// Every window opened and closed a thousand times through the menu's open
// command and File > Close, with resident memory flat once warmed up.

#include <QCoreApplication>
#include <functional>
#include <ostream>
#include <string>

#include "tests/stress/stress.h"

namespace milvane::stress {
namespace {

constexpr int kCycles = 1000;
constexpr int kWarmUp = 50;
// Allocator slack after a thousand cycles; a window that leaked its widgets
// would cost tens of kilobytes per cycle, tens of megabytes in all; a
// kilobyte a cycle already fails.
constexpr long kTolerance = 1024L * 1024;

// Runs a cycle kWarmUp times, then kCycles times, and expects resident
// memory to grow by less than kTolerance over the second run. Under
// AddressSanitizer, whose quarantine keeps freed memory, only its leak check
// guards memory.
void repeatWithMemoryFlat(const std::function<void(int)>& cycle) {
  for (int i = 0; i < kWarmUp; ++i) ASSERT_NO_FATAL_FAILURE(cycle(i));
  const long before = residentBytes();
  for (int i = 0; i < kCycles; ++i) ASSERT_NO_FATAL_FAILURE(cycle(i));
  const long after = residentBytes();
  if (!kAddressSanitizer) {
    EXPECT_LT(after - before, kTolerance) << "before " << before << ", after " << after;
  }
}

struct Tool {
  const char* name;
  const char* window;
  const char* button;     // on the menu window
  const char* toolsItem;  // the Tools item that runs the button's handler
  bool hidesMenu;
};
void PrintTo(const Tool& tool, std::ostream* os) { *os << tool.name; }

const Tool kTools[] = {
    {"Dyno", "frmdyno", "btndyno", "mnuDyno", true},
    {"RpmToMph", "frmtrans", "btntrans", "mnuRPM", false},
    {"MphToRpm", "frmtrn2", "Command1", "mnuMPH", false},
    {"Displacement", "frmdisplace", "btndisplace", "mnuDisplace", false},
    {"CompressionRatio", "frmcr", "btncratio", "mnuCompression", false},
};

class ToolWindowCycles : public QtProgram, public testing::WithParamInterface<Tool> {
 protected:
  // One open (button or Tools item, by turns) and one File > Close.
  void cycle(int i) {
    const Tool& t = GetParam();
    if (i % 2 == 0)
      click("frmchoice", t.button);
    else
      choose("frmchoice", t.toolsItem);
    QMainWindow* tool = window(t.window);
    ASSERT_NE(tool, nullptr) << "cycle " << i;
    ASSERT_TRUE(tool->isVisible()) << "cycle " << i;
    ASSERT_EQ(window("frmchoice")->isVisible(), !t.hidesMenu) << "cycle " << i;
    choose(t.window, "mnuClose");
    ASSERT_EQ(window(t.window), nullptr) << "cycle " << i;
    ASSERT_TRUE(window("frmchoice")->isVisible()) << "cycle " << i;
    settle();
  }
};

TEST_P(ToolWindowCycles, OpenAndCloseAThousandTimesWithMemoryFlat) {
  ASSERT_NO_FATAL_FAILURE(repeatWithMemoryFlat([this](int i) { cycle(i); }));
  EXPECT_TRUE(messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, ToolWindowCycles, testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

// The menu window's own cycle: closed by its close box while a tool window
// stays loaded, and loaded anew when that tool window closes.
TEST_F(QtProgram, MenuWindowClosedAndReloadedAThousandTimesWithMemoryFlat) {
  const auto cycle = [this](int i) {
    click("frmchoice", "btncratio");
    window("frmchoice")->close();
    ASSERT_EQ(window("frmchoice"), nullptr) << "cycle " << i;
    ASSERT_FALSE(tk.ended()) << "cycle " << i;
    choose("frmcr", "mnuClose");
    ASSERT_NE(window("frmchoice"), nullptr) << "cycle " << i;
    ASSERT_TRUE(window("frmchoice")->isVisible()) << "cycle " << i;
    settle();
  };
  ASSERT_NO_FATAL_FAILURE(repeatWithMemoryFlat(cycle));
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace milvane::stress
