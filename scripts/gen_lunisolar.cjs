#!/usr/bin/env node
// Regenerates store/LunisolarTable.cpp: for every year 1960..2050 the start dates of the
// lunisolar months that cover the year and each month's code (lunisolar year * 100 + month).
//
// New moons and principal solar terms come from the astronomy-engine package (apparent
// longitudes, times in UT), taken to days in Japan time (UTC+9). A month starts on the day of
// its new moon; the month holding the winter solstice is month 11; when twelve new moons lie
// between two such months, the first month without a principal term is a leap month and
// repeats the number of the month before it (this also settles 2033 as a leap 11th month).
//
// With --check the table is compared day by day with the Japanese calendar of the
// date-chinese package (an independent implementation on VSOP87) and every difference is
// printed; the table itself is not written then.
//
// Usage:
//   npm install --prefix /tmp/lun astronomy-engine@2.1.19 date-chinese@2.2.0
//   NODE_PATH=/tmp/lun/node_modules node scripts/gen_lunisolar.cjs > store/LunisolarTable.cpp
//   NODE_PATH=/tmp/lun/node_modules node scripts/gen_lunisolar.cjs --check
'use strict';
const Astronomy = require('astronomy-engine');

const FIRST_YEAR = 1960;
const LAST_YEAR = 2050;
const JST_MS = 9 * 3600 * 1000;
const DAY_MS = 86400 * 1000;

// Day number (days since 1970-01-01) of an instant, counted in Japan time.
function jstDay(time) { return Math.floor((time.date.getTime() + JST_MS) / DAY_MS); }
function dayToYmd(day) {
  const d = new Date(day * DAY_MS);
  return [d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate()];
}
function ymdToDay(y, m, d) { return Math.floor(Date.UTC(y, m - 1, d) / DAY_MS); }

function newMoonDays(from, to) {
  const days = [];
  let t = Astronomy.MakeTime(from);
  for (;;) {
    const nm = Astronomy.SearchMoonPhase(0, t, 40);
    if (nm.date >= to) break;
    days.push(jstDay(nm));
    t = nm.AddDays(20);
  }
  return days;
}

// Principal terms: solar longitude a multiple of 30 degrees; returns [day, longitude].
function principalTermDays(from, to) {
  const terms = [];
  let t = Astronomy.MakeTime(from);
  let lon = Math.ceil(Astronomy.SunPosition(t).elon / 30) * 30 % 360;
  for (;;) {
    const st = Astronomy.SearchSunLongitude(lon, t, 40);
    if (st.date >= to) break;
    terms.push([jstDay(st), lon]);
    t = st.AddDays(1);
    lon = (lon + 30) % 360;
  }
  return terms;
}

function buildMonths() {
  const from = new Date(Date.UTC(FIRST_YEAR - 2, 9, 1));
  const to = new Date(Date.UTC(LAST_YEAR + 2, 3, 1));
  const starts = newMoonDays(from, to);
  const terms = principalTermDays(from, to);
  const months = [];
  for (let i = 0; i + 1 < starts.length; i++) {
    const inMonth = terms.filter(([d]) => d >= starts[i] && d < starts[i + 1]).map(([, l]) => l);
    months.push({ start: starts[i], terms: inMonth, solstice: inMonth.includes(270) });
  }
  const solstices = months.map((m, i) => (m.solstice ? i : -1)).filter((i) => i >= 0);
  for (let k = 0; k + 1 < solstices.length; k++) {
    const a = solstices[k], b = solstices[k + 1];
    let leap = -1;
    if (b - a === 13) {
      for (let i = a + 1; i < b; i++) if (months[i].terms.length === 0) { leap = i; break; }
      if (leap < 0) throw new Error('13 months without a month lacking a principal term');
    } else if (b - a !== 12) {
      throw new Error('unexpected solstice spacing ' + (b - a));
    }
    let number = 11;
    months[a].number = 11;
    months[a].leap = false;
    for (let i = a + 1; i < b; i++) {
      if (i === leap) { months[i].number = number; months[i].leap = true; continue; }
      number = number % 12 + 1;
      months[i].number = number;
      months[i].leap = false;
    }
  }
  for (const m of months) {
    if (m.number === undefined) continue;
    const [y, mo] = dayToYmd(m.start);
    m.year = m.number >= 11 && mo <= 2 ? y - 1 : y;
    m.code = m.year * 100 + m.number;
  }
  return months.filter((m) => m.number !== undefined);
}

function yearRows(months) {
  const rows = [];
  for (let y = FIRST_YEAR; y <= LAST_YEAR; y++) {
    const jan1 = ymdToDay(y, 1, 1), dec31 = ymdToDay(y, 12, 31);
    const first = months.findIndex((m, i) => m.start <= jan1 && months[i + 1].start > jan1);
    const dates = [], codes = [];
    for (let i = first; months[i].start <= dec31; i++) {
      const [, mo, d] = dayToYmd(months[i].start);
      dates.push(String(mo * 100 + d).padStart(4, '0'));
      codes.push(String(months[i].code));
    }
    rows.push({ year: y, dates: dates.concat('9999').join(';'), codes: codes.concat('999999').join(';') });
  }
  return rows;
}

async function check(months) {
  // The package's CommonJS build loads its VSOP87 data wrongly; use its ES module.
  const path = require('path');
  const { pathToFileURL } = require('url');
  const esm = path.join(path.dirname(require.resolve('date-chinese')), '..', 'src', 'index.js');
  const { CalendarJapanese } = await import(pathToFileURL(esm).href);
  const cal = new CalendarJapanese();
  let differences = 0;
  for (let i = 0; i + 1 < months.length; i++) {
    for (let day = months[i].start; day < months[i + 1].start; day++) {
      const [y, mo, d] = dayToYmd(day);
      if (y < FIRST_YEAR || y > LAST_YEAR) continue;
      const [, , month, leap, lday] = cal.fromGregorian(y, mo, d).get();
      const mine = [months[i].number, months[i].leap, day - months[i].start + 1];
      if (month !== mine[0] || !!leap !== mine[1] || lday !== mine[2]) {
        differences++;
        console.log(`${y}-${mo}-${d}: table ${mine.join('/')} date-chinese ${month}/${!!leap}/${lday}`);
      }
    }
  }
  // The old-calendar rules: a leap month holds no principal term, and the solstices and
  // equinoxes lie in months 11, 2, 5 and 8. Only 2033 cannot keep all of them.
  const own = { 0: 2, 90: 5, 180: 8, 270: 11 };
  for (const m of months) {
    if (m.year < FIRST_YEAR - 1 || m.year > LAST_YEAR) continue;
    if (m.leap && m.terms.length) console.log(`${m.year}/${m.number}: leap month holds a principal term`);
    for (const t of m.terms) {
      if (t in own && own[t] !== m.number) console.log(`${m.year}/${m.number}: holds longitude ${t}`);
    }
  }
  const leaps = months.filter((m) => m.leap && m.year >= FIRST_YEAR && m.year <= LAST_YEAR);
  console.log('leap months: ' + leaps.map((m) => `${m.year}:${m.number}`).join(' '));
  console.log(`${differences} days differ`);
}

const months = buildMonths();
if (process.argv.includes('--check')) {
  check(months);
} else {
  const out = [];
  out.push('// Generated by scripts/gen_lunisolar.cjs; do not edit by hand.');
  out.push('#include "store/LunisolarTable.h"');
  out.push('');
  out.push('namespace nk {');
  out.push('');
  out.push('const LunisolarYear kLunisolarTable[kLunisolarLastYear - kLunisolarFirstYear + 1] = {');
  for (const r of yearRows(months)) out.push(`    {"${r.dates}",\n     "${r.codes}"},  // ${r.year}`);
  out.push('};');
  out.push('');
  out.push('}  // namespace nk');
  console.log(out.join('\n'));
}
