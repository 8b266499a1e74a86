// Runs a fuzz harness once on each file named on the command line: the committed corpus and findings as tests.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse);

int main(int argc, char **argv) {
  int gelaufen = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream datei(argv[i], std::ios::binary);
    if (!datei) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    const std::vector<char> inhalt((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(inhalt.data()), inhalt.size());
    ++gelaufen;
  }
  std::printf("%d inputs ran\n", gelaufen);
  return 0;
}
