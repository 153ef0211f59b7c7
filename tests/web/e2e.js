// Drives a browser session of scripts/web.sh in headless Chromium: the page
// asks for the password, refuses a wrong one, accepts the right one and
// shows the login window; a login through the browser (Turkish letters
// typed, the rest of the password pasted from the browser's clipboard)
// reaches the main window. Arguments come in the environment (see e2e.sh).
const { chromium } = require('playwright-core');
const { execFileSync } = require('child_process');

const env = (name) => {
  if (!process.env[name]) throw new Error(`${name} not set`);
  return process.env[name];
};
const url = env('WEB_URL');
const shots = env('SHOT_DIR');

// Windows on the session's display whose title holds `title`.
function windows(title) {
  try {
    return execFileSync('xdotool', ['search', '--name', title], { env: process.env, encoding: 'utf8' }).trim();
  } catch (e) {
    return '';
  }
}
async function until(what, check, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 250));
  }
  throw new Error(`timed out waiting for ${what}`);
}

// Opens the page and answers the password question.
async function connect(page, password) {
  await page.goto(url);
  await page.waitForSelector('#noVNC_credentials_dlg.noVNC_open', { timeout: 30000 });
  await page.fill('#noVNC_password_input', password);
  await page.click('#noVNC_credentials_button');
}
const connected = (page) => page.evaluate(() => document.documentElement.classList.contains('noVNC_connected'));

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--lang=tr-TR'],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 1366, height: 800 }, locale: 'tr-TR' });
    const page = await context.newPage();

    // A wrong password: refused, never connected.
    await connect(page, env('WRONG_PASSWORD'));
    await page.waitForSelector('#noVNC_status.noVNC_status_error', { timeout: 30000 });
    if (await connected(page)) throw new Error('a wrong password was accepted');
    console.log('wrong password refused');

    // The right one: the login window of the program.
    await connect(page, env('WEB_PASSWORD'));
    await until('the connection', () => connected(page), 30000);
    await until('the login window', () => windows('Ruvo Vavad Giriş') !== '', 30000);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: `${shots}/login.png` });
    console.log('connected, login window shown');

    // The login: date box, company, user, then the password.
    const key = async (k) => { await page.keyboard.press(k); await page.waitForTimeout(300); };
    await key('Enter');      // date box -> company list
    await key('ArrowDown');  // the first company
    await key('Enter');      // its users
    await key('Tab');        // -> user list
    await key('ArrowDown');  // the first user, focus to the password box
    // Typed as a Turkish Q keyboard sends them: the letter itself as the
    // key, on the physical key where that layout has it.
    const cdp = await context.newCDPSession(page);
    const turkishQ = { 'İ': 'Quote', 'i': 'Quote', 'ı': 'KeyI', 'I': 'KeyI', 'Ş': 'Semicolon', 'ş': 'Semicolon',
                       'Ğ': 'BracketLeft', 'ğ': 'BracketLeft', 'Ü': 'BracketRight', 'ü': 'BracketRight',
                       'Ö': 'Comma', 'ö': 'Comma', 'Ç': 'Period', 'ç': 'Period' };
    const typePassword = async () => {
      for (const ch of env('TYPED_PART')) {
        const ev = { key: ch, code: turkishQ[ch] || '', text: ch, unmodifiedText: ch };
        await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...ev });
        await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch, code: ev.code });
        await page.waitForTimeout(500);
      }
      // The rest of the password from the browser's clipboard (noVNC's
      // clipboard panel), pasted with Ctrl+V.
      await page.evaluate((text) => {
        const box = document.getElementById('noVNC_clipboard_text');
        box.value = text;
        box.dispatchEvent(new Event('change'));
      }, env('PASTED_PART'));
      await page.waitForTimeout(1500);
      await page.keyboard.down('Control');
      await key('v');
      await page.keyboard.up('Control');
      await key('Enter');
    };
    await typePassword();
    // The VNC server maps a letter that its keyboard lacks onto a spare key
    // the first time it meets it; on a loaded machine the program can read
    // such a first key before the new mapping. One more try, with every
    // letter then mapped, must get in.
    const inside = async (ms) => until('the main window', () => windows(env('MAIN_TITLE')) !== '', ms).then(() => true, () => false);
    if (!(await inside(8000))) {
      await page.screenshot({ path: `${shots}/first-try.png` });
      console.log('first try refused; typing the password again');
      await key('Enter');   // the message box
      await page.keyboard.down('Control');
      await key('a');
      await page.keyboard.up('Control');
      await key('Backspace');
      await typePassword();
    }

    await until('the main window', () => windows(env('MAIN_TITLE')) !== '', 30000).catch(async (e) => {
      await page.screenshot({ path: `${shots}/failed.png` });
      throw e;
    });
    await page.waitForTimeout(2500);
    await page.screenshot({ path: `${shots}/main.png` });
    console.log('login through the browser reached the main window');
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
