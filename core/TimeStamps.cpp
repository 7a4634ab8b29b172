/*
 * Turns seconds since 1970 into calendar fields and back through whole 400-year eras, formats and
 * reads ISO 8601 text, and unpacks and packs MS-DOS date-time words. CivilFromSeconds undoes
 * DaysFromCivil, with the time of day added on top by SecondsFromCivil. ParseIsoText and
 * CivilFromDos both check IsRealDate before returning, so what they give is a real date. Ticks
 * travels as seven decimal digits, which IsoText cuts down and ParseIsoText pads out.
 */
#include "TimeStamps.h"

#include <cstdio>

namespace {

// Floor division, for the days and seconds before 1970.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// month must be 1 to 12, since Days is indexed by month - 1; IsRealDate checks the month before
// calling this.
int DaysInMonth(int64_t year, int month) {
  static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 1900 is not a leap year, 2000 is.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : Days[month - 1];
}

// Reads exactly count digits at text[at].
std::optional<int> Digits(std::string_view text, size_t& at, size_t count) {
  if (at + count > text.size())
    return std::nullopt;
  int value = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // at moves only once all count digits are read, so a failed read leaves it where it was.
  at += count;
  return value;
}

bool Take(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c)
    return false;
  ++at;
  return true;
}

} // namespace

// The civil calendar shifted to start in March, so that the leap day ends
// a year: eras of 400 years then repeat exactly.
int64_t DaysFromCivil(int64_t year, int month, int day) {
  // January and February count as the last two months of the year before.
  year -= month <= 2;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;
  // Months counted from March: March gives 0, April 31, January 306.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080; 4 × 146097 +
  // 135080 is 719468, so the result is 0.
  return era * 146097 + dayOfEra - 719468;
}

CivilTime CivilFromSeconds(int64_t seconds) {
  // Floor division keeps secondOfDay in 0 to 86399 before 1970: -1 gives day -1 and second 86399,
  // 1969-12-31T23:59:59.
  const int64_t days = FloorDiv(seconds, SecondsPerDay);
  const int64_t secondOfDay = seconds - days * SecondsPerDay;
  const int64_t z = days + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t dayOfEra = z - era * 146097;
  // The leap days the era holds so far are taken out before dividing by 365, giving a yearOfEra of
  // 0 to 399.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  CivilTime time;
  time.Day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  time.Month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  // January and February move back to the following civil year, undoing the shift.
  time.Year = yearOfEra + era * 400 + (time.Month <= 2);
  time.Hour = int(secondOfDay / 3600);
  time.Minute = int(secondOfDay / 60 % 60);
  time.Second = int(secondOfDay % 60);
  return time;
}

int64_t SecondsFromCivil(const CivilTime& time) {
  return DaysFromCivil(time.Year, time.Month, time.Day) * SecondsPerDay + time.Hour * 3600 + time.Minute * 60 +
         time.Second;
}

bool IsRealDate(int64_t year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

std::string IsoText(const CivilTime& time, int fractionDigits, std::string_view zone) {
  char buffer[48];
  int n = std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02dT%02d:%02d:%02d", static_cast<long long>(time.Year),
                        time.Month, time.Day, time.Hour, time.Minute, time.Second);
  if (fractionDigits > 0) {
    uint32_t ticks = time.Ticks;
    // Ticks holds seven digits and is cut, not rounded: with 3 fraction digits, 1234567 gives 123.
    for (int cut = fractionDigits; cut < 7; ++cut)
      ticks /= 10;
    // Zero-padded to fractionDigits: 50000 ticks with 3 digits print ".005".
    n += std::snprintf(buffer + n, sizeof buffer - size_t(n), ".%0*u", fractionDigits, unsigned(ticks));
  }
  return std::string(buffer, size_t(n)) + std::string(zone);
}

std::optional<CivilTime> ParseIsoText(std::string_view text, int maxFractionDigits, bool zoneAllowed) {
  size_t at = 0;
  CivilTime time;
  const auto year = Digits(text, at, 4);
  if (!year || !Take(text, at, '-'))
    return std::nullopt;
  const auto month = Digits(text, at, 2);
  if (!month || !Take(text, at, '-'))
    return std::nullopt;
  const auto day = Digits(text, at, 2);
  if (!day || !(Take(text, at, 'T') || Take(text, at, 't') || Take(text, at, ' ')))
    return std::nullopt;
  const auto hour = Digits(text, at, 2);
  if (!hour || !Take(text, at, ':'))
    return std::nullopt;
  const auto minute = Digits(text, at, 2);
  if (!minute || !Take(text, at, ':'))
    return std::nullopt;
  const auto second = Digits(text, at, 2);
  if (!second)
    return std::nullopt;
  if (maxFractionDigits > 0 && Take(text, at, '.')) {
    int digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
      // Text with more digits than maxFractionDigits is refused, not cut.
      if (digits == maxFractionDigits)
        return std::nullopt;
      time.Ticks = time.Ticks * 10 + uint32_t(text[at] - '0');
    }
    if (digits == 0)
      return std::nullopt;
    // Padded to seven digits: ".5" gives 5000000 ticks, half a second.
    for (; digits < 7; ++digits)
      time.Ticks *= 10;
  }
  if (zoneAllowed && at < text.size() && (text[at] == 'Z' || text[at] == 'z'))
    ++at;
  // Ranges are checked only once the whole text is read; year 0000 fails IsRealDate.
  if (at != text.size() || !IsRealDate(*year, *month, *day) || *hour > 23 || *minute > 59 || *second > 59)
    return std::nullopt;
  time.Year = *year;
  time.Month = *month;
  time.Day = *day;
  time.Hour = *hour;
  time.Minute = *minute;
  time.Second = *second;
  return time;
}

std::optional<CivilTime> CivilFromDos(uint32_t packed) {
  CivilTime time;
  // The top seven bits hold 0 to 127, so years run 1980 to 2107, the same bounds DosFromCivil
  // takes.
  time.Year = 1980 + (packed >> 25);
  time.Month = int(packed >> 21 & 15);
  time.Day = int(packed >> 16 & 31);
  time.Hour = int(packed >> 11 & 31);
  time.Minute = int(packed >> 5 & 63);
  // The field holds 0 to 31, doubled to 0 to 62; 60 and 62 fail below.
  time.Second = int(packed & 31) * 2;
  if (!IsRealDate(time.Year, time.Month, time.Day) || time.Hour > 23 || time.Minute > 59 || time.Second > 59)
    return std::nullopt;
  return time;
}

std::optional<uint32_t> DosFromCivil(const CivilTime& time) {
  if (time.Year < 1980 || time.Year > 2107)
    return std::nullopt;
  // Second / 2 rounds down, so second 59 packs as 29 and reads back as 58.
  return uint32_t(time.Year - 1980) << 25 | uint32_t(time.Month) << 21 | uint32_t(time.Day) << 16 |
         uint32_t(time.Hour) << 11 | uint32_t(time.Minute) << 5 | uint32_t(time.Second / 2);
}
