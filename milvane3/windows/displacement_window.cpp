/*
 * Defines the displacement window and builds its form from calculatorForm with the displacement
 * tool, with the calculate handler on cmdcalc. The window font is 18, while most controls set 9.6
 * explicitly and the unit buttons set 7.8. The two result boxes set no font, so they alone show
 * text at the window's size.
 */
#include "milvane3/windows/displacement_window.h"

#include <string_view>

#include "milvane3/windows/boxes.h"
#include "milvane3/windows/calculate.h"
#include "milvane3/shell/tool_window.h"
#include "tools/displacement.h"

namespace milvane::windows {
namespace {

using namespace formkit;
using namespace tools::displacement;

// One constant shared by both result boxes, so their text colour always matches.
constexpr Colour kResultText = 0xFF0000;

// Here the unit buttons sit in Frame1 and the title label in Frame2, the reverse of the
// compression window's frame names, so each .in must be checked against this list.
constexpr ControlDef kControls[] = {
    frame("Frame2", "", {120, 240, 2895, 1695}).describedAs("Title"),
    label("Label5", "KV Displacement", {240, 480, 2535, 855})
        .in("Frame2")
        .withFont(18, FontStyle::BoldItalic),
    frame("Frame1", "Units", {360, 2160, 1935, 1335}).withFont(9.6f),
    optionButton(kUnits.name, "Milimeters (mm.)", {240, 360, 1575, 375})
        .in("Frame1")
        .withFont(7.8f)
        .selectedAtStart()
        .describedAs("Bore and stroke in millimetres"),
    optionButton(kUnits.otherButton, "Inches (in.)", {240, 720, 1575, 435})
        .in("Frame1")
        .withFont(7.8f)
        .describedAs("Bore and stroke in inches"),
    labelFor("Label1", kBore, {3240, 1200, 735, 375}).withFont(9.6f),
    inputBox(kBore, {4320, 1200, 1455, 360}).withFont(9.6f),
    labelFor("Label2", kStroke, {3240, 1920, 855, 375}).withFont(9.6f),
    inputBox(kStroke, {4320, 1920, 1455, 360}).withFont(9.6f),
    labelFor("Label3", kCylinders, {3120, 2640, 1092, 492}).withFont(9.6f),
    inputBox(kCylinders, {4320, 2640, 855, 360}).withFont(9.6f),
    pushButton("cmdcalc", "Calculate", {480, 3840, 1575, 1215})
        .withFont(9.6f)
        .describedAs("Displacement from bore, stroke and cylinders"),
    labelFor("Label4", kCc, {2400, 3720, 1455, 495}).withFont(9.6f),
    // The results, in the window font.
    resultBox(kCc, {4080, 3600, 2175, 615}, kResultText),
    labelFor("Label6", kCid, {2400, 4560, 1575, 495}).withFont(9.6f),
    resultBox(kCid, {4080, 4560, 2175, 555}, kResultText),
};

// Focus leaves the three inputs for the button, then the two unit buttons, and ends on the two
// result boxes.
constexpr std::string_view kFocusOrder[] = {kBore.name,  kStroke.name,       kCylinders.name, "cmdcalc",
                                            kUnits.name, kUnits.otherButton, kCc.name,        kCid.name};

}  // namespace

// Background and foreground are both set explicitly here, unlike the compression window, which
// takes the toolkit's colour for its background and leaves the foreground unset.
const WindowDef kDisplaceWindow{
    .name = kWindow,
    .caption = "KV Displacement",
    .design = {1848, 2340, 6696, 5640},
    .font = {18},
    .background = 0xC0C0C0,
    .foreground = 0x000000,
    .controls = kControls,
    .menus = shell::kToolMenus,
    .focusOrder = kFocusOrder,
};

// The number of cylinders starts at 4. A second result that overflows
// leaves the first on screen: millimetres write txtcc then txtin, inches
// txtin then txtcc.
Form displaceForm() { return calculatorForm(kTool, kDisplaceWindow, "cmdcalc"); }

}  // namespace milvane::windows
