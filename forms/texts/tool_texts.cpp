#include "forms/texts/tool_texts.h"

#include "calc/compression.h"
#include "calc/converters.h"
#include "calc/displacement.h"
#include "calc/dyno.h"

namespace milvane::forms {
namespace {

// Reads the field texts as numbers, noting which field is being read so
// that a text that is no number can be named.
class Readings {
 public:
  Readings(std::span<const std::string_view> texts, const calc::NumberLocale& locale, Outcome& out)
      : texts_(texts), locale_(locale), out_(out) {}
  float single(std::size_t i) {
    out_.field = i;
    const float v = calc::readSingle(texts_[i], locale_);
    out_.field.reset();
    return v;
  }
  double dbl(std::size_t i) {
    out_.field = i;
    const double v = calc::readDouble(texts_[i], locale_);
    out_.field.reset();
    return v;
  }

 private:
  std::span<const std::string_view> texts_;
  const calc::NumberLocale& locale_;
  Outcome& out_;
};

// Writes a result text into the tool's result box results[index]. The
// write is filled in place: a batch runs this for every row.
void writeWhole(Outcome& out, std::span<const std::string_view> results, std::size_t index, calc::Whole value,
                const calc::NumberLocale& locale) {
  Outcome::Write& w = out.writes[out.writeCount++];
  w.box = results[index];
  w.result = index;
  w.text = calc::wholeText(value, locale);
}
void writeSingle(Outcome& out, std::span<const std::string_view> results, std::size_t index, float value,
                 const calc::NumberLocale& locale) {
  Outcome::Write& w = out.writes[out.writeCount++];
  w.box = results[index];
  w.result = index;
  w.text = calc::singleText(value, locale);
}

std::optional<std::string> startsEmpty(std::string_view, const calc::NumberLocale&) { return std::nullopt; }

// ---- frmdyno

constexpr std::string_view kDynoInputs[] = {"txtcarwt", "txtpasswt", "txtet",  "txt60ft",
                                            "txtmph",   "txttemp",   "txtbar"};
constexpr std::string_view kDynoResults[] = {"txtethp", "txtmphhp", "txtwtpwr", "txtavghp"};
enum DynoResultBox { kEtHp, kMphHp, kPwrToWt, kAverageHp };
enum DynoField { kCar, kPassenger, kEt, kSixtyFoot, kMph, kTemperature, kPressure };

// Everything that can fail, the power-to-weight ratio included, is computed
// before the first write, so a bad entry writes nothing.
void dyno(std::span<const std::string_view> texts, bool frontWheel, const calc::NumberLocale& locale,
          Outcome& out) {
  Readings read(texts, locale, out);
  calc::DynoInputs in;
  in.frontWheel = frontWheel;
  in.carWeight = read.single(kCar);
  in.passengerWeight = read.single(kPassenger);
  in.elapsedTime = read.single(kEt);
  in.trapSpeed = read.single(kMph);
  in.sixtyFootTime = read.single(kSixtyFoot);
  // Pressure and temperature are read last, in double precision, for the
  // tests of the two air tables.
  in.pressure = read.dbl(kPressure);
  in.temperature = read.dbl(kTemperature);
  const calc::DynoResult r = calc::runDyno(in);
  out.countUpTo = r.averageHorsepower;
  writeSingle(out, kDynoResults, kPwrToWt, r.powerToWeight, locale);
  writeWhole(out, kDynoResults, kAverageHp, r.averageHorsepower, locale);
  writeWhole(out, kDynoResults, kEtHp, r.etEstimate, locale);
  writeWhole(out, kDynoResults, kMphHp, r.mphEstimate, locale);
}

// The Load handler's defaults: the text forms of the constants 2.2, 75 and
// 29.92 in the user's notation.
std::optional<std::string> dynoStart(std::string_view box, const calc::NumberLocale& locale) {
  if (box == "txt60ft") return calc::singleText(calc::toSingle(2.2), locale);
  if (box == "txttemp") return calc::wholeText(75, locale);
  if (box == "txtbar") return calc::singleText(calc::toSingle(29.92), locale);
  return std::nullopt;
}

// ---- frmtrans and frmtrn2: one result box, written last.

constexpr std::string_view kTransInputs[] = {"txtrpm1", "txttire1", "txtgear1", "txtrp1"};
constexpr std::string_view kTransResults[] = {"txtmph1"};

void rpmToMph(std::span<const std::string_view> texts, bool, const calc::NumberLocale& locale, Outcome& out) {
  Readings read(texts, locale, out);
  const float engineSpeed = read.single(0);
  const float tireDiameter = read.single(1);
  const float gearRatio = read.single(2);
  const float finalDriveRatio = read.single(3);
  writeWhole(out, kTransResults, 0, calc::rpmToMph(engineSpeed, tireDiameter, gearRatio, finalDriveRatio), locale);
}

constexpr std::string_view kTrn2Inputs[] = {"txtmph", "txttire", "txtgear", "txtrp"};
constexpr std::string_view kTrn2Results[] = {"txtrpm"};

void mphToRpm(std::span<const std::string_view> texts, bool, const calc::NumberLocale& locale, Outcome& out) {
  Readings read(texts, locale, out);
  const float roadSpeed = read.single(0);
  const float tireDiameter = read.single(1);
  const float gearRatio = read.single(2);
  const float finalDriveRatio = read.single(3);
  writeWhole(out, kTrn2Results, 0, calc::mphToRpm(roadSpeed, tireDiameter, gearRatio, finalDriveRatio), locale);
}

// ---- frmdisplace

constexpr std::string_view kDisplaceInputs[] = {"txtbore", "txtstroke", "txtcyls"};
constexpr std::string_view kDisplaceResults[] = {"txtcc", "txtin"};

std::size_t boxFor(calc::VolumeMeasure measure) {
  return measure == calc::VolumeMeasure::CubicCentimetres ? 0 : 1;
}

// The first result is written before the second is derived from it, so a
// second result that overflows leaves the first written: millimetres write
// txtcc then txtin, inches txtin then txtcc.
void displacement(std::span<const std::string_view> texts, bool millimetres, const calc::NumberLocale& locale,
                  Outcome& out) {
  Readings read(texts, locale, out);
  const float bore = read.single(0);
  const float stroke = read.single(1);
  const float cylinders = read.single(2);
  const auto unit = millimetres ? calc::LengthUnit::Millimetres : calc::LengthUnit::Inches;
  const calc::Displacement first = calc::displacement(bore, stroke, cylinders, unit);
  writeSingle(out, kDisplaceResults, boxFor(first.measure), first.value, locale);
  const calc::Displacement second = calc::inOtherMeasure(first);
  writeSingle(out, kDisplaceResults, boxFor(second.measure), second.value, locale);
}

// Set by the Load handler: the whole number 4 as text.
std::optional<std::string> displacementStart(std::string_view box, const calc::NumberLocale& locale) {
  if (box == "txtcyls") return calc::wholeText(4, locale);
  return std::nullopt;
}

// ---- frmcr: one result, written last.

constexpr std::string_view kCrInputs[] = {"txtbore1", "txtstroke1", "txtccv", "txthgv", "txtdhv"};
constexpr std::string_view kCrResults[] = {"txtcr"};

void compression(std::span<const std::string_view> texts, bool millimetres, const calc::NumberLocale& locale,
                 Outcome& out) {
  Readings read(texts, locale, out);
  calc::CompressionInputs in{};
  in.bore = read.single(0);
  in.stroke = read.single(1);
  in.chamberVolume = read.single(2);
  in.gasketVolume = read.single(3);
  in.deckVolume = read.single(4);
  const auto unit = millimetres ? calc::LengthUnit::Millimetres : calc::LengthUnit::Inches;
  writeSingle(out, kCrResults, 0, calc::compressionRatio(in, unit), locale);
}

}  // namespace

const std::string* Outcome::textOf(std::string_view box) const {
  for (const Write& w : written())
    if (w.box == box) return &w.text;
  return nullptr;
}

Outcome ToolTexts::calculate(std::span<const std::string_view> texts, bool firstOption,
                             const calc::NumberLocale& locale) const {
  Outcome out;
  // The required-field check: the first empty field stops the run before
  // any field is read.
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (texts[i].empty()) {
      out.message = Outcome::Message::RequiredField;
      out.messageText = requiredMessage;
      out.field = i;
      return out;
    }
  }
  // The bad-entry trap.
  try {
    compute(texts, firstOption, locale, out);
  } catch (const calc::RuntimeError&) {
    out.message = Outcome::Message::BadEntry;
    out.messageText = kBadEntry;
    out.countUpTo = 0;
  }
  return out;
}

std::optional<std::string> ToolTexts::startText(std::string_view box, const calc::NumberLocale& locale) const {
  return start(box, locale);
}

const ToolTexts kDynoTexts{"frmdyno",    kDynoInputs, "Enter all data, except HP & PWR WT",
                           "optfwd",     kDynoResults, dyno, dynoStart};
const ToolTexts kRpmToMphTexts{"frmtrans", kTransInputs, "Enter all data, except MPH", "", kTransResults,
                               rpmToMph,   startsEmpty};
const ToolTexts kMphToRpmTexts{"frmtrn2", kTrn2Inputs, "Enter all data, except RPM", "", kTrn2Results,
                               mphToRpm,  startsEmpty};
const ToolTexts kDisplacementTexts{"frmdisplace", kDisplaceInputs, "Enter all data, except Displacement",
                                   "optmm",       kDisplaceResults, displacement, displacementStart};
const ToolTexts kCompressionTexts{"frmcr", kCrInputs, "Enter all data, except CR", "optmm", kCrResults,
                                  compression, startsEmpty};

}  // namespace milvane::forms
