#pragma once
// What the POSIX sides of the platform share.

#include <string_view>

namespace pairstat::platform {

// The failure table's code for an errno value: ENOENT 2; ENOTDIR,
// ENAMETOOLONG, ELOOP 3; EMFILE, ENFILE 4; EACCES, EPERM, EISDIR 5; EIO 30
// (a read fault: its own number is the table's 5); any other as it is.
int FailureCodeOfErrno(int error);

// write() until every byte is out; returns 0 or the errno.
int WriteAllToDescriptor(int descriptor, std::string_view bytes);

}  // namespace pairstat::platform
