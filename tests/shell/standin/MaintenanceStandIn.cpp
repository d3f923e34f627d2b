// Stands in for the outside maintenance program in the shell's tests. It records its arguments,
// one a line, in the file named by MAINTENANCE_STANDIN_LOG, and when MAINTENANCE_STANDIN_RESULT
// names a file it writes MAINTENANCE_STANDIN_LINE (may be empty) and CR LF into it, as the real
// program names the repaired data set. MAINTENANCE_STANDIN_EXIT gives the exit code (default 0);
// MAINTENANCE_STANDIN_CRASH set makes it end abnormally after writing the result file.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (const char* log = std::getenv("MAINTENANCE_STANDIN_LOG")) {
    if (FILE* f = std::fopen(log, "wb")) {
      for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
      std::fclose(f);
    }
  }
  const char* result = std::getenv("MAINTENANCE_STANDIN_RESULT");
  if (result != nullptr && *result != '\0') {
    if (FILE* f = std::fopen(result, "wb")) {
      const char* line = std::getenv("MAINTENANCE_STANDIN_LINE");
      std::fprintf(f, "%s\r\n", line != nullptr ? line : "");
      std::fclose(f);
    }
  }
  if (std::getenv("MAINTENANCE_STANDIN_CRASH") != nullptr) std::abort();
  const char* code = std::getenv("MAINTENANCE_STANDIN_EXIT");
  return code != nullptr ? std::atoi(code) : 0;
}
