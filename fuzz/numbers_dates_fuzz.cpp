// Fuzzes the number and date conversions against plain reference readings and writings:
// half_width_fold (and its view), text_to_integer and text_to_date over arbitrary texts,
// number_to_text over every double (exact decimal digits rounded to 13, halves up), round_to's IEEE
// steps and the two-decimal texts the shares are shown as, weekday_of for every double, and valid
// dates written in the service's and the user's forms read back to their day and weekday.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "text/dates.h"
#include "text/numbers.h"

using namespace tovmira;

namespace {

template <class T>
T take(const std::uint8_t*& data, std::size_t& size) {
    T value{};
    std::size_t n = std::min(size, sizeof value);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

// The full-width folding table: A1 A1 space, A1 AB '~', A1 EE/EF '*', A3 A1..FE the ASCII byte
// 0x80 lower; other pairs stay; a lead byte without a second byte is dropped.
std::string reference_fold(std::string_view text) {
    std::string folded;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            folded += text[i++];
            continue;
        }
        if (i + 1 == text.size()) break;
        unsigned char trail = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0xA1 && trail == 0xA1) {
            folded += ' ';
        } else if (lead == 0xA1 && trail == 0xAB) {
            folded += '~';
        } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
            folded += '*';
        } else if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
            folded += static_cast<char>(trail - 0x80);
        } else {
            folded.append(text.substr(i, 2));
        }
        i += 2;
    }
    return folded;
}

int reference_integer(std::string_view text) {
    std::string folded = reference_fold(text);
    std::size_t i = 0;
    while (i < folded.size() && (folded[i] == ' ' || (folded[i] >= '\t' && folded[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < folded.size() && (folded[i] == '+' || folded[i] == '-')) negative = folded[i++] == '-';
    std::uint32_t value = 0;
    while (i < folded.size() && folded[i] >= '0' && folded[i] <= '9')
        value = value * 10u + static_cast<std::uint32_t>(folded[i++] - '0');
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

void check_integer(std::string_view text, int value) {
    FUZZ_CHECK(std::string_view(half_width_fold(text)) == reference_fold(text));
    Text storage;
    FUZZ_CHECK(half_width_view(text, storage) == reference_fold(text));
    FUZZ_CHECK(text_to_integer(text) == reference_integer(text));
    Text written = integer_to_text(value);
    FUZZ_CHECK(text_to_integer(written) == value);
    FUZZ_CHECK(std::to_string(value) == std::string_view(written));
}

// number_to_text written from the exact decimal expansion of the double.
std::string reference_number_text(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    if (std::isnan(x)) {
        if (bits == 0xFFF8000000000000ull) return "-1.#IND";
        return std::signbit(x) ? "-1.#QNAN" : "1.#QNAN";
    }
    if (std::isinf(x)) return x < 0 ? "-1.#INF" : "1.#INF";
    if (x == 0) return "0";
    // 771 significant digits hold every double exactly.
    static char buffer[1024];
    std::snprintf(buffer, sizeof buffer, "%.770e", std::fabs(x));
    std::string expansion(buffer);
    std::size_t e = expansion.find('e');
    int exponent = std::atoi(expansion.c_str() + e + 1);
    std::string digits = expansion.substr(0, 1) + expansion.substr(2, e - 2);
    bool round_up = digits[13] >= '5';
    digits.resize(13);
    if (round_up) {
        int at = 12;
        while (at >= 0 && digits[at] == '9') digits[at--] = '0';
        if (at < 0) {
            digits = "1000000000000";
            ++exponent;
        } else {
            ++digits[at];
        }
    }
    auto without_trailing_zeros = [](std::string s) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        return s;
    };
    std::string text;
    if (exponent >= -4 && exponent <= 12) {
        std::string whole, fraction;
        if (exponent >= 0) {
            whole = digits.substr(0, static_cast<std::size_t>(exponent) + 1);
            fraction = digits.substr(static_cast<std::size_t>(exponent) + 1);
        } else {
            whole = "0";
            fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        fraction = without_trailing_zeros(fraction);
        text = fraction.empty() ? whole : whole + "." + fraction;
    } else {
        std::string rest = without_trailing_zeros(digits.substr(1));
        text = digits.substr(0, 1) + (rest.empty() ? "" : "." + rest);
        char power[16];
        std::snprintf(power, sizeof power, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
        text += power;
    }
    return x < 0 ? "-" + text : text;
}

// round_to's steps, one IEEE double operation each.
double reference_round(double x, int n) {
    if (x == 0 || std::isnan(x)) return x;
    double a = std::fabs(x);
    double p = std::pow(10.0, std::abs(n));
    double y = n >= 0 ? a * p : a / p;
    double z = y + 0.000000000001;
    double i;
    double f = std::modf(z, &i);
    if (f >= 0.5) i += 1;
    double r = n >= 0 ? i / p : i * p;
    return x < 0 ? -r : r;
}

bool same_double(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

void check_number(double x) {
    FUZZ_CHECK(std::string_view(number_to_text(x)) == reference_number_text(x));
}

void check_rounding(double x, int n) {
    double r = round_to(x, n);
    FUZZ_CHECK(same_double(r, reference_round(x, n)));
    if (std::isnan(x) || std::isinf(x) || std::fabs(x) > 1e15 || std::fabs(x) < 1e-300) return;
    double unit = std::pow(10.0, -n);
    FUZZ_CHECK(std::fabs(r - x) <= unit * 0.5 * (1 + 1e-9) + std::fabs(x) * 1e-15);
    FUZZ_CHECK(r == 0 || (r < 0) == (x < 0));
    // Shares are rounded to two decimals and shown as text: at most two decimals show.
    if (n == 2 && std::fabs(x) <= 1e6) {
        Text text = number_to_text(r);
        std::size_t point = text.find('.');
        FUZZ_CHECK(point == Text::npos || text.size() - point - 1 <= 2);
    }
}

constexpr std::chrono::sys_days kEpoch{std::chrono::year(1899) / std::chrono::December / 30};

double date_value(int year, int month, int day, int seconds) {
    using namespace std::chrono;
    sys_days days{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                  std::chrono::day(static_cast<unsigned>(day))};
    double whole = static_cast<double>((days - kEpoch).count());
    double fraction = seconds / 86400.0;
    return whole < 0 ? whole - fraction : whole + fraction;
}

int days_in_month(int year, int month) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : lengths[month - 1];
}

// text_to_date read field by field: year (4 digits), month, day, hour, minute, second (2 each),
// each followed by one of its separators, then the end or "秒".
double reference_date(std::string_view text) {
    std::string folded = reference_fold(text);
    if (folded.empty()) return null_date;
    std::size_t at = 0;
    auto digits = [&](int limit) {
        int value = 0;
        for (int read = 0;
             read < limit && at < folded.size() && folded[at] >= '0' && folded[at] <= '9'; ++read)
            value = value * 10 + (folded[at++] - '0');
        return value;
    };
    auto skip = [&](std::string_view singles, std::string_view word) {
        if (at < folded.size() && singles.find(folded[at]) != std::string_view::npos) {
            ++at;
        } else if (std::string_view(folded).substr(at).starts_with(word)) {
            at += word.size();
        }
    };
    int year = digits(4);
    skip("-./:", "\xC4\xEA");  // 年
    int month = digits(2);
    skip("-./:", "\xD4\xC2");  // 月
    int day = digits(2);
    skip("-./: ", "\xC8\xD5");  // 日
    int hour = digits(2);
    skip("-./:", "\xCA\xB1");  // 时
    int minute = digits(2);
    skip("-./:", "\xB7\xD6");  // 分
    int second = digits(2);
    if (at != folded.size() && !std::string_view(folded).substr(at).starts_with("\xC3\xEB"))
        return null_date;  // neither the end nor 秒
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > days_in_month(year, month) || hour > 23 || minute > 59 || second > 59)
        return null_date;
    return date_value(year, month, day, hour * 3600 + minute * 60 + second);
}

// weekday_of as the day count rounded to the second: 1 Sunday ... 7 Saturday.
int reference_weekday(double date) {
    if (std::isnan(date) || date < null_date) date = null_date;
    if (date > 2958465.0) date = 2958465.0;
    double whole = std::trunc(date);
    double time_of_day = std::fabs(date - whole);
    long long day = static_cast<long long>(whole);
    // Within half a second of the next midnight: the next day, one further from 1899-12-30
    // for days after it, nearer to it for days before it.
    if (time_of_day + 0.5 / 86400.0 >= 1.0) ++day;
    return static_cast<int>((day + 693958) % 7) + 1;
}

void check_date_text(std::string_view text) {
    DateTime date = text_to_date(text);
    FUZZ_CHECK(same_double(date, reference_date(text)));
    FUZZ_CHECK(weekday_of(date) == reference_weekday(date));
}

// A valid date and time written as the service and the user write them, read back.
void check_date_round_trip(std::uint16_t y, std::uint8_t m, std::uint8_t d, std::uint32_t time,
                           std::uint8_t style) {
    using namespace std::chrono;
    int year = 100 + y % 9900;
    int month = 1 + m % 12;
    int day = 1 + d % days_in_month(year, month);
    int seconds = static_cast<int>(time % 86400);
    int hour = seconds / 3600, minute = seconds / 60 % 60, second = seconds % 60;
    char buffer[64];
    switch (style % 5) {
        case 0:
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
            seconds = 0;
            break;
        case 1:
            std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%d:%d", year, month, day, hour,
                          minute, second);
            break;
        case 2:
            std::snprintf(buffer, sizeof buffer, "%d.%d.%d", year, month, day);
            seconds = 0;
            break;
        case 3:  // 年 月 日 时 分 秒
            std::snprintf(buffer, sizeof buffer,
                          "%d\xC4\xEA%d\xD4\xC2%d\xC8\xD5%d\xCA\xB1%d\xB7\xD6%d\xC3\xEB", year,
                          month, day, hour, minute, second);
            break;
        default:
            std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d", year, month, day, hour,
                          minute);
            seconds -= second;
            break;
    }
    DateTime date = text_to_date(buffer);
    FUZZ_CHECK(date == date_value(year, month, day, seconds));
    sys_days days{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                  std::chrono::day(static_cast<unsigned>(day))};
    FUZZ_CHECK(weekday_of(date) == static_cast<int>(weekday(days).c_encoding()) + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* cursor = data;
    std::size_t left = size;
    double x = take<double>(cursor, left);
    int n = static_cast<int>(take<std::int8_t>(cursor, left)) % 12;
    int value = take<int>(cursor, left);
    auto y = take<std::uint16_t>(cursor, left);
    auto m = take<std::uint8_t>(cursor, left);
    auto d = take<std::uint8_t>(cursor, left);
    auto time = take<std::uint32_t>(cursor, left);
    auto style = take<std::uint8_t>(cursor, left);
    std::string_view text(reinterpret_cast<const char*>(cursor), left);
    text = tovmira::fuzz::before_zero(text);

    check_integer(text, value);
    check_number(x);
    check_rounding(x, n);
    FUZZ_CHECK(weekday_of(x) == reference_weekday(x));
    check_date_text(text);
    check_date_round_trip(y, m, d, time, style);
    return 0;
}
