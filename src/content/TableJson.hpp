#pragma once
// The JSON reader of the data tables. Unlike a plain parse, a refusal says where in the
// document it happened (the entry and field, as a path such as chapters[0].levels[2].FireRate)
// and quotes the text as written: NaN, 1e400 and whole numbers beyond 64 bits are refused
// here with their place, instead of as a bare position or a silently rounded value.
#include <nlohmann/json.hpp>
#include <string>

namespace content {

// Throws DataError "<file>: <path>: <what>".
nlohmann::json ParseTableJson(const std::string& text, const std::string& file);

// A value as it would be written back: numbers exactly (2^64 - 1 as 18446744073709551615),
// texts quoted, objects and arrays shortened.
std::string WrittenValue(const nlohmann::json& v);

}  // namespace content
