/*
 * Carries out the checked JSON reads. Each getter finds its key and checks presence and type; on a
 * fault it calls Json::Error, which reaches RaiseJsonError, writes to stderr and raises the
 * assert. The file those messages name is one process-wide string that JsonFileScope sets and
 * restores, so scopes must nest like blocks. ParseFile joins the pieces: it scopes the path, reads
 * under a byte cap with ReadFileText, and lets ParseText refuse NUL bytes and deep nesting before
 * the iterative parse.
 */
#include "engine/core/Json.h"
#include "engine/core/Assert.h"
#include "engine/core/EntityAtWork.h"
#include "engine/os/files/GameFolder.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <filesystem>
#include <fstream>

// A function-local static, built on first call and shared by the whole process rather than kept
// per thread.
static std::string& CurrentJsonFile()
{
    static std::string file;
    return file;
}

// The outer name is kept in previous before being replaced, so the destructor brings it back when
// this scope ends.
JsonFileScope::JsonFileScope(std::string path) : previous(CurrentJsonFile())
{
    CurrentJsonFile() = std::move(path);
}

JsonFileScope::~JsonFileScope()
{
    CurrentJsonFile() = previous;
}

const std::string& JsonFileScope::Current()
{
    return CurrentJsonFile();
}

// The file being read, as the JSON error names it.
static std::string FileNamed()
{
    const std::string& file = CurrentJsonFile();
    // An empty name (no scope open) reads "(data)", so the message starts "(data): ...".
    return file.empty() ? "(data)" : file;
}

// Says on stderr and in the assert's boxes which file is at fault and why.
[[noreturn]] static void RaiseJsonError(const std::string& fault)
{
    std::string detail = FileNamed() + ": " + fault;
    // Within a scene, which of its entities holds the fault.
    const std::string entity = EntityAtWork::Described();
    if (!entity.empty())
        detail += "\nIn " + entity;
    std::fprintf(stderr, "JSON ERROR in %s\n", detail.c_str());
    std::fflush(stderr);
    Assert("JSON ERROR", detail);
}

void JsonAssertFail(const std::string& reason)
{
    RaiseJsonError(reason);
}

namespace Json
{
void Error(const std::string& key, const std::string& problem)
{
    RaiseJsonError("\"" + key + "\" " + problem);
}

const rapidjson::Value* Find(const rapidjson::Value& object, const char* key)
{
    // An array, number or null holds no members and finds nothing instead of failing, so the
    // callers treat it as a missing key.
    if (!object.IsObject())
        return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

static const rapidjson::Value& Required(const rapidjson::Value& object, const char* key)
{
    const rapidjson::Value* value = Find(object, key);
    // Error does not return, so the dereference below only ever sees a found value.
    if (value == nullptr)
        Error(key, "is missing");
    return *value;
}

static float NumberOf(const rapidjson::Value& value, const char* key)
{
    if (!value.IsNumber())
        Error(key, "must be a number");
    // Converting a double beyond float range is undefined and would read as infinity.
    const double number = value.GetDouble();
    // The test is written as a negated <= so that a NaN, for which every comparison is false, is
    // refused as well. 1e39 is refused because float's largest value is about 3.4e38.
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
        Error(key, "is beyond the range of a float");
    return static_cast<float>(number);
}

static int IntegerOf(const rapidjson::Value& value, const char* key)
{
    // IsInt holds only for a JSON integer that fits an int: 2.0 and 3000000000 both give this
    // error.
    if (!value.IsInt())
        Error(key, "must be an integer");
    return value.GetInt();
}

float Float(const rapidjson::Value& object, const char* key)
{
    return NumberOf(Required(object, key), key);
}

double Double(const rapidjson::Value& object, const char* key)
{
    const rapidjson::Value& value = Required(object, key);
    if (!value.IsNumber())
        Error(key, "must be a number");
    // Kept in double precision, with no float-range check as in NumberOf.
    const double number = value.GetDouble();
    if (!std::isfinite(number))
        Error(key, "must be finite");
    return number;
}

float Float(const rapidjson::Value& object, const char* key, float fallback)
{
    const rapidjson::Value* value = Find(object, key);
    return value == nullptr ? fallback : NumberOf(*value, key);
}

int Int(const rapidjson::Value& object, const char* key)
{
    return IntegerOf(Required(object, key), key);
}

int Int(const rapidjson::Value& object, const char* key, int fallback)
{
    const rapidjson::Value* value = Find(object, key);
    return value == nullptr ? fallback : IntegerOf(*value, key);
}

int IntInRange(const rapidjson::Value& object, const char* key, int fallback, int low, int high)
{
    // The fallback goes through the range check too, so a fallback outside [low, high] is the JSON
    // error when the key is missing. With low 0 and high 10, a value of 11 gives "is out of range
    // 0 to 10".
    const int value = Int(object, key, fallback);
    if (value < low || value > high)
        Error(key, "is out of range " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

bool Bool(const rapidjson::Value& object, const char* key, bool fallback)
{
    const rapidjson::Value* value = Find(object, key);
    return value == nullptr ? fallback : value->IsTrue();
}

bool RequiredBool(const rapidjson::Value& object, const char* key)
{
    return Required(object, key).IsTrue();
}

std::string String(const rapidjson::Value& object, const char* key)
{
    return AsString(Required(object, key), key);
}

std::string String(const rapidjson::Value& object, const char* key, const std::string& fallback)
{
    const rapidjson::Value* value = Find(object, key);
    return value == nullptr ? fallback : AsString(*value, key);
}

const rapidjson::Value& Object(const rapidjson::Value& object, const char* key)
{
    const rapidjson::Value& value = Required(object, key);
    if (!value.IsObject())
        Error(key, "must be an object");
    return value;
}

const rapidjson::Value& Array(const rapidjson::Value& object, const char* key)
{
    const rapidjson::Value& value = Required(object, key);
    if (!value.IsArray())
        Error(key, "must be an array");
    return value;
}

const rapidjson::Value* OptionalArray(const rapidjson::Value& object, const char* key)
{
    const rapidjson::Value* value = Find(object, key);
    if (value != nullptr && !value->IsArray())
        Error(key, "must be an array");
    return value;
}

float AsFloat(const rapidjson::Value& value, const char* what)
{
    return NumberOf(value, what);
}

std::string AsString(const rapidjson::Value& value, const char* what)
{
    if (!value.IsString())
        Error(what, "must be a string");
    // The length is passed explicitly, so a string holding an escaped NUL keeps the bytes after
    // it.
    return std::string(value.GetString(), value.GetStringLength());
}

// The deepest nesting of arrays and objects in the text, counted outside strings; stops
// counting once `limit` is passed.
static int NestingDepth(const std::string& text, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            deepest = std::max(deepest, ++depth);
            // Stops at the first level past the limit, since the caller only asks whether the
            // limit was crossed. "[[1]]" gives 2.
            if (deepest > limit)
                return deepest;
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return deepest;
}

std::string ParseText(const std::string& text, rapidjson::Document& document)
{
    // The parser takes a NUL outside a string for the end of the text and would ignore the rest.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
    {
        document.SetNull();
        return "holds a NUL byte at offset " + std::to_string(nul);
    }
    // Checked before parsing, so with MostNesting at 256 a text opening 257 brackets in a row
    // never reaches the parser.
    if (NestingDepth(text, MostNesting) > MostNesting)
    {
        document.SetNull();
        return "nests arrays and objects deeper than " + std::to_string(MostNesting) + " levels";
    }
    // The iterative flag parses with a heap stack instead of recursion. Passing the size makes the
    // parser take the whole buffer.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError())
        return ParseFailure(document.GetParseError(), document.GetErrorOffset());
    return {};
}

std::string ParseFailure(rapidjson::ParseErrorCode code, std::size_t offset)
{
    std::string reason = rapidjson::GetParseError_En(code);
    // The parser's "Invalid value." becomes "does not parse: Invalid value at offset 0".
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    return "does not parse: " + reason + " at offset " + std::to_string(offset);
}

static std::string InMebibytes(std::size_t bytes)
{
    // Whole mebibytes, rounded down: 16 << 20 bytes gives "16 MiB" and 1.5 MiB gives "1 MiB".
    return std::to_string(bytes >> 20) + " MiB";
}

std::string ReadFileText(const std::string& path, std::string& text, std::size_t mostBytes)
{
    text.clear();
    const std::filesystem::path file = GameFilePath(path);
    std::error_code error;
    // With an error_code, status does not throw. A failure other than a missing file yields type
    // none, which is reported below as not a regular file.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return MissingGameFileReason(path);
    if (status.type() == std::filesystem::file_type::directory)
        return "is a folder, not a file";
    // A pipe would wait for a writer that never comes, and a device may never end.
    if (status.type() != std::filesystem::file_type::regular)
        return "is not a regular file";
    const auto cap = [&] {
        return "is larger than the " + InMebibytes(mostBytes) + " a game data file may hold";
    };
    // Refused before a byte is read; a file that grows meanwhile is read no further than the cap.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > mostBytes)
        return "holds " + std::to_string(size) + " bytes and " + cap();
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return "cannot be opened";
    char chunk[65536];
    while (stream)
    {
        // A short last read sets eof and ends the loop, and gcount gives the bytes that read
        // actually delivered.
        stream.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(stream.gcount()));
        // Checked after every chunk, so no more than one 64 KiB chunk past the cap is ever held.
        if (text.size() > mostBytes)
        {
            text.clear();
            return cap();
        }
    }
    // Only bad marks a real read failure; the eof and fail flags set by the last short read are
    // the normal end.
    if (stream.bad())
    {
        text.clear();
        return "cannot be read";
    }
    return {};
}

void ParseFile(const std::string& path, rapidjson::Document& document)
{
    // The scope spans both the read and the parse, so either one's message names this path.
    JsonFileScope scope(path);
    std::string text;
    std::string problem = ReadFileText(path, text);
    if (problem.empty())
        problem = ParseText(text, document);
    if (!problem.empty())
    {
        // Nulled so that a partly parsed document, or one from an earlier parse, is not left
        // behind.
        document.SetNull();
        JsonAssertFail(problem);
    }
}
}
