#include "PictureLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>

#include "InputError.h"

namespace {

// The running program's folder, from the link the kernel keeps to it.
std::string ProgramFolder() {
  std::array<char, 4096> path{};
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
    return ".";
  }
  const std::string program(path.data(), static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/'));
}

PictureLibrary& Load(const std::string& option) {
  std::string failures;
  for (const std::string& path : PictureLibraryPaths()) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      // A library that is there but does not load says why; one that is
      // missing from a place it may be is no news.
      if (access(path.c_str(), F_OK) == 0) {
        failures = std::string(": ") + dlerror();
        break;
      }
      continue;
    }
    // The library stays loaded for the rest of the process: the pictures it
    // draws hold Qt's objects until the very end.
    auto* entry = reinterpret_cast<PictureLibrary* (*)()>(
        dlsym(library, PictureLibraryEntry));
    if (entry != nullptr) {
      return *entry();
    }
    failures = std::string(": ") + dlerror();
    break;
  }
  std::string places;
  for (const std::string& path : PictureLibraryPaths()) {
    places += (places.empty() ? "" : " or ") + path;
  }
  throw InputError(option + ": cannot draw the picture: the picture library " +
                   (failures.empty() ? "is missing (looked for " + places + ")"
                                     : "does not load" + failures));
}

}  // namespace

std::vector<std::string> PictureLibraryPaths() {
  const std::string folder = ProgramFolder();
  return {folder + "/" + PictureLibraryFile,
          folder + "/" + TOLVANE_PICTURES_FROM_BIN + "/" + PictureLibraryFile};
}

PictureLibrary& Pictures(const std::string& option) {
  // Made once; where loading failed, the next picture asked for tries again.
  static PictureLibrary& library = Load(option);
  return library;
}
