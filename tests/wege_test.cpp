// The short way for plain peptide notation against the general scans, over every residue letter (alone, in
// pairs and all together) and every end group the notation allows, with texts just outside the form; and the
// parts of a text in notation, which the short way and the front end read alike.
#include "wege.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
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

// The chain's capitals are checked eight at a time: a neighbour of their range at any place of a long chain, in
// the last eight too, sends the text the general way.
TEST(KurzerWeg, FremdesZeichenInLangerKette) {
  for (const char fremd : {'@', '[', '`', 'a', '{', '0', ' ', '\x01', '\x80', '\xC1', '\xFF'})
    for (std::size_t stelle = 0; stelle < 19; ++stelle) {
      std::string kette(19, 'G');
      kette[stelle] = fremd;
      const std::string text = "H~" + kette + "~OH";
      ASSERT_TRUE(wege::auswerten(text, true) == wege::auswerten(text, false)) << text;
      EXPECT_FALSE(wege::peptidwerte_pruefen(text)) << text;
    }
}

// A text taken apart: its bytes (a NUL among them where the case says), how many notation_zerlegen may read, and
// the parts, each where it stands in the text; an empty C-terminal group stands where the text ends.
struct Zerlegefall {
  std::string_view text;
  std::size_t laenge;
  bool zerlegt;
  std::string_view n_gruppe, kette, c_gruppe;
  std::size_t c_stelle;
};
constexpr std::size_t bis_nul = SIZE_MAX;

// clang-format off
constexpr Zerlegefall zerlegefaelle[] = {
    {"H~AGC~OH",              bis_nul, true,  "H",  "AGC", "OH",   6},
    {"Ac~AGC~NH2",            bis_nul, true,  "Ac", "AGC", "NH2",  7}, // any group: Ac stays Ac
    {"H~AGC",                 bis_nul, true,  "H",  "AGC", "",     5}, // no second '~'
    {"H~A~OH~X~",             bis_nul, true,  "H",  "A",   "OH~X~", 4}, // later '~' belong to the C-terminal group
    {"~",                     bis_nul, true,  "",   "",    "",     1},
    {"~~",                    bis_nul, true,  "",   "",    "",     2},
    {"H ~ ag ~ x",            bis_nul, true,  "H ", " ag ", " x",  8}, // nothing is checked
    {"AGC",                   bis_nul, false, "",   "",    "",     0},
    {"",                      bis_nul, false, "",   "",    "",     0},
    {{"H\0~A~OH", 7},         bis_nul, false, "",   "",    "",     0}, // the NUL ends the text before the '~'
    {{"H~A\0~OH", 7},         bis_nul, true,  "H",  "A",   "",     3},
    {"H~AGC~OH",              0,       false, "",   "",    "",     0}, // laenge cuts the text
    {"H~AGC~OH",              1,       false, "",   "",    "",     0},
    {"H~AGC~OH",              2,       true,  "H",  "",    "",     2},
    {"H~AGC~OH",              5,       true,  "H",  "AGC", "",     5},
    {"H~AGC~OH",              6,       true,  "H",  "AGC", "",     6},
    {"H~AGC~OH",              7,       true,  "H",  "AGC", "O",    6},
    {"H~AGC~OH",              8,       true,  "H",  "AGC", "OH",   6},
};
// clang-format on

TEST(Notation, ZerlegenInTeileDesTextes) {
  for (const Zerlegefall &f : zerlegefaelle) {
    SCOPED_TRACE(testing::Message() << '"' << f.text << "\" laenge " << f.laenge);
    // Exactly the bytes it may read on the heap (one at least), terminated only where it reads to the NUL: a read
    // past them is caught.
    const std::size_t lesbar = std::max<std::size_t>(std::min(f.laenge, f.text.size()), 1);
    std::vector<char> text(f.text.begin(), f.text.begin() + static_cast<std::ptrdiff_t>(lesbar));
    if (f.laenge == bis_nul) text.push_back('\0');
    const mgkern_notation vorher = {"n", 9, "k", 9, "c", 9};
    mgkern_notation teile = vorher;
    ASSERT_EQ(notation_zerlegen(text.data(), f.laenge, &teile), f.zerlegt ? 1 : 0);
    EXPECT_EQ(notation_zerlegen(text.data(), f.laenge, nullptr), f.zerlegt ? 1 : 0);
    if (!f.zerlegt) {
      EXPECT_EQ(std::memcmp(&teile, &vorher, sizeof teile), 0) << "*teile changed";
      continue;
    }
    EXPECT_EQ(std::string_view(teile.n_gruppe, teile.n_laenge), f.n_gruppe);
    EXPECT_EQ(std::string_view(teile.kette, teile.ketten_laenge), f.kette);
    EXPECT_EQ(std::string_view(teile.c_gruppe, teile.c_laenge), f.c_gruppe);
    EXPECT_EQ(teile.n_gruppe, text.data());
    EXPECT_EQ(teile.kette, text.data() + f.n_gruppe.size() + 1);
    EXPECT_EQ(teile.c_gruppe, text.data() + f.c_stelle);
  }
  EXPECT_EQ(notation_zerlegen(nullptr, bis_nul, nullptr), 0);
}

}  // namespace
