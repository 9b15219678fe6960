#pragma once

// The real tolvane-lab through the shell, and files read back whole: the one
// way the lab's tests run the program.
#include <sys/wait.h>

#include <QString>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

struct Result {
  int ExitCode = -1;
  std::string Out;  // what the script printed, standard error included
};

// The generations of a sweep that is to be interrupted: each lasts three to
// four seconds on one core in every build, so that a round's rows reach its
// files (a quarter of a second at a time) long before it would end.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
inline constexpr const char* InterruptedGenerations = "1000";
#else
inline constexpr const char* InterruptedGenerations = "15000";
#endif

// Shell commands that send `signal` (INT, TERM, KILL...) to $lab, the
// program in the background, stopped or not, and wait for it: $? is then its
// status. The signal goes again every second until the program has ended:
// ThreadSanitizer's runtime holds a signal for a later call of the thread it
// reached, and now and then loses it, where the program would run on.
inline std::string EndLab(const std::string& signal) {
  return "kill -" + signal + " $lab; kill -CONT $lab 2>/dev/null; " +
         "(while sleep 1 && kill -" + signal +
         " $lab 2>/dev/null; do :; done) & again=$!; wait $lab; ended=$?; "
         "kill $again 2>/dev/null; wait $again 2>/dev/null; (exit $ended)";
}

// Runs `script` in `folder` with bash, with $LAB naming the program.
inline Result Shell(const std::string& script, const QString& folder) {
  const std::string inner = "cd '" + folder.toStdString() +
                            "' && LAB='" TOLVANE_LAB "' && { " + script +
                            "; } 2>&1";
  std::string quoted = "'";
  for (const char c : inner) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  const std::string command = "bash -c " + quoted + "'";
  FILE* pipe = popen(command.c_str(), "r");
  Result result;
  char buffer[4096];
  std::size_t read = 0;
  while (pipe != nullptr &&
         (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.Out.append(buffer, read);
  }
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The program with `arguments` (shell words) in `folder`, under a fixed time
// zone with daylight saving (for --pressed); Out is its standard error only.
inline Result RunLab(const std::string& arguments, const QString& folder) {
  return Shell("TZ=Europe/Berlin \"$LAB\" " + arguments + " 2>&1 >/dev/null",
               folder);
}

inline std::string Contents(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Shell commands that make `fifo` a FIFO and feed it `file` from the
// background, as a writer that is gone once it has written; the writer gives
// up after two minutes if nothing reads the FIFO, so that no test leaves it
// waiting. Run the reader under `timeout` too: a reader that opens the FIFO
// twice would wait for ever.
inline std::string FedFifo(const std::string& fifo, const std::string& file) {
  return "mkfifo " + fifo + " && (timeout 120 sh -c 'cat " + file + " > " +
         fifo + "' >/dev/null 2>&1 &)";
}

// Shell commands that let $lab, the program run in the background, go on in
// turns of about ten milliseconds, checking `condition` (a shell test) while
// it is stopped after each turn, and that leave it stopped once the condition
// holds. A signal sent next therefore comes before the program can end,
// however fast it runs on the machine; send `kill -CONT $lab` after it. Gives
// up after a minute, or once the program has ended.
inline std::string StopLabWhen(const std::string& condition) {
  return "for turn in $(seq 6000); do kill -STOP $lab 2>/dev/null || break; " +
         condition + " && break; kill -CONT $lab; sleep 0.01; done";
}
