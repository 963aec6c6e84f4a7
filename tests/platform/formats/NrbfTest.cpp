/*
 * Checks a writer of binary object streams against bytes spelled out by hand, and a reader against
 * streams built here record by record. Small helpers return one piece each and Cat joins them, so
 * a case reads in the order of its bytes. ReadStringRecord picks named string members from a root
 * of a given class, while Read gives all objects of the stream. Ids tie the pieces together: a
 * case that changes the id of an object or library must change the records that refer to it.
 */
#include "platform/formats/nrbf.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine::nrbf {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Tokens = std::vector<std::optional<std::string>>;
using ::testing::HasSubstr;

// Results come back in the order of these names, so the expected tokens of the cases follow it
// too, whatever order the stream has.
const std::vector<std::string> kGrade1Members = {"versionAppM1_1", "versionAppM1_2"};

// Joins the parts in order and adds nothing between them; lengths, counts and ids must already be
// in the parts.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The bytes of a text without any length prefix.
Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// ---------------------------------------------------------------------------------------------
// The writer, byte by byte

// Everything before the member values is the same for every grade-1 file we write.
const Bytes kGrade1Head = Cat({
    // SerializationHeaderRecord: type 0, RootId 1, HeaderId -1, MajorVersion 1, MinorVersion 0
    {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    // BinaryLibrary: type 12, LibraryId 2, a 62-byte name
    {0x0C, 0x02, 0x00, 0x00, 0x00, 0x3E},
    Text("vantrel, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"),
    // ClassWithMembersAndTypes: type 5, ObjectId 1, a 13-byte class name
    {0x05, 0x01, 0x00, 0x00, 0x00, 0x0D},
    Text("VersionDataM1"),
    // MemberCount 2, then two 14-byte member names
    {0x02, 0x00, 0x00, 0x00, 0x0E},
    Text("versionAppM1_1"),
    {0x0E},
    Text("versionAppM1_2"),
    // BinaryTypeEnum String (1) twice, no additional type information, LibraryId 2
    {0x01, 0x01, 0x02, 0x00, 0x00, 0x00},
});

// One call of the writer and what it must produce. The tokens belong to kGrade1Members by
// position, and an empty optional is a member without a string.
struct WriteCase {
    const char* name;
    Tokens tokens;
    Sharing sharing;
    Bytes values; // the member values and MessageEnd
};

TEST(NrbfWriter, WritesTheVersionFileStreamByteByByte)
{
    const std::string thai = "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"; // "ไทย", 9 bytes
    const std::string longToken(200, 'x');
    // String ids start at 3 because the root object has 1 and the library 2. A null uses up no id,
    // so the string after it still gets 3. With ShareIdentical the second equal text becomes a
    // reference to the first; otherwise it is written again under id 4.
    const WriteCase cases[] = {
        {"two tokens", {"1.0.3", "2.1"}, Sharing::Distinct,
         Cat({
             {0x06, 0x03, 0x00, 0x00, 0x00, 0x05}, Text("1.0.3"), // BinaryObjectString, ObjectId 3
             {0x06, 0x04, 0x00, 0x00, 0x00, 0x03}, Text("2.1"),   // BinaryObjectString, ObjectId 4
             {0x0B},                                              // MessageEnd
         })},
        {"second token none", {"1.0.3", std::nullopt}, Sharing::Distinct,
         Cat({
             {0x06, 0x03, 0x00, 0x00, 0x00, 0x05}, Text("1.0.3"),
             {0x0A}, // ObjectNull
             {0x0B},
         })},
        {"a none takes no id", {std::nullopt, "2.1"}, Sharing::Distinct,
         Cat({
             {0x0A},
             {0x06, 0x03, 0x00, 0x00, 0x00, 0x03}, Text("2.1"),
             {0x0B},
         })},
        {"identical values shared", {"1.0.3", "1.0.3"}, Sharing::ShareIdentical,
         Cat({
             {0x06, 0x03, 0x00, 0x00, 0x00, 0x05}, Text("1.0.3"),
             {0x09, 0x03, 0x00, 0x00, 0x00}, // MemberReference to ObjectId 3
             {0x0B},
         })},
        {"identical values not shared by default", {"1.0.3", "1.0.3"}, Sharing::Distinct,
         Cat({
             {0x06, 0x03, 0x00, 0x00, 0x00, 0x05}, Text("1.0.3"),
             {0x06, 0x04, 0x00, 0x00, 0x00, 0x05}, Text("1.0.3"),
             {0x0B},
         })},
        {"Thai token and a token past 127 bytes", {thai, longToken}, Sharing::Distinct,
         Cat({
             {0x06, 0x03, 0x00, 0x00, 0x00, 0x09}, Text(thai),
             {0x06, 0x04, 0x00, 0x00, 0x00, 0xC8, 0x01}, Text(longToken), // 200 = 0x48 | 0x80, then 0x01
             {0x0B},
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The class name, library name and member names here must be those spelled out in
        // kGrade1Head, or every case fails in its head before the values matter.
        const auto written = WriteStringRecord("VersionDataM1", kAppLibraryName,
                                               {{"versionAppM1_1", c.tokens[0]}, {"versionAppM1_2", c.tokens[1]}},
                                               c.sharing);
        ASSERT_TRUE(written.ok()) << written.error().message;
        EXPECT_EQ(*written, Cat({kGrade1Head, c.values}));

        // Reading the stream back must give the tokens again, also where the second value was
        // written as a reference.
        const auto read = ReadStringRecord(*written, "VersionDataM1", kGrade1Members);
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(*read, c.tokens);
    }
}

// The byte FF cannot occur in UTF-8, so it comes back as U+FFFD, whose bytes are EF BF BD. The
// literals are split before the "2" because a hex escape would otherwise take that digit as its
// own.
TEST(NrbfCodec, InvalidUtf8BecomesReplacementCharacters)
{
    const auto written = WriteStringRecord("R", "L", {{"a", std::string("1\xFF" "2")}});
    ASSERT_TRUE(written.ok());
    const auto read = ReadStringRecord(*written, "R", {"a"});
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read->at(0), "1\xEF\xBF\xBD" "2");
}

// ---------------------------------------------------------------------------------------------
// Hand-built streams in other conforming shapes

Bytes I32(std::int32_t value)
{
    // Working on the unsigned bits gives the two's complement bytes, lowest first: -5 becomes FB
    // FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

// A length-prefixed string; the tests only need one- and two-byte prefixes.
Bytes Lps(std::string_view text)
{
    // The length is written seven bits at a time, lowest first, with the top bit set when another
    // byte follows. A length of 300 gives AC 02. Two bytes reach up to 16383, so a longer text
    // would need another branch here.
    Bytes out;
    if (text.size() < 0x80) {
        out.push_back(static_cast<std::uint8_t>(text.size()));
    } else {
        out.push_back(static_cast<std::uint8_t>(text.size() | 0x80));
        out.push_back(static_cast<std::uint8_t>(text.size() >> 7));
    }
    return Cat({out, Text(text)});
}

// Takes 17 bytes: the record type and four 32-bit numbers. The root id has to be the id of the
// object that a test expects as the root, which is 1 unless a case says otherwise.
Bytes Header(std::int32_t rootId = 1) { return Cat({{0x00}, I32(rootId), I32(-1), I32(1), I32(0)}); }
// Has to come before the class that names its id, since the reader refuses a class of a library it
// has not met yet.
Bytes Library(std::int32_t id, std::string_view name) { return Cat({{0x0C}, I32(id), Lps(name)}); }
Bytes String(std::int32_t id, std::string_view text) { return Cat({{0x06}, I32(id), Lps(text)}); }
// May point forward as well as back: the string with this id can follow later in the stream.
Bytes Reference(std::int32_t id) { return Cat({{0x09}, I32(id)}); }
const Bytes kNull = {0x0A};
const Bytes kEnd = {0x0B};

// ClassWithMembersAndTypes of VersionDataM1 with two string members, library 2.
Bytes Grade1Class(std::int32_t id = 1, std::string_view name = "VersionDataM1")
{
    // Ends just before the member values, so the caller must append values for two members, or one
    // null run that covers both. The library id is fixed at 2, which a valid stream has to define
    // first with Library(2, ...).
    return Cat({{0x05}, I32(id), Lps(name), I32(2), Lps("versionAppM1_1"), Lps("versionAppM1_2"),
                {0x01, 0x01}, I32(2)});
}

// A whole stream, with the tokens expected from it in the order of kGrade1Members.
struct ShapeCase {
    const char* name;
    Bytes stream;
    Tokens expected;
};

TEST(NrbfReader, ReadsOtherConformingShapesOfTheRecord)
{
    // In the first case the stream stores "y" for the second member before "x" for the first, and
    // the result is still "x", "y" because members are matched by name. In the ClassWithId case
    // the header makes object 7 the root; it takes its member names from object 1 and its second
    // value from string 4, which was written as a value of that earlier object.
    const ShapeCase cases[] = {
        {"ClassWithMembers without types, members in another order",
         Cat({Header(), Library(2, "Other, Version=2.0.0.0"),
              {0x03}, I32(1), Lps("VersionDataM1"), I32(2), Lps("versionAppM1_2"), Lps("versionAppM1_1"), I32(2),
              String(3, "y"), String(4, "x"), kEnd}),
         {"x", "y"}},
        {"system class with a library record between the values",
         Cat({Header(),
              {0x04}, I32(1), Lps("VersionDataM1"), I32(2), Lps("versionAppM1_1"), Lps("versionAppM1_2"), {0x01, 0x01},
              String(3, "x"), Library(5, "Late"), kNull, kEnd}),
         {"x", std::nullopt}},
        {"forward member reference to a later top-level string",
         Cat({Header(), Library(2, "L"), Grade1Class(), Reference(5), kNull, String(5, "late"), kEnd}),
         {"late", std::nullopt}},
        {"ObjectNullMultiple256 covering both members",
         Cat({Header(), Library(2, "L"), Grade1Class(), {0x0D, 0x02}, kEnd}),
         {std::nullopt, std::nullopt}},
        {"ObjectNullMultiple covering both members",
         Cat({Header(), Library(2, "L"), Grade1Class(), {0x0E}, I32(2), kEnd}),
         {std::nullopt, std::nullopt}},
        {"ClassWithId reusing an earlier class's metadata as the root",
         Cat({Header(7), Library(2, "L"), Grade1Class(1), String(3, "a"), String(4, "b"),
              {0x01}, I32(7), I32(1), String(8, "c"), Reference(4), kEnd}),
         {"c", "b"}},
        {"bytes after MessageEnd are ignored",
         Cat({Header(), Library(2, "L"), Grade1Class(), String(3, "x"), kNull, kEnd, {0xFF, 0xFF}}),
         {"x", std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadStringRecord(c.stream, "VersionDataM1", kGrade1Members);
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(*read, c.expected);
    }
}

// A root with a nested value-type object, arrays of three kinds and a boxed primitive.
Bytes RichStream()
{
    // The type bytes of all six members come first, then the extra details, which only the Class
    // and PrimitiveArray members have, then the library id. The values follow in member order.
    // Integers inside Point and the arrays have no record type before them, since their type is
    // already known, while the boxed double brings its own type byte. A change to one member
    // therefore means a change in up to three places.
    return Cat({
        Header(),
        Library(2, "Lib"),
        {0x05}, I32(1), Lps("VersionDataM1"), I32(6),
        Lps("versionAppM1_1"), Lps("nested"), Lps("list"), Lps("numbers"), Lps("grid"), Lps("boxed"),
        // String, Class, StringArray, PrimitiveArray, Object, Object
        {0x01, 0x04, 0x06, 0x07, 0x02, 0x02},
        Lps("Point"), I32(2), // the Class member's type name and library
        {0x08},               // the PrimitiveArray member holds Int32
        I32(2),
        String(3, "1.0"),
        // nested: a Point inline, two Int32 members written bare
        {0x05}, I32(4), Lps("Point"), I32(2), Lps("x"), Lps("y"), {0x00, 0x00, 0x08, 0x08}, I32(2), I32(-5), I32(7),
        // list: ArraySingleString of 3: a reference to "1.0", a new string, a null
        {0x11}, I32(5), I32(3), Reference(3), String(6, "b"), kNull,
        // numbers: ArraySinglePrimitive of 2 Int32
        {0x0F}, I32(7), I32(2), {0x08}, I32(10), I32(-1),
        // grid: BinaryArray, rectangular, rank 2, 2 x 2 Int16
        {0x07}, I32(8), {0x02}, I32(2), I32(2), I32(2), {0x00, 0x07}, {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00},
        // boxed: MemberPrimitiveTyped Double 0.5
        {0x08, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F},
        kEnd,
    });
}

// The reader keeps a primitive as its type and a text, so expected numbers are written as texts
// such as "-5".
Primitive Prim(PrimitiveType type, const char* text) { return Primitive{type, text}; }

TEST(NrbfReader, ReturnsNestedObjectsArraysAndPrimitivesAsPlainData)
{
    const auto document = Read(RichStream());
    ASSERT_TRUE(document.ok()) << document.error().message;
    const ClassObject* root = document->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "VersionDataM1");
    EXPECT_EQ(root->info->libraryName, "Lib");

    // root->Find gives the value of the member and document->Find the object behind it. A missing
    // object and one of another kind both end as a null pointer here, which the next line catches
    // before it is used.
    const auto* nested = std::get_if<ClassObject>(document->Find(*root->Find("nested")));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->Name(), "Point");
    EXPECT_EQ(nested->values, (std::vector<Value>{Prim(PrimitiveType::Int32, "-5"), Prim(PrimitiveType::Int32, "7")}));

    const auto* list = std::get_if<ArrayObject>(document->Find(*root->Find("list")));
    ASSERT_NE(list, nullptr);
    // Strings in an array are kept as references, even the one written in place: "b" appears as
    // Ref{6}, and its text is found under id 6.
    EXPECT_EQ(list->elements, (std::vector<Value>{Ref{3}, Ref{6}, Null{}}));
    const auto* text = std::get_if<std::string>(document->Find(6));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "b");

    const auto* numbers = std::get_if<ArrayObject>(document->Find(*root->Find("numbers")));
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->elements,
              (std::vector<Value>{Prim(PrimitiveType::Int32, "10"), Prim(PrimitiveType::Int32, "-1")}));

    const auto* grid = std::get_if<ArrayObject>(document->Find(*root->Find("grid")));
    ASSERT_NE(grid, nullptr);
    // The lengths keep the 2 x 2 shape while the elements form one flat list, so the last of the
    // four has index 3.
    EXPECT_EQ(grid->lengths, (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(grid->elements.size(), 4u);
    EXPECT_EQ(grid->elements[3], Value{Prim(PrimitiveType::Int16, "4")});

    // A boxed primitive is the member's value itself, so it is compared directly and not looked up
    // in the document.
    EXPECT_EQ(*root->Find("boxed"), Value{Prim(PrimitiveType::Double, "0.5")});

    // Asks for one of the six members: the others hold no strings, and that must not make the read
    // fail.
    const auto token = ReadStringRecord(RichStream(), "VersionDataM1", {"versionAppM1_1"});
    ASSERT_TRUE(token.ok()) << token.error().message;
    EXPECT_EQ(*token, Tokens{"1.0"});
}

// ---------------------------------------------------------------------------------------------
// Hostile streams

TEST(NrbfReader, EveryTruncationIsAnError)
{
    // The 200-byte token has a two-byte length prefix, so one of the cuts falls in the middle of a
    // prefix.
    const auto written = WriteStringRecord("VersionDataM1", kAppLibraryName,
                                           {{"versionAppM1_1", "1.0.3"}, {"versionAppM1_2", std::string(200, 'x')}});
    ASSERT_TRUE(written.ok());
    for (const Bytes& stream : {*written, RichStream()}) {
        // The loop stops one byte short of the whole stream, which is valid. The longest cut
        // therefore lacks MessageEnd alone, and the shortest is an empty stream.
        for (std::size_t length = 0; length < stream.size(); ++length) {
            const auto read = Read(std::span(stream.data(), length));
            ASSERT_FALSE(read.ok()) << "a stream cut to " << length << " bytes was read";
            EXPECT_THAT(read.error().message, HasSubstr("offset "));
        }
    }
}

// Classes of SystemClassWithMembers, each holding the next as its only member.
Bytes DeeplyNested(int levels)
{
    // The value of a class's only member is the class record that comes right after it, so joining
    // the records nests them, and the null is the value of the innermost member. Object 1 is the
    // outermost and matches the root id of the header. System classes name no library, so none is
    // defined.
    Bytes stream = Header();
    for (int i = 1; i <= levels; ++i)
        stream = Cat({stream, {0x02}, I32(i), Lps("VersionDataM1"), I32(1), Lps("child")});
    return Cat({stream, kNull, kEnd});
}

struct RejectCase {
    const char* name;
    Bytes stream;
    std::string expected; // a part of the error message
};

TEST(NrbfReader, RejectsHostileStreamsWithAClearError)
{
    // A valid start that still waits for two member values. Its size is the offset of the first
    // value, from which the expected offsets below are counted.
    const Bytes head = Cat({Header(), Library(2, "L"), Grade1Class()});
    // The offset in a message points at the part that is wrong. A string record has one type byte
    // and four id bytes before its length prefix, hence head.size() + 5. String(3, "a") takes 7
    // bytes, so the id of the second string lies at head.size() + 8. A missing reference is
    // reported at the start of its record. The prefix FF FF FF FF 0F sets all 32 bits, which is -1
    // as a signed number.
    const RejectCase cases[] = {
        {"a length prefix past the end", Cat({head, {0x06}, I32(3), {0x7F, 'a', 'b'}}),
         "offset " + std::to_string(head.size() + 5) + ": the length 127 of a string value reaches past the end"},
        {"a 6-byte length prefix", Cat({head, {0x06}, I32(3), {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, kNull, kEnd}),
         "longer than 5 bytes"},
        {"a negative length prefix", Cat({head, {0x06}, I32(3), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, kNull, kEnd}),
         "negative or too large"},
        {"a root of another class",
         Cat({Header(), Library(2, "L"), Grade1Class(1, "VersionDataM2"), kNull, kNull, kEnd}),
         "the root object is a 'VersionDataM2', expected 'VersionDataM1'"},
        {"a member reference to a missing id", Cat({head, Reference(9), kNull, kEnd}),
         "offset " + std::to_string(head.size()) + ": member reference to object id 9, which the stream never defines"},
        {"a duplicate id", Cat({head, String(3, "a"), String(3, "b"), kEnd}),
         "offset " + std::to_string(head.size() + 8) + ": duplicate object id 3"},
        {"a member referring to the root itself", Cat({head, Reference(1), kNull, kEnd}),
         "member 'versionAppM1_1' of 'VersionDataM1' is not a string"},
        {"a missing member",
         Cat({Header(), Library(2, "L"), {0x05}, I32(1), Lps("VersionDataM1"), I32(1), Lps("versionAppM1_1"), {0x01},
              I32(2), kNull, kEnd}),
         "'VersionDataM1' has no member 'versionAppM1_2'"},
        {"deep nesting", DeeplyNested(kMaxNesting + 1), "nest deeper than 64 levels"},
        {"a member count past the end",
         Cat({Header(), Library(2, "L"), {0x05}, I32(1), Lps("VersionDataM1"), I32(0x7FFFFFFF), kEnd}),
         "the member count 2147483647 reaches past the end"},
        {"an array length past the end", Cat({Header(), {0x10}, I32(1), I32(1000000), kNull, kEnd}),
         "the array length 1000000 reaches past the end"},
        {"a null run longer than the members left", Cat({head, {0x0D, 0x03}, kEnd}), "a null run of 3 where 2"},
        {"a class of an unknown library", Cat({Header(), Grade1Class(), kNull, kNull, kEnd}),
         "refers to library 2, which no earlier BinaryLibrary defines"},
        {"ClassWithId of unknown metadata", Cat({Header(), {0x01}, I32(1), I32(5), kEnd}),
         "class metadata 5, which no earlier class record defines"},
        {"a record that is not a value", Cat({head, Header(), kEnd}), "expected a member value record"},
        {"no MessageEnd", Cat({head, kNull, kNull}), "expected a record or MessageEnd, found the end of the stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Some of these streams are well formed and fail only for the class or members asked for,
        // such as the root of another class, so Read alone would not do here.
        const auto read = ReadStringRecord(c.stream, "VersionDataM1", kGrade1Members);
        ASSERT_FALSE(read.ok());
        EXPECT_THAT(read.error().message, HasSubstr(c.expected));
    }
    // The limit itself is still allowed: 64 levels are read and 65 are refused. Read is used
    // because these classes have no version members to ask for.
    EXPECT_TRUE(Read(DeeplyNested(kMaxNesting)).ok());
}

// A count is checked against the bytes left after it, each item taking at least its smallest size:
// counts that the whole stream could hold, or that the bytes left could hold one byte an item, are
// still refused where the items themselves would reach past the end.
TEST(NrbfReader, RefusesACountOfItemsThatTheBytesLeftCannotHold)
{
    // The stream is split at the count so that the size of the first part is the offset the error
    // has to name.
    struct CountCase {
        const char* name;
        Bytes beforeCount; // the stream up to the count's offset
        Bytes rest;        // the count and everything after it
        std::string expected;
    };
    const Bytes doubles(16, 0x00);
    // Each count is just too large for its items. Three doubles need 24 bytes and 17 are left, the
    // 16 of two doubles and MessageEnd. Three typed members need at least a length byte and a type
    // byte each, 6 in all, and 5 are left. Four Int16 need 8 bytes and 7 are left; that offset is
    // the first of the two lengths, whose product is the element count.
    const CountCase cases[] = {
        {"three doubles with the bytes of two", Cat({Header(), {0x0F}, I32(1)}), Cat({I32(3), {0x06}, doubles, kEnd}),
         "the array length 3 reaches past the end of the stream (17 bytes left)"},
        {"a string array longer than the bytes left but not than the stream", Cat({Header(), {0x11}, I32(1)}),
         Cat({I32(20), kNull, kEnd}), "the array length 20 reaches past the end of the stream (2 bytes left)"},
        {"typed members each needing a name and a type byte",
         Cat({Header(), Library(2, "L"), {0x05}, I32(1), Lps("VersionDataM1")}), Cat({I32(3), Lps("a"), Lps("b"), kEnd}),
         "the member count 3 reaches past the end of the stream (5 bytes left)"},
        {"a 2 x 2 array of Int16 with the bytes of three", Cat({Header(), {0x07}, I32(1), {0x00}, I32(2)}),
         Cat({I32(2), I32(2), {0x00, 0x07}, Bytes(6, 0x01), kEnd}),
         "the element count 4 reaches past the end of the stream (7 bytes left)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = Cat({c.beforeCount, c.rest});
        const auto read = Read(stream);
        ASSERT_FALSE(read.ok());
        // The whole message is compared, so a change to its wording, its offset or the number of
        // bytes left shows up here.
        EXPECT_EQ(read.error().message, "offset " + std::to_string(c.beforeCount.size()) + ": " + c.expected);
    }
}

// The fuzzer starts from these files; they must stay valid streams to be of use.
TEST(NrbfReader, SeedCorpusFilesAreValidStreams)
{
    // The folder is found from the source directory set at build time, so the test does not depend
    // on where it is started. If the folder is missing, the iterator throws and the test fails.
    const std::filesystem::path corpus = std::filesystem::path(VANTREL_SOURCE_DIR) / "fuzz/corpus/nrbf";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator are needed: without them the line would
        // declare a function. A file that cannot be opened gives an empty stream, which Read
        // refuses.
        const Bytes stream((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto read = Read(stream);
        EXPECT_TRUE(read.ok()) << read.error().message;
        ++seen;
    }
    // An empty folder would pass the loop without a single check, so at least one file must have
    // been seen.
    EXPECT_GT(seen, 0);
}

} // namespace
} // namespace engine::nrbf
