#include "platform/ui/Format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sv::format {

namespace {

// Rounded away from zero; "-0" never appears.
double RoundHalfAway(double v) {
    const double r = std::round(v);
    return r == 0 ? 0.0 : r;
}

bool NotFinite(double v, std::string& out) {
    if (std::isnan(v))
        out = "NaN";
    else if (std::isinf(v))
        out = v > 0 ? "Infinity" : "-Infinity";
    else
        return false;
    return true;
}

std::string WholeDigits(double rounded) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", rounded);
    return buf;
}

}  // namespace

std::string N0(double v) {
    std::string s;
    if (NotFinite(v, s)) return s;
    s = WholeDigits(RoundHalfAway(v));
    const bool negative = !s.empty() && s[0] == '-';
    const size_t first = negative ? 1 : 0;
    std::string out = negative ? "-" : "";
    const size_t digits = s.size() - first;
    for (size_t i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0) out.push_back(',');
        out.push_back(s[first + i]);
    }
    return out;
}

std::string F0(double v) {
    std::string s;
    if (NotFinite(v, s)) return s;
    return WholeDigits(RoundHalfAway(v));
}

std::string Fixed(double v, int decimals) {
    if (decimals <= 0) return F0(v);
    std::string s;
    if (NotFinite(v, s)) return s;
    if (decimals > 15) decimals = 15;
    const double k = std::pow(10.0, decimals);
    double r = std::round(v * k) / k;
    if (r == 0) r = 0;  // no "-0.00"
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    return buf;
}

std::string Hash(double v) {
    std::string s;
    if (NotFinite(v, s)) return s;
    const double r = RoundHalfAway(v);
    return r == 0 ? std::string() : WholeDigits(r);
}

std::string ZeroPadded(double v) {
    std::string s;
    if (NotFinite(v, s)) return s;
    const double r = RoundHalfAway(v);
    s = WholeDigits(r);
    return (r >= 0 && r < 10) ? "0" + s : s;
}

std::string Clock(double seconds) {
    std::string s;
    if (NotFinite(seconds, s)) return s;
    const double minutes = std::floor(seconds / 60.0);
    const double rest = seconds - minutes * 60.0;
    return ZeroPadded(minutes) + ":" + ZeroPadded(rest);
}

std::string General(float v) {
    std::string s;
    if (NotFinite(v, s)) return s;
    if (v == 0) return "0";
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string();
}

int Utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace sv::format
