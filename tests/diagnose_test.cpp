// Diagnostics channel: the caller's buffers, the counters, cutting to size and the standard-output path.
#include <array>
#include <string>

#include "kern_hilfen.h"

namespace {

using Diagnose = KernTest;

const std::string lang_q(1200, 'Q');  // as long as the rest of a formula can be
constexpr const char *symbol_format = "ungueltiges Symbol: %s in getsummenformel()";

TEST_F(Diagnose, ResetLeertPufferUndZaehler) {
  fehler.text.fill('x');
  fehler.text.back() = '\0';
  warnung.text.fill('x');
  warnung.text.back() = '\0';
  fehler1("A");
  set_actinium_warnung();
  set_actinium_warnung();
  EXPECT_EQ(get_actinium_warnung(), 2);
  EXPECT_EQ(mgkern::errorflag, 1);  // the actinium counter is no error

  neu_beginnen();
  EXPECT_EQ(fehler.inhalt(), "");
  EXPECT_EQ(warnung.inhalt(), "");
  EXPECT_EQ(mgkern::errorflag, 0);
  EXPECT_EQ(get_actinium_warnung(), 0);
}

TEST_F(Diagnose, LetzteMeldungBleibtAlleFehlerZaehlen) {
  fehler1("A");
  fehler1("B");
  EXPECT_EQ(fehler.inhalt(), "B");
  EXPECT_EQ(mgkern::errorflag, 2);

  warnung1("erste Warnung");
  warnung1("zweite");
  EXPECT_EQ(warnung.inhalt(), "zweite");
  EXPECT_EQ(fehler.inhalt(), "B");
  EXPECT_EQ(mgkern::errorflag, 2);  // warnings are not counted
}

TEST_F(Diagnose, MeldungenWerdenZusammengesetzt) {
  struct Fall {
    void (*melden)();
    std::string_view erwartet;
  };
  // clang-format off
  const Fall faelle[] = {
      {[] { fehler1("fehlende Klammer"); },             "fehlende Klammer"                             },
      {[] { fehler1("100% %s"); },                      "100% %s"                                      },
      {[] { fehler2("Unbekannt:", "Qx"); },             "Unbekannt:Qx"                                 },
      {[] { fehler2("Unbekannt:", ""); },               "Unbekannt:"                                   },
      {[] { fehler2("Unbekannt:", "%s%d%n"); },         "Unbekannt:%s%d%n"                             },
      {[] { fehler0("Sonderzeichen ignoriert", '%'); }, "Sonderzeichen ignoriert %"                    },
      {[] { fehler1s(symbol_format, "h2o"); },          "ungueltiges Symbol: h2o in getsummenformel()" },
      {[] { fehler1s(symbol_format, "+5%d"); },         "ungueltiges Symbol: +5%d in getsummenformel()"},
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.erwartet);
    neu_beginnen();
    f.melden();
    EXPECT_EQ(fehler.inhalt(), f.erwartet);
    EXPECT_EQ(mgkern::errorflag, 1);
    EXPECT_EQ(warnung.inhalt(), "");
  }
}

TEST_F(Diagnose, LangeMeldungWirdAufPufferGekuerzt) {
  struct Fall {
    const char *name;
    void (*melden)();
    std::string_view anfang;  // the message is this and then lang_q; the buffer keeps its first 79 characters
    bool ist_warnung;
  };
  // clang-format off
  const Fall faelle[] = {
      {"fehler1",  [] { fehler1(lang_q.c_str()); },                 "",                     false},
      {"fehler2",  [] { fehler2("Unbekannt:", lang_q.c_str()); },   "Unbekannt:",           false},
      {"fehler0",  [] { fehler0(lang_q.c_str(), 'x'); },            "",                     false},
      {"fehler1s", [] { fehler1s(symbol_format, lang_q.c_str()); }, "ungueltiges Symbol: ", false},
      {"warnung1", [] { warnung1(lang_q.c_str()); },                "",                     true },
  };
  // clang-format on
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.name);
    neu_beginnen();
    f.melden();
    const Meldepuffer &puffer = f.ist_warnung ? warnung : fehler;
    EXPECT_EQ(puffer.inhalt(), (std::string(f.anfang) + lang_q).substr(0, 79));
    EXPECT_TRUE(puffer.waechter_heil());
    EXPECT_EQ(mgkern::errorflag, f.ist_warnung ? 0 : 1);
  }
}

// error_reset_n takes the sizes: each buffer keeps its size minus one; composed messages pass through the
// 400-byte work buffer and keep at most 399 characters even when the caller's buffer is larger.
TEST_F(Diagnose, GroessenDesAufrufersGelten) {
  std::array<char, 16> klein{};
  std::array<char, 4> winzig{};
  klein.fill('#');
  winzig.fill('#');
  error_reset_n(klein.data(), 8, winzig.data(), 1);
  EXPECT_EQ(klein[0], '\0');
  EXPECT_EQ(winzig[0], '\0');

  fehler1("Unbekannt:");
  warnung1("Hinweis: Ac = Actinium, Ace = Acetyl");
  EXPECT_STREQ(klein.data(), "Unbekan");
  EXPECT_EQ(winzig[0], '\0');
  EXPECT_EQ(std::string_view(klein.data() + 8, 8), "########");
  EXPECT_EQ(std::string_view(winzig.data() + 1, 3), "###");

  std::array<char, 1000> gross{};
  error_reset_n(gross.data(), gross.size(), nullptr, 0);
  fehler1(lang_q.c_str());
  EXPECT_EQ(std::strlen(gross.data()), 999u);
  fehler2("Unbekannt:", lang_q.c_str());
  EXPECT_EQ(std::string_view(gross.data()), ("Unbekannt:" + lang_q).substr(0, 399));
  fehler0(lang_q.c_str(), 'x');
  EXPECT_EQ(std::strlen(gross.data()), 399u);
  fehler1s(symbol_format, lang_q.c_str());  // composed whole, then cut to the caller's buffer
  EXPECT_EQ(std::string_view(gross.data()), ("ungueltiges Symbol: " + lang_q + " in getsummenformel()").substr(0, 999));
  EXPECT_EQ(mgkern::errorflag, 4);
  error_reset(nullptr, nullptr);  // the local buffers end here
}

// A caller may hand the channel a text that lies in its own error buffer: format and argument stay readable.
TEST_F(Diagnose, TextImEigenenPuffer) {
  std::array<char, 200> puffer{};
  error_reset_n(puffer.data(), puffer.size(), nullptr, 0);
  const std::string format = "%s und noch ein Text dahinter";
  format.copy(puffer.data(), format.size());
  puffer[format.size()] = '\0';
  fehler1s(puffer.data(), "ARGUMENT");
  EXPECT_STREQ(puffer.data(), "ARGUMENT und noch ein Text dahinter");
  fehler1s("<%s>", puffer.data() + 9);
  EXPECT_STREQ(puffer.data(), "<und noch ein Text dahinter>");
  fehler1(puffer.data() + 1);
  EXPECT_STREQ(puffer.data(), "und noch ein Text dahinter>");
  error_reset(nullptr, nullptr);
}

TEST_F(Diagnose, OhnePufferGehenFehlerAufStandardausgabe) {
  error_reset(nullptr, nullptr);
  testing::internal::CaptureStdout();
  fehler1("x");
  warnung1("y");  // dropped
  fehler2("Unbekannt:", "Qx");
  fehler0("Sonderzeichen ignoriert", '#');
  fehler1s(symbol_format, "h2o");  // no line end added
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "x\nUnbekannt:Qx\nSonderzeichen ignoriert #\nungueltiges Symbol: h2o in getsummenformel()");
  EXPECT_EQ(mgkern::errorflag, 4);

  testing::internal::CaptureStdout();
  fehler2("Unbekannt:", lang_q.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), ("Unbekannt:" + lang_q).substr(0, 399) + "\n");
}

TEST_F(Diagnose, WarnungOhnePufferGehtVerloren) {
  error_reset(fehler.text.data(), nullptr);
  testing::internal::CaptureStdout();
  warnung1("Isotope werden nicht in der Summenformel eingefuegt");
  fehler1("Klammerfehler");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(fehler.inhalt(), "Klammerfehler");
  EXPECT_EQ(mgkern::errorflag, 1);
}

}  // namespace
