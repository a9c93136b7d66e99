#pragma once

#include <string>

namespace tavrion {

// Where the factory tests write: the page's debug log and its report box.
class FactoryLog {
  public:
    virtual ~FactoryLog() = default;
    // An identical consecutive message is dropped.
    virtual void AppendDebugLog(const std::string& message) = 0;
    // Appends the text and a line end; repeats are kept.
    virtual void AppendReport(const std::string& text) = 0;
};

} // namespace tavrion
