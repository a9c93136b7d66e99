#pragma once

#include <string>

namespace tavrion {

struct ProtocolPageState;

// Why the configuration file of `run --config` cannot be run: it cannot be read, is no
// configuration, or lacks a protocol member (which would silently take another member's text).
// Empty when it can.
std::string ConfigurationFileProblem(const std::string& path);

// The first protocol value the run would send that the Cycler page's field would refuse, named
// by its configuration member, with the page's message: "\"ANNCycle\" is \"abc\": Please set
// value between 1 and 99". The melt range counts for a melt run only. Empty when all pass.
std::string ProtocolProblem(const ProtocolPageState& page, bool melt);

} // namespace tavrion
