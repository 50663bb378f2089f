// One-time framework set-up for tests: the process-wide allocator instance and a
// log directory in a temporary folder, so VX_NEW, SINGLETON and WriteLog all work.
#pragma once
#include <string>

#include "IVxMemery.h"
#include "TempDir.h"
#include "VxLog.h"

namespace rztest {

// Creates the allocator instance when there is none (quietly) and points the log at
// a temporary directory kept for the whole test run; returns that directory.
inline const std::string& EnsureFramework() {
    static TempDir s_logDir;
    static const bool s_bLogSet = (SetLogPath(s_logDir.path().c_str()), true);
    (void)s_bLogSet;
    if (!IVxMemery::PeekInstance()) IVxMemery::CreateInstance("test");
    return s_logDir.path();
}

}  // namespace rztest
