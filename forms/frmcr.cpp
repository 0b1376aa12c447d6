/*
 * Describes the "KV Compression Ratio" tool window and builds its form. kControls lays out the
 * title, the unit option pair, five input boxes, the Calculate button and the result box.
 * kCrWindow gathers these with the menus and focus order. crForm binds Load to window placement
 * and binds cmdcalc to running kCompressionTexts through calculateFromWindow and writeOutcome.
 * Only optmm is read, so millimetres apply when it is selected and inches apply otherwise.
 */
#include "forms/frmcr.h"

#include "forms/calculate.h"
#include "shell/placement.h"
#include "shell/tool_window.h"

namespace milvane::forms {
namespace {

using namespace toolkit;

// The text box names must match the input and result lists of kCompressionTexts, because the boxes
// are read and written by name.
constexpr ControlDef kControls[] = {
    frame("Frame1", "", {120, 0, 2895, 2055}).describedAs("Title"),
    label("Label9", "KV Compression Ratio", {240, 360, 2535, 1575})
        .in("Frame1")
        .withFont(18, FontStyle::BoldItalic),
    frame("Frame2", "Units (bore/stroke)", {240, 2280, 2655, 1215}),
    optionButton("optmm", "  Milimeters (mm.)", {240, 240, 2055, 375})
        .in("Frame2")
        .selectedAtStart()
        .describedAs("Bore and stroke in millimetres"),
    optionButton("optin", "  Inches (in.)", {240, 600, 2055, 375})
        .in("Frame2")
        .describedAs("Bore and stroke in inches"),
    label("Label4", "Bore ", {3360, 120, 1095, 375}).naming("txtbore1"),
    textBox("txtbore1", {4680, 120, 1575, 375}).describedAs("Cylinder bore, in the chosen units"),
    label("Label5", "Stroke", {3360, 960, 975, 255}).naming("txtstroke1"),
    textBox("txtstroke1", {4680, 960, 1575, 360}).describedAs("Piston stroke, in the chosen units"),
    label("Label6", "Combustion Chamber Volume (cc)", {3240, 1680, 1215, 855}).naming("txtccv"),
    textBox("txtccv", {4680, 1800, 1575, 375}).describedAs("Combustion chamber volume in cc"),
    label("Label7", "Head Gasket Volume (cc)", {3240, 2640, 1335, 735}).naming("txthgv"),
    textBox("txthgv", {4680, 2640, 1575, 375}).describedAs("Head gasket volume in cc"),
    label("Label8", "Deck Height Volume (cc)", {3240, 3480, 1335, 615}).naming("txtdhv"),
    textBox("txtdhv", {4680, 3480, 1575, 375}).describedAs("Deck height volume in cc"),
    pushButton("cmdcalc", "Calculate", {360, 3720, 2535, 735})
        .describedAs("Compression ratio of one cylinder"),
    label("Label2", "Compression        Ratio", {720, 4680, 1215, 615}).naming("txtcr"),
    textBox("txtcr", {2400, 4680, 2415, 735})
        .withColours(0xE0E0E0, 0xFF0000)
        .withFont(18)
        .describedAs("Result: compression ratio, to one"),
    // Reads the result as a ratio to one.
    label("Label1", " : 1", {5160, 4680, 735, 615}).withFont(24, FontStyle::Bold),
};

// Only the File menu with its Close item.
constexpr MenuDef kMenus[] = {shell::kFileMenu, shell::kCloseItem};

// Tab order runs through the five inputs in reading order, then the button, the result and the two
// options.
constexpr std::string_view kFocusOrder[] = {"txtbore1", "txtstroke1", "txtccv", "txthgv", "txtdhv",
                                            "cmdcalc",  "txtcr",      "optmm",  "optin"};

// kCompressionTexts has no start texts, so Load only places the window.
void frmcr_Load(Toolkit& tk, Window& w) { shell::placeWindow(tk, w); }

// One result, written last: every failure leaves txtcr as it was.
void cmdcalc_Click(Toolkit& tk, Window& w) { writeOutcome(tk, w, calculateFromWindow(kCompressionTexts, tk, w)); }

}  // namespace

const WindowDef kCrWindow{
    .name = "frmcr",
    .caption = "KV Compression Ratio",
    .design = {1716, 2280, 6696, 5640},
    .font = {9.6f},
    .background = kToolkitColour,
    .controls = kControls,
    .menus = kMenus,
    .focusOrder = kFocusOrder,
};

Form crForm() {
  // The key is the push button's control name, so it must stay spelled exactly as in kControls.
  return shell::toolForm(kCrWindow, frmcr_Load,
                         {{"cmdcalc", cmdcalc_Click}});
}

}  // namespace milvane::forms
