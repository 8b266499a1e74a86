// Any bytes as a whole run of the program: arguments, standard input and a batch file, in-process.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "zendrak.h"

namespace {

// The input is: arguments separated by '\n', then a byte 0x01, standard input, a byte 0x01, the batch file.
// An argument "@" names the batch file.
std::vector<std::string_view> teile(std::string_view text, char trenner) {
  // Each separator ends a piece, so a trailing separator gives an empty last piece and an empty
  // text gives one empty piece; abschnitte[0] therefore always exists.
  std::vector<std::string_view> ergebnis;
  std::size_t anfang = 0;
  for (;;) {
    const std::size_t ende = text.find(trenner, anfang);
    // With no separator left, a length of npos takes the rest of the text.
    ergebnis.push_back(text.substr(anfang, ende == std::string_view::npos ? ende : ende - anfang));
    if (ende == std::string_view::npos) return ergebnis;
    anfang = ende + 1;
  }
}

std::FILE *lesestrom(std::string_view inhalt, const std::string &pfad) {
  // "w+" creates or empties the file; after writing, rewind lets the run read it from the start.
  std::FILE *datei = std::fopen(pfad.c_str(), "w+");
  if (datei == nullptr) return nullptr;
  std::fwrite(inhalt.data(), 1, inhalt.size(), datei);
  std::rewind(datei);
  return datei;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse) {
  // The process id in the path keeps parallel fuzzing processes off each other's files.
  static const std::string stapelpfad = "/tmp/zendrak_fuzz_stapel_" + std::to_string(getpid());
  static const std::string eingabepfad = "/tmp/zendrak_fuzz_eingabe_" + std::to_string(getpid());
  const std::string_view alles(reinterpret_cast<const char *>(daten), groesse);
  const std::vector<std::string_view> abschnitte = teile(alles, '\x01');

  std::vector<std::string> argumente = {"zendrak"};
  if (!abschnitte[0].empty())
    for (std::string_view a : teile(abschnitte[0], '\n')) {
      // At most 16 arguments after the program name.
      if (argumente.size() > 16) break;
      argumente.emplace_back(a == "@" ? std::string_view(stapelpfad) : a);
    }
  std::vector<char *> argv;
  // argv points into argumente's strings, so argumente must not change after this.
  for (std::string &a : argumente) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The batch file is only closed here, so the run can open it by path through "@".
  std::FILE *stapel = lesestrom(abschnitte.size() > 2 ? abschnitte[2] : std::string_view(), stapelpfad);
  if (stapel != nullptr) std::fclose(stapel);
  std::FILE *ein = lesestrom(abschnitte.size() > 1 ? abschnitte[1] : std::string_view(), eingabepfad);
  std::FILE *aus = std::fopen("/dev/null", "w");
  if (ein != nullptr && aus != nullptr) zendrak_run(static_cast<int>(argumente.size()), argv.data(), ein, aus, aus);
  if (ein != nullptr) std::fclose(ein);
  if (aus != nullptr) std::fclose(aus);
  // Both files are removed after each input.
  std::remove(stapelpfad.c_str());
  std::remove(eingabepfad.c_str());
  return 0;
}
