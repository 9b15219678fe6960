/*
 * Starts the application, shows the form and runs the event loop, with the land, random source and
 * flags declared first so that they outlive the form.
 */
#include <cstdio>
#include <exception>

#include "Application.h"
#include "Land.h"
#include "RandomSource.h"
#include "RunControl.h"
#include "Unit1.h"

int main(int /*argc*/, char** argv) {
  Land land;
  RandomSource random;
  RunFlags flags;
  SeedRandom(random, 1);
  try {
    const auto application = TApplication::Start(argv[0], "org.tolvane.tolvane",
                                                 "tolvane", ":/tolvane.svg");
    // Exceptions in here can be shown in a message box because the application object still
    // exists; a failed start goes to stderr instead.
    try {
      TForm1 Form1(land, random, flags);
      Form1.show();
      TApplication::Run();
    } catch (const std::exception& error) {
      TApplication::ShowException(&error);
    } catch (...) {
      TApplication::ShowException(nullptr);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Tolvane could not start: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "Tolvane could not start.\n");
  }
  return 0;
}
