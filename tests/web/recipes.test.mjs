// The three recipes in the browser from the menu to the last bite, by touch:
// each recipe's playthrough script replayed as a phone sends it, its taps,
// drags, rubs and swipes as touch events and its waits in game time. The
// scenes it passes through, the unlocks and the objects' being shown are
// checked here; the script's finer expectations are checked by the desktop
// and Node runs of the same script. The end of every scene is kept as a
// picture in build-web/browser-test/.
//
//   node --test tests/web/recipes.test.mjs   (after tools/build-web.sh)
//   SUGARPLUM_REPLAY=a.play,b.play node --test tests/web/recipes.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { LONG, out, root, startBrowser } from './page.mjs';

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site?.close(); });

const isNumber = (w) => w !== undefined && /^-?[0-9.]+$/.test(w);

class Replay {
  constructor(name, {endsInMenu = false} = {}) {
    this.name = name;
    this.endsInMenu = endsInMenu;
    this.shots = 0;
  }
  num(w, k, fallback) { return w[k] === undefined ? fallback : Number(w[k]); }
  // A TARGET is an object's name or a world point; either must be on the
  // screen, as for the desktop's runner.
  async target(w, k) {
    if (!isNumber(w[k])) return this.g.aim(w[k]);
    const p = await this.g.point(this.num(w, k), this.num(w, k + 1));
    assert.ok(p.onscreen, `${w[k]} ${w[k + 1]} is off screen`);
    return p;
  }
  // The page's house ads are always ready, the scripts' ad network is not:
  // a card that comes up where the script expects none is closed, as a child
  // who does not want to watch would.
  async closeCards() {
    for (const close of ['HouseVideoClose', 'HouseInterstitialClose']) {
      const w = await this.g.where(close);
      if (!w?.active || !(w.scale > 0)) continue;
      await this.g.pressAt(w);
      await this.g.release();
      await this.g.wait(0.5);
    }
  }
  shot(file) { return this.g.page.screenshot({path: join(out, `${this.name}-${file}`)}); }

  // The commands the recipes use. A video's reward is the house video's
  // own: it plays its five seconds untouched and pays out, so `expect prefs`
  // waits for the unlock instead of reading it at once.
  async step(w) {
    const g = this.g, num = (k, fallback) => this.num(w, k, fallback);
    const touches = ['tap', 'press', 'drag', 'rub', 'swipe'];
    if (g && touches.includes(w[0]) && !this.video) await this.closeCards();
    switch (w[0]) {
      case 'start':
        this.g = await site.open(`?scene=${num(1, 0)}&after=0&nosw`, {fresh: true});
        await this.g.lockstep();
        break;
      case 'wait':
        await g.wait(num(1));
        break;
      case 'frames':
        await g.wait(num(1) / 60);
        break;
      case 'tap':
        await this.g.pressAt(await this.target(w, 1));
        await g.release();
        break;
      case 'press':
        await this.g.pressAt(await this.target(w, 1));
        break;
      case 'move':
        await g.move(await g.point(num(1), num(2)), num(3, 0));
        break;
      case 'release':
        await g.release();
        break;
      case 'drag': {
        const to = isNumber(w[1]) ? 3 : 2;
        await this.g.pressAt(await this.target(w, 1));
        await g.move(await g.point(num(to), num(to + 1)), num(to + 2, 0.5));
        await g.release();
        break;
      }
      case 'rub':
        await g.rub(w[1], num(2), num(3), num(4));
        break;
      case 'swipe':
        await g.swipe(w[1] === 'left');
        break;
      case 'screenshot':
        await this.shot(basename(w[1]));
        break;
      case 'expect':
        if (w[1] === 'scene') {
          await g.page.waitForFunction((n) => Module.sugarplum.scene === n, {timeout: LONG}, num(2));
        } else if (w[1] === 'prefs') {
          // The house video pays out at its end: play on until it has.
          for (let waited = 0; (await g.prefs())[w[2]] !== num(3); waited += 0.25) {
            assert.ok(waited < 30, `expected prefs ${w[2]} ${w[3]} within 30 s of game time`);
            await g.wait(0.25);
          }
        } else if (w[1] === 'active' || w[1] === 'inactive') {
          assert.equal((await g.at(w[2])).active, w[1] === 'active');
        }
        break;
      // The page's house cards are always there. After `video ready` the
      // script expects them, as the desktop's runner then shows them too;
      // after `reward finished` it wants its videos watched to the end.
      case 'video':
        this.video = w[1] === 'ready';
        break;
      case 'reward':
        this.video = w[1] === 'finished';
        break;
      default:
        assert.fail('not replayed in the browser');
    }
  }

  async run(file) {
    const lines = readFileSync(file, 'utf8').split(/\r?\n/).map((l) => l.trim());
    const code = (l) => l && !l.startsWith('#');
    for (let i = 0; i < lines.length; ++i) {
      if (!code(lines[i])) continue;
      const w = lines[i].split(/\s+/);
      // The end of a scene: the picture before the touch that leaves it.
      const next = lines.slice(i + 1).find(code) || '';
      if (this.g && w[0] === 'tap' && next.startsWith('expect scene'))
        await this.shot(`${String(++this.shots).padStart(2, '0')}.png`);
      try {
        await this.step(w);
      } catch (e) {
        await this.shot('failed.png').catch(() => {});
        throw new Error(`${file}:${i + 1}: ${lines[i]}: ${e.message}`, {cause: e});
      }
    }
    this.g.noErrors();
    if (this.endsInMenu) assert.equal(await this.g.scene(), 0, `${this.name} ends in the menu`);
    await this.g.page.close();
  }
}

// SUGARPLUM_REPLAY=a.play,b.play replays those scripts instead; a recipe
// also has to end in the menu.
const given = process.env.SUGARPLUM_REPLAY?.split(',');
const scripts = given || ['recipe-candy', 'recipe-donut', 'recipe-gummy'].map((r) => join(root, 'tests/playthroughs', `${r}.play`));
for (const file of scripts) {
  const name = basename(file, '.play');
  test(`${name} by touch`, {timeout: 20 * LONG}, async () => {
    await new Replay(name, {endsInMenu: !given}).run(file);
  });
}
