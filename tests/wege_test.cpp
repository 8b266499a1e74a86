// The short way for plain peptide notation against the general scans, over every residue letter (alone, in
// pairs and all together) and every end group the notation allows, with texts just outside the form.
#include "wege.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tabellen.h"

namespace {

TEST(KurzerWeg, GleichDemAllgemeinenUeberAlleResteUndEndgruppen) {
  std::vector<std::string> ketten = {"", "ACDEFGHIKLMNPQRSTVWYBJOUXZ"};
  for (char a = 'A'; a <= 'Z'; ++a) {
    ketten.push_back(std::string(1, a));
    for (char b = 'A'; b <= 'Z'; ++b) ketten.push_back(std::string{a, b});
  }
  ketten.push_back(std::string(505, 'G'));  // the longest text the short way takes ...
  ketten.push_back(std::string(506, 'G'));  // ... and one beyond
  // The notation's end groups, and neighbours that must go the general way.
  const std::vector<std::string> anfaenge = {"H~", "Ace~", "Ac~", "h~", "H ~", "~"};
  const std::vector<std::string> enden = {"~OH", "~NH2", "~OH2", "~NH", "~OH ", "~"};
  int kurz = 0;
  int kurz_normiert = 0;
  int in_einem_gang = 0;
  for (const std::string &anfang : anfaenge)
    for (const std::string &kette : ketten)
      for (const std::string &ende : enden) {
        const std::string text = anfang + kette + ende;
        ASSERT_TRUE(wege::auswerten(text, true) == wege::auswerten(text, false)) << text;
        in_einem_gang += wege::peptidwerte_pruefen(text) ? 1 : 0;
        mgkern::Kurzantwort antwort{};
        kurz += mgkern::kurzer_weg(text.c_str(), {.frage = mgkern::Kurzfrage::masse}, antwort) ? 1 : 0;
        std::string normiert(4 * text.size() + 1, '\0');
        formel_normieren(text.c_str(), normiert.data(), static_cast<int>(text.size() + 1),
                         static_cast<int>(normiert.size()));
        kurz_normiert +=
            mgkern::kurzer_weg(normiert.c_str(), {.frage = mgkern::Kurzfrage::normierte_masse}, antwort) ? 1 : 0;
      }
  // The comparison must have seen the short way: the empty chain and every chain of the 23 residues with a
  // formula, under the four regular end-group pairs, and the long chains up to 511 characters in all (H~ with
  // 505 G and ~OH or ~NH2, H~ with 506 G and ~OH).
  EXPECT_EQ(kurz, 4 * (1 + 23 + 23 * 23) + 3);
  EXPECT_EQ(in_einem_gang, kurz);  // the one pass takes the same texts
  // The normalised form has no length limit, and blanks are gone: "H ~" and "~OH " give "H-" and "-OH" too.
  // Three beginnings, three ends, and every chain but the one with U, X and Z.
  EXPECT_EQ(kurz_normiert, 3 * 3 * (1 + 23 + 23 * 23 + 2));
}

}  // namespace
