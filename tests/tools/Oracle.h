#pragma once
// Reference arithmetic for the calculators, written from the formulas'
// steps with decimal strings, so that it shares no code with the program.
#include <cstdio>
#include <locale>
#include <sstream>
#include <string>

namespace oracle {

// The exact decimal digits of a binary number (the C library prints them
// exactly; 120 places hold every value from 2^-67 up).
inline std::string exactDecimal(double v) {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "%.120f", v);
    std::string s = buffer;
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}

// A decimal text rounded to `places` decimals, halves to even; "-" kept.
inline std::string roundDecimal(const std::string& text, int places) {
    std::string sign, digits = text;
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    const size_t point = digits.find('.');
    std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    fraction.append(size_t(places) + 1, '0');
    std::string kept = whole + fraction.substr(0, size_t(places));
    const std::string rest = fraction.substr(size_t(places));
    bool up = rest[0] > '5';
    if (rest[0] == '5') {
        const bool beyond = rest.find_first_not_of('0', 1) != std::string::npos;
        up = beyond || (kept.back() - '0') % 2 == 1;
    }
    if (up) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[size_t(i)] == '9') kept[size_t(i--)] = '0';
        if (i < 0) kept.insert(kept.begin(), '1');
        else ++kept[size_t(i)];
    }
    std::string out = kept.substr(0, kept.size() - size_t(places));
    if (places > 0) out += "." + kept.substr(kept.size() - size_t(places));
    if (out.find_first_not_of("0.") == std::string::npos) sign.clear();
    return sign + out;
}

// Whole ten-thousandths of a decimal text with four decimals.
inline long long tenThousandths(const std::string& fourPlaces) {
    std::string s = fourPlaces;
    s.erase(s.find('.'), 1);
    return std::stoll(s);
}

// The exact product of two four-decimal numbers, back to four decimals.
inline long long fixedProduct(long long a, long long b) {
    const __int128 p = static_cast<__int128>(a) * b;  // eight decimals
    const bool negative = p < 0;
    unsigned __int128 m = negative ? -p : p;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    while (digits.size() < 9) digits.insert(digits.begin(), '0');
    const std::string text = (negative ? "-" : "") + digits.substr(0, digits.size() - 8) + "." + digits.substr(digits.size() - 8);
    return tenThousandths(roundDecimal(text, 4));
}

inline long long toFixed(double v) { return tenThousandths(roundDecimal(exactDecimal(v), 4)); }

// The shown level: a count of ten-thousandths; false for a zero divisor.
inline bool bloodAlcohol(int weight, int drinks, int hours, bool male, long long& level) {
    const long long a = toFixed(drinks * 0.7);
    const long long b = toFixed(hours * 0.012);
    const long long r = male ? 5800 : 4900;
    const long long w = toFixed(weight / 2.2046);
    const long long x = fixedProduct(w, r) * 1000;
    if (x == 0) return false;
    const long long y = toFixed(23.36 / (double(x) / 10000));
    const long long z = toFixed((double(y) / 10000) * 0.806);
    const long long f = z * 100;
    level = fixedProduct(f, a) - b;
    return true;
}

template <class T>
T readClassic(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
    in >> value;
    return value;
}

template <class T>
std::string printClassic(T value, int significant) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(significant);
    out << value;
    return out.str();
}

// The units per ounce by place in the lists, and whether the factor is whole.
struct Unit {
    const char* name;
    double factor;
};
inline const Unit units[22] = {
    {"Dash", 32},          {"Splash", 16},       {"Teaspoon", 6},         {"Tablespoon", 2},
    {"Ounce", 1},          {"Pony", 1},          {"Jigger", 2.0 / 3.0},   {"Miniature", 0.5},
    {"Cup", 0.125},        {"Half Pint", 0.125}, {"Split", 0.166666},     {"Wineglass", 0.25},
    {"Pint", 0.0625},      {"English Fifth", 0.0390625}, {"Fifth", 0.03937}, {"Quart", 0.03125},
    {"Tenth", 1 / 12.7},   {"Gallon", 0.0078125}, {"Liter", 0.0295857988165}, {"Deciliter", 0.295857988165},
    {"Centiliter", 2.95857988165}, {"Milliliter", 29.5857988165},
};

inline std::string convert(const std::string& amount, int from, int to) {
    const float a = readClassic<float>(amount);
    if (from < 6 && to < 6) {
        const float q = a / float(units[from].factor);
        const float p = q * float(units[to].factor);
        const float r = readClassic<float>(roundDecimal(exactDecimal(p), 3));
        return printClassic(r, 7);
    }
    const double q = double(a) / units[from].factor;
    const double p = q * units[to].factor;
    const double r = readClassic<double>(roundDecimal(exactDecimal(p), 3));
    return printClassic(r, 15);
}

}  // namespace oracle
