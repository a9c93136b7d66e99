#pragma once

#include <string>
#include <vector>

#include <json/value.h>

namespace tavrion {

// Looks members of a file's object up by key. A member of the wrong JSON type counts as
// missing and is noted in `ignored`.
class JsonMembers {
  public:
    JsonMembers(const Json::Value& object, std::vector<std::string>& ignored)
        : object_(object), ignored_(ignored) {}

    bool Has(const char* key) const { return object_.isMember(key); }
    std::string Text(const char* key, const std::string& missing) const;
    int Integer(const char* key, int missing) const;
    double Number(const char* key, double missing) const;
    const Json::Value& Array(const char* key, const Json::Value& missing) const;
    // Nothing when missing or not an object.
    const Json::Value* Object(const char* key) const;

    void Ignore(std::string what) const { ignored_.push_back(std::move(what)); }
    std::vector<std::string>& Notes() const { return ignored_; }

  private:
    const Json::Value* Member(const char* key, bool (Json::Value::*hasType)() const,
                              const char* typeName) const;

    const Json::Value& object_;
    std::vector<std::string>& ignored_;
};

// The single-precision number nearest to `value`, widened again; beyond the float range it
// becomes an infinity.
double SinglePrecision(double value);

} // namespace tavrion
