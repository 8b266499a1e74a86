// Times the web page in headless chromium: the first result of the default page, and one batch run split into
// the program's run, reading its JSON, and drawing the panels.
//
//   node --experimental-websocket bench/seite.mjs build/web/zendrak.html BATCH.txt [ARGS]
//
// ARGS are the page's arguments (default "-a0.1 --mz=5 --isotope", the page's own); BATCH.txt is any file of
// peptides, one per line (bench_daten ketten 1000 makes one).
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [seite, stapel, args = '-a0.1 --mz=5 --isotope'] = process.argv.slice(2);
if (!seite || !stapel) {
  console.error('usage: seite.mjs PAGE.html BATCH.txt [ARGS]');
  process.exit(1);
}
const text = readFileSync(stapel, 'latin1');
const profil = mkdtempSync(join(tmpdir(), 'seite_bench-'));
const argv = ['--headless=new', '--remote-debugging-port=0', `--user-data-dir=${profil}`, '--disable-gpu', 'about:blank'];
if (process.getuid() === 0) argv.push('--no-sandbox');
const chromium = spawn('/usr/bin/chromium', argv, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
const ende = () => {
  try {
    process.kill(-chromium.pid, 'SIGKILL');
  } catch {}
  rmSync(profil, { recursive: true, force: true, maxRetries: 5 });
};
process.on('exit', ende);

let ausgabe = '';
const adresse = await new Promise((ok) => chromium.stderr.on('data', (d) => {
  ausgabe = (ausgabe + d).slice(-4000);
  const m = ausgabe.match(/DevTools listening on (ws:\/\/\S+)/);
  if (m) ok(m[1]);
}));
const ws = new WebSocket(adresse);
await new Promise((ok) => (ws.onopen = ok));
let nummer = 0;
let sitzung;
const offen = new Map();
ws.onmessage = (e) => {
  const m = JSON.parse(e.data);
  if (m.id !== undefined && offen.has(m.id)) offen.get(m.id)(m);
};
const senden = (method, params = {}) => new Promise((ok) => {
  offen.set(++nummer, ok);
  ws.send(JSON.stringify({ id: nummer, method, params, sessionId: sitzung }));
});
const auswerten = async (ausdruck) => {
  const r = await senden('Runtime.evaluate', { expression: ausdruck, returnByValue: true });
  if (r.error || r.result.exceptionDetails) throw new Error(JSON.stringify(r.error ?? r.result.exceptionDetails));
  return r.result.result.value;
};
const { targetId } = (await senden('Target.createTarget', { url: 'about:blank' })).result;
sitzung = (await senden('Target.attachToTarget', { targetId, flatten: true })).result.sessionId;
await senden('Page.navigate', { url: `${pathToFileURL(resolve(seite)).href}?${new URLSearchParams({ text: 'H~AGC~OH', args })}` });
while (!(await auswerten('window.zendrak?.stand ?? 0'))) await new Promise((ok) => setTimeout(ok, 25));
console.log(`first result: ${(await auswerten('window.zendrak.ersteAnzeigeMs')).toFixed(0)} ms`);

// The page's own steps, each timed: the run, the document read, the panels drawn (with the JSON text shown).
const zeiten = await auswerten(`(() => {
  const t = [performance.now()];
  zustand.text = ${JSON.stringify(text)};
  const l = datenlauf('--json', argumente());
  t.push(performance.now());
  const dokument = dokumentVon(l);
  t.push(performance.now());
  letzterLauf = { ...l, dokument };
  document.getElementById('json').textContent = latin1Text(l.bytes);
  zeigen();
  document.body.offsetHeight;
  t.push(performance.now());
  return { t, zeilen: dokument ? dokument.results.length : 0, bytes: l.bytes.length };
})()`);
const [a, b, c, d] = zeiten.t;
console.log(`batch of ${zeiten.zeilen} lines, ${zeiten.bytes} bytes of JSON: run ${(b - a).toFixed(0)} ms, ` +
  `read ${(c - b).toFixed(0)} ms, shown ${(d - c).toFixed(0)} ms`);
process.exit(0);
