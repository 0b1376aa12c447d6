#pragma once
// What the tests of the Qt binding share: texts from definitions as QString,
// and readable names for texts and forms in test output.

#include <QString>
#include <ostream>
#include <string_view>

#include "toolkit/toolkit.h"

inline QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace milvane::toolkit {
inline void PrintTo(const Form& form, std::ostream* os) { *os << form.definition->name; }
}  // namespace milvane::toolkit
