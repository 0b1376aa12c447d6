/*
 * Defines the compression ratio window as constant data and builds its form from calculatorForm
 * with the compression tool, with the calculate handler on cmdcalc. The names, captions and roles
 * of the boxes come from the tool's Box descriptions through labelFor, inputBox and resultBox, so
 * the window and the tool agree on them. The units option pair stands for one choice, and its
 * first button starts selected.
 */
#include "milvane3/windows/compression_window.h"

#include <string_view>

#include "milvane3/windows/boxes.h"
#include "milvane3/windows/calculate.h"
#include "milvane3/shell/tool_window.h"
#include "tools/compression.h"

namespace milvane::windows {
namespace {

using namespace formkit;
using namespace tools::compression;

// The title label sits in Frame1 and the two unit buttons in Frame2, through .in. The result box
// has its own text colour and a font of 18, larger than the window's 9.6.
constexpr ControlDef kControls[] = {
    frame("Frame1", "", {120, 0, 2895, 2055}).describedAs("Title"),
    label("Label9", "KV Compression Ratio", {240, 360, 2535, 1575})
        .in("Frame1")
        .withFont(18, FontStyle::BoldItalic),
    frame("Frame2", "Units (bore/stroke)", {240, 2280, 2655, 1215}),
    optionButton(kUnits.name, "  Milimeters (mm.)", {240, 240, 2055, 375})
        .in("Frame2")
        .selectedAtStart()
        .describedAs("Bore and stroke in millimetres"),
    optionButton(kUnits.otherButton, "  Inches (in.)", {240, 600, 2055, 375})
        .in("Frame2")
        .describedAs("Bore and stroke in inches"),
    labelFor("Label4", kBore, {3360, 120, 1095, 375}),
    inputBox(kBore, {4680, 120, 1575, 375}),
    labelFor("Label5", kStroke, {3360, 960, 975, 255}),
    inputBox(kStroke, {4680, 960, 1575, 360}),
    labelFor("Label6", kChamber, {3240, 1680, 1215, 855}),
    inputBox(kChamber, {4680, 1800, 1575, 375}),
    labelFor("Label7", kGasket, {3240, 2640, 1335, 735}),
    inputBox(kGasket, {4680, 2640, 1575, 375}),
    labelFor("Label8", kDeck, {3240, 3480, 1335, 615}),
    inputBox(kDeck, {4680, 3480, 1575, 375}),
    pushButton("cmdcalc", "Calculate", {360, 3720, 2535, 735})
        .describedAs("Compression ratio of one cylinder"),
    labelFor("Label2", kRatio, {720, 4680, 1215, 615}),
    resultBox(kRatio, {2400, 4680, 2415, 735}, 0xFF0000).withFont(18),
    // Reads the result as a ratio to one.
    label("Label1", " : 1", {5160, 4680, 735, 615}).withFont(24, FontStyle::Bold),
};

// Tab order runs through the five inputs, then the button and the result, and ends on the two unit
// buttons.
constexpr std::string_view kFocusOrder[] = {kBore.name, kStroke.name, kChamber.name, kGasket.name, kDeck.name,
                                            "cmdcalc",  kRatio.name,  kUnits.name,   kUnits.otherButton};

}  // namespace

// .menus takes the shared File > Close bar, which matches the mnuClose handler that toolForm adds.
const WindowDef kCrWindow{
    .name = kWindow,
    .caption = "KV Compression Ratio",
    .design = {1716, 2280, 6696, 5640},
    .font = {9.6f},
    .background = kToolkitColour,
    .controls = kControls,
    .menus = shell::kToolMenus,
    .focusOrder = kFocusOrder,
};

// Every box starts empty. One result, written last: every failure leaves
// txtcr as it was.
Form crForm() { return calculatorForm(kTool, kCrWindow, "cmdcalc"); }

}  // namespace milvane::windows
