// Plays the browser build in Debian's headless Chromium, with WebGL 2 through SwiftShader: level 1
// by touch (briefing, aim, zoom, shoot), its picture, and the saved game across a reload; the
// battle lobby by touch with a name typed on the keyboard the page brings up. Also
// reports the page's size, its time to the first frame and its frame rate.
//   QUELMORIA_WEB_DIR (default build/web), CHROMIUM (default: chromium on PATH)
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import {chromium} from 'playwright-core';

import {serve} from '../../tools/web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.QUELMORIA_WEB_DIR || join(here, '../../build/web'));
const viewport = {width: 960, height: 540};

let server, baseUrl, context, profile;

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
}

before(async () => {
  ({server, url: baseUrl} = await serve(webDir));
  profile = mkdtempSync(join(tmpdir(), 'quelmoria-chromium-'));
  const args = [
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args,
    viewport,
    hasTouch: true,
    deviceScaleFactor: 1,
  });
});

after(async () => {
  await context?.close();
  server?.close();
  if (profile) rmSync(profile, {recursive: true, force: true});
});

// A page of the game with the driver and touch input at hand. `fresh` closes the other tabs
// and opens a new one; `init` runs in it before the page's own scripts.
async function openGame(query, {fresh = false, init} = {}) {
  if (fresh) for (const old of context.pages()) await old.close();
  const page = (!fresh && context.pages()[0]) || (await context.newPage());
  if (init) await page.addInitScript(init);
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
  });
  const cdp = await context.newCDPSession(page);
  const game = {
    page,
    problems,
    async load() {
      await page.goto(baseUrl + query);
      await page.waitForFunction(() => window.quelmoriaTimes && window.quelmoriaTimes.firstFrame,
                                 null, {timeout: 60000});
    },
    async ask(request) {
      const answer = await page.evaluate((line) => window.quelmoriaDrive(line),
                                         JSON.stringify(request));
      const reply = JSON.parse(answer);
      assert.equal(reply.ok, true, `${JSON.stringify(request)} -> ${answer}`);
      return reply;
    },
    frames(n) { return this.ask({cmd: 'frames', n}); },
    async shown(path) { return (await this.ask({cmd: 'node', path})).activeInHierarchy; },
    async gui(field) {
      return (await this.ask({cmd: 'get', tag: 'ingamegui', script: 'InGameGUI', field})).value;
    },
    async prefs(key) { return (await this.ask({cmd: 'prefs', key})).value; },
    // The middle of a widget in CSS pixels of the page (the game's y axis points up).
    async centre(path) {
      const [x, y, w, h] =
          (await this.ask({cmd: 'call', path, script: 'Rect', method: 'screen_rect'})).result;
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return {w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight};
      });
      return {
        x: ((x + w / 2) * canvas.cssW) / canvas.w,
        y: ((canvas.h - (y + h / 2)) * canvas.cssH) / canvas.h,
      };
    },
    // One finger, a frame after each event so the game sees every phase.
    async touch(type, points) {
      await cdp.send('Input.dispatchTouchEvent', {
        type,
        touchPoints: points.map((p, id) => ({x: p.x, y: p.y, id})),
      });
      await this.frames(1);
    },
    async tap(path) {
      const at = await this.centre(path);
      await this.touch('touchStart', [at]);
      await this.touch('touchEnd', []);
      await this.frames(2);
    },
    async drag(from, dx, dy, steps = 8) {
      await this.touch('touchStart', [from]);
      for (let i = 1; i <= steps; ++i)
        await this.touch('touchMove', [{x: from.x + (dx * i) / steps, y: from.y + (dy * i) / steps}]);
      await this.touch('touchEnd', []);
    },
  };
  return game;
}

const look = (game) => game.ask({cmd: 'get', tag: 'Player', script: 'MouseLook', field: 'rotationX'})
                           .then((r) => r.value);

test('level 1 is played by touch, drawn, and its reward survives a reload', async () => {
  const game = await openGame('?drive&scene=1&level=1');
  await game.load();
  // A bad line is answered with an error and the game goes on: exceptions work in the wasm.
  // A line past the driver's limit is answered before it reaches the wasm stack.
  const long = '{"cmd":"ping","x":"' + 'x'.repeat(1500000) + '"}';
  for (const line of ['not json', '{"cmd":"get","path":"No/Such/Node"}', long]) {
    const answer = JSON.parse(await game.page.evaluate((l) => window.quelmoriaDrive(l), line));
    assert.equal(answer.ok, false, line.slice(0, 40));
    assert.match(answer.error, /bad request|no node|request longer than 1048576 bytes/);
  }
  await game.ask({cmd: 'ping'});
  await game.frames(3);
  assert.equal(await game.shown('Canvas/Briefing'), true);
  assert.equal(await game.shown('Canvas/HUD'), false);

  await game.tap('Canvas/Briefing/Panel/Start');
  await game.frames(30);
  assert.equal(await game.shown('Canvas/Briefing'), false, 'the Start tap did not reach the game');
  assert.equal(await game.shown('Canvas/HUD'), true);
  assert.equal((await game.frames(0)).timeScale, 1);

  // A drag on the open view turns the rifle; the same drag back brings it back.
  const middle = {x: viewport.width * 0.4, y: viewport.height * 0.5};
  const start = await look(game);
  await game.drag(middle, 120, 0);
  const turned = await look(game);
  assert.ok(Math.abs(turned - start) > 1, `a drag of 120 px turned the view ${turned - start}°`);
  await game.drag(middle, -120, 0);
  assert.ok(Math.abs((await look(game)) - start) < Math.abs(turned - start) / 4);

  await game.tap('Canvas/HUD/Zoom');
  await game.frames(30);
  assert.equal(await game.shown('Canvas/Scope'), true, 'the Zoom tap did not raise the scope');

  const bullets = await game.gui('bullet_remaining');
  await game.tap('Canvas/HUD/Shoot');
  await game.frames(240);
  assert.equal(await game.gui('bullet_remaining'), bullets - 1, 'the Shoot tap fired no shot');
  const score = await game.gui('current_score');
  assert.ok(score >= 5, `the first shot down the range scored ${score}`);

  // Two fingers at once: one keeps aiming while the other taps Shoot.
  const fire = await game.centre('Canvas/HUD/Shoot');
  const aimFrom = await look(game);
  const left = await game.gui('bullet_remaining');
  await game.touch('touchStart', [middle]);
  await game.touch('touchMove', [{x: middle.x + 40, y: middle.y}]);
  await game.touch('touchStart', [{x: middle.x + 40, y: middle.y}, fire]);
  await game.touch('touchMove', [{x: middle.x + 80, y: middle.y}, fire]);
  await game.touch('touchEnd', [{x: middle.x + 80, y: middle.y}]);
  await game.touch('touchEnd', []);
  await game.frames(60);
  assert.equal(await game.gui('bullet_remaining'), left - 1, 'the second finger fired no shot');
  assert.notEqual(await look(game), aimFrom, 'the first finger stopped aiming');

  // The picture: a real frame of the level (sky above, ground below, the scope and HUD drawn).
  // Kept beside the page for a person to look at.
  const shot = await game.page.screenshot({path: join(webDir, '..', 'web-test-shot.png')});
  const picture = await game.page.evaluate(async (bytes) => {
    const image = await createImageBitmap(new Blob([new Uint8Array(bytes)], {type: 'image/png'}));
    const c = new OffscreenCanvas(image.width, image.height);
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const data = g.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4 * 7) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return {width: image.width, height: image.height, colours: colours.size};
  }, [...shot]);
  assert.deepEqual([picture.width, picture.height], [viewport.width, viewport.height]);
  assert.ok(picture.colours > 200, `the screenshot holds only ${picture.colours} colours`);

  // A phone has no keyboard: the pause panel lists no keys.
  await game.tap('Canvas/HUD/Pause');
  assert.equal(await game.shown('Canvas/Pause panel'), true, 'the Pause tap did not pause');
  assert.equal(await game.shown('Canvas/Pause panel/Panel/Desktop controls'), false);
  await game.tap('Canvas/Pause panel/Panel/Resume');
  assert.equal(await game.shown('Canvas/HUD'), true);

  // Win the level: the coins and the unlocked level go into the saved game.
  const required = await game.gui('total_score_req');
  while ((await game.gui('current_score')) < required) {
    await game.ask({cmd: 'call', tag: 'ingamegui', script: 'InGameGUI', method: 'bullet_shooted'});
    await game.ask({cmd: 'call', tag: 'ingamegui', script: 'InGameGUI', method: 'add_score', arg: 9});
  }
  await game.frames(110);
  assert.equal(await game.shown('Canvas/Level won panel'), true);
  const coins = await game.prefs('total_coins');
  assert.ok(coins > 0, `the win earned ${coins} coins`);
  assert.equal(await game.prefs('levels_unlocked'), 2);

  await game.page.evaluate(() => window.quelmoriaSavesSettled());
  await game.load();
  assert.equal(await game.prefs('total_coins'), coins, 'the coins were lost on reload');
  assert.equal(await game.prefs('levels_unlocked'), 2, 'the unlocked level was lost on reload');
  assert.deepEqual(game.problems, []);
});

test('the battle lobby takes a name from the keyboard by touch and starts a battle', async () => {
  const game = await openGame('?drive&scene=main_menu');
  await game.load();
  await game.ask({cmd: 'prefs_set', key: 'language_selected', type: 'int', value: 0});
  await game.ask({cmd: 'load', scene: 'main_menu'});
  await game.frames(5);
  await game.tap('Canvas/Main menu/Battle');
  const form = 'Canvas/Battle lobby/Battle identity';
  assert.equal(await game.shown(form), true, 'the Battle tap did not open the lobby');

  // A tap on the name field focuses the page's text box, which brings up a phone's keyboard.
  await game.tap(form + '/Name field');
  await game.frames(1);
  assert.equal(await game.page.evaluate(() => document.activeElement.id), 'text-entry');
  await game.page.keyboard.type('Hawk');
  await game.frames(2);
  assert.equal((await game.ask({cmd: 'get', path: form + '/Name field', script: 'InputField',
                                field: 'text'})).value, 'Hawk');
  await game.page.keyboard.press('Enter');
  await game.frames(2);
  assert.equal(await game.prefs('name'), 'Hawk');
  assert.notEqual(await game.page.evaluate(() => document.activeElement.id), 'text-entry');

  await game.tap(form + '/Find opponent');
  let scene = 'main_menu';
  for (let i = 0; i < 80 && scene !== '1'; ++i) {
    await game.ask({cmd: 'seconds', s: 0.25});
    scene = (await game.ask({cmd: 'scene'})).active;
  }
  assert.equal(scene, '1', 'the search did not load the battle');
  await game.frames(30);
  const bullets = await game.gui('bullet_remaining');
  await game.tap('Canvas/Bot opponent/Fire');
  await game.frames(30);
  assert.equal(await game.gui('bullet_remaining'), bullets - 1, 'the Fire tap fired no shot');
  assert.deepEqual(game.problems, []);
});

test('level 6: a finger switches the launcher weapons and the empty launcher says so', async () => {
  const game = await openGame('?drive&scene=1&level=6');
  await game.load();
  await game.frames(3);
  await game.tap('Canvas/Briefing/Panel/Start');
  await game.frames(60);
  const weapon = async () => (await game.ask({
    cmd: 'get', type: 'WeaponController', script: 'WeaponController', field: 'CurrentWeapon',
  })).value;
  assert.equal(await weapon(), 1);
  const controls = 'Level 6/Launcher controls/';
  await game.tap(controls + 'change_weapon');
  assert.equal(await weapon(), 0, 'the switch tap did not reach the weapons');
  assert.equal(await game.shown(controls + 'fire_btn/No rockets'), true);
  await game.tap(controls + 'change_weapon');
  assert.equal(await weapon(), 1);
  assert.deepEqual(game.problems, []);
});

test('the page in real time: size, first frame and frame rate', async (t) => {
  const game = await openGame('?scene=1&level=1');
  const began = Date.now();
  await game.load();
  const firstFrame = await game.page.evaluate(() => window.quelmoriaTimes.firstFrame);
  const loadMs = Date.now() - began;
  const a = await game.frames(0);
  await new Promise((r) => setTimeout(r, 3000));
  const b = await game.frames(0);
  const fps = (b.frame - a.frame) / (b.realtime - a.realtime);
  assert.ok(b.frame > a.frame, 'the game does not advance on its own');

  // Turned upright, the page asks to turn the phone; the canvas follows the window's size.
  const notice = () => game.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  const canvasSize = () => game.page.evaluate(() => [document.getElementById('canvas').width,
                                                     document.getElementById('canvas').height]);
  assert.equal(await notice(), 'none');
  await game.page.setViewportSize({width: 405, height: 720});
  assert.equal(await notice(), 'flex');
  await game.page.waitForFunction(() => document.getElementById('canvas').width === 405);
  assert.deepEqual(await canvasSize(), [405, 720]);
  // Under the notice the game waits: no frames, the level clock stands still.
  const covered = await game.frames(0);
  await new Promise((r) => setTimeout(r, 1000));
  const stillCovered = await game.frames(0);
  assert.equal(stillCovered.frame, covered.frame, 'the game ran under the turn-your-phone notice');
  assert.equal(stillCovered.time, covered.time);
  await game.page.setViewportSize(viewport);
  await game.page.waitForFunction((w) => document.getElementById('canvas').width === w, viewport.width);
  await new Promise((r) => setTimeout(r, 500));
  assert.ok((await game.frames(0)).frame > stillCovered.frame, 'the game did not go on in landscape');

  const files = readdirSync(webDir).map((name) => ({name, size: statSync(join(webDir, name)).size}));
  const total = files.reduce((sum, f) => sum + f.size, 0);
  const wasm = readFileSync(join(webDir, 'quelmoria.wasm'));
  const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
  const lines = [
    `page: ${mb(total)} in ${files.length} files; wasm ${mb(wasm.length)} (${mb(gzipSync(wasm, {level: 9}).length)} gzipped)`,
    ...files.map((f) => `  ${f.name}: ${mb(f.size)}`),
    `first frame: ${firstFrame.toFixed(0)} ms after navigation (${loadMs} ms until the test saw it)`,
    `frame rate in headless Chromium (SwiftShader, ${viewport.width}x${viewport.height}): ${fps.toFixed(1)} fps`,
  ];
  for (const line of lines) t.diagnostic(line);
  console.log(lines.join('\n'));
  assert.deepEqual(game.problems, []);
});

// A bad page option: the page says what is wrong in place of "Loading…" and offers the usual
// start, which plays.
test('a refused start option is shown on the page', async () => {
  const cases = [
    ['?drive&level=-5', /: level must be a whole number from 1 to 150/],
    ['?drive&scene=nosuch', /: scene nosuch is not a scene of this build/],
    ['?drive&date=2024-02-31', /: date must be a calendar date/],
  ];
  let game;
  for (const [query, why] of cases) {
    game = await openGame(query);
    await game.page.goto(baseUrl + query);
    await game.page.waitForSelector('#stopped.shown', {timeout: 60000});
    const shown = await game.page.evaluate(() => ({
      text: document.getElementById('stopped').textContent,
      loading: getComputedStyle(document.getElementById('loading')).display,
    }));
    assert.match(shown.text, why, query);
    assert.match(shown.text, /cannot start/);
    assert.equal(shown.loading, 'none', `"Loading…" stayed up for ${query}`);
  }
  await game.page.click('#stopped a');
  await game.page.waitForFunction(() => window.quelmoriaTimes && window.quelmoriaTimes.firstFrame,
                                  null, {timeout: 60000});
  assert.deepEqual(game.problems, []);
});

// Storage refused: the game plays, and the page says progress cannot be kept.
test('a browser that refuses storage is told about', async () => {
  const game = await openGame('?drive&scene=1&level=1', {
    fresh: true,
    init: () => {
      indexedDB.open = () => { throw new DOMException('storage is turned off', 'SecurityError'); };
    },
  });
  await game.load();
  await game.page.waitForSelector('#storage.shown', {timeout: 10000});
  assert.match(await game.page.textContent('#storage'), /cannot be kept in this browser/);
  await game.frames(3);
  assert.equal(await game.shown('Canvas/Briefing'), true, 'the game does not play');
  // A tap puts the notice away.
  await game.page.tap('#storage');
  assert.equal(await game.page.isVisible('#storage'), false);
  await game.page.close();
});

// Two tabs: the second waits and says the game is open elsewhere; it starts, with what the first
// saved, once the first is closed.
test('a second tab waits for the first instead of overwriting its save', async () => {
  const first = await openGame('?drive&scene=1&level=1', {fresh: true});
  await first.load();
  await first.ask({cmd: 'prefs_set', key: 'total_coins', type: 'int', value: 4321});
  await first.ask({cmd: 'frames', n: 2});
  await first.page.evaluate(() => window.quelmoriaSavesSettled());

  const second = await context.newPage();
  await second.goto(baseUrl + '?drive&scene=1&level=1');
  await second.waitForSelector('#elsewhere.shown', {timeout: 10000});
  assert.match(await second.textContent('#elsewhere'), /open in another tab/);
  await new Promise((r) => setTimeout(r, 1500));
  assert.equal(await second.evaluate(() => !!window.Module.quelmoriaSavesSettled), false,
               'the second tab loaded the game');

  await first.page.close();
  await second.waitForFunction(() => window.quelmoriaTimes && window.quelmoriaTimes.firstFrame,
                               null, {timeout: 60000});
  assert.equal(await second.isVisible('#elsewhere'), false);
  const coins = JSON.parse(await second.evaluate(
      () => window.quelmoriaDrive('{"cmd":"prefs","key":"total_coins"}')));
  assert.equal(coins.value, 4321, 'the second tab does not see what the first saved');
});

// On a phone-sized page, by touch from the boot scene: the free-coins video pays once its
// countdown ran out and its reward panel takes the touches meant for the menu under it; the
// bottom banner of the shops leaves their buttons clear.
test('on a phone the ad panels and the banner leave every button to the finger', async () => {
  const game = await openGame('?drive', {fresh: true});
  await game.page.setViewportSize({width: 844, height: 390});
  await game.load();
  await game.ask({cmd: 'static', name: 'simulated_ads.settings',
                  value: {default: {load_delay: 0, countdown: 2}}});
  for (let i = 0; i < 60 && (await game.ask({cmd: 'scene'})).active !== 'main_menu'; ++i) {
    if (await game.shown('Canvas/Consent')) await game.tap('Canvas/Consent/Panel/Accept');
    await game.ask({cmd: 'seconds', s: 0.25});
  }
  await game.ask({cmd: 'seconds', s: 1});
  // With the promotion server up the first start asks for a language.
  if (await game.shown('Canvas/Languages')) await game.tap('Canvas/Languages/Language 1');
  assert.equal(await game.shown('Canvas/Main menu'), true);

  const coins = await game.prefs('total_coins');
  await game.tap('Canvas/Main menu/Free coins');
  assert.equal(await game.shown('Ad panel'), true, 'the free-coins tap showed no video');
  await game.ask({cmd: 'seconds', s: 2.1});
  await game.tap('Ad panel/Screen/Close');
  assert.equal(await game.prefs('total_coins'), coins + 50);
  assert.equal(await game.shown('Canvas/Main menu/Free coins reward'), true);
  await game.tap('Canvas/Main menu/Battle');
  assert.equal(await game.shown('Canvas/Main menu'), true, 'a covered button took the touch');
  await game.tap('Canvas/Main menu/Free coins reward/Panel/Ok');
  assert.equal(await game.shown('Canvas/Main menu/Free coins reward'), false);

  await game.tap('Canvas/Main menu/Play');
  await game.tap('Canvas/Missions/Mission 1/Open');
  await game.tap('Canvas/Levels/Page 1/Slot 1/Level 1');
  assert.equal(await game.shown('Canvas/Weapon_Selection'), true);
  assert.equal(await game.shown('Ad banner'), true, 'no banner over the weapon shop');
  const rect = async (path) =>
      (await game.ask({cmd: 'call', path, script: 'Rect', method: 'screen_rect'})).result;
  const [bx, by, bw, bh] = await rect('Ad banner/Strip');
  const clear = async (path) => {
    const [x, y, w, h] = await rect(path);
    assert.ok(x + w <= bx || bx + bw <= x || y + h <= by || by + bh <= y, `${path} under the banner`);
  };
  for (const button of ['Canvas/Weapon_Selection/Back', 'Canvas/Weapon_Selection/Play']) {
    await clear(button);
  }
  await game.ask({cmd: 'call', path: 'Menu', script: 'main_menu_1', method: 'open_store_panel'});
  await game.frames(2);
  for (const button of ['Back', 'Play', 'Get coins']) await clear('Canvas/Item store/Panel/' + button);
  // Without the promotion server the boot scene's catalogue requests are refused; the browser
  // reports each of them.
  assert.deepEqual(game.problems.filter((p) => !/ERR_CONNECTION_REFUSED/.test(p)), []);
});
