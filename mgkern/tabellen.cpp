// Mass tables of the evaluator, with the index of the mass table by first letters.
#include "tabellen.h"

#include <algorithm>

namespace mgkern {
namespace {

// The scan takes the first row whose symbol begins the text, so a longer symbol must stand before its prefix.
constexpr bool laengere_zuerst(std::span<const Massenzeile> zeilen) {
  // Compares each row with every row after it. A later row that is longer and begins with the
  // earlier row's symbol fails the check, because the scan would stop at the shorter one first.
  // For example, Ace before Ac passes, but Ac before Ace would fail.
  for (std::size_t i = 0; i < zeilen.size(); ++i)
    for (std::size_t j = i + 1; j < zeilen.size(); ++j)
      if (zeilen[j].symbol.size() > zeilen[i].symbol.size() && zeilen[j].symbol.starts_with(zeilen[i].symbol))
        return false;
  // Reached only when no such pair exists; this quadratic check runs only in the compile-time
  // assertion.
  return true;
}

// Fills one cell per row from the first two characters of its symbol and appends the row there, so
// the candidates of a cell keep table order and the longer-before-prefix rule holds inside each
// cell. For example, Fmoc (row 41) and then Fm (row 42) both land in paare[5][12], as {41, 4,
// {'o','c'}} and then {42, 2, {0, 0}}.
constexpr Buchstabenindex baue_index(std::span<const Massenzeile> zeilen) {
  // Value-initialised, so every cell starts with anzahl 0 and the first candidate of a cell goes
  // to slot 0.
  Buchstabenindex index{};
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    const std::string_view s = zeilen[i].symbol;
    // The subscripts are in range, and the append below stays within four slots, only because
    // index_passt has approved the same table; the static_assert on it must stay in front of every
    // call.
    Paarzelle &zelle =
        index.paare[static_cast<std::size_t>(s[0] - 'A')][static_cast<std::size_t>(Buchstabenindex::spalte(s[1]))];
    Kandidat &k = zelle.kandidaten[zelle.anzahl++];
    // A row number fits in unsigned char because the table has 135 rows.
    k.zeile = static_cast<unsigned char>(i);
    k.laenge = static_cast<unsigned char>(s.size());
    // The third and fourth characters are stored so that a scan can tell candidates of one cell
    // apart without reading the table row; a shorter symbol gets '\0' there.
    k.rest = {s.size() > 2 ? s[2] : '\0', s.size() > 3 ? s[3] : '\0'};
  }
  return index;
}

// Every symbol has at least two characters that the index can take, and no cell overflows.
constexpr bool index_passt(std::span<const Massenzeile> zeilen) {
  // Entries per cell, laid out like Buchstabenindex::paare: 26 capitals, each with 27
  // second-character columns.
  std::array<std::array<std::size_t, 27>, 26> anzahl{};
  for (const Massenzeile &z : zeilen) {
    const std::string_view s = z.symbol;
    // Fails when a symbol is shorter than 2 or longer than 4 characters, since Kandidat holds only
    // two more characters. It also fails when the first character is not a capital, or when the
    // second is neither a small letter nor Z. One-letter symbols therefore belong in
    // einzelzeichen.
    if (s.size() < 2 || s.size() > 4 || s[0] < 'A' || s[0] > 'Z' || Buchstabenindex::spalte(s[1]) < 0) return false;
    // More than four rows in one cell would overflow Paarzelle::kandidaten; C has the most rows,
    // but they spread over different second letters.
    if (++anzahl[static_cast<std::size_t>(s[0] - 'A')][static_cast<std::size_t>(Buchstabenindex::spalte(s[1]))] > 4)
      return false;
  }
  // When this holds, baue_index can use every symbol's characters as subscripts without further
  // checks.
  return true;
}

}  // namespace

// clang-format off
constexpr std::array<Massenzeile, anzahl_massenzeilen> mgtabelle = {{
    {"Ace",  43.04522,  43.018375 }, // acetyl
    {"Ac",   227.0278,  227.0278  }, // actinium
    {"Ag",   107.8682,  106.90497 },
    {"Ala",  71.0788,   71.037095 },
    {"Al",   26.9815,   26.9815   },
    {"Aib",  85.10568,  85.052745 },
    {"Aha",  126.11784, 126.05413 },
    {"Arg",  156.18748, 156.10108 },
    {"Ar",   39.948,    39.96238  },
    {"Asn",  114.10384, 114.04289 },
    {"Asp",  115.0886,  115.026895},
    {"As",   74.9216,   74.9216   },
    {"Am",   243.0614,  243.0614  },
    {"At",   209.9871,  209.9871  },
    {"Au",   196.9665,  196.9665  },
    {"Ba",   137.327,   137.90501 },
    {"Be",   9.01218,   9.01218   },
    {"Bi",   208.9804,  208.9804  },
    {"Bk",   247.0703,  247.0703  },
    {"Br",   79.909,    78.91835  },
    {"Boc",  101.12526, 101.060225},
    {"Bzl",  91.13258,  91.054775 },
    {"Bu",   57.11546,  57.070425 },
    {"Ca",   40.078,    39.96259  },
    {"Cd",   112.411,   113.90357 },
    {"Ce",   140.115,   139.90528 },
    {"Cf",   251.0796,  251.0796  },
    {"Cl",   35.453,    34.96885  },
    {"Cm",   247.0703,  247.0703  },
    {"Cp",   65.0947,   65.039125 },
    {"Cr",   51.9961,   51.94051  },
    {"Cs",   132.9051,  132.9051  },
    {"Co",   58.9332,   58.9332   },
    {"Cu",   63.546,    62.9296   },
    {"Cys",  103.1448,  103.009165},
    {"Dy",   162.5,     162.5     },
    {"Er",   167.26,    167.26    },
    {"Es",   252.0829,  252.0829  },
    {"Et",   29.0617,   29.039125 },
    {"Eu",   151.965,   151.965   },
    {"Fe",   55.847,    55.93493  },
    {"Fmoc", 223.25114, 223.075875},
    {"Fm",   257.0951,  257.0951  },
    {"Fr",   223.0197,  223.0197  },
    {"Ga",   69.723,    68.92568  },
    {"Gd",   157.25,    157.25    },
    {"Ge",   72.61,     73.92115  },
    {"Gly",  57.05192,  57.021445 },
    {"Gln",  128.13072, 128.05854 },
    {"Glu",  129.11548, 129.042545},
    {"He",   4.002602,  4.002604  },
    {"Hf",   178.49,    179.94681 },
    {"Hg",   200.59,    201.97063 },
    {"Ho",   164.9303,  164.9303  },
    {"His",  137.14108, 137.058885},
    {"Ile",  113.15944, 113.084045},
    {"In",   114.82,    114.90407 },
    {"Ir",   192.22,    192.96328 },
    {"Kr",   83.8,      83.9115   },
    {"La",   138.9055,  138.90606 },
    {"Li",   6.941,     7.016005  },
    {"Lr",   260.1053,  260.1053  },
    {"Lu",   174.967,   174.967   },
    {"Leu",  113.15944, 113.084045},
    {"Lys",  128.17408, 128.09494 },
    {"Md",   258.0986,  258.0986  },
    {"Met",  131.19856, 131.040465},
    {"Me",   15.03482,  15.023475 },
    {"Mg",   24.305,    23.98505  },
    {"Mn",   54.938,    54.938    },
    {"Mo",   95.94,     97.90551  },
    {"Mz",   269.27982, 269.092565},
    {"MZ",   269.27982, 269.092565},
    {"Na",   22.9897,   22.98977  },
    {"Nb",   92.90638,  92.90638  },
    {"Nd",   144.24,    141.90748 },
    {"Ne",   20.1797,   19.99244  },
    {"Ni",   58.69,     57.93534  },
    {"No",   259.1009,  259.1009  },
    {"Np",   237.0482,  237.0482  },
    {"Oha",  188.18872, 188.06978 },
    {"Os",   190.2,     191.96141 },
    {"Pa",   231.0359,  231.0359  },
    {"Pbf",  253.34218, 253.089795},
    {"Pb",   207.2,     207.97664 },
    {"Pd",   106.42,    105.9032  },
    {"Phe",  147.17656, 147.068395},
    {"Ph",   77.1057,   77.039125 },
    {"Pm",   146.9151,  146.9151  },
    {"Po",   208.9824,  208.9824  },
    {"Pro",  97.11668,  97.052745 },
    {"Pr",   140.9077,  140.9077  },
    {"Pt",   195.08,    194.96482 },
    {"Pu",   244.0642,  244.0642  },
    {"Pz",   239.25354, 239.082015},
    {"PZ",   239.25354, 239.082015},
    {"Ra",   226.0254,  226.0254  },
    {"Rb",   85.4678,   84.91171  },
    {"Re",   186.207,   186.95596 },
    {"Rh",   102.9055,  102.9055  },
    {"Rn",   222.0176,  222.0176  },
    {"Ru",   101.07,    101.07    },
    {"Sb",   121.75,    120.90375 },
    {"Sc",   44.95591,  44.95591  },
    {"Ser",  87.0782,   87.031995 },
    {"Se",   78.96,     79.91651  },
    {"Si",   28.0855,   27.9769   },
    {"Sm",   150.36,    150.36    },
    {"Sn",   118.71,    119.90213 },
    {"Sr",   87.62,     87.90561  },
    {"Ta",   180.9479,  180.9479  },
    {"Tb",   158.9253,  158.9253  },
    {"Tc",   98.9063,   98.9063   },
    {"Te",   127.6,     129.9067  },
    {"Thr",  101.10508, 101.047645},
    {"Th",   232.0381,  232.0381  },
    {"Ti",   47.88,     47.94795  },
    {"Tl",   204.3833,  204.97446 },
    {"Tm",   168.9342,  168.9342  },
    {"Trp",  186.2132,  186.07929 },
    {"Tyr",  163.17596, 163.063295},
    {"Val",  99.13256,  99.068395 },
    {"Xe",   131.29,    131.90416 },
    {"Yb",   173.04,    173.93902 },
    {"Zn",   65.39,     63.92915  },
    {"Zr",   91.224,    89.90432  },
    {"Rf",   261.1087,  261.1087  },
    {"Db",   262.1138,  262.1138  },
    {"Sg",   263.1182,  263.1182  },
    {"Bh",   262.1229,  262.1229  },
    {"Hs",   265.0,     265.0     },
    {"Mt",   268.0,     268.0     },
    {"Ds",   281.0,     281.0     },
    {"Rg",   280.0,     280.0     },
    {"Cn",   285.0,     285.0     },
}};
// clang-format on

static_assert(laengere_zuerst(mgtabelle));
// Checked at compile time, before massenindex is built from the same table, so a new row that
// would break the index stops the build.
static_assert(index_passt(mgtabelle));
// Code that recognises actinium by row zeile_actinium stays correct only while Ac sits at that
// row, so inserting or reordering rows above it fails here.
static_assert(mgtabelle[zeile_actinium].symbol == "Ac");

// baue_index is constexpr and mgtabelle is constexpr, so the index is computed from the table as
// it stands after the assertions above.
const Buchstabenindex massenindex = baue_index(mgtabelle);

// Masses of the symbols of one letter, by letter; 0 where the letter alone is no symbol.
// clang-format off
constexpr std::array<Zeichenmassen, 26> einzelzeichen = {{
    {0.0,       0.0       }, // A
    {10.811,    11.0093   }, // B
    {12.011,    12.0      }, // C
    {2.014102,  2.014102  }, // D deuterium
    {0.0,       0.0       }, // E
    {18.9984,   18.9984   }, // F
    {0.0,       0.0       }, // G
    {1.00794,   1.007825  }, // H
    {126.9044,  126.9044  }, // I
    {126.9044,  126.9044  }, // J iodine
    {39.0983,   38.9637   }, // K
    {0.0,       0.0       }, // L
    {0.0,       0.0       }, // M
    {14.0067,   14.00307  }, // N
    {15.9994,   15.9949   }, // O
    {30.9738,   30.9738   }, // P
    {0.0,       0.0       }, // Q
    {0.0,       0.0       }, // R
    {32.066,    31.97207  }, // S
    {3.01605,   3.01605   }, // T tritium
    {238.0289,  238.05076 }, // U
    {50.9415,   50.94398  }, // V
    {183.85,    183.95099 }, // W
    {0.0,       0.0       }, // X
    {88.9059,   88.90543  }, // Y
    {135.14238, 135.044575}, // Z benzyloxycarbonyl
}};
// clang-format on

}  // namespace mgkern
