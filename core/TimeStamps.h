#pragma once
// Calendar arithmetic for the time stamps the data inspector reads and
// writes: days since 1970-01-01 in the proleptic Gregorian calendar, the
// ISO 8601 text of a moment, and that text read back. Years 1 to 9999 only,
// which is what four digits hold.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CivilTime {
  int64_t Year = 1970;
  int Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
  uint32_t Ticks = 0; // 100-nanosecond ticks into the second
  bool operator==(const CivilTime&) const = default;
};

int64_t DaysFromCivil(int64_t year, int month, int day);
CivilTime CivilFromSeconds(int64_t seconds); // seconds since 1970-01-01T00:00:00
int64_t SecondsFromCivil(const CivilTime& time);
bool IsRealDate(int64_t year, int month, int day);

// "YYYY-MM-DDTHH:MM:SS", then "." and fractionDigits digits of Ticks when
// fractionDigits is above 0 (at most 7), then zone ("Z" or nothing).
std::string IsoText(const CivilTime& time, int fractionDigits, std::string_view zone);

// The text IsoText makes, a space allowed for the T; fractions of up to
// maxFractionDigits digits after a point, and "Z" at the end if zoneAllowed.
// Nothing for any other text and for dates and times that do not exist
// (February 30, hour 24, second 60). Years 0001 to 9999.
std::optional<CivilTime> ParseIsoText(std::string_view text, int maxFractionDigits, bool zoneAllowed);

inline constexpr int64_t SecondsPerDay = 86400;
// Seconds from 1601-01-01, where FILETIME starts, to 1970-01-01.
inline constexpr int64_t FileTimeEpochSeconds = 11644473600;
inline constexpr int64_t TicksPerSecond = 10000000;
// The first and last second that four-digit years hold.
inline constexpr int64_t FirstIsoSecond = -62135596800; // 0001-01-01T00:00:00
inline constexpr int64_t LastIsoSecond = 253402300799;  // 9999-12-31T23:59:59

// An MS-DOS date and time packed in 32 bits, the date in the high half: the
// year from 1980 in bits 31-25, month 24-21, day 20-16, hour 15-11, minute
// 10-5 and the second halved in 4-0. Nothing for a field out of its range.
std::optional<CivilTime> CivilFromDos(uint32_t packed);
// Nothing for a year outside 1980 to 2107; the second must be even.
std::optional<uint32_t> DosFromCivil(const CivilTime& time);
