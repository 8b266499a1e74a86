// The page's pictures, drawn as SVG from the program's JSON document: an isotope pattern, the net charge against
// the pH, and a fragment spectrum. Every label is formatted by the program's code (zahl, ganz); coordinates are
// geometry, not figures shown. It comes before the page's script, in one script with it.
"use strict";

const SVG = "http://www.w3.org/2000/svg";

function svgNeu(tag, attribute, text) {
  const element = document.createElementNS(SVG, tag);
  for (const [name, wert] of Object.entries(attribute)) element.setAttribute(name, String(wert));
  if (text !== undefined) element.textContent = text;
  return element;
}

// A tick of an axis: its line and its label, in a group of the class `klasse` (tick-x or tick-y).
function strich(bild, klasse, x1, y1, x2, y2, text, tx, ty, anker) {
  const g = svgNeu("g", { class: klasse });
  g.appendChild(svgNeu("line", { x1, y1, x2, y2, class: "strich" }));
  g.appendChild(svgNeu("text", { x: tx, y: ty, "text-anchor": anker }, text));
  bild.appendChild(g);
}

// A step between ticks from 1, 2, 5 times a power of ten, for at most about `hoechstens` steps over `spanne`.
function schrittweite(spanne, hoechstens) {
  let schritt = 1;
  while (spanne / schritt > hoechstens * 10) schritt *= 10;
  for (;;) {
    for (const faktor of [1, 2, 5]) if (spanne / (schritt * faktor) <= hoechstens) return schritt * faktor;
    schritt *= 10;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The isotope pattern: bars of relative intensity over the mass (or m/z).

function musterZeichnen(bild, peaks, stellen, achsenname) {
  leeren(bild);
  if (peaks.length === 0) return;
  const breite = 560, hoehe = 260, links = 44, rechts = 12, oben = 12, unten = 44;
  const abstand = peaks.length > 1 ? peaks[1].mass - peaks[0].mass : 1; // 1/z for an ion of charge z
  const min = peaks[0].mass - abstand, max = peaks[peaks.length - 1].mass + abstand;
  const x = (m) => links + ((m - min) / (max - min)) * (breite - links - rechts);
  const y = (i) => oben + (1 - i / 100) * (hoehe - oben - unten);
  const balkenBreite = Math.max(2, Math.min(24, ((breite - links - rechts) / (max - min)) * abstand * 0.6));
  bild.appendChild(svgNeu("line", { x1: links, y1: y(0), x2: breite - rechts, y2: y(0), class: "achse" }));
  bild.appendChild(svgNeu("line", { x1: links, y1: y(0), x2: links, y2: y(100), class: "achse" }));
  for (const i of [0, 50, 100]) {
    bild.appendChild(svgNeu("text", { x: links - 6, y: y(i) + 4, "text-anchor": "end" }, ganz(i)));
  }
  bild.appendChild(svgNeu("text", { x: 4, y: oben + 8 }, "%"));
  const jederWievielte = Math.ceil(peaks.length / 6); // labels of up to eight digits must not touch
  peaks.forEach((p, n) => {
    const balken = svgNeu("rect", {
      x: x(p.mass) - balkenBreite / 2, y: y(p.relative_intensity), width: balkenBreite,
      height: Math.max(0, y(0) - y(p.relative_intensity)), class: "balken",
    });
    balken.appendChild(svgNeu("title", {}, `${zahl(p.mass, stellen)}: ${zahl(p.relative_intensity, 2)} %`));
    bild.appendChild(balken);
    if (n % jederWievielte === 0) {
      bild.appendChild(svgNeu("text", { x: x(p.mass), y: y(0) + 14, "text-anchor": "middle" }, zahl(p.mass, 2)));
    }
  });
  bild.appendChild(svgNeu("text", { x: breite / 2, y: hoehe - 6, "text-anchor": "middle" }, achsenname));
}

// ---------------------------------------------------------------------------------------------------------------
// The net charge against the pH, from the groups of the charge model: a group with a pKa is charged by its share
// (Henderson-Hasselbalch), one without is charged for good.

function ladungBei(gruppen, ph) {
  let ladung = 0;
  for (const g of gruppen) {
    if (g.pka === null) ladung += g.count * Math.sign(g.sign);
    else if (g.sign > 0) ladung += g.count / (1 + Math.pow(10, ph - g.pka));
    else if (g.sign < 0) ladung -= g.count / (1 + Math.pow(10, g.pka - ph));
  }
  return ladung;
}

const PH_SCHRITTE = 280; // the curve's points: pH 0 to 14 in steps of 0.05

// The curve as points; pI and ph (with the program's charge there) are marked where they are numbers.
function ladungZeichnen(bild, gruppen, pi, ph, ladungBeiPh) {
  leeren(bild);
  const breite = 560, hoehe = 300, links = 48, rechts = 16, oben = 16, unten = 44;
  const punkte = [];
  for (let i = 0; i <= PH_SCHRITTE; ++i) punkte.push([i / 20, ladungBei(gruppen, i / 20)]);
  const ladungen = punkte.map((p) => p[1]);
  const schritt = schrittweite(Math.max(2, Math.max(...ladungen) - Math.min(...ladungen)), 8);
  const unterste = Math.min(-schritt, Math.floor(Math.min(...ladungen) / schritt) * schritt);
  const oberste = Math.max(schritt, Math.ceil(Math.max(...ladungen) / schritt) * schritt);
  const x = (p) => links + (p / 14) * (breite - links - rechts);
  const y = (l) => oben + ((oberste - l) / (oberste - unterste)) * (hoehe - oben - unten);
  for (let l = unterste; l <= oberste; l += schritt) {
    strich(bild, "tick-y", links - 4, y(l), breite - rechts, y(l), ganz(l), links - 7, y(l) + 4, "end");
  }
  for (let p = 0; p <= 14; p += 2) strich(bild, "tick-x", x(p), y(unterste), x(p), y(unterste) + 4, ganz(p), x(p), y(unterste) + 16, "middle");
  bild.appendChild(svgNeu("line", { x1: links, y1: y(0), x2: breite - rechts, y2: y(0), class: "achse" }));
  bild.appendChild(svgNeu("line", { x1: links, y1: y(unterste), x2: links, y2: y(oberste), class: "achse" }));
  bild.appendChild(svgNeu("text", { x: breite / 2, y: hoehe - 6, "text-anchor": "middle" }, "pH"));
  bild.appendChild(svgNeu("text", { x: 12, y: oben + (hoehe - oben - unten) / 2, "text-anchor": "middle",
    transform: `rotate(-90 12 ${oben + (hoehe - oben - unten) / 2})` }, "Nettoladung"));
  const marke = (wert, klasse, text, rechtsbuendig) => {
    bild.appendChild(svgNeu("line", { x1: x(wert), y1: y(oberste), x2: x(wert), y2: y(unterste), class: klasse }));
    bild.appendChild(svgNeu("text", { x: x(wert) + (rechtsbuendig ? -4 : 4), y: oben + 10, class: klasse + "-text",
      "text-anchor": rechtsbuendig ? "end" : "start" }, text));
  };
  const piRechts = typeof pi === "number" && typeof ph === "number" && pi > ph;
  if (typeof pi === "number") marke(pi, "pi-marke", `pI ${zahl(pi, 2)}`, !piRechts && pi > 1.5);
  if (typeof ph === "number" && typeof ladungBeiPh === "number") {
    marke(ph, "ph-marke", `pH ${zahl(ph, 2)}: ${gerundet(ladungBeiPh, 2)}`, piRechts || ph > 10);
    bild.appendChild(svgNeu("circle", { cx: x(ph), cy: y(ladungBeiPh), r: 4, class: "ph-punkt" }));
  }
  bild.appendChild(svgNeu("polyline", { id: "ladung-kurve", class: "kurve",
    points: punkte.map(([p, l]) => `${x(p)},${y(l)}`).join(" ") }));
}

// ---------------------------------------------------------------------------------------------------------------
// The fragment spectrum: a stick per fragment ion at its m/z. Ions of charge 1 without a loss stand tallest; a
// label goes where it does not touch one already placed, the tallest first.

const HOCH = ["", "", "\u00b2", "\u00b3", "\u2074", "\u2075"];

// "b3", "y5²⁺", "b4-H2O".
function fragmentname(serie, nummer) {
  return serie.ion + ganz(nummer) + (serie.charge > 1 ? HOCH[serie.charge] + "\u207a" : "") +
    (serie.loss ? "-" + serie.loss : "");
}

// The sticks of a result: name, m/z, the row of the fragment table it belongs to, N- or C-terminal, height.
function fragmentsticks(fragmente, reste) {
  const sticks = [];
  for (const serie of fragmente) {
    const nTerminal = "abc".includes(serie.ion);
    serie.mz.forEach((mz, k) => {
      if (typeof mz !== "number") return;
      const nummer = k + 1;
      sticks.push({ name: fragmentname(serie, nummer), mz, nTerminal, zeile: nTerminal ? nummer - 1 : reste - nummer,
        hoehe: (serie.loss ? 0.4 : 1) * (serie.charge > 1 ? 0.65 : 1) });
    });
  }
  return sticks;
}

function fragmenteZeichnen(bild, sticks, stellen) {
  leeren(bild);
  if (sticks.length === 0) return;
  const breite = 900, hoehe = 320, links = 20, rechts = 20, oben = 64, unten = 40;
  const mzs = sticks.map((s) => s.mz);
  const schritt = schrittweite(Math.max(...mzs) - Math.min(...mzs) || 100, 9);
  let min = Math.floor(Math.min(...mzs) / schritt) * schritt;
  let max = Math.ceil(Math.max(...mzs) / schritt) * schritt;
  if (max - min < schritt) [min, max] = [min - schritt, max + schritt];
  const x = (m) => links + ((m - min) / (max - min)) * (breite - links - rechts);
  const y = (h) => oben + (1 - h) * (hoehe - oben - unten);
  bild.appendChild(svgNeu("line", { x1: links, y1: y(0), x2: breite - rechts, y2: y(0), class: "achse" }));
  for (let m = min; m <= max + schritt / 2; m += schritt) strich(bild, "tick-x", x(m), y(0), x(m), y(0) + 4, ganz(m), x(m), y(0) + 16, "middle");
  bild.appendChild(svgNeu("text", { x: breite / 2, y: hoehe - 6, "text-anchor": "middle" }, "m/z"));
  for (const s of sticks) {
    const linie = svgNeu("line", { x1: x(s.mz), y1: y(0), x2: x(s.mz), y2: y(s.hoehe),
      class: `stick ${s.nTerminal ? "n-ion" : "c-ion"}`, "data-zeile": s.zeile, "data-name": s.name });
    linie.appendChild(svgNeu("title", {}, `${s.name} ${zahl(s.mz, stellen)}`));
    bild.appendChild(linie);
  }
  const gesetzt = [];
  const reihenfolge = [...sticks].sort((a, b) => b.hoehe - a.hoehe || a.mz - b.mz);
  for (const s of reihenfolge) {
    const xs = x(s.mz);
    if (gesetzt.some((g) => Math.abs(g - xs) < 12)) continue;
    gesetzt.push(xs);
    bild.appendChild(svgNeu("text", { x: xs + 4, y: y(s.hoehe) - 3, class: `stick-name ${s.nTerminal ? "n-ion" : "c-ion"}`,
      "data-zeile": s.zeile, transform: `rotate(-90 ${xs + 4} ${y(s.hoehe) - 3})` }, s.name));
  }
}

// Marks the sticks (and their names) of one row of the fragment table; null clears the mark.
function fragmenteHervorheben(bild, zeile) {
  for (const element of bild.querySelectorAll("[data-zeile]")) {
    element.classList.toggle("hervor", zeile !== null && element.dataset.zeile === String(zeile));
  }
}
