#include "archive/RunOwner.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <unistd.h>

namespace tavrion {

RunOwner ThisProgram() {
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    return {host, static_cast<long long>(getpid())};
}

bool ProgramIsAlive(long long process) {
    if (process <= 0 || process > INT_MAX)
        return false;
    // Signal 0 only asks; EPERM means a process of another user holds the number.
    return kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

} // namespace tavrion
