// SPDX-License-Identifier: GPL-3.0-or-later
// The players' page: polls the program for the line-ups and the standings and finds a player.
// Names are only ever set as text, never as markup.
'use strict';

(function () {
  const PollMs = 2000;
  const view = document.body.dataset.view;  // "lineups" or "standings"
  const title = document.getElementById('title');
  const search = document.getElementById('search');
  const found = document.getElementById('found');
  const offline = document.getElementById('offline');
  const content = document.getElementById('content');
  let data = null;
  let lastText = '';
  let shownTarget = '';  // what the page last scrolled to
  let staleSince = null;  // when the program stopped answering

  // Case and ё do not matter when looking for a name.
  const fold = (text) => text.toLocaleLowerCase('ru').replace(/ё/g, 'е').trim();

  function make(tag, className, text) {
    const element = document.createElement(tag);
    if (className) element.className = className;
    if (text !== undefined) element.textContent = text;
    return element;
  }

  function showLineups() {
    title.textContent = data.tour > 0 ? 'Тур ' + data.tour : 'Составы команд';
    if (data.tour < 1) {
      content.replaceChildren(make('p', 'note', 'Жеребьёвки ещё не было. Составы появятся здесь сами.'));
      return;
    }
    const teams = make('div', 'teams');
    for (const team of data.teams) {
      const card = make('section', 'team');
      card.dataset.target = data.tour + '/' + team.team;
      card.append(make('h2', null, 'Команда ' + team.team));
      const list = make('ul');
      for (const name of team.players) {
        const item = make('li', null, name);
        item.dataset.name = fold(name);
        list.append(item);
      }
      card.append(list);
      teams.append(card);
    }
    content.replaceChildren(teams);
  }

  function showStandings() {
    title.textContent = data.tour > 0
      ? 'Сыграно туров: ' + data.tour + ' из ' + data.tours
      : 'Результаты';
    if (data.standings.length === 0) {
      content.replaceChildren(make('p', 'note', 'Игроков ещё нет.'));
      return;
    }
    const table = make('table', 'standings');
    const head = make('tr');
    for (const [text, hint] of [['Место', ''], ['Игрок', ''], ['Sum', 'взятые вопросы'], ['R', 'рейтинг']]) {
      const cell = make('th', null, text);
      if (hint) cell.title = hint;
      head.append(cell);
    }
    const top = make('thead');
    top.append(head);
    table.append(top);
    const body = make('tbody');
    for (const row of data.standings) {
      const line = make('tr');
      line.dataset.name = fold(row.name);
      line.dataset.target = row.name;
      line.append(make('td', 'place', row.places || String(row.place)), make('td', 'name', row.name),
                  make('td', 'sum', String(row.sum)), make('td', 'sum', String(row.r)));
      body.append(line);
    }
    table.append(body);
    content.replaceChildren(table);
  }

  // The team of each player found, beside his name in large type (the first few when many).
  const MaxSeats = 4;
  function showSeats(wanted) {
    const seats = [];
    for (const team of data.tour > 0 ? data.teams : []) {
      for (const name of team.players) {
        if (fold(name).includes(wanted)) seats.push([name, team.team]);
      }
    }
    found.replaceChildren();
    if (seats.length === 0) return;
    for (const [name, team] of seats.slice(0, MaxSeats)) {
      const seat = make('div', 'seat');
      seat.append(make('span', 'who', name + ', команда'), make('span', 'number', String(team)));
      found.append(seat);
    }
    if (seats.length > MaxSeats) {
      found.append(make('div', null, 'и ещё ' + (seats.length - MaxSeats) + ': уточните поиск'));
    }
  }

  // Marks every name holding the search text and the teams they play in; scrolls to the first
  // one when the search changed (scroll) or the first one's team did (a new tour was drawn).
  function find(scroll) {
    const wanted = fold(search.value);
    let first = null;
    let count = 0;
    for (const item of content.querySelectorAll('[data-name]')) {
      const hit = wanted !== '' && item.dataset.name.includes(wanted);
      item.classList.toggle('hit', hit);
      if (hit) {
        count += 1;
        if (!first) first = item;
      }
    }
    for (const card of content.querySelectorAll('.team')) {
      card.classList.toggle('hit', card.querySelector('li.hit') !== null);
    }
    if (wanted === '' || !data) found.textContent = '';
    else if (count === 0) found.textContent = 'Никого не нашлось';
    else showSeats(wanted);
    const target = first ? first.closest('[data-target]') : null;
    const key = target ? target.dataset.target : '';
    if (target && (scroll || (view === 'lineups' && key !== shownTarget))) {
      target.scrollIntoView({ block: 'center' });
    }
    shownTarget = key;
  }

  function show(first) {
    if (view === 'standings') showStandings();
    else showLineups();
    find(first);
  }

  async function poll() {
    try {
      const response = await fetch('/data.json', { cache: 'no-cache' });
      if (!response.ok) throw new Error(String(response.status));
      const text = await response.text();
      if (text !== lastText) {
        const first = data === null;
        data = JSON.parse(text);
        lastText = text;
        show(first);
      }
      staleSince = null;
      offline.hidden = true;
      document.body.classList.remove('stale');
    } catch (error) {
      if (staleSince === null) {
        staleSince = new Date();
        const time = staleSince.toLocaleTimeString('ru', { hour: '2-digit', minute: '2-digit' });
        offline.textContent = 'Нет связи с программой с ' + time +
          '. Страница обновится сама, когда связь вернётся.';
      }
      offline.hidden = false;
      document.body.classList.add('stale');
    }
    setTimeout(poll, PollMs);
  }

  // The search lives in the address (#name), so that it survives a reload and goes along to
  // the other page, and in the phone's storage for the next visit.
  function remember() {
    const hash = search.value === '' ? '' : '#' + encodeURIComponent(search.value);
    history.replaceState(null, '', location.pathname + hash);
    for (const link of document.querySelectorAll('nav a')) {
      link.href = link.getAttribute('href').split('#')[0] + hash;
    }
    try {
      localStorage.setItem('search', search.value);
    } catch (error) {
      // private mode: the address alone remembers it
    }
  }

  function initialSearch() {
    if (location.hash.length > 1) {
      try {
        return decodeURIComponent(location.hash.slice(1));
      } catch (error) {
        return '';
      }
    }
    try {
      return localStorage.getItem('search') || '';
    } catch (error) {
      return '';
    }
  }

  search.value = initialSearch();
  remember();
  search.addEventListener('input', () => {
    remember();
    find(true);
  });
  search.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') search.blur();  // closes the phone's keyboard to show the team
  });
  poll();
})();
