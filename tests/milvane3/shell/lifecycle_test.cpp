// The life of the menu window and the tool windows, driven as a user would
// through the in-memory toolkit.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "milvane3/project.h"
#include "milvane3/shell/menu_window.h"
#include "formkit/memory/memory_toolkit.h"

namespace milvane {
namespace {

using formkit::MemoryToolkit;
using formkit::MessageStyle;
using formkit::WindowState;

// Each test starts the project through the in-memory toolkit, so the menu window is already loaded
// and shown; visible checks loaded first so it only asks tk.window about a loaded window.
class Lifecycle : public testing::Test {
 protected:
  void SetUp() override { tk.start(project::projectRecord()); }
  bool loaded(std::string_view w) const { return tk.loadedWindow(w) != nullptr; }
  bool visible(std::string_view w) const { return loaded(w) && tk.window(w).visible(); }
  MemoryToolkit tk;
};

TEST_F(Lifecycle, StartShowsTheMenuWindowOnly) {
  EXPECT_TRUE(visible("frmchoice"));
  EXPECT_EQ(tk.frontWindow(), "frmchoice");
  EXPECT_EQ(tk.window("frmchoice").definition().caption, "KV Menu");
  for (auto tool : {"frmdyno", "frmtrans", "frmtrn2", "frmdisplace", "frmcr"}) EXPECT_FALSE(loaded(tool));
}

// Each button and its Tools item open the same window; only the dyno hides
// the menu window.
struct OpenCase {
  // Name of the control pressed on frmchoice; the same name is used as the generated test name.
  const char* control;
  const char* window;
  const char* caption;
  // True only for the two dyno rows; the other tool windows leave the menu window on screen.
  bool hidesMenu;
};

class Opening : public Lifecycle, public testing::WithParamInterface<OpenCase> {};

TEST_P(Opening, OpensItsWindowOnceAndBringsItForward) {
  const OpenCase& c = GetParam();
  tk.press("frmchoice", c.control);
  ASSERT_TRUE(visible(c.window));
  EXPECT_EQ(tk.window(c.window).definition().caption, c.caption);
  EXPECT_EQ(tk.frontWindow(), c.window);
  // A hidden menu window is still loaded, which the next check confirms.
  EXPECT_EQ(visible("frmchoice"), !c.hidesMenu);
  EXPECT_TRUE(loaded("frmchoice"));

  // Pressed again while minimized (for the dyno, once the menu window is
  // back): the one window comes forward, restored, with no second load.
  tk.minimize(c.window);
  // Moving it to a new left edge lets the test show that bringing it forward restores it without
  // placing it again.
  tk.window(c.window).setLeft(15);  // the user moved it
  // This is needed for the dyno rows: the dyno hid the menu window, and a press on a hidden window
  // throws std::logic_error.
  tk.show("frmchoice");
  tk.press("frmchoice", c.control);
  // A count of 1 shows that the second press reused the loaded window rather than loading another.
  EXPECT_EQ(tk.loads(c.window), 1);
  EXPECT_EQ(tk.window(c.window).windowState(), WindowState::Normal);
  EXPECT_EQ(tk.window(c.window).left(), 15.0f);
  EXPECT_EQ(tk.frontWindow(), c.window);
}

// Each window appears twice, once for its button and once for its Tools item, so both paths are
// checked against the same caption.
const OpenCase kOpenCases[] = {
    {"btndyno", "frmdyno", "KV Dyno", true},
    {"mnuDyno", "frmdyno", "KV Dyno", true},
    {"btntrans", "frmtrans", "KV RPM to MPH", false},
    {"mnuRPM", "frmtrans", "KV RPM to MPH", false},
    {"Command1", "frmtrn2", "KV MPH to RPM", false},
    {"mnuMPH", "frmtrn2", "KV MPH to RPM", false},
    {"btndisplace", "frmdisplace", "KV Displacement", false},
    {"mnuDisplace", "frmdisplace", "KV Displacement", false},
    {"btncratio", "frmcr", "KV Compression Ratio", false},
    {"mnuCompression", "frmcr", "KV Compression Ratio", false},
};

// Control names are unique across the rows, so each instance gets a distinct name.
INSTANTIATE_TEST_SUITE_P(EveryButtonAndItem, Opening, testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.control); });

TEST_F(Lifecycle, MaximizedToolIsRestoredAndKeepsItsText) {
  tk.press("frmchoice", "btndisplace");
  tk.type("frmdisplace", "txtcyls", "8");
  tk.maximize("frmdisplace");
  // Pressing the opener again on a maximized window returns it to the normal state and keeps what
  // was typed.
  tk.press("frmchoice", "btndisplace");
  EXPECT_EQ(tk.window("frmdisplace").windowState(), WindowState::Normal);
  EXPECT_EQ(tk.window("frmdisplace").text("txtcyls"), "8");
}

TEST_F(Lifecycle, LoadDefaultsComeBackAfterClose) {
  tk.press("frmchoice", "btndyno");
  auto& dyno = tk.window("frmdyno");
  EXPECT_EQ(dyno.text("txt60ft"), "2.2");
  EXPECT_EQ(dyno.text("txttemp"), "75");
  EXPECT_EQ(dyno.text("txtbar"), "29.92");
  tk.type("frmdyno", "txt60ft", "1.9");
  // The dyno hid the menu window, so closing the dyno must bring the menu window back.
  tk.press("frmdyno", "mnuClose");
  EXPECT_FALSE(loaded("frmdyno"));
  EXPECT_TRUE(visible("frmchoice"));  // the hidden menu window came back
  tk.press("frmchoice", "btndyno");
  // The second load resets the boxes, so the typed 1.9 is replaced by the default 2.2.
  EXPECT_EQ(tk.loads("frmdyno"), 2);
  EXPECT_EQ(tk.window("frmdyno").text("txt60ft"), "2.2");
}

TEST_F(Lifecycle, LoadDefaultsFollowTheLocale) {
  // With a comma as the decimal separator, the load defaults are shown with a comma, for example
  // 29.92 becomes 29,92.
  tk.locale = {",", "-", "+"};
  tk.press("frmchoice", "btndyno");
  EXPECT_EQ(tk.window("frmdyno").text("txt60ft"), "2,2");
  EXPECT_EQ(tk.window("frmdyno").text("txtbar"), "29,92");
}

TEST_F(Lifecycle, ClosingAConverterWhileTheDynoIsOpenShowsTheMenu) {
  tk.press("frmchoice", "btntrans");
  tk.press("frmchoice", "btndyno");
  EXPECT_FALSE(visible("frmchoice"));
  tk.close("frmtrans");  // by its close box
  EXPECT_TRUE(visible("frmchoice"));
  EXPECT_EQ(tk.frontWindow(), "frmchoice");
  EXPECT_TRUE(visible("frmdyno"));
}

// Closing the menu window while tools are open does not end the program; closing a tool then loads
// the menu window again.
TEST_F(Lifecycle, MenuClosedWhileToolsRemainIsReloadedWhenOneCloses) {
  tk.press("frmchoice", "btncratio");
  tk.press("frmchoice", "btntrans");
  tk.close("frmchoice");
  EXPECT_FALSE(tk.ended());
  EXPECT_FALSE(loaded("frmchoice"));
  tk.press("frmcr", "mnuClose");
  EXPECT_TRUE(visible("frmchoice"));
  EXPECT_EQ(tk.loads("frmchoice"), 2);
  // Placed anew by the rule.
  EXPECT_EQ(tk.window("frmchoice").top(), (tk.screenHeightTwips - tk.window("frmchoice").height()) / 2);
  tk.close("frmtrans");
  tk.close("frmchoice");
  // The program ends only when the menu window is closed with no tool window left open.
  EXPECT_TRUE(tk.ended());
}

TEST_F(Lifecycle, ClosingTheMenuWithNoToolEndsTheApplication) {
  tk.press("frmchoice", "btntrans");
  tk.close("frmtrans");
  EXPECT_FALSE(tk.ended());
  tk.close("frmchoice");
  EXPECT_TRUE(tk.ended());
}

TEST_F(Lifecycle, ExitEndsAtOnceWithNoUnloadHandler) {
  tk.press("frmchoice", "btntrans");
  tk.press("frmchoice", "btncratio");
  tk.press("frmchoice", "btndyno");
  tk.close("frmtrans");  // brings the menu window back; the dyno stays open
  // Exit unloads every window at once, including the dyno and frmcr, which are still open.
  tk.press("frmchoice", "mnuExit");
  EXPECT_TRUE(tk.ended());
  for (auto w : {"frmchoice", "frmdyno", "frmcr"}) EXPECT_FALSE(loaded(w));
  // A reload would push this count to 2, so a count of 1 shows the menu window was not brought
  // back.
  EXPECT_EQ(tk.loads("frmchoice"), 1);  // no Unload handler ran to bring it back
  EXPECT_TRUE(tk.messages().empty());
}

// A user acts only on what is on the screen: the menu window hidden by the
// dyno takes no press, and a closed window no typing.
TEST_F(Lifecycle, NoUserActionReachesAHiddenWindow) {
  tk.press("frmchoice", "btndyno");
  // Each action on the hidden menu window throws and has no effect, so nothing ends and no tool is
  // loaded.
  EXPECT_THROW(tk.press("frmchoice", "mnuExit"), std::logic_error);
  EXPECT_THROW(tk.press("frmchoice", "btntrans"), std::logic_error);
  EXPECT_THROW(tk.close("frmchoice"), std::logic_error);
  EXPECT_FALSE(tk.ended());
  EXPECT_FALSE(loaded("frmtrans"));
  tk.press("frmdyno", "mnuClose");
  // After the close, frmdyno is no longer loaded, so typing into it throws as well.
  EXPECT_THROW(tk.type("frmdyno", "txtcarwt", "3000"), std::logic_error);
  tk.press("frmchoice", "mnuExit");  // visible again
  EXPECT_TRUE(tk.ended());
}

TEST_F(Lifecycle, AboutShowsItsMessageWithNoIcon) {
  tk.press("frmchoice", "mnuAbout");
  ASSERT_EQ(tk.messages().size(), 1u);
  EXPECT_EQ(tk.messages()[0].style, MessageStyle::OkOnly);
  EXPECT_TRUE(tk.messages()[0].text.starts_with("Milvane3 ver. 1.04 32 bit.  "));
  // The message must hold more text after the version prefix.
  EXPECT_GT(tk.messages()[0].text.size(), std::string_view("Milvane3 ver. 1.04 32 bit.  ").size());
  EXPECT_EQ(tk.title(), "Milvane v1.04");
  EXPECT_TRUE(visible("frmchoice"));
}

// A one-window program built by hand, whose click handler reads a box that the window does not
// have.
TEST(UntrappedError, ShowsTheToolkitMessageAndEnds) {
  const formkit::WindowDef def{.name = "frmchoice", .caption = "KV Menu", .design = {0, 0, 1500, 1500}};
  formkit::Form form{&def, nullptr, nullptr, {}};
  form.clicks.emplace("broken", [](formkit::Toolkit&, formkit::Window& w) { w.text("nosuchbox"); });
  const formkit::Form forms[] = {form};
  MemoryToolkit tk;
  tk.start({"Milvane v1.04", "frmchoice", forms});
  // The error is not trapped by the handler; the toolkit shows it as a Critical message naming the
  // box and then ends the program.
  tk.click(tk.window("frmchoice"), "broken");
  ASSERT_EQ(tk.messages().size(), 1u);
  EXPECT_EQ(tk.messages()[0].style, MessageStyle::Critical);
  EXPECT_NE(tk.messages()[0].text.find("nosuchbox"), std::string::npos);
  EXPECT_TRUE(tk.ended());
  // Ending the program unloads the window.
  EXPECT_EQ(tk.loadedWindow("frmchoice"), nullptr);
}

}  // namespace
}  // namespace milvane
