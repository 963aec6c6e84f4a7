#include "platform/formats/nrbf.hpp"

#include "platform/formats/utf8.hpp"

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

namespace engine::nrbf {

namespace {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// The records that make an object (a class, a string or an array), at the top level or as a member.
bool StartsAnObject(std::uint8_t type)
{
    switch (static_cast<RecordType>(type)) {
    case RecordType::BinaryObjectString:
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
        return true;
    default:
        return false;
    }
}

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// BinaryArrayTypeEnum values up to RectangularOffset; the three "Offset" kinds carry lower bounds.
constexpr std::uint8_t kMaxBinaryArrayType = 5;
constexpr std::uint8_t kFirstOffsetArrayType = 3;
// .NET arrays have at most 32 dimensions.
constexpr std::int32_t kMaxRank = 32;

constexpr std::int32_t kHeaderRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr std::int32_t kWrittenLibraryId = 2;
constexpr std::int64_t kFirstStringId = 3;

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
public:
    void Byte(std::uint8_t value) { out_.push_back(value); }

    void Int32(std::int32_t value)
    {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            out_.push_back(static_cast<std::uint8_t>(bits >> shift));
    }

    // A length-prefixed UTF-8 string: the byte length in 7-bit groups, low group first, each
    // group but the last with its high bit set.
    bool String(std::string_view text)
    {
        const std::string valid = RepairUtf8(text);
        if (valid.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            return false;
        auto length = static_cast<std::uint32_t>(valid.size());
        while (length >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(length));
        out_.insert(out_.end(), valid.begin(), valid.end());
        return true;
    }

    std::vector<std::uint8_t> Take() { return std::move(out_); }

private:
    std::vector<std::uint8_t> out_;
};

Error TooLong(std::string_view what)
{
    return Error{"cannot write " + std::string(what) + ": longer than the format's 31-bit length"};
}

// ---------------------------------------------------------------------------------------------
// Reading

struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null; // only for Primitive and PrimitiveArray
};

struct ClassMeta {
    std::shared_ptr<const ClassInfo> info;
    std::optional<std::vector<TypeInfo>> types; // none for class records without member types
};

std::string RecordName(std::uint8_t type)
{
    static constexpr const char* kNames[] = {
        "SerializationHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
        "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString",
        "BinaryArray", "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd",
        "BinaryLibrary", "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive",
        "ArraySingleObject", "ArraySingleString",
    };
    if (type < std::size(kNames))
        return std::string(kNames[type]) + " (" + std::to_string(type) + ")";
    return "unknown record type " + std::to_string(type);
}

bool IsValuePrimitive(std::uint8_t type)
{
    return type >= 1 && type <= 16 && type != 4;
}

// The fewest bytes one value of the type takes, to check counts against what is left.
std::size_t MinimumSize(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    default:
        return 1;
    }
}

std::string BytesLeft(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " byte left" : " bytes left");
}

template <typename T>
std::string NumberText(T value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// One pass over a stream. Every read checks the bytes left first; the first failure is kept and
// every caller returns false at once, so nothing is read after an error.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes), slotBudget_(bytes.size()) {}

    Result<Document> Run()
    {
        if (!ReadHeader() || !ReadTopLevel() || !CheckReferences())
            return Error{std::move(error_)};
        return std::move(document_);
    }

private:
    std::size_t Left() const { return bytes_.size() - pos_; }

    bool Fail(std::size_t offset, std::string message)
    {
        error_ = "offset " + std::to_string(offset) + ": " + std::move(message);
        return false;
    }

    bool Need(std::size_t count, std::string_view what)
    {
        if (count <= Left())
            return true;
        if (Left() == 0)
            return Fail(pos_, "expected " + std::string(what) + ", found the end of the stream");
        return Fail(pos_, "expected " + std::string(what) + " (" + std::to_string(count) +
                              " bytes), only " + BytesLeft(Left()));
    }

    bool ReadFixed(std::size_t size, std::uint64_t& out, std::string_view what)
    {
        if (!Need(size, what))
            return false;
        out = 0;
        for (std::size_t i = 0; i < size; ++i)
            out |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += size;
        return true;
    }

    bool ReadByte(std::uint8_t& out, std::string_view what)
    {
        std::uint64_t value = 0;
        if (!ReadFixed(1, value, what))
            return false;
        out = static_cast<std::uint8_t>(value);
        return true;
    }

    bool ReadInt32(std::int32_t& out, std::string_view what)
    {
        std::uint64_t value = 0;
        if (!ReadFixed(4, value, what))
            return false;
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return true;
    }

    // A count of items that each take at least `minimumBytes` of the rest of the stream. The items
    // also draw on one budget for the whole stream, so that short records reusing a large class
    // or many null runs cannot multiply what a few bytes make us hold in memory.
    bool ReadCount(std::int32_t& out, std::string_view what, std::size_t minimumBytes)
    {
        const std::size_t at = pos_;
        if (!ReadInt32(out, what))
            return false;
        if (out < 0)
            return Fail(at, std::string(what) + " is negative (" + std::to_string(out) + ")");
        return CheckCount(at, static_cast<std::uint64_t>(out), what, minimumBytes);
    }

    bool CheckCount(std::size_t at, std::uint64_t count, std::string_view what, std::size_t minimumBytes)
    {
        if (count * minimumBytes > Left())
            return Fail(at, std::string(what) + " " + std::to_string(count) +
                                " reaches past the end of the stream (" + BytesLeft(Left()) + ")");
        if (count > slotBudget_)
            return Fail(at, std::string(what) + " " + std::to_string(count) +
                                " exceeds what a stream of this size can hold");
        slotBudget_ -= count;
        return true;
    }

    // A length-prefixed UTF-8 string. The prefix is at most five 7-bit groups and encodes a
    // non-negative 32-bit length.
    bool ReadString(std::string& out, std::string_view what)
    {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t group = 0;
            if (!ReadByte(group, "the length prefix of " + std::string(what)))
                return false;
            if (i == 4) {
                if (group & 0x80)
                    return Fail(at, "the length prefix of " + std::string(what) + " is longer than 5 bytes");
                if (group > 0x07)
                    return Fail(at, "the length prefix of " + std::string(what) + " is negative or too large");
            }
            length |= static_cast<std::uint32_t>(group & 0x7F) << (7 * i);
            if (!(group & 0x80))
                break;
        }
        if (length > Left())
            return Fail(at, "the length " + std::to_string(length) + " of " + std::string(what) +
                                " reaches past the end of the stream (" + BytesLeft(Left()) + ")");
        out.clear();
        AppendRepairedUtf8(out, std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), length));
        pos_ += length;
        return true;
    }

    bool ReadPrimitiveType(PrimitiveType& out)
    {
        const std::size_t at = pos_;
        std::uint8_t type = 0;
        if (!ReadByte(type, "a primitive type"))
            return false;
        if (!IsValuePrimitive(type))
            return Fail(at, "expected a primitive type, found " + std::to_string(type));
        out = static_cast<PrimitiveType>(type);
        return true;
    }

    // A little-endian integer of T's width, as its decimal text.
    template <typename T>
    bool ReadInteger(std::string& text, const char* what)
    {
        std::uint64_t raw = 0;
        if (!ReadFixed(sizeof(T), raw, what))
            return false;
        text = NumberText(static_cast<T>(raw));
        return true;
    }

    bool ReadPrimitive(PrimitiveType type, Primitive& out)
    {
        out.type = type;
        const std::size_t at = pos_;
        std::uint64_t raw = 0;
        switch (type) {
        case PrimitiveType::Decimal:
            return ReadString(out.text, "a Decimal");
        case PrimitiveType::Char: {
            std::uint8_t lead = 0;
            if (!ReadByte(lead, "a Char"))
                return false;
            const std::size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (!Need(size - 1, "the rest of a Char"))
                return false;
            const std::string_view bytes(reinterpret_cast<const char*>(bytes_.data() + at), size);
            if (RepairUtf8(bytes) != bytes)
                return Fail(at, "expected a UTF-8 character for a Char");
            pos_ = at + size;
            out.text = std::string(bytes);
            return true;
        }
        case PrimitiveType::Boolean:
            if (!ReadFixed(1, raw, "a Boolean"))
                return false;
            out.text = raw != 0 ? "true" : "false";
            return true;
        case PrimitiveType::Byte:
            return ReadInteger<std::uint8_t>(out.text, "a Byte");
        case PrimitiveType::SByte:
            return ReadInteger<std::int8_t>(out.text, "an SByte");
        case PrimitiveType::Int16:
            return ReadInteger<std::int16_t>(out.text, "an Int16");
        case PrimitiveType::UInt16:
            return ReadInteger<std::uint16_t>(out.text, "a UInt16");
        case PrimitiveType::Int32:
            return ReadInteger<std::int32_t>(out.text, "an Int32");
        case PrimitiveType::UInt32:
            return ReadInteger<std::uint32_t>(out.text, "a UInt32");
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan:
            return ReadInteger<std::int64_t>(out.text, "a 64-bit integer");
        case PrimitiveType::UInt64:
        case PrimitiveType::DateTime:
            return ReadInteger<std::uint64_t>(out.text, "a 64-bit integer");
        case PrimitiveType::Single:
            if (!ReadFixed(4, raw, "a Single"))
                return false;
            out.text = NumberText(std::bit_cast<float>(static_cast<std::uint32_t>(raw)));
            return true;
        case PrimitiveType::Double:
            if (!ReadFixed(8, raw, "a Double"))
                return false;
            out.text = NumberText(std::bit_cast<double>(raw));
            return true;
        case PrimitiveType::Null:
        case PrimitiveType::String:
            break;
        }
        return Fail(at, "expected a primitive value");
    }

    // Takes the id for an object of the stream; ids are unique across strings, classes and arrays.
    bool Reserve(ObjectId id, std::size_t at, std::map<ObjectId, Object>::iterator& slot)
    {
        auto [it, inserted] = document_.objects.try_emplace(id);
        if (!inserted)
            return Fail(at, "duplicate object id " + std::to_string(id));
        slot = it;
        return true;
    }

    bool ReadHeader()
    {
        std::uint8_t type = 0;
        if (!ReadByte(type, "the serialization header"))
            return false;
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            return Fail(0, "expected the serialization header (record type 0), found " + RecordName(type));
        std::int32_t headerId = 0;
        std::int32_t major = 0;
        std::int32_t minor = 0;
        if (!ReadInt32(document_.rootId, "the root id") || !ReadInt32(headerId, "the header id") ||
            !ReadInt32(major, "the major version") || !ReadInt32(minor, "the minor version"))
            return false;
        if (major != kMajorVersion || minor != kMinorVersion)
            return Fail(9, "expected format version 1.0, found " + std::to_string(major) + "." + std::to_string(minor));
        return true;
    }

    bool ReadTopLevel()
    {
        for (;;) {
            const std::size_t at = pos_;
            std::uint8_t type = 0;
            if (!ReadByte(type, "a record or MessageEnd"))
                return false;
            if (StartsAnObject(type)) {
                ObjectId id = 0;
                if (!ReadObject(static_cast<RecordType>(type), at, id))
                    return false;
                continue;
            }
            switch (static_cast<RecordType>(type)) {
            case RecordType::MessageEnd:
                return true;
            case RecordType::BinaryLibrary:
                if (!ReadLibrary())
                    return false;
                break;
            default:
                return Fail(at, "expected an object record, BinaryLibrary or MessageEnd, found " + RecordName(type));
            }
        }
    }

    bool ReadLibrary()
    {
        const std::size_t at = pos_;
        std::int32_t id = 0;
        std::string name;
        if (!ReadInt32(id, "a library id") || !ReadString(name, "a library name"))
            return false;
        if (!libraries_.try_emplace(id, std::make_shared<const std::string>(std::move(name))).second)
            return Fail(at, "duplicate library id " + std::to_string(id));
        return true;
    }

    // The records that define an object with an id: strings, classes and arrays.
    bool ReadObject(RecordType type, std::size_t start, ObjectId& id)
    {
        if (type == RecordType::BinaryObjectString) {
            const std::size_t at = pos_;
            std::map<ObjectId, Object>::iterator slot;
            std::string text;
            if (!ReadInt32(id, "an object id") || !Reserve(id, at, slot) || !ReadString(text, "a string value"))
                return false;
            slot->second = std::move(text);
            return true;
        }
        if (depth_ >= kMaxNesting)
            return Fail(start, "records nest deeper than " + std::to_string(kMaxNesting) + " levels");
        ++depth_;
        const bool ok = type == RecordType::BinaryArray || type == RecordType::ArraySinglePrimitive ||
                                type == RecordType::ArraySingleObject || type == RecordType::ArraySingleString
                            ? ReadArray(type, id)
                            : ReadClass(type, id);
        --depth_;
        return ok;
    }

    bool ReadClass(RecordType type, ObjectId& id)
    {
        const std::size_t idAt = pos_;
        std::map<ObjectId, Object>::iterator slot;
        if (!ReadInt32(id, "an object id") || !Reserve(id, idAt, slot))
            return false;

        std::shared_ptr<const ClassMeta> meta;
        if (type == RecordType::ClassWithId) {
            const std::size_t at = pos_;
            std::int32_t metadataId = 0;
            if (!ReadInt32(metadataId, "a metadata id"))
                return false;
            const auto found = classes_.find(metadataId);
            if (found == classes_.end())
                return Fail(at, "ClassWithId refers to class metadata " + std::to_string(metadataId) +
                                    ", which no earlier class record defines");
            meta = found->second;
            if (!CheckCount(at, meta->info->memberNames.size(), "the member count", 0))
                return false;
        } else {
            auto made = ReadClassMetadata(type);
            if (!made)
                return false;
            meta = std::move(made);
        }
        classes_[id] = meta;

        ClassObject object;
        object.info = meta->info;
        if (!ReadSlots(object.values, meta->info->memberNames.size(), meta->types ? &*meta->types : nullptr))
            return false;
        slot->second = std::move(object);
        return true;
    }

    std::shared_ptr<const ClassMeta> ReadClassMetadata(RecordType type)
    {
        const bool typed =
            type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
        const bool system =
            type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;

        auto info = std::make_shared<ClassInfo>();
        std::int32_t count = 0;
        // Each member takes at least its name's length prefix and, when typed, its type byte.
        if (!ReadString(info->name, "a class name") || !ReadCount(count, "the member count", typed ? 2 : 1))
            return nullptr;
        info->memberNames.resize(static_cast<std::size_t>(count));
        for (auto& name : info->memberNames) {
            if (!ReadString(name, "a member name"))
                return nullptr;
        }

        auto meta = std::make_shared<ClassMeta>();
        if (typed) {
            meta->types.emplace(info->memberNames.size());
            if (!ReadTypes(*meta->types))
                return nullptr;
        }
        if (!system) {
            const std::size_t at = pos_;
            std::int32_t libraryId = 0;
            if (!ReadInt32(libraryId, "a library id"))
                return nullptr;
            const auto found = libraries_.find(libraryId);
            if (found == libraries_.end()) {
                Fail(at, "class '" + info->name + "' refers to library " + std::to_string(libraryId) +
                             ", which no earlier BinaryLibrary defines");
                return nullptr;
            }
            info->libraryName = *found->second;
        }
        meta->info = std::move(info);
        return meta;
    }

    // The member types: first one BinaryTypeEnum per member, then the extra information of those
    // that need it, in member order.
    bool ReadTypes(std::vector<TypeInfo>& types)
    {
        for (auto& info : types) {
            if (!ReadBinaryType(info.type))
                return false;
        }
        for (auto& info : types) {
            if (!ReadTypeExtra(info))
                return false;
        }
        return true;
    }

    bool ReadBinaryType(BinaryType& out)
    {
        const std::size_t at = pos_;
        std::uint8_t type = 0;
        if (!ReadByte(type, "a member type"))
            return false;
        if (type > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            return Fail(at, "expected a member type (0 to 7), found " + std::to_string(type));
        out = static_cast<BinaryType>(type);
        return true;
    }

    bool ReadTypeExtra(TypeInfo& info)
    {
        std::string discarded;
        std::int32_t libraryId = 0;
        switch (info.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return ReadPrimitiveType(info.primitive);
        case BinaryType::SystemClass:
            return ReadString(discarded, "a system class name");
        case BinaryType::Class:
            return ReadString(discarded, "a class name") && ReadInt32(libraryId, "a library id");
        default:
            return true;
        }
    }

    bool ReadArray(RecordType type, ObjectId& id)
    {
        const std::size_t idAt = pos_;
        std::map<ObjectId, Object>::iterator slot;
        if (!ReadInt32(id, "an object id") || !Reserve(id, idAt, slot))
            return false;

        ArrayObject array;
        if (type == RecordType::BinaryArray) {
            if (!ReadBinaryArray(array))
                return false;
        } else {
            std::int32_t length = 0;
            if (type == RecordType::ArraySinglePrimitive) {
                const std::size_t at = pos_;
                PrimitiveType primitive{};
                if (!ReadInt32(length, "an array length") || !ReadPrimitiveType(primitive))
                    return false;
                if (length < 0)
                    return Fail(at, "the array length is negative (" + std::to_string(length) + ")");
                if (!CheckCount(at, static_cast<std::uint64_t>(length), "the array length", MinimumSize(primitive)) ||
                    !ReadPrimitives(array.elements, static_cast<std::size_t>(length), primitive))
                    return false;
            } else {
                if (!ReadCount(length, "the array length", 1) ||
                    !ReadSlots(array.elements, static_cast<std::size_t>(length), nullptr))
                    return false;
            }
            array.lengths.push_back(length);
        }
        slot->second = std::move(array);
        return true;
    }

    bool ReadBinaryArray(ArrayObject& array)
    {
        std::size_t at = pos_;
        std::uint8_t arrayType = 0;
        std::int32_t rank = 0;
        if (!ReadByte(arrayType, "an array kind"))
            return false;
        if (arrayType > kMaxBinaryArrayType)
            return Fail(at, "expected an array kind (0 to 5), found " + std::to_string(arrayType));
        at = pos_;
        if (!ReadInt32(rank, "an array rank"))
            return false;
        if (rank < 1 || rank > kMaxRank)
            return Fail(at, "expected an array rank from 1 to 32, found " + std::to_string(rank));

        at = pos_;
        std::uint64_t total = 1;
        array.lengths.resize(static_cast<std::size_t>(rank));
        for (auto& length : array.lengths) {
            const std::size_t lengthAt = pos_;
            if (!ReadInt32(length, "an array length"))
                return false;
            if (length < 0)
                return Fail(lengthAt, "the array length is negative (" + std::to_string(length) + ")");
            // Saturate at something past any stream so the product cannot overflow.
            total = std::min<std::uint64_t>(total * static_cast<std::uint64_t>(length), std::uint64_t{1} << 40);
        }
        if (arrayType >= kFirstOffsetArrayType) {
            array.lowerBounds.resize(array.lengths.size());
            for (auto& bound : array.lowerBounds) {
                if (!ReadInt32(bound, "an array lower bound"))
                    return false;
            }
        }
        TypeInfo element;
        if (!ReadBinaryType(element.type) || !ReadTypeExtra(element))
            return false;
        if (element.type == BinaryType::Primitive) {
            return CheckCount(at, total, "the element count", MinimumSize(element.primitive)) &&
                   ReadPrimitives(array.elements, static_cast<std::size_t>(total), element.primitive);
        }
        return CheckCount(at, total, "the element count", 1) &&
               ReadSlots(array.elements, static_cast<std::size_t>(total), nullptr);
    }

    bool ReadPrimitives(std::vector<Value>& out, std::size_t count, PrimitiveType type)
    {
        out.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            Primitive value;
            if (!ReadPrimitive(type, value))
                return false;
            out.emplace_back(std::move(value));
        }
        return true;
    }

    // Member values or array elements. Primitive-typed members are bare values; every other slot
    // is a record, and a null run fills that many slots.
    bool ReadSlots(std::vector<Value>& out, std::size_t count, const std::vector<TypeInfo>* types)
    {
        out.reserve(count);
        std::size_t nulls = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (types && (*types)[i].type == BinaryType::Primitive) {
                if (nulls > 0)
                    return Fail(pos_, "a null run covers a primitive member");
                Primitive value;
                if (!ReadPrimitive((*types)[i].primitive, value))
                    return false;
                out.emplace_back(std::move(value));
                continue;
            }
            if (nulls > 0) {
                --nulls;
                out.emplace_back(Null{});
                continue;
            }
            Value value;
            if (!ReadValueRecord(value, nulls, count - i))
                return false;
            out.push_back(std::move(value));
        }
        return true;
    }

    // One record in a value position; library records before it are taken in passing. A null run
    // yields one null here and leaves the rest in `moreNulls`.
    bool ReadValueRecord(Value& out, std::size_t& moreNulls, std::size_t slotsLeft)
    {
        for (;;) {
            const std::size_t at = pos_;
            std::uint8_t type = 0;
            if (!ReadByte(type, "a member value record"))
                return false;
            if (StartsAnObject(type)) {
                ObjectId id = 0;
                if (!ReadObject(static_cast<RecordType>(type), at, id))
                    return false;
                out = Ref{id};
                return true;
            }
            switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                if (!ReadLibrary())
                    return false;
                continue;
            case RecordType::ObjectNull:
                out = Null{};
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                std::size_t count = 0;
                if (static_cast<RecordType>(type) == RecordType::ObjectNullMultiple256) {
                    std::uint8_t small = 0;
                    if (!ReadByte(small, "a null count"))
                        return false;
                    count = small;
                } else {
                    std::int32_t large = 0;
                    if (!ReadInt32(large, "a null count"))
                        return false;
                    if (large < 0)
                        return Fail(at, "the null count is negative (" + std::to_string(large) + ")");
                    count = static_cast<std::size_t>(large);
                }
                if (count == 0 || count > slotsLeft)
                    return Fail(at, "a null run of " + std::to_string(count) + " where " + std::to_string(slotsLeft) +
                                        " values are left");
                out = Null{};
                moreNulls = count - 1;
                return true;
            }
            case RecordType::MemberReference: {
                std::int32_t id = 0;
                if (!ReadInt32(id, "a referenced object id"))
                    return false;
                references_.emplace_back(id, at);
                out = Ref{id};
                return true;
            }
            case RecordType::MemberPrimitiveTyped: {
                PrimitiveType primitive{};
                Primitive value;
                if (!ReadPrimitiveType(primitive) || !ReadPrimitive(primitive, value))
                    return false;
                out = std::move(value);
                return true;
            }
            default:
                return Fail(at, "expected a member value record, found " + RecordName(type));
            }
        }
    }

    // References may point forward to objects later in the stream, so they are checked once the
    // whole stream is read.
    bool CheckReferences()
    {
        for (const auto& [id, at] : references_) {
            if (!document_.objects.contains(id))
                return Fail(at, "member reference to object id " + std::to_string(id) +
                                    ", which the stream never defines");
        }
        if (!document_.objects.contains(document_.rootId))
            return Fail(1, "the root object id " + std::to_string(document_.rootId) + " is never defined");
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::size_t slotBudget_;
    int depth_ = 0;
    std::string error_;
    Document document_;
    std::map<ObjectId, std::shared_ptr<const ClassMeta>> classes_;
    std::map<std::int32_t, std::shared_ptr<const std::string>> libraries_;
    std::vector<std::pair<ObjectId, std::size_t>> references_;
};

} // namespace

Result<std::vector<std::uint8_t>> WriteStringRecord(std::string_view className, std::string_view libraryName,
                                                    const std::vector<StringMember>& members, Sharing sharing)
{
    // Ids 1 and 2 are the root and the library; the strings count up from 3.
    if (members.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - kFirstStringId))
        return TooLong("the member list");

    Writer out;
    out.Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    out.Int32(kHeaderRootId);
    out.Int32(kHeaderId);
    out.Int32(kMajorVersion);
    out.Int32(kMinorVersion);

    out.Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    out.Int32(kWrittenLibraryId);
    if (!out.String(libraryName))
        return TooLong("the library name");

    out.Byte(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
    out.Int32(kHeaderRootId);
    if (!out.String(className))
        return TooLong("the class name");
    out.Int32(static_cast<std::int32_t>(members.size()));
    for (const auto& member : members) {
        if (!out.String(member.name))
            return TooLong("a member name");
    }
    for (std::size_t i = 0; i < members.size(); ++i)
        out.Byte(static_cast<std::uint8_t>(BinaryType::String));
    out.Int32(kWrittenLibraryId);

    std::vector<std::pair<const std::string*, std::int32_t>> written;
    std::int64_t nextId = kFirstStringId;
    for (const auto& member : members) {
        if (!member.value) {
            out.Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
            continue;
        }
        const std::pair<const std::string*, std::int32_t>* earlier = nullptr;
        if (sharing == Sharing::ShareIdentical) {
            for (const auto& entry : written) {
                if (*entry.first == *member.value) {
                    earlier = &entry;
                    break;
                }
            }
        }
        if (earlier) {
            out.Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
            out.Int32(earlier->second);
            continue;
        }
        const auto id = static_cast<std::int32_t>(nextId++);
        out.Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        out.Int32(id);
        if (!out.String(*member.value))
            return TooLong("the value of member '" + member.name + "'");
        written.emplace_back(&*member.value, id);
    }
    out.Byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
    return out.Take();
}

const Value* ClassObject::Find(std::string_view memberName) const
{
    for (std::size_t i = 0; i < info->memberNames.size() && i < values.size(); ++i) {
        if (info->memberNames[i] == memberName)
            return &values[i];
    }
    return nullptr;
}

const Object* Document::Find(ObjectId id) const
{
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : &found->second;
}

const Object* Document::Find(const Value& value) const
{
    const auto* ref = std::get_if<Ref>(&value);
    return ref ? Find(ref->id) : nullptr;
}

const ClassObject* Document::Root() const
{
    const Object* root = Find(rootId);
    return root ? std::get_if<ClassObject>(root) : nullptr;
}

Result<Document> Read(std::span<const std::uint8_t> stream)
{
    return Reader(stream).Run();
}

Result<std::vector<std::optional<std::string>>> ReadStringRecord(std::span<const std::uint8_t> stream,
                                                                 std::string_view className,
                                                                 const std::vector<std::string>& memberNames)
{
    auto document = Read(stream);
    if (!document)
        return document.error();
    const ClassObject* root = document->Root();
    if (!root)
        return Error{"the root object is not a class instance, expected '" + std::string(className) + "'"};
    if (root->Name() != className)
        return Error{"the root object is a '" + root->Name() + "', expected '" + std::string(className) + "'"};

    std::vector<std::optional<std::string>> result;
    result.reserve(memberNames.size());
    for (const auto& name : memberNames) {
        const Value* value = root->Find(name);
        if (!value)
            return Error{"'" + std::string(className) + "' has no member '" + name + "'"};
        if (std::holds_alternative<Null>(*value)) {
            result.emplace_back(std::nullopt);
            continue;
        }
        // A Ref names a string, class or array directly; there is no chain to follow.
        const Object* object = document->Find(*value);
        const auto* text = object ? std::get_if<std::string>(object) : nullptr;
        if (!text)
            return Error{"member '" + name + "' of '" + std::string(className) + "' is not a string"};
        result.emplace_back(*text);
    }
    return result;
}

} // namespace engine::nrbf
