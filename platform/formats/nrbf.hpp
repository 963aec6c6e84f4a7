// The binary remoting format codec ([MS-NRBF], the stream .NET's BinaryFormatter writes) for the
// per-grade version files.
//
// The writer produces exactly one shape: a header, one library record, one class record whose
// members are all strings, the member values, and the end record. The reader accepts any
// conforming stream and returns its objects as plain data; nothing is ever instantiated from a
// type name. A version file lives on the pupil's device and may have been altered, so the reader
// treats every byte as hostile: each count, length and prefix is checked against the bytes that
// are left, nesting is bounded, and the object graph is stored flat (values name other objects by
// id), so a reference cycle is just two ids and nothing ever walks it.
//
// Text is UTF-8 on both sides. Invalid UTF-8 sequences are replaced by U+FFFD when writing and
// when reading, as .NET's UTF-8 decoder would do; what is read is always valid UTF-8.
#pragma once

#include "platform/core/result.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

// The display name of the app's own code library, written in the library record of every
// version file we save. Readers accept any library name.
inline constexpr std::string_view kAppLibraryName =
    "vantrel, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// How deep class and array records may nest inside one another before the reader gives up.
// Real streams nest only value types inline, a handful of levels at most.
inline constexpr int kMaxNesting = 64;

using ObjectId = std::int32_t;

// ---------------------------------------------------------------------------------------------
// Writing

// Whether members with identical text share one string object. .NET writes a member reference
// only when two members hold one and the same string object; the caller says when that is so.
enum class Sharing {
    Distinct,       // every non-none value gets its own string record
    ShareIdentical, // a value equal to an earlier member's value is a reference to that record
};

struct StringMember {
    std::string name;
    std::optional<std::string> value; // none is written as a null record
};

// Writes the stream of one object of class `className` from library `libraryName` (LibraryId 2)
// with the given string members: the root is ObjectId 1 and the string records take 3, 4, ...
// in member order. Fails only when a text or the member count does not fit the format's 31-bit
// lengths.
Result<std::vector<std::uint8_t>> WriteStringRecord(std::string_view className,
                                                    std::string_view libraryName,
                                                    const std::vector<StringMember>& members,
                                                    Sharing sharing = Sharing::Distinct);

// ---------------------------------------------------------------------------------------------
// Reading

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

struct Null {
    bool operator==(const Null&) const = default;
};

// A primitive value in text form: "true"/"false"; integers in decimal; Single and Double in the
// shortest form that reads back exactly; Char as its UTF-8 text; Decimal as written in the
// stream; TimeSpan as its ticks and DateTime as its raw 64-bit value (ticks and kind), in decimal.
struct Primitive {
    PrimitiveType type;
    std::string text;
    bool operator==(const Primitive&) const = default;
};

// A string, class instance or array, held in Document::objects under this id. Inline records
// and member references both become a Ref; a Ref the reader returns always resolves.
struct Ref {
    ObjectId id;
    bool operator==(const Ref&) const = default;
};

using Value = std::variant<Null, Primitive, Ref>;

// The metadata of a class record, shared by every instance that reuses it.
struct ClassInfo {
    std::string name;
    std::optional<std::string> libraryName; // none for system classes
    std::vector<std::string> memberNames;
};

struct ClassObject {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> values; // one per info->memberNames, in the same order

    const std::string& Name() const { return info->name; }
    // The value of the first member of that name, or null.
    const Value* Find(std::string_view memberName) const;
};

struct ArrayObject {
    std::vector<std::int32_t> lengths;     // one per dimension
    std::vector<std::int32_t> lowerBounds; // empty unless the stream gives offsets
    std::vector<Value> elements;           // all dimensions flattened, last index fastest
};

using Object = std::variant<std::string, ClassObject, ArrayObject>;

struct Document {
    ObjectId rootId = 0;
    std::map<ObjectId, Object> objects;

    // The object of that id, or null.
    const Object* Find(ObjectId id) const;
    // The object a Ref names, or null for a null value or a primitive.
    const Object* Find(const Value& value) const;
    // The root object when it is a class instance, or null.
    const ClassObject* Root() const;
};

// Reads one stream from the header to the end record; bytes after the end record are ignored,
// as .NET ignores them. Errors name the byte offset and what was expected there.
Result<Document> Read(std::span<const std::uint8_t> stream);

// Reads a stream whose root must be an instance of `className` and returns, for each of
// `memberNames`, the member's text or none for a null. It is an error when the root is of another
// class, when a named member is missing, or when a named member holds anything but a string or
// a null. Members of the stream that are not asked for are ignored.
Result<std::vector<std::optional<std::string>>> ReadStringRecord(
    std::span<const std::uint8_t> stream, std::string_view className,
    const std::vector<std::string>& memberNames);

} // namespace engine::nrbf
