// Writes the lab's manual page or its bash completion, from the same
// declaration of its commands and options as its --help, so that neither
// can say other than --help. Run by the build:
//   tolvane-lab-docs man|completion OUTPUT
#include <cstdio>
#include <fstream>
#include <string>

#include "Completion.h"
#include "LabApp.h"
#include "ManPage.h"

int main(int argc, char** argv) {
  const std::string what = argc == 3 ? argv[1] : "";
  if (what != "man" && what != "completion") {
    std::fprintf(stderr, "usage: tolvane-lab-docs man|completion OUTPUT\n");
    return 2;
  }
  CLI::App app;
  DeclareLab(app);
  std::ofstream out(argv[2], std::ios::binary);
  out << (what == "man" ? LabManPage(app, TOLVANE_VERSION)
                        : LabCompletion(app));
  out.close();
  if (!out) {
    std::fprintf(stderr, "tolvane-lab-docs: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
