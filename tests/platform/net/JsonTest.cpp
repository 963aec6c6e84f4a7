/*
 * Runs the same JSON texts through two readers, the strict ReadRecord and the lenient MapFields,
 * and compares each result with an expected outcome. The record types describe their own fields to
 * a schema, and both readers fill the same Sample type. An outcome is a failure, a success without
 * a record, or a record built by editing a default Sample. A last test pins the wording of error
 * messages, including the path to the bad field.
 */
#include "platform/net/json.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// A record without fields, which stands for an object whose content is of no interest. It must
// still read from {}.
struct Nothing {
    bool operator==(const Nothing&) const = default;
    static void Describe(JsonSchema<Nothing>&) {}
};

// Used both as a single field and as a list item. An item without a count keeps 0, so {"name":"b"}
// reads as {"b", 0}.
struct Inner {
    std::string name;
    int count = 0;
    bool operator==(const Inner&) const = default;
    static void Describe(JsonSchema<Inner>& schema)
    {
        schema.Field(VANTREL_MEMBER(Inner, name)).Field(VANTREL_MEMBER(Inner, count));
    }
};

// Several defaults are not zero, so a field left alone (7) can be told from one that was reset
// (0). A member missing from Describe would stay at its default whatever the text says.
struct Sample {
    std::string text = "default";
    int number = 7;
    float ratio = 0.5f;
    double amount = 0;
    bool flag = false;
    Inner inner;
    Nothing data;
    std::vector<int> numbers;
    std::vector<Inner> inners;
    bool operator==(const Sample&) const = default;
    static void Describe(JsonSchema<Sample>& schema)
    {
        schema.Field(VANTREL_MEMBER(Sample, text))
            .Field(VANTREL_MEMBER(Sample, number))
            .Field(VANTREL_MEMBER(Sample, ratio))
            .Field(VANTREL_MEMBER(Sample, amount))
            .Field(VANTREL_MEMBER(Sample, flag))
            .Field(VANTREL_MEMBER(Sample, inner))
            .Field(VANTREL_MEMBER(Sample, data))
            .Field(VANTREL_MEMBER(Sample, numbers))
            .Field(VANTREL_MEMBER(Sample, inners));
    }
};

// What a reader gives for a text: an error, success without a record, or this record.
struct Outcome {
    enum class Kind { Error, None, Record } kind;
    Sample record;
};

Outcome Fails() { return {Outcome::Kind::Error, {}}; }
Outcome NoRecord() { return {Outcome::Kind::None, {}}; }
// Starts from a default Sample and applies the edit, so a case names only the fields that differ.
// Without an edit the expected record is all defaults, which is not the same as NoRecord().
Outcome Gives(const std::function<void(Sample&)>& edit = {})
{
    Outcome outcome{Outcome::Kind::Record, {}};
    if (edit)
        edit(outcome.record);
    return outcome;
}

// An ASSERT returns from this function only, so a failing case does not keep the rest of the table
// from running.
void Expect(const Result<std::optional<Sample>>& result, const Outcome& expected)
{
    switch (expected.kind) {
    case Outcome::Kind::Error:
        EXPECT_FALSE(result.ok());
        break;
    case Outcome::Kind::None:
        ASSERT_TRUE(result.ok()) << result.error().message;
        EXPECT_FALSE(result.value().has_value());
        break;
    case Outcome::Kind::Record:
        ASSERT_TRUE(result.ok()) << result.error().message;
        ASSERT_TRUE(result.value().has_value());
        EXPECT_TRUE(*result.value() == expected.record);
        break;
    }
}

// Builds the given number of nested arrays inside one object, which is itself a level. Nested(3)
// is four levels deep, so kJsonMaxDepth - 1 arrays sit exactly at the limit. The field is unknown
// to Sample, which shows that skipped values count towards the depth as well.
std::string Nested(std::size_t depth)
{
    return "{\"other\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

struct Case {
    const char* label;
    std::string text;
    Outcome strict;
    Outcome lenient;
};

} // namespace

TEST(Json, BothReadersOnATableOfTexts)
{
    const Outcome unchanged = Gives();
    // On a value of the wrong type the strict reader converts where the value fits and otherwise
    // fails, while the lenient one keeps the default: {"text":200} gives "200" and "default".
    // Blank text and a bare null turn this round: the strict reader succeeds without a record and
    // the lenient one fails. Malformed JSON fails in both.
    const std::vector<Case> cases = {
        {"valid",
         R"({"text":"สวัสดี","number":12,"ratio":0.25,"amount":1e3,"flag":true,"inner":{"name":"a","count":2},)"
         R"("data":{},"numbers":[1,2],"inners":[{"name":"b"}]})",
         Gives([](Sample& s) {
             // The values follow the order of Sample's members; the empty braces in the middle are
             // the Nothing record.
             s = {"สวัสดี", 12, 0.25f, 1000.0, true, {"a", 2}, {}, {1, 2}, {{"b", 0}}};
         }),
         Gives([](Sample& s) {
             s = {"สวัสดี", 12, 0.25f, 1000.0, true, {"a", 2}, {}, {1, 2}, {{"b", 0}}};
         })},
        {"missing fields keep defaults", "{}", unchanged, unchanged},
        {"extra fields are ignored", R"({"other":{"deep":[1,{"x":null}]},"number":3})",
         Gives([](Sample& s) { s.number = 3; }), Gives([](Sample& s) { s.number = 3; })},
        {"repeated name: the last wins", R"({"number":1,"number":2})", Gives([](Sample& s) { s.number = 2; }),
         Gives([](Sample& s) { s.number = 2; })},
        {"escaped Thai", R"({"text":"\u0e01"})", Gives([](Sample& s) { s.text = "ก"; }),
         Gives([](Sample& s) { s.text = "ก"; })},
        {"whole number into string", R"({"text":200})", Gives([](Sample& s) { s.text = "200"; }), unchanged},
        {"number into string keeps its text", R"({"text":1.50})", Gives([](Sample& s) { s.text = "1.50"; }),
         unchanged},
        {"boolean into string", R"({"text":true})", Gives([](Sample& s) { s.text = "true"; }), unchanged},
        {"null into string", R"({"text":null})", Gives([](Sample& s) { s.text = ""; }), unchanged},
        {"object into string", R"({"text":{"a":1}})", Fails(), unchanged},
        {"array into string", R"({"text":[1]})", Fails(), unchanged},
        {"numeric string into int", R"({"number":"12"})", Gives([](Sample& s) { s.number = 12; }), unchanged},
        {"fraction into int", R"({"number":6.5})", Fails(), unchanged},
        {"int out of range", R"({"number":4294967296})", Fails(), unchanged},
        {"null into int", R"({"number":null})", Fails(), unchanged},
        {"whole number into float", R"({"ratio":2})", Gives([](Sample& s) { s.ratio = 2; }),
         Gives([](Sample& s) { s.ratio = 2; })},
        {"string into bool", R"({"flag":"True"})", Gives([](Sample& s) { s.flag = true; }), unchanged},
        {"record that is not an object", R"({"inner":"x"})", Fails(), unchanged},
        {"list that is not an array", R"({"numbers":5})", Fails(), unchanged},
        {"list item of the wrong type", R"({"numbers":[1,"x",3]})", Fails(),
         Gives([](Sample& s) { s.numbers = {1, 0, 3}; })},
        {"name in another case", R"({"TEXT":"x"})", Gives([](Sample& s) { s.text = "x"; }), unchanged},
        {"empty text", "", NoRecord(), NoRecord()},
        {"blank text", " \n ", NoRecord(), Fails()},
        {"null", "null", NoRecord(), Fails()},
        {"array", "[1,2]", Fails(), Fails()},
        {"number", "42", Fails(), Fails()},
        {"string", R"("text")", Fails(), Fails()},
        {"html page", "<html><body>502 Bad Gateway</body></html>", Fails(), Fails()},
        {"truncated", R"({"text":"a")", Fails(), Fails()},
        {"trailing garbage", R"({} x)", Fails(), Fails()},
        {"invalid UTF-8", "{\"text\":\"\xFF\"}", Fails(), Fails()},
        {"nested up to the limit", Nested(kJsonMaxDepth - 1), unchanged, unchanged},
        {"nested past the limit", Nested(kJsonMaxDepth), Fails(), Fails()},
        {"a million open brackets", std::string(1'000'000, '['), Fails(), Fails()},
        {"a million nested objects", std::string(1'000'000, '{'), Fails(), Fails()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        {
            // Both readers run under the same label, so a second trace tells which of them failed.
            SCOPED_TRACE("strict record reader");
            Expect(ReadRecord<Sample>(c.text), c.strict);
        }
        {
            SCOPED_TRACE("lenient field mapper");
            Expect(MapFields<Sample>(c.text), c.lenient);
        }
    }
}

TEST(Json, StrictErrorsNameTheField)
{
    const auto result = ReadRecord<Sample>(R"({"inners":[{"name":"a"},{"name":{}}]})");
    ASSERT_FALSE(result.ok());
    // List positions in the path count from 0, so inners[1] is the second item, the one whose name
    // is an object.
    EXPECT_EQ(result.error().message, "inners[1].name: expected a string, found an object");

    const auto notObject = MapFields<Sample>("[1]");
    ASSERT_FALSE(notObject.ok());
    // The fault is in the text as a whole, so no field path precedes the message.
    EXPECT_EQ(notObject.error().message, "expected a JSON object, found an array");
}
