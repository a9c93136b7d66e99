#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace tavrion {

// The file that --trace names, kept alike by the window and the command line. Only a regular
// file (or a new one) is opened: a named pipe would hold the program up until a reader came,
// and a device could swallow the trace.
class TraceFile {
  public:
    // Empties the file for a new trace. Empty when it did, else why not, naming the file.
    std::string Open(const std::filesystem::path& path);
    bool IsOpen() const { return stream_.is_open(); }
    std::ostream& Stream() { return stream_; }
    // Why the trace lost a line, naming the file; empty while every line reached it.
    std::string Problem() const;

  private:
    std::filesystem::path path_;
    std::ofstream stream_;
};

} // namespace tavrion
