#pragma once

#include <string>
#include <vector>

namespace tavrion {

class ImagerTarget;
struct ProtocolPageState;

// Why a run cannot start with the settings in force, named as the configuration file names
// them: no channel selected (the run would wait for a capture forever) or, for a melt, a range
// that does not rise. Empty when the run can start. The window's "Test cycler" and tavrion-cli
// run both ask before anything is sent.
std::string RunStartProblem(const ProtocolPageState& page, ImagerTarget& imager, bool melt);

// The first value a run would send that the field setting it refuses, with the field's message
// ("\"IntTime2\" is \"abc\": not a number", "\"DenTemp\" is \"150\": Please set value between
// 20 and 120"). The fields check what is typed; this checks settings a file gave, which no
// field has seen. Empty when all pass.
std::string SentValueProblem(const ProtocolPageState& page, const ImagerTarget& imager, bool melt);

// The configuration's members whose values a run sends: a file without one of them would give
// it the text of another.
std::vector<std::string> RunMemberNames(bool melt);

} // namespace tavrion
