#include "settings/NumberText.h"

#include <cmath>

namespace settings {
namespace {

bool isBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Decimal text as a settings value holds a number: blanks around, a sign,
// digits with at most one point and at least one digit, an exponent. A
// plain scan: this runs at start-up, where compiling a pattern costs more
// than the whole check.
bool isDecimalNumber(QStringView text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto digits = [&] {
    const qsizetype from = i;
    while (i < n && isDigit(text[i])) ++i;
    return i - from;
  };
  while (i < n && isBlank(text[i])) ++i;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
  qsizetype mantissa = digits();
  if (i < n && text[i] == u'.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (digits() == 0) return false;
  }
  while (i < n && isBlank(text[i])) ++i;
  return i == n;
}

}  // namespace

std::optional<int16_t> ToInteger16(const QString& text) {
  if (!isDecimalNumber(text)) return std::nullopt;
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);
  if (rounded < -32768 || rounded > 32767) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

}  // namespace settings
