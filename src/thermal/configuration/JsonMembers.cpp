/*
 * Looks up typed members of a JSON object: each getter hands its type test to Member and falls
 * back to the caller's value when nothing usable comes back.
 */
#include "thermal/configuration/JsonMembers.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace tavrion {

const Json::Value* JsonMembers::Member(const char* key, bool (Json::Value::*hasType)() const,
                                       const char* typeName) const {
    const Json::Value* member = object_.find(key, key + std::strlen(key));
    // An absent key returns null without a note; a present value of the wrong type gets one.
    if (member == nullptr || (member->*hasType)())
        return member;
    Ignore(std::string("\"") + key + "\" is not " + typeName);
    return nullptr;
}

std::string JsonMembers::Text(const char* key, const std::string& missing) const {
    const Json::Value* member = Member(key, &Json::Value::isString, "a text");
    return member != nullptr ? member->asString() : missing;
}

int JsonMembers::Integer(const char* key, int missing) const {
    // isInt accepts 3.0 as well, but not 3.5 or 3000000000, which is beyond int.
    const Json::Value* member = Member(key, &Json::Value::isInt, "an integer");
    return member != nullptr ? member->asInt() : missing;
}

double JsonMembers::Number(const char* key, double missing) const {
    const Json::Value* member = Member(key, &Json::Value::isNumeric, "a number");
    return member != nullptr ? member->asDouble() : missing;
}

const Json::Value& JsonMembers::Array(const char* key, const Json::Value& missing) const {
    const Json::Value* member = Member(key, &Json::Value::isArray, "an array");
    return member != nullptr ? *member : missing;
}

const Json::Value* JsonMembers::Object(const char* key) const {
    return Member(key, &Json::Value::isObject, "an object");
}

double SinglePrecision(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    // Casting a double beyond the float range is undefined, so such values skip the cast: 1e39
    // becomes infinity and -1e39 negative infinity.
    if (std::isnan(value) || std::fabs(value) <= largest)
        return static_cast<float>(value);
    return std::copysign(std::numeric_limits<double>::infinity(), value);
}

} // namespace tavrion
