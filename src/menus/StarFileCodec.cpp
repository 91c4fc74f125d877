/*
 * Turns the star ratings into a .NET binary stream and back. Writing emits one fixed sequence of
 * records. Reading walks the records one by one through a bounds-checked cursor, collects the
 * class, the array and their ids, and ties them together only after the end record. Parse failures
 * travel as an exception inside the parser and leave it as an empty result with a message.
 * Decoding checks the structure only; ReadStarFile adds the check on the ratings themselves.
 */
#include "menus/StarFileCodec.hpp"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace menus {

namespace {

// Record types of the format that this file can contain.
enum Record : uint8_t {
    kSerializedStreamHeader = 0,
    kClassWithMembersAndTypes = 5,
    kBinaryArray = 7,
    kMemberReference = 9,
    kObjectNull = 10,
    // Ends the record loop in Parse; any byte after it makes the file invalid.
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    // The null records are listed so that a null Stars gets a message of its own.
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
};
constexpr uint8_t kBinaryTypePrimitive = 0;
constexpr uint8_t kBinaryTypePrimitiveArray = 7;
constexpr uint8_t kPrimitiveInt32 = 8;
constexpr uint8_t kBinaryArraySingle = 0;

constexpr std::string_view kClassName = "GamaData";
constexpr std::string_view kMemberName = "Stars";
// Ids the .NET formatter hands out for this graph: the root object, then its library, then
// the array it refers to.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kArrayId = 3;

// ---- writing ------------------------------------------------------------------------------

void PutU8(std::string& out, uint8_t v) {
    out.push_back(static_cast<char>(v));
}
// Low byte first whatever the machine's byte order: 100 is written as 64 00 00 00 in hex. The cast
// to unsigned makes -1 come out as four FF bytes.
void PutI32(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}
// Length-prefixed string: the byte length in 7-bit groups, low group first, then UTF-8.
void PutString(std::string& out, std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    // The loop body runs at least once, so an empty string still gets its length byte 0. A length
    // of 300 gives AC 02: the low seven bits 2C with the continue bit set, then 300 >> 7 = 2.
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        PutU8(out, b);
    } while (n);
    out.append(s);
}

// ---- reading ------------------------------------------------------------------------------

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A cursor over the input that throws ParseError instead of reading past the end. It does not own
// the bytes, and the views it returns point into them, so the input must outlive both. The `what`
// arguments only name the piece being read for the error message.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : b_(bytes) {}
    size_t pos() const { return pos_; }
    bool atEnd() const { return pos_ == b_.size(); }

    uint8_t U8(const char* what) {
        Need(1, what);
        return static_cast<uint8_t>(b_[pos_++]);
    }
    int32_t I32(const char* what) {
        Need(4, what);
        uint32_t u = 0;
        // The inner cast to uint8_t matters where char is signed: without it a byte of 80 hex or
        // more would be sign-extended and set all the higher bits.
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(b_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return static_cast<int32_t>(u);
    }
    std::string_view String(const char* what) {
        const size_t start = pos_;
        uint32_t len = 0;
        for (int i = 0;; ++i) {
            const uint8_t b = U8(what);
            // The fifth group starts at bit 28, so only its low three bits fit a 31-bit length.
            // The mask also covers the continue bit, which means a sixth byte is never read and
            // the shift stays below 32.
            if (i == 4 && (b & 0xF8)) Fail(start, std::string("length of ") + what + " is out of range");
            len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        // Checks the declared length against the bytes left before the view is made, as substr
        // would quietly return a shorter one.
        Need(len, what);
        std::string_view s = b_.substr(pos_, len);
        pos_ += len;
        return s;
    }
    std::string_view Bytes(size_t n, const char* what) {
        Need(n, what);
        std::string_view s = b_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    [[noreturn]] void Fail(size_t at, const std::string& why) const {
        throw ParseError(why + " (at byte " + std::to_string(at) + ")");
    }

  private:
    void Need(size_t n, const char* what) const {
        // Written as a subtraction because pos_ never passes the size, while pos_ + n could
        // overflow for a huge n.
        if (b_.size() - pos_ < n) Fail(pos_, std::string("file ends inside ") + what);
    }
    std::string_view b_;
    size_t pos_ = 0;
};

// Callers pass the start of the record as `at`, so a message points to the record's type byte and
// not to where the cursor has got to.
void Expect(Reader& r, size_t at, bool ok, const std::string& why) {
    if (!ok) r.Fail(at, why);
}

// Expects four bytes for each entry of Stars and does not check the length itself; Parse passes it
// a block that Reader::Bytes has already bounds-checked.
GamaData ReadStars(std::string_view raw) {
    GamaData d;
    for (size_t i = 0; i < d.Stars.size(); ++i) {
        uint32_t u = 0;
        for (int k = 0; k < 4; ++k)
            u |= static_cast<uint32_t>(static_cast<uint8_t>(raw[i * 4 + k])) << (8 * k);
        d.Stars[i] = static_cast<int32_t>(u);
    }
    return d;
}

// Accepts the records in more than one order: the array may come before or after the class, but a
// library must be declared before the class that names it. Each record is checked as it is read,
// and the links between records are checked once the stream has ended.
GamaData Parse(std::string_view bytes) {
    Reader r(bytes);

    size_t at = r.pos();
    Expect(r, at, r.U8("the header") == kSerializedStreamHeader,
           "not a serialization stream: no header record");
    // The root id is only kept here; it can be compared with the class id once the class record
    // has been read.
    const int32_t rootId = r.I32("the header");
    const int32_t headerId = r.I32("the header");
    const int32_t major = r.I32("the header");
    const int32_t minor = r.I32("the header");
    Expect(r, at, major == 1 && minor == 0,
           "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    Expect(r, at, headerId == -1, "header id is " + std::to_string(headerId) + ", not -1");
    Expect(r, at, rootId != 0, "root object id is 0");

    std::vector<int32_t> libraries;
    bool haveClass = false;
    int32_t classId = 0;
    int32_t starsRef = 0;
    bool haveArray = false;
    int32_t arrayId = 0;
    GamaData data;

    // Called from both loops below, since a library record may stand at the top level or just
    // before the member's value. The name is read to move past it and then dropped, so any library
    // name is accepted.
    auto readLibrary = [&](size_t recAt) {
        const int32_t id = r.I32("a library record");
        r.String("a library name");
        Expect(r, recAt, id != 0, "library id is 0");
        for (int32_t known : libraries)
            Expect(r, recAt, known != id, "library id " + std::to_string(id) + " is used twice");
        libraries.push_back(id);
    };
    // Must run before the caller records the id as taken, or the object would clash with itself.
    // Ids are compared between the class and the array; library ids are kept in their own list.
    auto noteObject = [&](size_t recAt, int32_t id) {
        Expect(r, recAt, id != 0, "object id is 0");
        Expect(r, recAt, !(haveClass && id == classId) && !(haveArray && id == arrayId),
               "object id " + std::to_string(id) + " is used twice");
    };
    auto readArrayValues = [&](size_t recAt, int32_t id) {
        Expect(r, recAt, !haveArray, "more than one array");
        noteObject(recAt, id);
        data = ReadStars(r.Bytes(GamaData::kStarCount * 4, "the star values"));
        haveArray = true;
        arrayId = id;
    };

    for (;;) {
        at = r.pos();
        const uint8_t type = r.U8("a record");
        // Tested outside the switch because a break inside it would leave only the switch, not the
        // loop.
        if (type == kMessageEnd) break;
        switch (type) {
            case kBinaryLibrary:
                readLibrary(at);
                break;

            case kClassWithMembersAndTypes: {
                Expect(r, at, !haveClass, "more than one class record");
                const int32_t id = r.I32("the class record");
                const std::string_view name = r.String("the class name");
                Expect(r, at, name == kClassName, "root class is '" + std::string(name) + "', not GamaData");
                const int32_t members = r.I32("the class record");
                Expect(r, at, members == 1, "GamaData has " + std::to_string(members) + " members, not 1");
                const std::string_view member = r.String("the member name");
                Expect(r, at, member == kMemberName,
                       "GamaData's member is '" + std::string(member) + "', not Stars");
                const uint8_t binaryType = r.U8("the member type");
                Expect(r, at, binaryType == kBinaryTypePrimitiveArray, "Stars is not a primitive array");
                const uint8_t primitive = r.U8("the member type");
                Expect(r, at, primitive == kPrimitiveInt32, "Stars is not an Int32 array");
                const int32_t library = r.I32("the class record");
                bool known = false;
                for (int32_t l : libraries) known = known || l == library;
                Expect(r, at, known,
                       "class names library " + std::to_string(library) + ", which is not declared");
                // The id is claimed only after the whole class description has passed its checks.
                noteObject(at, id);
                haveClass = true;
                classId = id;

                // The member's value, which may be preceded by library records.
                for (;;) {
                    // Moves `at` to the value's own record, so errors from here on point there and
                    // not at the class.
                    at = r.pos();
                    const uint8_t vt = r.U8("the value of Stars");
                    if (vt == kBinaryLibrary) {
                        readLibrary(at);
                        continue;
                    }
                    if (vt == kObjectNull || vt == kObjectNullMultiple || vt == kObjectNullMultiple256)
                        r.Fail(at, "Stars is null");
                    Expect(r, at, vt == kMemberReference, "Stars is not a reference to an array");
                    starsRef = r.I32("the reference to Stars");
                    Expect(r, at, starsRef != 0, "Stars refers to object id 0");
                    break;
                }
                break;
            }

            case kArraySinglePrimitive: {
                const int32_t id = r.I32("the array record");
                const int32_t length = r.I32("the array record");
                const uint8_t primitive = r.U8("the array record");
                Expect(r, at, primitive == kPrimitiveInt32, "the array is not of Int32");
                // The length must be right before the values are read, because readArrayValues
                // takes a fixed block of kStarCount * 4 bytes whatever the record says.
                Expect(r, at, length == GamaData::kStarCount,
                       "the array holds " + std::to_string(length) + " entries, not 100");
                readArrayValues(at, id);
                break;
            }

            case kBinaryArray: {
                // The general array record, as some writers use it for a plain int[].
                const int32_t id = r.I32("the array record");
                const uint8_t shape = r.U8("the array record");
                Expect(r, at, shape == kBinaryArraySingle, "the array is not a plain one-dimensional array");
                const int32_t rank = r.I32("the array record");
                Expect(r, at, rank == 1, "the array has rank " + std::to_string(rank));
                const int32_t length = r.I32("the array record");
                Expect(r, at, length == GamaData::kStarCount,
                       "the array holds " + std::to_string(length) + " entries, not 100");
                const uint8_t elemType = r.U8("the array record");
                Expect(r, at, elemType == kBinaryTypePrimitive, "the array's elements are not primitive");
                const uint8_t primitive = r.U8("the array record");
                Expect(r, at, primitive == kPrimitiveInt32, "the array is not of Int32");
                readArrayValues(at, id);
                break;
            }

            default:
                r.Fail(at, "unexpected record type " + std::to_string(type));
        }
    }

    // From here on the stream is complete, so what is missing or does not match can be told for
    // certain. The checks below report byte 0, as they concern the file as a whole.
    Expect(r, r.pos(), r.atEnd(), "bytes follow the end of the stream");
    Expect(r, 0, haveClass, "no GamaData record");
    Expect(r, 0, classId == rootId, "the root object is not the GamaData record");
    Expect(r, 0, haveArray, "no star array");
    // Compared last because the reference may name an array that is read later. A class with id 1,
    // a reference to 3 and an array with id 3 passes; an array with id 4 does not.
    Expect(r, 0, starsRef == arrayId,
           "Stars refers to object " + std::to_string(starsRef) + ", which is not in the file");
    return data;
}

}  // namespace

// The order is what Parse needs to read the file back: the library before the class that names it,
// and the reference straight after the class as its member's value. The ratings are written as
// they are, without a range check.
std::string EncodeStarFile(const GamaData& data, std::string_view libraryName) {
    std::string out;
    // The fixed records take 463 bytes and the library record 6 more plus its name, when the name
    // is under 128 bytes; 480 leaves a little room for a longer length prefix.
    out.reserve(480 + libraryName.size());

    PutU8(out, kSerializedStreamHeader);
    PutI32(out, kRootId);
    PutI32(out, -1);  // no header objects
    PutI32(out, 1);   // major version
    PutI32(out, 0);   // minor version

    PutU8(out, kBinaryLibrary);
    PutI32(out, kLibraryId);
    PutString(out, libraryName);

    PutU8(out, kClassWithMembersAndTypes);
    PutI32(out, kRootId);
    PutString(out, kClassName);
    PutI32(out, 1);
    PutString(out, kMemberName);
    PutU8(out, kBinaryTypePrimitiveArray);
    PutU8(out, kPrimitiveInt32);
    // Must equal the id written in the library record above, or Parse refuses the class.
    PutI32(out, kLibraryId);

    PutU8(out, kMemberReference);
    PutI32(out, kArrayId);

    PutU8(out, kArraySinglePrimitive);
    PutI32(out, kArrayId);
    PutI32(out, GamaData::kStarCount);
    PutU8(out, kPrimitiveInt32);
    for (int32_t v : data.Stars) PutI32(out, v);

    PutU8(out, kMessageEnd);
    return out;
}

// Only ParseError becomes an empty result; other exceptions, such as a failed allocation, pass on
// to the caller. `error` is left untouched on success and may be null.
std::optional<GamaData> DecodeStarFile(std::string_view bytes, std::string* error) {
    try {
        return Parse(bytes);
    } catch (const ParseError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Stops at the first rating out of range. Levels are counted from 1 in the message, so a 9 at
// index 4 is reported as level 5.
std::optional<GamaData> ReadStarFile(std::string_view bytes, std::string* error) {
    auto data = DecodeStarFile(bytes, error);
    if (!data) return data;
    for (size_t i = 0; i < data->Stars.size(); ++i) {
        const int32_t v = data->Stars[i];
        if (v >= 0 && v <= GamaData::kMaxStars) continue;
        if (error)
            *error = "level " + std::to_string(i + 1) + " holds " + std::to_string(v) +
                     " stars, outside 0.." + std::to_string(GamaData::kMaxStars);
        return std::nullopt;
    }
    return data;
}

}  // namespace menus
