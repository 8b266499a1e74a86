// Baseline for the whole-program benchmark: reads the same input the same way and does nothing else.
// "stapel FILE": the file twice, line by line. "formeln": standard input word by word, and per word the formula
// loop's six lines: its labels, the word three times and four numbers. "formeln_kurz": the two lines per word
// the first yardstick wrote.
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv) {
  if (argc == 3 && std::string(argv[1]) == "stapel") {
    char zeile[402];
    long zeilen = 0, zeichen = 0;
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
      std::FILE *datei = std::fopen(argv[2], "r");
      if (datei == nullptr) return 1;
      while (std::fgets(zeile, sizeof zeile, datei) != nullptr) {
        ++zeilen;
        zeichen += static_cast<long>(std::strlen(zeile));
      }
      std::fclose(datei);
    }
    std::printf("%ld lines, %ld characters\n", zeilen, zeichen);
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "formeln") {
    char wort[400];
    while (std::scanf("%399s", wort) == 1) {
      const double n = static_cast<double>(std::strlen(wort));
      std::printf("Eingegebene Formel: %s\nNormierte Formel: %s\nMolgewicht=%.3f  (%.3f Isotopenrein)\n", wort, wort,
                  n * 1.5, n * 1.25);
      std::printf("Summenformel: %s\nSummenformel mit Seitenketten-Schutzgruppen:\n", wort);
      std::printf("MG mit Seitenketten: Molgewicht=%.3f  (%.3f Isotopenrein)\n", n * 2.5, n * 2.25);
    }
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "formeln_kurz") {
    char wort[400];
    while (std::scanf("%399s", wort) == 1) {
      const double n = static_cast<double>(std::strlen(wort));
      std::printf("Eingegebene Formel: %s\nMolgewicht=%.3f  (%.3f Isotopenrein)\n", wort, n * 1.5, n * 1.25);
    }
    return 0;
  }
  std::fprintf(stderr, "usage: bench_basis stapel FILE | bench_basis formeln[_kurz] < WORDS\n");
  return 2;
}
