// The kernel's two ways for one text, side by side: the short ways for plain peptide notation (and its
// normalised form) and the general scans. Both must give the same for every text: each double to the bit, each sum
// formula, each end position and every diagnostic. Likewise peptidwerte, the one pass over such a peptide, against
// the single calls it stands for. Shared by the differential fuzzer and the tests.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mgkern.h"
#include "tabellen.h"

namespace wege {

struct Meldungen {
  std::string fehler, warnung;
  int fehlerzahl = 0;
  int actinium = 0;
  bool operator==(const Meldungen &) const = default;
};

struct Ergebnis {
  // calculate_mol_weight by mode (see modi), once from a fresh channel and once after an Ac was read.
  std::array<std::uint64_t, 8> massen{};
  std::array<Meldungen, 8> massenmeldungen{};
  // getsummenformel by pflag (0, 1, 2) and Cys choice (Trt, Mmt): the text, the end's offset (-1: not stored).
  std::array<std::string, 6> summen{};
  std::array<long, 6> enden{};
  std::array<Meldungen, 6> summenmeldungen{};
  // mol_weight by mode on the text and on its normalised copy: the mass's bits and the end's offset.
  std::array<std::uint64_t, 8> direkt{};
  std::array<long, 8> direkt_enden{};
  std::array<Meldungen, 8> direkt_meldungen{};
  bool operator==(const Ergebnis &) const = default;
};

// Evaluates the text one way; leaves the kernel with no buffers, pflag 0 and Trt.
inline Ergebnis auswerten(const std::string &text, bool kurz) {
  const int vorher = kurze_wege_schalten(kurz ? 1 : 0);
  std::array<char, MGKERN_MELDUNG_GROESSE> fehler{};
  std::array<char, MGKERN_MELDUNG_GROESSE> warnung{};
  const auto meldungen = [&] {
    return Meldungen{fehler.data(), warnung.data(), get_errorflag(), get_actinium_warnung()};
  };
  constexpr std::array<int, 4> modi = {0, 1, 2, -1};  // the mode's bit 0 picks the column; others must not matter
  Ergebnis e;
  for (std::size_t i = 0; i < 8; ++i) {
    error_reset(fehler.data(), warnung.data());
    if (i >= 4) calculate_mol_weight("Ac", 0);  // an Ac read before adds the hint to a later weighing too
    e.massen[i] = std::bit_cast<std::uint64_t>(calculate_mol_weight(text.c_str(), modi[i % 4]));
    e.massenmeldungen[i] = meldungen();
  }
  for (std::size_t i = 0; i < 6; ++i) {
    error_reset(fehler.data(), warnung.data());
    pflag = static_cast<int>(i % 3);
    cys_schutzgruppe_waehlen(i < 3 ? MGKERN_CYS_TRT : MGKERN_CYS_MMT);
    const char *ende = nullptr;
    char *summe = getsummenformel(text.c_str(), &ende);
    e.summen[i] = summe != nullptr ? summe : "(null)";
    std::free(summe);
    e.enden[i] = ende != nullptr ? static_cast<long>(ende - text.c_str()) : -1;
    e.summenmeldungen[i] = meldungen();
  }
  std::string normiert(4 * text.size() + 1, '\0');
  formel_normieren(text.c_str(), normiert.data(), static_cast<int>(text.size() + 1), static_cast<int>(normiert.size()));
  for (std::size_t i = 0; i < 8; ++i) {
    error_reset(fehler.data(), warnung.data());
    std::string eingabe = i < 4 ? text : std::string(normiert.c_str());
    char *ende = nullptr;
    e.direkt[i] = std::bit_cast<std::uint64_t>(mol_weight(eingabe.data(), &ende, modi[i % 4]));
    e.direkt_enden[i] = static_cast<long>(ende - eingabe.data());
    e.direkt_meldungen[i] = meldungen();
  }
  error_reset(nullptr, nullptr);
  pflag = 0;
  cys_schutzgruppe_waehlen(MGKERN_CYS_TRT);
  kurze_wege_schalten(vorher);
  return e;
}

// peptidwerte against the single calls by the general way, under both Cys choices: where it answers, each value
// must be theirs to the bit, none of them may report anything, and it must fit the normalised text to the byte.
// It must not touch the diagnostics or pflag. Returns whether it answered; a difference aborts.
inline bool peptidwerte_pruefen(const std::string &text) {
  const auto pruefe = [&text](bool bedingung, const char *was) {
    if (bedingung) return;
    std::fprintf(stderr, "peptidwerte differs for \"%s\": %s\n", text.c_str(), was);
    std::abort();
  };
  std::array<char, MGKERN_MELDUNG_GROESSE> fehler{};
  std::array<char, MGKERN_MELDUNG_GROESSE> warnung{};
  bool geantwortet = false;
  for (const int cys : {MGKERN_CYS_TRT, MGKERN_CYS_MMT}) {
    cys_schutzgruppe_waehlen(cys);
    error_reset(fehler.data(), warnung.data());
    warnung1("vorher");
    pflag = 7;
    mgkern_peptidwerte w{};
    std::string normiert(4 * text.size() + 8, 'x');
    const int ja = peptidwerte(text.c_str(), normiert.data(), normiert.size(), &w);
    pruefe(pflag == 7 && std::string_view(warnung.data()) == "vorher" && fehler[0] == '\0' && get_errorflag() == 0 &&
               get_actinium_warnung() == 0,
           "touched the channel or pflag");
    if (ja == 0) continue;
    geantwortet = true;
    normiert.resize(normiert.find('\0'));

    const int vorher = kurze_wege_schalten(0);
    error_reset(fehler.data(), warnung.data());
    std::string allgemein(4 * text.size() + 1, '\0');
    formel_normieren(text.c_str(), allgemein.data(), static_cast<int>(text.size() + 1),
                     static_cast<int>(allgemein.size()));
    allgemein.resize(allgemein.find('\0'));
    pruefe(normiert == allgemein, "normalised text");
    pruefe(klammertest(allgemein.c_str()) == 0, "brackets");
    char *ende = nullptr;
    pruefe(
        std::bit_cast<std::uint64_t>(mol_weight(allgemein.data(), &ende, 0)) == std::bit_cast<std::uint64_t>(w.mittel),
        "average mass");
    pruefe(std::bit_cast<std::uint64_t>(mol_weight(allgemein.data(), &ende, 1)) == std::bit_cast<std::uint64_t>(w.iso),
           "isotopic mass");
    for (const int p : {0, 1}) {
      pflag = p;
      char *summe = getsummenformel(text.c_str(), nullptr);
      pruefe(summe != nullptr && std::string_view(summe) == (p == 0 ? w.summe : w.summe_sg), "sum formula");
      if (p == 1) {
        pruefe(std::bit_cast<std::uint64_t>(mol_weight(summe, &ende, 0)) == std::bit_cast<std::uint64_t>(w.mittel_sg),
               "protected average mass");
        pruefe(std::bit_cast<std::uint64_t>(mol_weight(summe, &ende, 1)) == std::bit_cast<std::uint64_t>(w.iso_sg),
               "protected isotopic mass");
      }
      std::free(summe);
    }
    pruefe(fehler[0] == '\0' && warnung[0] == '\0' && get_errorflag() == 0 && get_actinium_warnung() == 0,
           "the single calls report");
    kurze_wege_schalten(vorher);

    // The normalised text needs its length and a terminator, no more.
    mgkern_peptidwerte knapp{};
    pruefe(peptidwerte(text.c_str(), normiert.data(), normiert.size() + 1, &knapp) == 1 &&
               peptidwerte(text.c_str(), normiert.data(), normiert.size(), &knapp) == 0,
           "the normalised text's room");
  }
  error_reset(nullptr, nullptr);
  pflag = 0;
  cys_schutzgruppe_waehlen(MGKERN_CYS_TRT);
  return geantwortet;
}

}  // namespace wege
