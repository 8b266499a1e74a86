// Differential fuzzing of the kernel's short way for plain peptide notation against its general scans: any
// difference in a double's bits, a sum formula, an end position or a diagnostic is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "wege.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse) {
  if (groesse > 600) return 0;  // the short way takes at most 511 characters; a little beyond is enough
  std::string text(reinterpret_cast<const char *>(daten), groesse);
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  if (wege::auswerten(text, true) != wege::auswerten(text, false)) {
    std::fprintf(stderr, "the two ways differ for \"%s\"\n", text.c_str());
    std::abort();
  }
  return 0;
}
