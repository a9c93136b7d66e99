#pragma once

#include <string_view>

// Every answer a command gives on standard output goes through here, so that an answer that
// does not arrive whole (a full disk, /dev/full, a closed descriptor) fails the command instead
// of leaving a cut table behind exit status 0.
namespace tavrion::StandardOutput {

// Called first thing: a closed standard input, output or error gets /dev/null, so that no file
// the program opens later (the archive, an export) takes its number and receives its text. A
// closed standard output is remembered: the first answer written to it fails.
void Guard();

// Writes `text` whole, or remembers why it could not; nothing more is written after a failure.
void Write(std::string_view text);

// The command's exit status once its answer is complete: standard output is closed, and when a
// write or the close failed, one line on stderr says why and the status becomes WriteFailure
// (unless the command failed otherwise than a check, and said so).
int Finish(int status);

} // namespace tavrion::StandardOutput
