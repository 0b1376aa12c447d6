#pragma once
// The worked examples of the five tools and the cases around them, as field
// texts and the result texts the window shows. One table per tool, read by
// the window tests (in-memory toolkit) and by the command-line tests, so
// both front ends are held to the same figures.

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace milvane::examples {

// ---- The dyno: what is typed, and the four results after the count-up.

struct DynoEntry {
  const char* car;
  const char* passenger;
  const char* et;
  const char* mph;
  bool front = true;
  const char* sixtyFoot = nullptr;  // nullptr: keep the default
  const char* temperature = nullptr;
  const char* pressure = nullptr;
};

struct DynoRun {
  const char* name;
  DynoEntry entry;
  std::vector<std::string> results;  // ET HP, MPH HP, Average, PWR to WT
};
inline void PrintTo(const DynoRun& row, std::ostream* os) { *os << row.name; }

inline const DynoRun kDynoRuns[] = {
    {"Front3000lb13s", {"3000", "200", "13.0", "105", true, "2.0"}, {"296", "300", "298", "10.06711"}},
    {"Rear3000lb13s", {"3000", "200", "13.0", "105", false, "2.0"}, {"287", "300", "294", "10.20408"}},
    {"Front3000lb13s4", {"3000", "200", "13.4", "101.4", true, "2.0"}, {"271", "270", "270", "11.11111"}},
    {"Front2400lbAt85F29in1",
     {"2400", "180", "14.5", "92", true, "2.2", "85", "29.1"},
     {"197", "174", "186", "12.90323"}},
    // A negative average: no count-up, the negative figures written as they are.
    {"NegativeAverage", {"50", "0", "13", "1", false}, {"-6", "0", "-3", "-16.66667"}},
};

// ---- The speed converters: the result text, or nullptr for a bad entry.

enum class Direction { RpmToMph, MphToRpm };

struct ConverterCase {
  const char* name;
  Direction direction;
  const char* locale;                 // "C" or "de_DE"
  std::array<const char*, 4> texts;   // in the order of the window's boxes
  const char* shown;
};
inline void PrintTo(const ConverterCase& row, std::ostream* os) { *os << row.name; }

inline const ConverterCase kConverterCases[] = {
    // RPM to MPH, the worked examples.
    {"trans_3000_26_1_3_73", Direction::RpmToMph, "C", {"3000", "26", "1", "3.73"}, "62"},
    {"trans_6000_25_0_78_3_55", Direction::RpmToMph, "C", {"6000", "25", "0.78", "3.55"}, "161"},
    {"trans_5500_26_5_1_4_11", Direction::RpmToMph, "C", {"5500", "26.5", "1", "4.11"}, "106"},
    {"trans_840_1_1_1_half_down", Direction::RpmToMph, "C", {"840", "1", "1", "1"}, "2"},
    {"trans_1176_1_1_1_half_up", Direction::RpmToMph, "C", {"1176", "1", "1", "1"}, "4"},
    {"trans_minus3000_26_1_3_73", Direction::RpmToMph, "C", {"-3000", "26", "1", "3.73"}, "-62"},
    // Each step stored in single precision, 336 a separate last division.
    {"trans_5465_26_6_0_67_3_32", Direction::RpmToMph, "C", {"5465", "26.6", "0.67", "3.32"}, "195"},
    {"trans_5465_26_6_0_67_3_32_de", Direction::RpmToMph, "de_DE", {"5465", "26,6", "0,67", "3,32"}, "195"},
    {"trans_blanks_around_numbers", Direction::RpmToMph, "C", {" 3000 ", "26", "1", "  3.73"}, "62"},
    {"trans_tire_0", Direction::RpmToMph, "C", {"3000", "0", "1", "3.73"}, "0"},
    {"trans_rpm_0", Direction::RpmToMph, "C", {"0", "26", "1", "3.73"}, "0"},
    {"trans_minus32768_5", Direction::RpmToMph, "C", {"-11010216", "1", "1", "1"}, "-32768"},
    {"trans_gear_0", Direction::RpmToMph, "C", {"3000", "26", "0", "3.73"}, nullptr},
    {"trans_final_drive_0", Direction::RpmToMph, "C", {"3000", "26", "1", "0"}, nullptr},
    {"trans_0_over_0", Direction::RpmToMph, "C", {"0", "26", "0", "3.73"}, nullptr},
    {"trans_32767_5", Direction::RpmToMph, "C", {"11009880", "1", "1", "1"}, nullptr},
    {"trans_blank_only_field", Direction::RpmToMph, "C", {"3000", " ", "1", "3.73"}, nullptr},
    {"trans_letters", Direction::RpmToMph, "C", {"3000", "26", "abc", "3.73"}, nullptr},
    {"trans_beyond_single", Direction::RpmToMph, "C", {"1e39", "26", "1", "3.73"}, nullptr},
    {"trans_point_under_de", Direction::RpmToMph, "de_DE", {"3000", "26.5", "1", "4,11"}, nullptr},
    // MPH to RPM, the worked examples.
    {"trn2_60_26_1_3_73", Direction::MphToRpm, "C", {"60", "26", "1", "3.73"}, "2892"},
    {"trn2_60_25_0_78_3_55", Direction::MphToRpm, "C", {"60", "25", "0.78", "3.55"}, "2233"},
    {"trn2_60_25_0_78_3_55_de", Direction::MphToRpm, "de_DE", {"60", "25", "0,78", "3,55"}, "2233"},
    {"trn2_70_26_0_85_3_9", Direction::MphToRpm, "C", {"70", "26", "0.85", "3.9"}, "2999"},
    {"trn2_1_224_1_1_half_up", Direction::MphToRpm, "C", {"1", "224", "1", "1"}, "2"},
    {"trn2_1_672_1_1_half_down", Direction::MphToRpm, "C", {"1", "672", "1", "1"}, "0"},
    {"trn2_65534_672_1_1_highest", Direction::MphToRpm, "C", {"65534", "672", "1", "1"}, "32767"},
    {"trn2_minus65537_672_1_1", Direction::MphToRpm, "C", {"-65537", "672", "1", "1"}, "-32768"},
    {"trn2_minus0_4_shows_0", Direction::MphToRpm, "C", {"-0.8", "672", "1", "1"}, "0"},
    {"trn2_mph_0", Direction::MphToRpm, "C", {"0", "26", "1", "3.73"}, "0"},
    {"trn2_gear_0", Direction::MphToRpm, "C", {"60", "26", "0", "3.73"}, "0"},
    {"trn2_final_drive_0", Direction::MphToRpm, "C", {"60", "26", "1", "0"}, "0"},
    {"trn2_65535_672_1_1", Direction::MphToRpm, "C", {"65535", "672", "1", "1"}, nullptr},
    {"trn2_200_10_4_4_56", Direction::MphToRpm, "C", {"200", "10", "4", "4.56"}, nullptr},
    {"trn2_tire_0", Direction::MphToRpm, "C", {"60", "0", "1", "3.73"}, nullptr},
    {"trn2_0_over_0", Direction::MphToRpm, "C", {"0", "0", "1", "3.73"}, nullptr},
    {"trn2_blank_only_field", Direction::MphToRpm, "C", {"60", "26", "1", " "}, nullptr},
    {"trn2_two_numbers", Direction::MphToRpm, "C", {"60 70", "26", "1", "3.73"}, nullptr},
};

// ---- Displacement: both results; the window writes them in the branch's
// order (millimetres: cc first; inches: cubic inches first).

struct DisplaceCase {
  const char* name;
  bool german;
  bool inches;
  const char *bore, *stroke, *cylinders;
  const char *cc, *in;
};
inline void PrintTo(const DisplaceCase& row, std::ostream* os) { *os << row.name; }

inline const DisplaceCase kDisplaceCases[] = {
    {"mm_100_80_4", false, false, "100", "80", "4",
     "2513.272", "153.3693"},
    {"in_4_3_8", false, true, "4", "3", "8",
     "4942.218", "301.5927"},
    {"in_4p25_4_8", false, true, "4.25", "4", "8",
     "7439.067", "453.9597"},
    {"mm_86_86_4", false, false, "86", "86", "4",
     "1998.227", "121.9393"},
    {"mm_cylinders_4p5_blanks", false, false, " 100 ", "80", "4.5",
     "2827.431", "172.5404"},
    {"mm_bore_0", false, false, "0", "80", "4",
     "0", "0"},
    {"in_4comma25_4_8_de", true, true, "4,25", "4", "8",
     "7439,067", "453,9597"},
    {"mm_stroke_minus80_de", true, false, "100", "-80", "4",
     "-2513,272", "-153,3693"},
};

// ---- Compression ratio.

struct CrCase {
  const char* name;
  bool german;
  bool inches;
  const char *bore, *stroke, *chamber, *gasket, *deck;
  const char* ratio;  // nullptr: the bad-entry message and txtcr unchanged
};
inline void PrintTo(const CrCase& row, std::ostream* os) { *os << row.name; }

inline const CrCase kCrCases[] = {
    {"mm_100_90_50_8_2", false, false, "100", "90", "50", "8", "2", "12.78096"},
    {"in_4_3p48_64_8_0", false, true, "4", "3.48", "64", "8", "0", "10.95308"},
    {"in_3p75_3_64_8_0", false, true, "3.75", "3", "64", "8", "0", "8.541225"},
    {"in_3p7_3p5_66_8_0", false, true, "3.7", "3.5", "66", "8", "0", "9.333557"},
    {"in_3comma7_3comma5_66_8_0_de", true, true, "3,7", "3,5", "66", "8", "0", "9,333557"},
    {"mm_bore_0", false, false, "0", "90", "50", "8", "2", "1"},
    {"volumes_0_0_0", false, false, "100", "90", "0", "0", "0", nullptr},
    {"volumes_10_minus10_0", false, false, "100", "90", "10", "-10", "0", nullptr},
    {"chamber_letters", false, false, "100", "90", "fifty", "8", "2", nullptr},
    {"decimal_point_in_de", true, false, "100", "90", "50.5", "8", "2", nullptr},
};

}  // namespace milvane::examples
