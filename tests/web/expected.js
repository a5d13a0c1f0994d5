// What a save of WEB.SAV (make_web_fixture.cpp) writes after the tests' job, written out by
// hand: both present soldiers whole, as a save writes them, and the cash bonus.
'use strict';
const fs = require('node:fs');

const EMPTY = Array(12).fill(0);
// An item as a save writes it: value, count, condition 100, nothing mounted, no stack.
const saved = (value, count) => [value, count, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0];

// Soldier 0, Ada: the helm stepped on to tHel; the point stepped back and undone.
const ADA_ITEMS = [EMPTY, saved(17, 99), saved(36, 99), saved(39, 1), saved(42, 99),
  saved(45, 99), saved(53, 99), EMPTY, EMPTY, EMPTY, EMPTY, EMPTY];
// Soldier 1, Bob, as loaded.
const BOB_ITEMS = [saved(1, 6), EMPTY, saved(36, 99), EMPTY, EMPTY, saved(46, 99), saved(53, 99),
  saved(15, 99), EMPTY, EMPTY, EMPTY, EMPTY];

function put(bytes, offset, values) {
  values.forEach((v, k) => { bytes[offset + k] = v; });
}

function soldier(bytes, i, name, items, health, points) {
  const r = 28 + 512 * i;
  items.forEach((slot, s) => put(bytes, r + 12 * s, slot));
  put(bytes, r + 366, Array.from(Buffer.from(name.padEnd(6), 'latin1')));
  put(bytes, r + 387, [health, health, 0]);
  put(bytes, r + 394, [100, ...points]);  // then agility down to expert class
  put(bytes, r + 433, [0]);
}

// The file the job must leave, from the fixture's bytes.
function expectedAfterJob(original) {
  const bytes = Buffer.from(original);
  soldier(bytes, 0, 'Ada', ADA_ITEMS, 70, [60, 5, 10, 20, 30, 40, 50, 9]);
  soldier(bytes, 1, 'Bob', BOB_ITEMS, 80, [26, 25, 24, 23, 22, 21, 20, 2]);
  put(bytes, 20720, [0, 0, 11]);  // the cash bonus
  return bytes;
}

function fixture() {
  return fs.readFileSync(process.env.IRONMARCH_WEB_FIXTURE);
}

module.exports = { expectedAfterJob, fixture };
