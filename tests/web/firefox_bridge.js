'use strict';
// Firefox ESR for the page's tests, driven over WebDriver BiDi by
// puppeteer-core (tests/web/package.json; no browser is downloaded: it
// starts Debian's /usr/bin/firefox-esr). The Python harness (engines.py)
// speaks to it in JSON lines: one request a line on stdin,
//   {"op": "launch", "lang": "ru", "width": 900, "height": 700, "scale": 1, "javascript": true}
//   {"op": "open", "url": ...}         loads the page and waits for its load event
//   {"op": "run", "script": ..., "args": [...]}
//                                      runs a function body (arguments as in WebDriver's
//                                      execute script); a promise it returns is awaited
//   {"op": "click", "x": ..., "y": ...} a real left click at a point of the viewport
//   {"op": "keys", "keys": ["Tab", ...]} real presses of each key in turn
//   {"op": "errors"}                   the page's console errors and warnings so far
//   {"op": "fresh"}                    goes on in a new tab, every other one closed,
//                                      with no console messages from before
//   {"op": "quit"}
// and one answer a line on stdout: {"value": ...} or {"error": "..."}.
//
// The console: BiDi reports the console API and uncaught errors; what
// Firefox itself warns of (a CSP directive it cannot parse, a preload left
// unused, a script's syntax warnings) goes only to its console service, which
// the bridge reads in the browser's own chrome window, reached with
// --remote-allow-system-access.

const readline = require('node:readline');
const puppeteer = require('puppeteer-core');

const FIREFOX = '/usr/bin/firefox-esr';

// The harness's key names that puppeteer spells otherwise.
const KEYS = { Space: ' ' };

let browser = null;
let page = null;
let chrome = null;
let viewport = null;
const pageConsole = [];

// Firefox on a closed network: no update checks, telemetry, captive-portal or
// connectivity probes, remote settings or prefetching, beside what puppeteer
// turns off.
const QUIET = {
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'network.dns.disablePrefetch': true,
  'network.prefetch-next': false,
  'network.predictor.enabled': false,
  'browser.safebrowsing.update.enabled': false,
  'toolkit.telemetry.enabled': false,
  'toolkit.telemetry.server': '',
  'datareporting.usage.uploadEnabled': false,
  'browser.region.network.url': '',
  'browser.region.update.enabled': false,
  'extensions.systemAddon.update.enabled': false,
  'messaging-system.rsexperimentloader.enabled': false,
  'browser.topsites.contile.enabled': false,
  'app.normandy.enabled': false,
  // Remote settings from nowhere (the discard port, never asked in practice);
  // Firefox takes another server only with MOZ_REMOTE_SETTINGS_DEVTOOLS set
  // (engines.py), else it looks its own up again and again.
  'services.settings.server': 'http://127.0.0.1:9/',
};

// Collects, in the chrome window, every error and warning that the console
// service gets from web content.
const CONSOLE_LISTENER = `
  if (!globalThis.__pageMessages) {
    globalThis.__pageMessages = [];
    Services.console.registerListener({ observe(message) {
      if (!(message instanceof Ci.nsIScriptError) || message.isFromChromeContext) return;
      if (message.flags & Ci.nsIScriptError.infoFlag) return;
      if (!/^https?:/.test(message.sourceName)) return;
      const level = message.flags & Ci.nsIScriptError.warningFlag ? 'warning' : 'error';
      globalThis.__pageMessages.push(level + ': ' + message.errorMessage + ' (' + message.sourceName + ')');
    } });
  }
  true`;

async function chromeEvaluate(expression) {
  const reply = await browser.connection.send('script.evaluate', {
    expression, target: { context: chrome }, awaitPromise: true,
    resultOwnership: 'none', serializationOptions: { maxObjectDepth: 2 },
  });
  const result = reply.result;
  if (result.type === 'exception')
    throw new Error('chrome script: ' + result.exceptionDetails.text);
  return result.result;
}

async function launch({ lang, width, height, scale, javascript }) {
  browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
    args: ['--remote-allow-system-access'],
    defaultViewport: null,
    protocolTimeout: 60000,
    extraPrefsFirefox: {
      ...QUIET,
      'intl.accept_languages': lang,
      'javascript.enabled': javascript,
      // Headless Firefox's window never has the focus, and without it a
      // focused button takes no Enter or Space; with this, window.focus()
      // after each load gives it the focus.
      'dom.disable_window_flip': false,
    },
  });
  const tree = await browser.connection.send('browsingContext.getTree', { 'moz:scope': 'chrome' });
  chrome = tree.result.contexts[0].context;
  await chromeEvaluate(CONSOLE_LISTENER);
  viewport = { width, height, deviceScaleFactor: scale };
  const [first] = await browser.pages();
  await usePage(first || await browser.newPage());
  return browser.version();
}

async function usePage(next) {
  page = next;
  await page.setViewport(viewport);
  page.setDefaultTimeout(30000);
  page.on('console', (message) => {
    if (['error', 'warn', 'assert'].includes(message.type()))
      pageConsole.push(message.type() + ': ' + message.text());
  });
  page.on('pageerror', (error) => pageConsole.push('uncaught: ' + (error.message || String(error))));
}

async function fresh() {
  const earlier = await browser.pages();
  await usePage(await browser.newPage());
  for (const old of earlier)
    await old.close();
  pageConsole.length = 0;
  await chromeEvaluate('globalThis.__pageMessages.length = 0; true');
  return null;
}

async function errors() {
  const messages = await chromeEvaluate('JSON.stringify(globalThis.__pageMessages)');
  return [...pageConsole, ...JSON.parse(messages.value)];
}

const operations = {
  launch,
  fresh,
  async open({ url }) {
    await page.goto(url, { waitUntil: 'load' });
    await page.evaluate('window.focus()');
    return null;
  },
  async run({ script, args }) {
    const value = await page.evaluate(`(function () {\n${script}\n}).apply(null, ${JSON.stringify(args)})`);
    return value === undefined ? null : value;
  },
  async preload({ script }) {
    await page.evaluateOnNewDocument(script);
    return null;
  },
  async click({ x, y }) {
    await page.mouse.click(x, y);
    return null;
  },
  async keys({ keys }) {
    for (const key of keys)
      await page.keyboard.press(KEYS[key] || key);
    return null;
  },
  errors,
  async quit() {
    if (browser)
      await browser.close();
    browser = null;
    return null;
  },
};

const lines = readline.createInterface({ input: process.stdin });
let queue = Promise.resolve();
lines.on('line', (line) => {
  queue = queue.then(async () => {
    const request = JSON.parse(line);
    let answer;
    try {
      answer = { value: await operations[request.op](request) };
    } catch (error) {
      answer = { error: String(error && error.stack || error) };
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
    if (request.op === 'quit')
      process.exit(0);
  });
});
// The harness gone, the browser goes too.
lines.on('close', () => {
  queue.then(() => (browser ? browser.close() : null)).finally(() => process.exit(0));
});
