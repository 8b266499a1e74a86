// The web page in headless chromium, driven over the DevTools protocol, against the native program: for each case
// the page's JSON document must be the one the program writes for the same text and arguments.
//
//   node --experimental-websocket tests/web/seite_test.mjs PAGE.html ZENDRAK [--bildschirmfoto OUT.png]
//
// Prints one line per check ("ok   ..." or "FAIL ..." with the first difference) and the time to the first result;
// exit status 0 when every check passes, 1 otherwise.

import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const WARTEN_MS = 30000;

// text, args, batch; `abgelehnt`: the page must refuse it with its own message; `feindlich`: markup that must
// stay text.
const FAELLE = [
  { text: 'H~AGC~OH', args: '-a0.25n --isotope' },
  { text: 'ACDEFGHIKLMNPQRSTVWY', args: '-e -L -r -c -b0.45 -z1.5 -7' },
  { text: 'C6H12O6', args: '--formula --mz=5 --isotope' },
  { text: 'CuSO4*5H2O', args: '--formula --mz' },
  { text: 'Xx2', args: '--formula' },
  { text: 'Ca(OH2', args: '--formula' },
  { text: 'AG(', args: '' },
  { text: 'AGC\nKLMC\nAc~WW~NH2\n\nHHH\n', args: '-a0.1 -r', stapel: true },
  { text: '<img src=x onerror=alert(1)>', args: '', feindlich: true },
  { text: 'A'.repeat(400), args: '' }, // the program refuses it (exit 1): the page shows its message
  { text: 'H~AGC~OH\u2013', args: '', abgelehnt: true }, // outside Latin-1: the program would see other bytes
  { text: 'H~AGC~OH', args: '-m', abgelehnt: true },
  { text: 'H~AGC~OH', args: '--json', abgelehnt: true },
  { text: '--help', args: '', abgelehnt: true }, // the program would read it as an option
];

// Interactions on the default page, in this order; `erwartet` is checked on the program's document for the
// text and args the page then holds in its URL, so the control is seen to have had its effect.
const SCHRITTE = [
  { name: 'typing H~KLM~OH into #text',
    aktion: `{ const t = document.getElementById('text'); t.value = 'H~KLM~OH';
               t.dispatchEvent(new Event('input', { bubbles: true })); }`,
    erwartet: (doc, text) => (text === 'H~KLM~OH' ? null : `URL text ${JSON.stringify(text)}`) },
  { name: 'clicking #amid', aktion: `document.getElementById('amid').click()`,
    erwartet: (doc) => (doc.settings?.amide === true ? null : 'settings.amide is not true') },
  { name: 'choosing 5 decimals in #stellen',
    aktion: `{ const s = document.getElementById('stellen'); s.value = '5';
               s.dispatchEvent(new Event('change', { bubbles: true })); }`,
    erwartet: (doc) => (doc.settings?.decimals === 5 ? null : 'settings.decimals is not 5') },
  { name: 'typing 0.25 into #ansatz',
    aktion: `{ const a = document.getElementById('ansatz'); a.value = '0.25';
               a.dispatchEvent(new Event('change', { bubbles: true })); }`,
    erwartet: (doc) => (doc.settings?.scale_mmol === 0.25 ? null : 'settings.scale_mmol is not 0.25') },
  { name: 'choosing #modus-formel', aktion: `document.getElementById('modus-formel').click()`,
    erwartet: (doc) => (doc.settings?.formula === true ? null : 'settings.formula is not true') },
];

const [seitePfad, zendrak, ...rest] = process.argv.slice(2);
const fotoIndex = rest.indexOf('--bildschirmfoto');
const foto = fotoIndex >= 0 ? rest[fotoIndex + 1] : null;
if (!seitePfad || !zendrak || (fotoIndex >= 0 && !foto)) {
  console.error('usage: seite_test.mjs PAGE.html ZENDRAK [--bildschirmfoto OUT.png]');
  process.exit(1);
}
const seiteUrl = pathToFileURL(resolve(seitePfad)).href;
const arbeit = mkdtempSync(join(tmpdir(), 'seite_test-'));
let chromium = null;
let [bestanden, fehlschlaege] = [0, 0];
let aktuell = 'start'; // the check under way, named in every line about it

function melde(name, fehler) {
  if (fehler) fehlschlaege++;
  else bestanden++;
  console.log(fehler ? `FAIL ${name}: ${fehler}` : `ok   ${name}`);
}

// The check `aktuell`: `pruefung` returns the difference or null; a throw (a timeout, say) fails it alone.
async function pruefe(pruefung) {
  let fehler;
  try {
    fehler = await pruefung();
  } catch (e) {
    fehler = e.message;
  }
  melde(aktuell, fehler);
  return !fehler;
}

function bezeichnung(text, args) {
  const kurz = text.length > 40 ? `${JSON.stringify(text.slice(0, 12))}... (${text.length} characters)` : null;
  return `${kurz ?? JSON.stringify(text)} [${args}]`;
}

// The program's own run: as a batch on a file with exactly the text, else with the text as its argument.
function programm(text, args, stapel) {
  const liste = args.split(/\s+/).filter(Boolean);
  let argv = ['--json', ...liste, text];
  if (stapel) {
    const datei = join(arbeit, 'stapel.txt');
    writeFileSync(datei, text);
    argv = ['--json', ...liste, '-m', datei];
  }
  const r = spawnSync(zendrak, argv, { encoding: 'latin1' });
  if (r.error) throw r.error;
  return { json: r.stdout, stderr: r.stderr, status: r.status };
}

// First difference between two parsed documents, or null; numbers inside isotope_pattern come from a
// floating-point convolution whose last bits may differ between compilers.
function unterschied(a, b, pfad = '$', iso = false) {
  if (typeof a === 'number' && typeof b === 'number') {
    const gleich = iso ? Math.abs(a - b) <= 1e-12 * Math.max(Math.abs(a), Math.abs(b)) : a === b;
    return gleich ? null : `${pfad}: page ${a}, program ${b}`;
  }
  const objekt = (x) => x !== null && typeof x === 'object';
  if (!objekt(a) || !objekt(b) || Array.isArray(a) !== Array.isArray(b)) {
    return a === b ? null : `${pfad}: page ${JSON.stringify(a)}, program ${JSON.stringify(b)}`;
  }
  if (Array.isArray(a) && a.length !== b.length) return `${pfad}: page ${a.length} items, program ${b.length}`;
  const ka = Object.keys(a).sort().join(), kb = Object.keys(b).sort().join();
  if (ka !== kb) return `${pfad}: page keys {${ka}}, program keys {${kb}}`;
  for (const k of Object.keys(a)) {
    const weiter = Array.isArray(a) ? `${pfad}[${k}]` : `${pfad}.${k}`;
    const u = unterschied(a[k], b[k], weiter, iso || k === 'isotope_pattern');
    if (u) return u;
  }
  return null;
}

// What the page shows against what the program writes: the document, or nothing and the same message.
function vergleiche(zustand, text, args, stapel) {
  const p = programm(text, args, stapel);
  if (![0, 1, 2, 3].includes(p.status)) return { fehler: `program ended with status ${p.status}` };
  if (zustand.json === null || zustand.stderr === null) return { fehler: '#json or #stderr missing' };
  if (zustand.stderr !== p.stderr) {
    return { fehler: `#stderr ${JSON.stringify(zustand.stderr)}, program ${JSON.stringify(p.stderr)}` };
  }
  if (p.status === 1 || p.status === 2) {
    return { fehler: zustand.json === '' ? null : `#json not empty: ${zustand.json.slice(0, 80)}` };
  }
  const erwartet = JSON.parse(p.json);
  let doc;
  try {
    doc = JSON.parse(zustand.json);
  } catch (e) {
    return { fehler: `#json is no JSON (${e.message}): ${JSON.stringify(zustand.json.slice(0, 80))}` };
  }
  const fehler = unterschied(doc, erwartet);
  // Without an isotope pattern (whose last bits may differ) the page's text is the program's, byte for byte: the
  // same bytes the download button gives.
  if (!fehler && !p.json.includes('"isotope_pattern"') && zustand.json !== p.json) {
    return { fehler: '#json has the same values as the program, but not the same text', doc };
  }
  return { fehler, doc };
}

// The DevTools protocol over one WebSocket, with the page's commands in a flat session.
class Cdp {
  constructor(ws) {
    this.ws = ws;
    this.nummer = 0;
    this.offen = new Map();
    this.hoerer = [];
    ws.onmessage = (e) => {
      const m = JSON.parse(e.data);
      if (m.id !== undefined) {
        const o = this.offen.get(m.id);
        this.offen.delete(m.id);
        if (m.error) o?.fehler(new Error(`${o.methode}: ${m.error.message}`));
        else o?.ok(m.result);
      } else {
        for (const h of [...this.hoerer]) if (h.methode === m.method) h.fn(m.params);
      }
    };
    ws.onclose = () => {
      for (const o of this.offen.values()) o.fehler(new Error(`${o.methode}: connection closed`));
    };
  }
  senden(methode, params = {}) {
    const id = ++this.nummer;
    this.ws.send(JSON.stringify({ id, method: methode, params, sessionId: this.sitzung }));
    return new Promise((ok, fehler) => this.offen.set(id, { ok, fehler, methode }));
  }
  auf(methode, fn) {
    this.hoerer.push({ methode, fn });
  }
  naechstes(methode) {
    return mitFrist(new Promise((ok) => {
      const h = { methode, fn: (p) => (this.hoerer.splice(this.hoerer.indexOf(h), 1), ok(p)) };
      this.hoerer.push(h);
    }), methode);
  }
}

function mitFrist(versprechen, was, ms = WARTEN_MS) {
  let uhr;
  const frist = new Promise((_, fehler) => (uhr = setTimeout(() => fehler(new Error(`${was}: timeout`)), ms)));
  return Promise.race([versprechen, frist]).finally(() => clearTimeout(uhr));
}

async function starteChromium() {
  const profil = join(arbeit, 'profil');
  const argv = ['--headless=new', '--remote-debugging-port=0', `--user-data-dir=${profil}`, '--no-first-run',
    '--no-default-browser-check', '--disable-gpu', '--hide-scrollbars', 'about:blank'];
  if (process.getuid() === 0) argv.push('--no-sandbox');
  // Own process group: the renderers and the zygote end with it.
  chromium = spawn('/usr/bin/chromium', argv, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  let ausgabe = '';
  return mitFrist(new Promise((ok, fehler) => {
    chromium.stderr.on('data', (d) => {
      ausgabe = (ausgabe + d).slice(-4000); // keep draining, or chromium blocks on a full pipe
      const m = ausgabe.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) ok(m[1]);
    });
    chromium.on('error', fehler);
    chromium.on('exit', (status) => fehler(new Error(`chromium ended (${status}): ${ausgabe}`)));
  }), 'chromium start');
}

const laeuft = () => chromium && chromium.exitCode === null && chromium.signalCode === null;

async function beenden() {
  if (laeuft()) {
    const ende = new Promise((ok) => chromium.on('exit', ok));
    try {
      process.kill(-chromium.pid, 'SIGKILL');
    } catch {}
    await mitFrist(ende, 'chromium exit', 5000).catch(() => {});
  }
  rmSync(arbeit, { recursive: true, force: true, maxRetries: 5 });
}
process.on('SIGINT', () => beenden().finally(() => process.exit(1)));
process.on('SIGTERM', () => beenden().finally(() => process.exit(1)));
// Last resort, also after an uncaught error (a closed stdout, say): nothing may outlive the driver.
process.on('exit', () => {
  try {
    if (laeuft()) process.kill(-chromium.pid, 'SIGKILL');
  } catch {}
  rmSync(arbeit, { recursive: true, force: true, maxRetries: 5 });
});

async function pruefen() {
  const ws = new WebSocket(await starteChromium());
  await mitFrist(new Promise((ok, fehler) => ((ws.onopen = ok), (ws.onerror = fehler))), 'DevTools connection');
  const cdp = new Cdp(ws);
  const { targetId } = await cdp.senden('Target.createTarget', { url: 'about:blank' });
  cdp.sitzung = (await cdp.senden('Target.attachToTarget', { targetId, flatten: true })).sessionId;

  // Everything the page does that it must not, with the case it happened in.
  const vorfaelle = { 'requests leaving the page': [], 'exceptions': [], 'console errors': [], 'CSP violations': [],
    'dialogs': [] };
  // Shortened: a data: URL in a message can be the whole WebAssembly module.
  const notiere = (art, text) => vorfaelle[art].push(`${aktuell}: ${text.split('\n')[0].slice(0, 160)}`);
  cdp.auf('Network.requestWillBeSent', ({ request: r }) => r.url.split(/[?#]/)[0] === seiteUrl ||
    notiere('requests leaving the page', r.url));
  cdp.auf('Runtime.exceptionThrown', ({ exceptionDetails: d }) =>
    notiere('exceptions', d.exception?.description ?? d.text));
  cdp.auf('Runtime.consoleAPICalled', (p) => {
    const text = p.args.map((a) => a.value ?? a.description ?? '').join(' ');
    if (text.includes('Refused to')) notiere('CSP violations', text);
    else if (p.type === 'error') notiere('console errors', text);
  });
  cdp.auf('Log.entryAdded', ({ entry: e }) => {
    if (e.source === 'security' || e.text.includes('Refused to')) notiere('CSP violations', e.text);
  });
  cdp.auf('Page.javascriptDialogOpening', (p) => {
    notiere('dialogs', `${p.type} ${JSON.stringify(p.message)}`);
    cdp.senden('Page.handleJavaScriptDialog', { accept: false }).catch(() => {});
  });
  for (const domaene of ['Page', 'Runtime', 'Network', 'Log']) await cdp.senden(`${domaene}.enable`);

  const auswerten = async (ausdruck) => {
    const r = await cdp.senden('Runtime.evaluate', { expression: ausdruck, returnByValue: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
    return r.result.value;
  };
  const warteAufStand = async (mindestens) => {
    const bis = Date.now() + WARTEN_MS;
    for (;;) {
      const stand = await auswerten('window.zendrak?.stand ?? 0');
      if (stand >= mindestens) return;
      if (Date.now() > bis) throw new Error(`window.zendrak.stand still ${stand} after ${WARTEN_MS} ms`);
      await new Promise((ok) => setTimeout(ok, 25));
    }
  };
  const oeffne = async (text, args) => {
    const url = text === undefined ? seiteUrl : `${seiteUrl}?${new URLSearchParams({ text, args })}`;
    const geladen = cdp.naechstes('Page.loadEventFired');
    geladen.catch(() => {}); // awaited below, unless the navigation fails first
    const r = await cdp.senden('Page.navigate', { url });
    if (r.errorText) throw new Error(`navigation: ${r.errorText}`);
    await geladen;
    await warteAufStand(1);
  };
  const zustand = () => auswerten(`(() => {
    const t = (id) => document.getElementById(id)?.textContent ?? null;
    return { json: t('json'), stderr: t('stderr'), meldung: t('meldung'), suche: location.search,
      stand: window.zendrak.stand, ersteAnzeigeMs: window.zendrak.ersteAnzeigeMs,
      eingabe: document.getElementById('text')?.value ?? null,
      bilder: document.querySelectorAll('img').length, sichtbar: document.body.innerText };
  })()`);

  // The default page: H~AGC~OH with the args it shows (-a0.1 when its URL holds none).
  aktuell = 'default page';
  const zeiten = [];
  let z;
  const standardOk = await pruefe(async () => {
    await oeffne();
    z = await zustand();
    zeiten.push(z.ersteAnzeigeMs);
    const args = z.suche ? new URLSearchParams(z.suche).get('args') ?? '' : '-a0.1';
    aktuell = `default page ${bezeichnung('H~AGC~OH', args)}`;
    return vergleiche(z, 'H~AGC~OH', args).fehler;
  });
  const ersteAnzeigeMs = zeiten[0];

  // Each step builds on the one before, and all on the default page.
  for (const schritt of standardOk ? SCHRITTE : []) {
    aktuell = schritt.name;
    await pruefe(async () => {
      await auswerten(schritt.aktion);
      await warteAufStand(z.stand + 1);
      z = await zustand();
      const q = new URLSearchParams(z.suche);
      const [text, args] = [q.get('text'), q.get('args') ?? ''];
      if (text === null) return `location.search holds no text: ${JSON.stringify(z.suche)}`;
      aktuell = `${schritt.name} ${bezeichnung(text, args)}`;
      if (text !== z.eingabe) return `URL text ${JSON.stringify(text)}, #text ${JSON.stringify(z.eingabe)}`;
      const v = vergleiche(z, text, args, text.includes('\n'));
      return v.fehler ?? schritt.erwartet(v.doc, text);
    });
  }

  for (const fall of FAELLE) {
    aktuell = bezeichnung(fall.text, fall.args);
    await pruefe(async () => {
      await oeffne(fall.text, fall.args);
      z = await zustand();
      zeiten.push(z.ersteAnzeigeMs);
      if (fall.abgelehnt) {
        if (!z.meldung?.trim()) return '#meldung is empty';
        return z.json === '' ? null : `#json not empty: ${z.json?.slice(0, 80)}`;
      }
      const fehler = vergleiche(z, fall.text, fall.args, fall.stapel).fehler;
      if (fehler || !fall.feindlich) return fehler;
      // Let a handler that slipped through have its turn before looking.
      await new Promise((ok) => setTimeout(ok, 200));
      z = await zustand();
      if (z.bilder) return `${z.bilder} <img> element(s) in the page`;
      if (vorfaelle.dialogs.some((d) => d.startsWith(aktuell))) return 'a dialog opened';
      return z.sichtbar.includes(fall.text) ? null : 'the text is not shown as typed';
    });
  }

  if (foto) {
    aktuell = `screenshot ${foto}`;
    await pruefe(async () => {
      await cdp.senden('Emulation.setDeviceMetricsOverride', { width: 1280, height: 800, deviceScaleFactor: 1,
        mobile: false });
      await oeffne('H~AGC~OH', '-a0.25 --isotope');
      const { cssContentSize: g } = await cdp.senden('Page.getLayoutMetrics');
      const { data } = await cdp.senden('Page.captureScreenshot', { format: 'png', captureBeyondViewport: true,
        clip: { x: 0, y: 0, width: Math.ceil(g.width), height: Math.ceil(g.height), scale: 1 } });
      writeFileSync(foto, Buffer.from(data, 'base64'));
      return null;
    });
  }

  for (const [was, liste] of Object.entries(vorfaelle)) {
    melde(`no ${was}`, liste.length ? `${liste.length}: ${liste.slice(0, 3).join(' | ')}` : null);
  }
  const gemessen = zeiten.filter((t) => typeof t === 'number');
  console.log(`time to first result: ${ersteAnzeigeMs?.toFixed?.(0) ?? '?'} ms on the default page` +
    (gemessen.length ? `, at most ${Math.max(...gemessen).toFixed(0)} ms over ${gemessen.length} loads` : ''));
}

try {
  await pruefen();
} catch (e) {
  melde('driver', e.stack ?? e.message);
} finally {
  await beenden();
}
console.log(`${bestanden} passed, ${fehlschlaege} failed`);
process.exit(fehlschlaege ? 1 : 0);
