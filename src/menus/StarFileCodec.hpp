#pragma once
// The star file's bytes: one MS-NRBF (.NET binary serialization) stream whose root is a
// "GamaData" object with a single member "Stars", an Int32 array of exactly 100 entries.
//
// The writer lays the records out the way the .NET formatter does (header, library, class with
// member types, member reference, single-dimension primitive array, message end), so any
// reader of that format reads our file. The reader follows the record grammar rather than
// fixed offsets, so a file written by another conforming writer for the same class and member
// reads too, whatever library name and object ids it carries; anything else is refused.
#include <optional>
#include <string>
#include <string_view>

#include "menus/GamaData.hpp"

namespace menus {

inline constexpr std::string_view kStarFileName = "gameinfostars.dat";
// Library record name, in the assembly-name form .NET readers expect.
inline constexpr std::string_view kStarLibraryName =
    "Sarvorak, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string EncodeStarFile(const GamaData& data, std::string_view libraryName = kStarLibraryName);

// The stars, or nothing when the bytes are not such a stream (error says what is wrong and
// at which byte).
std::optional<GamaData> DecodeStarFile(std::string_view bytes, std::string* error = nullptr);

// What the game and the save tool read: a decoded stream whose every rating is one a level can
// give (0..8, what set-star accepts). Anything else is not a file the game wrote, so it is
// damage, named with the level and its value.
std::optional<GamaData> ReadStarFile(std::string_view bytes, std::string* error = nullptr);

}  // namespace menus
