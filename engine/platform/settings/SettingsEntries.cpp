#include "engine/platform/settings/SettingsEntries.h"

#include "engine/core/Json.h"

#include <rapidjson/reader.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the text is exactly one number of JSON's grammar.
bool IsJsonNumber(const std::string& text)
{
    std::size_t at = 0;
    const std::size_t size = text.size();
    auto digits = [&] {
        const std::size_t start = at;
        while (at < size && IsDigit(text[at]))
            ++at;
        return at > start;
    };
    if (at < size && text[at] == '-')
        ++at;
    if (at < size && text[at] == '0')
        ++at;
    else if (!(at < size && text[at] >= '1' && text[at] <= '9') || !digits())
        return false;
    if (at < size && text[at] == '.' && (++at, !digits()))
        return false;
    if (at < size && (text[at] == 'e' || text[at] == 'E'))
    {
        ++at;
        if (at < size && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (!digits())
            return false;
    }
    return at == size;
}

// The parser refuses the whole text for a number beyond double range, or one of hundreds of
// digits. No key holds a number beyond float range: such a number becomes NaN (read as out of
// range), and a long one that fits is written short.
std::string TamedNumber(const std::string& token)
{
    if (!IsJsonNumber(token))
        return token;
    const double value = std::strtod(token.c_str(), nullptr);
    if (!(std::fabs(value) <= static_cast<double>(FLT_MAX)))
        return "NaN";
    if (token.size() <= 24)
        return token;
    char shortForm[40];
    std::snprintf(shortForm, sizeof shortForm, "%.17g", value);
    return shortForm;
}

// The text with every number outside strings tamed.
std::string TamedNumbers(const std::string& text)
{
    std::string tamed;
    tamed.reserve(text.size());
    bool inString = false;
    std::size_t at = 0;
    while (at < text.size())
    {
        const char c = text[at];
        if (inString)
        {
            tamed += c;
            ++at;
            if (c == '\\' && at < text.size())
                tamed += text[at++];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c != '-' && !IsDigit(c))
        {
            inString = c == '"';
            tamed += c;
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && (IsDigit(text[end]) || text[end] == '-' || text[end] == '+' ||
                                     text[end] == '.' || text[end] == 'e' || text[end] == 'E'))
            ++end;
        tamed += TamedNumber(text.substr(at, end - at));
        at = end;
    }
    return tamed;
}

// Keeps the root object's members; deeper values are only counted, to refuse deep nesting.
class RootEntries : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RootEntries>
{
public:
    explicit RootEntries(SettingsEntries& members) : members(members) {}

    bool rootIsObject = false;
    bool tooDeep = false;

    bool Null() { return Value({}); }
    bool Bool(bool flag) { return Value({SettingsValue::Kind::Bool, flag, {}}); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        return Value({SettingsValue::Kind::Number, false, std::string(text, length)});
    }
    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        return Value({SettingsValue::Kind::Text, false, std::string(text, length)});
    }
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        if (depth == 1)
            key.assign(text, length);
        return true;
    }
    bool StartObject() { return Open(true); }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() { return Open(false); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

private:
    SettingsEntries& members;
    int depth = 0;
    std::string key;

    bool Value(SettingsValue member)
    {
        if (depth == 1 && rootIsObject)
            members.emplace_back(key, std::move(member));
        return true;
    }
    bool Open(bool object)
    {
        if (depth == 0)
            rootIsObject = object;
        else
            Value({SettingsValue::Kind::Container, false, {}});
        ++depth;
        tooDeep = depth > Json::MostNesting;
        return !tooDeep;
    }
    bool Close()
    {
        --depth;
        return true;
    }
};
}

std::string ReadSettingsEntries(const std::string& whole, SettingsEntries& members)
{
    members.clear();
    // Many editors start a file with a byte-order mark. It holds no setting: the text reads as
    // it would without it (offsets below count from after it), and saves leave it out.
    static const std::string ByteOrderMark = "\xEF\xBB\xBF";
    const std::string text = whole.rfind(ByteOrderMark, 0) == 0 ? whole.substr(ByteOrderMark.size()) : whole;
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        return "holds a NUL byte at offset " + std::to_string(nul);
    const std::string tamed = TamedNumbers(text);
    RootEntries handler(members);
    rapidjson::Reader reader;
    rapidjson::StringStream stream(tamed.c_str());
    constexpr unsigned flags =
        rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseNanAndInfFlag;
    const rapidjson::ParseResult result = reader.Parse<flags>(stream, handler);
    if (handler.tooDeep)
        return "nests arrays and objects deeper than " + std::to_string(Json::MostNesting) + " levels";
    if (result.IsError())
        return Json::ParseFailure(result.Code(), result.Offset());
    if (!handler.rootIsObject)
        return "does not hold an object";
    return {};
}

double SettingsNumber(const SettingsValue& member)
{
    if (member.kind != SettingsValue::Kind::Number)
        return std::nan("");
    const double value = std::strtod(member.text.c_str(), nullptr);
    return std::isfinite(value) ? value : std::nan("");
}

bool SettingsNumberIsWhole(const SettingsValue& member)
{
    const std::string& text = member.text;
    if (member.kind != SettingsValue::Kind::Number || !IsJsonNumber(text))
        return false;
    // Decided on the digits as written, not on the nearest double: 1280.0, 1e3 and 12800e-1 are
    // whole (tools that write every number with a point or an exponent write these), 1280.5 and
    // 1280.0000000001 are not.
    const std::size_t exponentAt = std::min(text.find_first_of("eE"), text.size());
    const std::size_t pointAt = std::min(text.find('.'), exponentAt);
    // How far the exponent moves the point to the right (saturated: no number has that many digits).
    long long shift = 0;
    if (exponentAt < text.size())
        shift = std::clamp(std::strtoll(text.c_str() + exponentAt + 1, nullptr, 10), -1000000000LL, 1000000000LL);
    // A digit that ends up after the moved point must be a zero.
    const std::size_t start = text[0] == '-' ? 1 : 0;
    for (std::size_t i = start; i < pointAt; ++i)
        if (static_cast<long long>(pointAt - 1 - i) < -shift && text[i] != '0')
            return false;
    for (std::size_t i = pointAt + 1; i < exponentAt; ++i)
        if (static_cast<long long>(i - pointAt) > shift && text[i] != '0')
            return false;
    return true;
}
