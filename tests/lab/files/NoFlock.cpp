// Loaded with LD_PRELOAD, makes the program's flock fail as it does on a
// file system that has none (Lustre mounted without it).
#include <cerrno>

extern "C" int flock(int /*fd*/, int /*operation*/) {
  errno = ENOSYS;
  return -1;
}
