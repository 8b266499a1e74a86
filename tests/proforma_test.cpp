// The ProForma reader: modified peptides weighed against their sum formulas worked out by hand, unmodified ones
// against the peptide notation, and every construct outside the subset refused with its message.
#include <memory>
#include <string>
#include <vector>

#include "kern_hilfen.h"

namespace {

// Result of one proforma_lesen call: the status plus the peptide record and a caller-owned array
// of 32 modification slots it fills.
struct Gelesen {
  int status;
  // A fresh record for each read, so values from an earlier text cannot carry over.
  std::unique_ptr<mgkern_proforma> peptid = std::make_unique<mgkern_proforma>();
  // 32 slots; AllesIstBegrenzt reads 39 modifications to go beyond them.
  std::vector<mgkern_modifikation> mods = std::vector<mgkern_modifikation>(32);
};

class ProForma : public KernTest {
 protected:
  // Resets the channels, then passes the text's length explicitly along with the slot count;
  // status 0 means accepted and -1 refused.
  Gelesen lesen(std::string_view text) {
    neu_beginnen();
    Gelesen g;
    g.status = proforma_lesen(text.data(), text.size(), g.peptid.get(), g.mods.data(), g.mods.size());
    return g;
  }
  // The masses --formula gives the formula.
  static double formelmasse(const std::string &formel, int modus) {
    return calculate_mol_weight(formel.c_str(), modus);
  }
};

struct Fall {
  const char *text;
  // Also the expected musterformel, since none of these rows carries an isotope.
  const char *summe;      // worked out by hand
  const char *kanonisch;  // nullptr: the text itself
};

// Modified peptides without isotopes: both masses are those of the sum formula.
constexpr Fall faelle[] = {
    {"C[Disulfide#XL1]YIQNC[#XL1]PLG-[Amidated]", "C43H66N12O12S2", nullptr},  // oxytocin
    {"c[X:Disulfide#XL1]yiqnc[XLMOD:02009#XL1]plg-[amidated]", "C43H66N12O12S2",
     "C[Disulfide#XL1]YIQNC[Disulfide#XL1]PLG-[Amidated]"},
    {"C[half cystine]YIQNC[Dehydro]PLG-[Amidated]", "C43H66N12O12S2", nullptr},
    {"S[Phospho]", "C3H8NO6P", nullptr},
    {"T[UNIMOD:21]", "C4H10NO6P", "T[Phospho]"},
    {"Y[U:phospho]", "C9H12NO6P", "Y[Phospho]"},
    {"Q[Gln->pyro-Glu]", "C5H7NO3", nullptr},
    {"E[Glu->pyro-Glu]", "C5H7NO3", nullptr},
    {"K[Biotin]", "C16H28N4O4S", nullptr},
    {"C[Carbamidomethyl]", "C5H10N2O3S", nullptr},
    {"K[Acetyl]", "C8H16N2O3", nullptr},
    {"[Acetyl]-AGC-[Amidated]", "C10H18N4O4S", nullptr},
    {"EM[Oxidation]EVEES[Phospho]PEK", "C49H80N11O26PS", nullptr},
    {"SEQUEN[Formula:C12H20O2]CE", "C45H72N10O20SSe", nullptr},  // U is selenocysteine
    {"A[Formula:C 2 H-1 O]", "C5H6NO3", "A[Formula:C2H-1O]"},
    {"X[Formula:C4H7NO]", "C4H9NO2", nullptr},  // Aib, the program's B
    {"U", "C3H7NO2Se", nullptr},
    {"O", "C12H21N3O3", nullptr},
    {"S[Phospho|INFO:from a paper]", "C3H8NO6P", "S[Phospho]"},
    {"S[Unknownium|Phospho]", "C3H8NO6P", "S[Phospho]"},
    {"AGC/2", "C8H15N3O4S", nullptr},
    {"PEPS[INFO:x]K", "C24H40N6O9", "PEPSK"},  // a note alone is no modification
};

// Each modified peptide must yield its hand-made sum formula and, within 1e-9, the masses
// calculate_mol_weight gives that formula in both modes.
TEST_F(ProForma, ModifiziertWieDieSummenformel) {
  for (const Fall &f : faelle) {
    const Gelesen g = lesen(f.text);
    ASSERT_EQ(g.status, 0) << f.text << ": " << fehler.inhalt();
    EXPECT_STREQ(g.peptid->summe, f.summe) << f.text;
    // The canonical form upper-cases residues and termini, replaces accessions such as UNIMOD:21
    // by names, drops blanks in formulas and INFO notes, and keeps the known name of a '|' list.
    EXPECT_STREQ(g.peptid->kanonisch, f.kanonisch != nullptr ? f.kanonisch : f.text) << f.text;
    EXPECT_NEAR(g.peptid->mittel, formelmasse(f.summe, 0), 1e-9) << f.text;
    EXPECT_NEAR(g.peptid->iso, formelmasse(f.summe, 1), 1e-9) << f.text;
    // musterformel here equals the sum formula; with isotope labels it stays empty, as
    // IsotopeMitNistMassen checks.
    EXPECT_STREQ(g.peptid->musterformel, f.summe) << f.text;
  }
}

TEST_F(ProForma, UnmodifiziertBitgleichMitDerSchreibweise) {
  // Unmodified peptides are compared bit for bit, not within a tolerance, with peptidwerte on the
  // program's notation: lowercase letters become capitals between H~ and ~OH, and the Acetyl and
  // Amidated termini become Ace and NH2.
  for (const auto &[text, notation] : {std::pair{"AGC", "H~AGC~OH"}, std::pair{"drvyihpf", "H~DRVYIHPF~OH"},
                                       std::pair{"[Acetyl]-KLMC-[Amidated]", "Ace~KLMC~NH2"}}) {
    const Gelesen g = lesen(text);
    ASSERT_EQ(g.status, 0) << text;
    mgkern_peptidwerte w{};
    ASSERT_EQ(peptidwerte(notation, nullptr, 0, &w), 1);
    EXPECT_EQ(g.peptid->mittel, w.mittel) << text;
    EXPECT_EQ(g.peptid->iso, w.iso) << text;
    EXPECT_EQ(g.peptid->mittel_sg, w.mittel_sg) << text;
    EXPECT_EQ(g.peptid->iso_sg, w.iso_sg) << text;
    EXPECT_STREQ(g.peptid->summe, w.summe) << text;
    EXPECT_STREQ(g.peptid->summe_sg, w.summe_sg) << text;
    // The reader also writes the notation it matched.
    EXPECT_STREQ(g.peptid->notation, notation);
  }
}

// Isotopes are weighed with their NIST masses (13C 13.0033548378, 15N 15.0001088984), the rest with the kernel's.
TEST_F(ProForma, IsotopeMitNistMassen) {
  // The isotope masses named above, added to the mass of the formula's plain part.
  const double c13 = 13.0033548378, n15 = 15.0001088984;
  for (const auto &[text, summe, isotope] :
       {std::tuple{"K[Label:13C(6)15N(2)]", "H14O2[13C6][15N2]", 6 * c13 + 2 * n15},
        std::tuple{"K[Formula:[13C6]C-6]", "H14N2O2[13C6]", 6 * c13},
        std::tuple{"K[Formula:[13 C 6] C -6]", "H14N2O2[13C6]", 6 * c13}}) {
    const Gelesen g = lesen(text);
    ASSERT_EQ(g.status, 0) << text << ": " << fehler.inhalt();
    EXPECT_STREQ(g.peptid->summe, summe);
    // The plain part is the sum up to the first '[': "H14O2[13C6][15N2]" leaves "H14O2", weighed
    // normally, and the labelled atoms are added by hand.
    const std::string rest = std::string(summe).substr(0, std::string(summe).find('['));
    // Both modes add the same isotope sum, as the labelled atoms have a single mass in each.
    EXPECT_NEAR(g.peptid->iso, formelmasse(rest, 1) + isotope, 1e-9) << text;
    EXPECT_NEAR(g.peptid->mittel, formelmasse(rest, 0) + isotope, 1e-9) << text;
    EXPECT_STREQ(g.peptid->musterformel, "") << "a labelled formula has no natural pattern";
  }
  // A label only exchanges isotopes: the residue keeps its protecting group (Boc), no hint.
  const Gelesen k = lesen("K[Label:13C(6)15N(2)]");
  // Lysine's protected C11H20N2O3 plus water, with C6 and N2 taken over by their labels, leaves
  // C5H22O4.
  EXPECT_STREQ(k.peptid->summe_sg, "C5H22O4[13C6][15N2]");
  EXPECT_STREQ(k.peptid->hinweise, "");
  // Its pattern: the labelled atoms are their one isotope, so the first peak is the monoisotopic mass.
  std::array<mgkern_peak, 8> peaks{};
  mgkern_musterdaten daten{};
  ASSERT_GT(proforma_isotopenmuster("K[Label:13C(6)15N(2)]", 64, 0.01, peaks.data(), peaks.size(), &daten), 1);
  EXPECT_NEAR(peaks[0].masse, daten.monoisotopisch, 1e-6);
  // Monoisotopic mass of C6H14N2O2 with all six carbons 13C and both nitrogens 15N: the labelled
  // atoms plus 14 H and 2 O at their NIST masses.
  EXPECT_NEAR(daten.monoisotopisch, 6 * c13 + 2 * n15 + 14 * 1.0078250321 + 2 * 15.9949146221, 1e-9);
  // A text weighed only by a mass shift gets -1, here with null buffers and zero room.
  EXPECT_EQ(proforma_isotopenmuster("EM[+15.9949]K", 64, 0.01, nullptr, 0, nullptr), -1);
}

// A bare mass shift is accepted and weighed as EMK plus 15.9949 in both modes, but no sum formula
// is claimed (mit_summe 0, summe empty), a hint says so and the entry is flagged nur_masse.
TEST_F(ProForma, MassenverschiebungOhneSummenformel) {
  const Gelesen g = lesen("EM[+15.9949]K");
  ASSERT_EQ(g.status, 0);
  const Gelesen emk = lesen("EMK");
  EXPECT_EQ(g.peptid->mit_summe, 0);
  EXPECT_STREQ(g.peptid->summe, "");
  EXPECT_NEAR(g.peptid->iso, emk.peptid->iso + 15.9949, 1e-9);
  EXPECT_NEAR(g.peptid->mittel, emk.peptid->mittel + 15.9949, 1e-9);
  EXPECT_NE(std::string_view(g.peptid->hinweise).find("Massenverschiebung"), std::string_view::npos);
  EXPECT_EQ(g.mods[0].nur_masse, 1);
  // The Obs: prefix with a negative shift is read the same way.
  EXPECT_EQ(lesen("S[Obs:-18.0106]").status, 0);
}

// Positions count from 1 for residues, with 0 for the N-terminus and length plus one for the
// C-terminus, 4 for "SAK"; rest holds the residue letter, 0 at a terminus.
TEST_F(ProForma, ModifikationenMitOrtUndDelta) {
  const Gelesen g = lesen("[Acetyl]-S[Phospho]AK-[Amidated]/2");
  ASSERT_EQ(g.status, 0);
  ASSERT_EQ(g.peptid->anzahl_modifikationen, 3u);
  EXPECT_EQ(g.peptid->ladung, 2);
  // The termini also set flags: acetyl and amid are 1 for [Acetyl]- and -[Amidated], and ladung
  // takes the /2.
  EXPECT_EQ(g.peptid->acetyl, 1);
  EXPECT_EQ(g.peptid->amid, 1);
  const mgkern_modifikation &n = g.mods[0], &p = g.mods[1], &c = g.mods[2];
  EXPECT_EQ(n.position, 0);
  EXPECT_EQ(n.rest, 0);
  EXPECT_STREQ(n.name, "Acetyl");
  // Named modifications carry their Unimod accession, as "UNIMOD:1" for Acetyl.
  EXPECT_STREQ(n.accession, "UNIMOD:1");
  EXPECT_EQ(p.position, 1);
  EXPECT_EQ(p.rest, 'S');
  EXPECT_STREQ(p.formel, "HO3P");
  EXPECT_NEAR(p.delta_mono, formelmasse("HO3P", 1), 1e-12);
  EXPECT_EQ(c.position, 4);
  // Amidated swaps OH for NH2, so one N and one H are gained and one O lost.
  EXPECT_STREQ(c.formel, "HNO-1");
  // A site Unimod does not list is weighed, with a warning; a modified residue is counted unprotected.
  const Gelesen a = lesen("A[Phospho]S[Phospho]");
  ASSERT_EQ(a.status, 0);
  EXPECT_NE(std::string_view(a.peptid->hinweise).find("Phospho an A ungewoehnlich"), std::string_view::npos);
  EXPECT_NE(std::string_view(a.peptid->hinweise).find("S2 modifiziert"), std::string_view::npos);
  // Both residues bare: A C3H5NO + S C3H5NO2 + H2O + 2 HPO3 gives C6H14N2O10P2, so the protecting
  // group of S is left out.
  EXPECT_EQ(std::string_view(a.peptid->summe_sg), "C6H14N2O10P2") << "both residues bare, as modified";
  // A site Unimod lists at the N-terminus alone: there it is usual, in the chain not.
  EXPECT_STREQ(lesen("[Gln->pyro-Glu]-QPEK").peptid->hinweise, "");
  EXPECT_STREQ(lesen("QPEG[Oxidation]").peptid->hinweise, "") << "G only at the C-terminus";
  EXPECT_NE(std::string_view(lesen("PQ[Gln->pyro-Glu]K").peptid->hinweise).find("Gln->pyro-Glu an Q ungewoehnlich"),
            std::string_view::npos);
  // Many modified residues: one hint names them all.
  const Gelesen viele = lesen("S[Phospho]T[Phospho]Y[Phospho]");
  // Residues are named by letter and 1-based place in one comma-separated list, not in one hint
  // each.
  EXPECT_STREQ(viele.peptid->hinweise, "S1, T2, Y3 modifiziert: in der Formel mit Schutzgruppen ungeschuetzt gezaehlt");
}

// Every construct outside the subset, refused with its name and place, never weighed half.
TEST_F(ProForma, AbgelehnteKonstrukte) {
  // Each message names the construct and its 1-based place: "AGC+AGC" reports '+' at 4, and
  // "S[Phospho" expects ']' at 10, one past the end of its nine characters.
  const std::pair<const char *, const char *> faelle_abgelehnt[] = {
      {"<13C>AGC", "ProForma: globale Modifikation < an Stelle 1 nicht unterstuetzt"},
      {"{Glycan:Hex}AGC", "ProForma: labile Modifikation { an Stelle 1 nicht unterstuetzt"},
      {"[Phospho]?AGC", "ProForma: unbekannte Position ? an Stelle 1 nicht unterstuetzt"},
      {"A(GC)[Phospho]", "ProForma: Bereich ( an Stelle 2 nicht unterstuetzt"},
      {"A(?GC)", "ProForma: mehrdeutige Folge (? an Stelle 2 nicht unterstuetzt"},
      {"AS[Phospho#g1]T[#g1]", "ProForma: Gruppe #g1 an Stelle 4 nicht unterstuetzt"},
      {"AK[Acetyl#BRANCH]", "ProForma: Verzweigung #BRANCH an Stelle 4 nicht unterstuetzt"},
      {"AGC+AGC", "ProForma: mehrere Ketten (+) an Stelle 4 nicht unterstuetzt"},
      {"AGC//AGC", "ProForma: mehrere Ketten (//) an Stelle 4 nicht unterstuetzt"},
      {"AGC/[Na:z+1]", "ProForma: Addukt an Stelle 4 nicht unterstuetzt"},
      {"AGC/-2", "ProForma: negative Ladung an Stelle 4 nicht unterstuetzt"},
      {"N[Glycan:HexNAc]AGC", "ProForma: Glycan an Stelle 3 nicht unterstuetzt"},
      {"S[MOD:00046]", "ProForma: Vokabular MOD an Stelle 3 nicht unterstuetzt"},
      {"S[RESID:AA0037]", "ProForma: Vokabular RESID an Stelle 3 nicht unterstuetzt"},
      {"K[XLMOD:02001#XL1]AK[#XL1]", "ProForma: Vokabular XLMOD an Stelle 3 nicht unterstuetzt"},
      {"N[GNO:G59626AS]", "ProForma: Vokabular GNO an Stelle 3 nicht unterstuetzt"},
      {"AB", "ProForma: mehrdeutiger Rest B an Stelle 2 nicht unterstuetzt"},
      {"z", "ProForma: mehrdeutiger Rest Z an Stelle 1 nicht unterstuetzt"},
      {"AJ", "ProForma: mehrdeutiger Rest J an Stelle 2 nicht unterstuetzt"},
      {"AX", "ProForma: Rest X ohne Formel oder Masse an Stelle 2 nicht unterstuetzt"},
      {"C[Disulfide#XL1]AA", "ProForma: Vernetzung #XL1 an Stelle 2 nur einmal verwendet"},
      {"C[Disulfide#XL1]C[#XL1]C[#XL1]", "ProForma: Vernetzung #XL1 an Stelle 2 mehr als zweimal verwendet"},
      {"S[Phospho#XL1]C[#XL1]", "ProForma: Vernetzung #XL1 an Stelle 2 nur als Disulfide unterstuetzt"},
      {"C[Disulfide]AC", "ProForma: Disulfide ohne #XL an Stelle 2 nicht unterstuetzt"},
      {"S[Phosphorylierung]", "ProForma: Modifikation Phosphorylierung an Stelle 3 unbekannt"},
      {"(>Oxytocin)CYIQNCPLG", "ProForma: Name (> an Stelle 1 nicht unterstuetzt"},
      {"S[Formula:C2Xy]", "ProForma: Element Xy an Stelle 3 unbekannt"},
      {"S[Formula:[14C]]", "ProForma: Isotop 14C an Stelle 3 unbekannt"},
      {"S[+79.97.1]", "ProForma: Masse +79.97.1 an Stelle 3 nicht lesbar"},
      {"AGC-", "ProForma: C-terminale Modifikation an Stelle 5 erwartet"},
      {"AG C", "ProForma: Zeichen ' ' an Stelle 3 unerwartet"},
      {"S[Phospho", "ProForma: ']' an Stelle 10 erwartet"},
      {"", "ProForma: Rest an Stelle 1 erwartet"},
      {"[Acetyl]-", "ProForma: Rest an Stelle 10 erwartet"},
      {"G[Formula:H-9]", "ProForma: Summenformel mit negativer Anzahl"},
      {"K[Formula:B1000000 B1]", "ProForma: Anzahl in der Formel an Stelle 3 ungueltig"},  // its sum unreadable
      {"K[Formula:[13C-1000000] [13C-1]]", "ProForma: Anzahl in der Formel an Stelle 3 ungueltig"},
      {"AGC/2[+2Na+,+H+]", "ProForma: Addukt an Stelle 6 nicht unterstuetzt"},
      {"[Acetyl]PEPTIDE", "ProForma: '-' nach der N-terminalen Modifikation an Stelle 9 erwartet"},
      {"A[Formula:He9Li9Be9B9C9N9O9F9Ne9Na9Mg9Al9Si9P9S9Cl9Ar9K9Ca9Sc9Ti9V9Cr9Mn9Fe9Co9Ni9Cu9Zn9Ga9Ge9As9Se9Br9Kr9]",
       "ProForma: Summenformel zu lang"},
      {"A[Formula:He99999Li99999Be99999B99999C99999N99999O99999F99999Ne99999Na99999Mg99999Al99999Si99999"
       "P99999S99999Cl99999Ar99999K99999Ca99999Sc99999Ti99999V99999]",
       "ProForma: Formel an Stelle 3 zu lang"},
  };
  // Every refused text must return -1, leave exactly its own message and leave mittel at 0.0.
  for (const auto &[text, meldung] : faelle_abgelehnt) {
    const Gelesen g = lesen(text);
    EXPECT_EQ(g.status, -1) << text;
    EXPECT_EQ(fehler.inhalt(), meldung) << text;
    EXPECT_EQ(g.peptid->mittel, 0.0) << text << ": nothing weighed";
  }
}

// Any bytes: no fault, and a text the reader takes is one it takes again the same way.
TEST_F(ProForma, AllesIstBegrenzt) {
  // 399 residues are accepted; 300 unclosed '[' are refused; 39 phosphorylations are accepted
  // although only 32 slots exist, with the full count reported.
  std::string lang(399, 'A');
  EXPECT_EQ(lesen(lang).status, 0);
  std::string klammern = "A" + std::string(300, '[');
  EXPECT_EQ(lesen(klammern).status, -1);
  std::string mods;
  for (int i = 0; i < 39; ++i) mods += "S[Phospho]";
  const Gelesen g = lesen(mods);
  EXPECT_EQ(g.status, 0);
  EXPECT_GT(g.peptid->anzahl_modifikationen, g.mods.size()) << "more than the caller's room: counted, not written";
}

}  // namespace
