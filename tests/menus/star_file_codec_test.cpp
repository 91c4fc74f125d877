// The star file's bytes: what we write, and which streams of other writers we read or refuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "menus/StarFileCodec.hpp"

namespace {

using menus::DecodeStarFile;
using menus::EncodeStarFile;

// Builds star file streams byte by byte, apart from the codec, and uses them to check both of its
// directions. Hex, I32 and Str append raw bytes, integers and length-prefixed strings. One test
// compares the encoder's output with a stream written out by hand. Others change a field or two of
// a Stream, call Build and expect the decoder to return the same ratings or to refuse with a
// fitting message. The last test cuts and flips bytes of a good file to show which parts the
// decoder checks.
std::string Hex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i < hex.size(); ++i) {
        // Spaces may stand between byte pairs but not inside one, because the two digits are taken
        // together from here.
        if (hex[i] == ' ') continue;
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
        // Skips the second digit; the loop's own step then moves on to the next pair.
        ++i;
    }
    return out;
}

void I32(std::string& out, int32_t v) {
    // Shifting the unsigned form keeps the bits of negative values. The low byte goes first:
    // 0x12345678 becomes 78 56 34 12, and -1 becomes four FF bytes.
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

void Str(std::string& out, const std::string& s) {
    auto n = static_cast<uint32_t>(s.size());
    // The length is written seven bits at a time, lowest first, with the high bit set while more
    // follow: 300 gives AC 02. The loop tests at its end so that an empty string still gets its
    // single 00 length byte.
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        out.push_back(static_cast<char>(n ? (b | 0x80) : b));
    } while (n);
    out += s;
}

GamaData Known() {
    // The first and last entries catch a shifted array, 0x12345678 has four different bytes to
    // expose a wrong byte order, and -1 checks the sign. The codec must carry such values even
    // though they are no real ratings.
    GamaData d;
    d.Stars[0] = 1;
    d.Stars[4] = 2;
    d.Stars[10] = 0x12345678;
    d.Stars[50] = -1;
    d.Stars[99] = 3;
    return d;
}

// A stream as another MS-NRBF writer could lay it out; every field can be bent.
struct Stream {
    int32_t rootId = 1, headerId = -1, major = 1, minor = 0;
    std::string library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    int32_t libraryId = 2;
    // Each id is stored apart from the field that refers to it, so a test can break one side of a
    // link. The pairs are rootId with classId, libraryId with classLibraryId, and ref with
    // arrayId.
    int32_t classLibraryId = 2;
    int32_t classId = 1;
    std::string className = "GamaData";
    int32_t memberCount = 1;
    std::string member = "Stars";
    uint8_t binaryType = 7, memberPrimitive = 8;
    bool nullMember = false;
    bool libraryBeforeValue = false;  // a second library record between the class and its value
    int32_t ref = 3;
    int32_t arrayId = 3;
    // Used both as the written length and as the number of values written, so a stream of 99 or
    // 101 entries is consistent in itself and is refused for its count.
    int32_t length = 100;
    uint8_t arrayPrimitive = 8;
    bool binaryArray = false;
    bool arrayFirst = false;  // the array record before the class record
    bool secondArray = false;  // another array of 100 values (id 4) after the first
    bool end = true;
    std::string trailing;
    GamaData data = Known();

    std::string Build() const {
        std::string out = Hex("00");
        I32(out, rootId);
        I32(out, headerId);
        I32(out, major);
        I32(out, minor);
        // The library, class and array records are built as separate strings so that they can be
        // joined in either order at the end.
        std::string lib = Hex("0C");
        I32(lib, libraryId);
        Str(lib, library);
        std::string cls = Hex("05");
        I32(cls, classId);
        Str(cls, className);
        I32(cls, memberCount);
        Str(cls, member);
        cls.push_back(static_cast<char>(binaryType));
        cls.push_back(static_cast<char>(memberPrimitive));
        I32(cls, classLibraryId);
        if (libraryBeforeValue) {
            cls += Hex("0C");
            I32(cls, 77);
            Str(cls, "Other");
        }
        // The array record is still written for a null member, so the missing reference is the one
        // thing that differs.
        if (nullMember) {
            cls += Hex("0A");
        } else {
            cls += Hex("09");
            I32(cls, ref);
        }
        std::string arr;
        if (binaryArray) {
            arr = Hex("07");
            I32(arr, arrayId);
            arr += Hex("00");  // single
            I32(arr, 1);       // rank
            I32(arr, length);
            arr += Hex("00");  // primitive elements
            arr.push_back(static_cast<char>(arrayPrimitive));
        } else {
            arr = Hex("0F");
            I32(arr, arrayId);
            I32(arr, length);
            arr.push_back(static_cast<char>(arrayPrimitive));
        }
        // Stars has 100 entries, so a longer array is filled up with 9 instead of reading past
        // them.
        for (int32_t i = 0; i < length; ++i) I32(arr, i < 100 ? data.Stars[static_cast<size_t>(i)] : 9);
        if (secondArray) {
            arr += Hex("0F");
            I32(arr, 4);
            I32(arr, 100);
            arr.push_back(static_cast<char>(arrayPrimitive));
            for (int32_t i = 0; i < 100; ++i) I32(arr, 0);
        }
        out += lib;
        // With the array first, the class refers back to an object already read; otherwise the
        // reference points forward and can be resolved only later.
        out += arrayFirst ? arr + cls : cls + arr;
        if (end) out += Hex("0B");
        return out + trailing;
    }
};

TEST(StarFileCodec, WritesTheExactRecordsOfTheFormat) {
    std::string expected = Hex("00 01000000 FFFFFFFF 01000000 00000000");  // header: root 1, no headers, v1.0
    expected += Hex("0C 02000000 3F") + "Sarvorak, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    expected += Hex("05 01000000 08") + "GamaData" + Hex("01000000 05") + "Stars";
    expected += Hex("07 08 02000000");           // Int32 primitive array, library 2
    expected += Hex("09 03000000");              // member reference to object 3
    expected += Hex("0F 03000000 64000000 08");  // 100 Int32 values follow
    const GamaData d = Known();
    for (int32_t v : d.Stars) I32(expected, v);
    expected += Hex("0B");

    const std::string bytes = EncodeStarFile(d);
    // 17 header bytes, 69 for the library, 35 for the class and its reference, 10 for the array
    // head, 400 for the values and 1 for the end.
    ASSERT_EQ(bytes.size(), 532u);
    EXPECT_EQ(bytes, expected);
    // A different library name only changes that record.
    EXPECT_EQ(EncodeStarFile(d, "L").size(), 532u - 62u);
}

TEST(StarFileCodec, RoundTripsEveryValue) {
    GamaData d;
    // Gives every entry a different value and both signs: index 37 holds -6997 and index 38 holds
    // 922. The two ends are then replaced by the limits of the type.
    for (size_t i = 0; i < d.Stars.size(); ++i) d.Stars[i] = static_cast<int32_t>(i * 7919) - 300000;
    d.Stars[0] = INT32_MIN;
    d.Stars[99] = INT32_MAX;
    std::string error;
    auto back = DecodeStarFile(EncodeStarFile(d), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Stars, d.Stars);
}

TEST(StarFileCodec, ReadsWhatAnotherConformingWriterProduces) {
    struct Case {
        const char* name;
        void (*bend)(Stream&);
    };
    // Every row must decode to the ratings of Known. The empty and the 300-byte library names
    // cover one-byte and two-byte length prefixes.
    const Case cases[] = {
        {"the layout of the .NET binary formatter, as stored by earlier versions", [](Stream&) {}},
        {"our own library name", [](Stream& s) { s.library = std::string(menus::kStarLibraryName); }},
        {"an empty library name", [](Stream& s) { s.library.clear(); }},
        {"a library name longer than 127 bytes", [](Stream& s) { s.library = std::string(300, 'n'); }},
        {"other ids",
         [](Stream& s) {
             // Ids are changed in matching pairs, so the links still hold. Their size and sign
             // carry no meaning, and -5 is accepted.
             s.rootId = s.classId = 40;
             s.libraryId = s.classLibraryId = 7;
             s.ref = s.arrayId = -5;
         }},
        {"a library record before the member value", [](Stream& s) { s.libraryBeforeValue = true; }},
        {"the array before the class", [](Stream& s) { s.arrayFirst = true; }},
        {"the general array record", [](Stream& s) { s.binaryArray = true; }},
    };
    for (const Case& c : cases) {
        Stream s;
        c.bend(s);
        std::string error;
        auto d = DecodeStarFile(s.Build(), &error);
        ASSERT_TRUE(d) << c.name << ": " << error;
        EXPECT_EQ(d->Stars, Known().Stars) << c.name;
    }
    // The default fixture is the .NET formatter's exact layout: with our name it is our file.
    Stream ours;
    ours.library = std::string(menus::kStarLibraryName);
    // Ties the hand-built layout to the encoder: if either one changes alone, the two no longer
    // match.
    EXPECT_EQ(ours.Build(), EncodeStarFile(Known()));
}

TEST(StarFileCodec, RefusesAnythingElse) {
    struct Case {
        const char* name;
        void (*bend)(Stream&);
        // A part of the expected message. Without it, a stream refused for some unrelated reason
        // would still pass.
        const char* says;
    };
    // Most rows bend a single field. Sharing the class id needs both arrayId and ref set to 1, so
    // that the reference still finds an array and the duplicate id is what gets reported.
    const Case cases[] = {
        {"another version", [](Stream& s) { s.major = 2; }, "version"},
        {"header objects", [](Stream& s) { s.headerId = 0; }, "header id"},
        {"another class", [](Stream& s) { s.className = "GameData"; }, "not GamaData"},
        {"another member", [](Stream& s) { s.member = "stars"; }, "not Stars"},
        {"two members", [](Stream& s) { s.memberCount = 2; }, "2 members"},
        {"a string member", [](Stream& s) { s.binaryType = 1; }, "not a primitive array"},
        {"an Int64 member", [](Stream& s) { s.memberPrimitive = 9; }, "not an Int32 array"},
        {"an Int64 array", [](Stream& s) { s.arrayPrimitive = 9; }, "not of Int32"},
        {"99 entries", [](Stream& s) { s.length = 99; }, "99 entries"},
        {"101 entries", [](Stream& s) { s.length = 101; }, "101 entries"},
        {"a null member", [](Stream& s) { s.nullMember = true; }, "null"},
        {"an undeclared library", [](Stream& s) { s.classLibraryId = 5; }, "not declared"},
        {"a root that is not the class", [](Stream& s) { s.rootId = 3; }, "root object"},
        {"a dangling reference", [](Stream& s) { s.ref = 4; }, "not in the file"},
        {"the array sharing the class id", [](Stream& s) { s.arrayId = s.ref = 1; }, "used twice"},
        {"a second array", [](Stream& s) { s.secondArray = true; }, "more than one array"},
        {"no message end", [](Stream& s) { s.end = false; }, "ends inside"},
        {"bytes after the end", [](Stream& s) { s.trailing = "x"; }, "follow the end"},
        {"an unknown record",
         [](Stream& s) {
             // Puts the unknown record where the end record would stand, so it is read as a record
             // and not as bytes after the end.
             s.end = false;
             s.trailing = Hex("06");
         },
         "unexpected record type 6"},
    };
    for (const Case& c : cases) {
        Stream s;
        c.bend(s);
        std::string error;
        EXPECT_FALSE(DecodeStarFile(s.Build(), &error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(DecodeStarFile("", &error));
    EXPECT_FALSE(DecodeStarFile("{\"Stars\": [0, 0]}", &error));
    EXPECT_NE(error.find("no header"), std::string::npos) << error;
}

TEST(StarFileCodec, EveryTruncationAndByteFlipIsSafe) {
    const std::string good = EncodeStarFile(Known());
    // Stops one byte short of the full size, because the complete file does decode.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(DecodeStarFile(good.substr(0, n))) << n << " bytes";
    // A flipped byte in the records is refused; in the values it is just another rating. Either
    // way the reader never reads past the end (the sanitizer build checks that).
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        // The mask is not zero, so the byte always changes.
        bad[i] = static_cast<char>(bad[i] ^ 0xA5);
        auto d = DecodeStarFile(bad);
        // The values fill bytes 131 to 530, just before the end record. The library name fills
        // bytes 23 to 85 and may hold any text, so changes there are accepted too. Its length
        // prefix at byte 22 is not part of that range, and a flip there is refused.
        const bool inValues = i >= 131 && i < 531;
        const bool inLibraryName = i >= 23 && i < 86;
        EXPECT_EQ(d.has_value(), inValues || inLibraryName) << "byte " << i;
    }
    // A length prefix that runs past five bytes or past 2^31.
    std::string longLength = Hex("00 01000000 FFFFFFFF 01000000 00000000 0C 02000000 FFFFFFFFFF");
    std::string error;
    EXPECT_FALSE(DecodeStarFile(longLength, &error));
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
}

}  // namespace
