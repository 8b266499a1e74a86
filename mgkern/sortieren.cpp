// Sorts the entries of a sum formula alphabetically by element symbol, by insertion.
#include <array>
#include <cstdlib>
#include <cstring>

#include "tabellen.h"

using namespace mgkern;

namespace {

std::array<char, 40> sym{};

// Length of the entry at p: its first character and everything up to the next capital or the end.
std::size_t eintragslaenge(const char *p) {
  if (*p == '\0') return 0;
  std::size_t n = 1;
  while (p[n] != '\0' && !ist_gross(p[n])) ++n;
  return n;
}

}  // namespace

extern "C" {

char *getsymbolundzahl(char **cursor) {
  sym.fill('\0');
  if (cursor == nullptr || *cursor == nullptr) return sym.data();
  const std::size_t n = eintragslaenge(*cursor);
  std::memcpy(sym.data(), *cursor, std::min(n, sym.size() - 1));  // a longer entry is cut to the buffer
  *cursor += n;
  return sym.data();
}

void einfuegen(char *position, const char *entry) {
  const std::size_t n = std::strlen(entry);
  std::memmove(position + n, position, std::strlen(position) + 1);
  std::memcpy(position, entry, n);
}

void einsortieren(char *sorted, const char *entry) {
  const auto k1 = static_cast<unsigned char>(entry[0]);
  const auto k2 = static_cast<unsigned char>(ist_klein(entry[0] != '\0' ? entry[1] : 0) ? entry[1] : 0);
  char *p = sorted;
  while (*p != '\0') {
    const auto s1 = static_cast<unsigned char>(p[0]);
    const auto s2 = static_cast<unsigned char>(p[1]);
    if (s1 > k1 || (s1 == k1 && s2 > k2)) {
      einfuegen(p, entry);
      return;
    }
    ++p;
    while (*p != '\0' && !ist_gross(*p)) ++p;
  }
  std::memcpy(p, entry, std::strlen(entry) + 1);
}

void summesortieren(char *formula) {
  if (formula == nullptr) return;
  const std::size_t laenge = std::strlen(formula);
  // An entry too long for the entry buffer would be cut: such a text is left as it is.
  for (const char *p = formula; *p != '\0'; p += eintragslaenge(p))
    if (eintragslaenge(p) > sym.size() - 1) return;
  std::array<char, 401> klein;  // a sum formula of the builder fits here; a longer text gets a buffer of its own
  char *sortiert = laenge < klein.size() ? klein.data() : static_cast<char *>(std::malloc(laenge + 1));
  if (sortiert == nullptr) return;  // left unsorted
  sortiert[0] = '\0';
  char *rest = formula;
  while (*rest != '\0') einsortieren(sortiert, getsymbolundzahl(&rest));
  std::memcpy(formula, sortiert, laenge + 1);
  if (sortiert != klein.data()) std::free(sortiert);
}

}  // extern "C"
