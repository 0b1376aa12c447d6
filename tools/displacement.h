/*
 * Declares frmdisplace's three inputs, two results and unit option.
 */
#pragma once
// The engine displacement calculator, frmdisplace.

#include "tools/tool.h"

namespace milvane::tools::displacement {

inline constexpr Box kBore{"txtbore", "bore", "Bore", "Cylinder bore, in the chosen units", "", {}, "bore size"};
inline constexpr Box kStroke{"txtstroke", "stroke", "Stroke", "Piston stroke, in the chosen units", "", {}, "stroke length"};
// The only input here given a start value, 4, made with wholeStart rather than singleStart.
inline constexpr Box kCylinders{"txtcyls", "cylinders", "Number of Cylinders", "Number of cylinders", "",
                                wholeStart(4), "cyl, cyls, cylinder count"};
inline constexpr Box kInputs[] = {kBore, kStroke, kCylinders};

inline constexpr Box kCc{"txtcc", "cc", "Displacement (cc)", "Result: displacement in cc", "cc"};
inline constexpr Box kCid{"txtin", "cid", "Displacement (C.I.D.)", "Result: displacement in cubic inches", "in³"};
// Both results are written on each run, cc and cubic inches: the one in the chosen unit comes
// first, and the other is converted from it.
inline constexpr Box kResults[] = {kCc, kCid};

// Millimetres, selected when the window opens, or inches.
inline constexpr OptionPair kUnits{"optmm", "optin", "units", "mm", "in", "unit"};

inline constexpr std::string_view kWindow = "frmdisplace";
extern const Tool kTool;

}  // namespace milvane::tools::displacement
