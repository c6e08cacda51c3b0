#!/usr/bin/env python3
"""Works out the three output files of the end-to-end game from its draws and marks.

A second, independent reading of the rules (question values, scores, standings, captains, the
file layouts), kept beside the expected files so that they can be checked and made again:
    python3 work_out.py game.json OUTDIR
game.json holds the players after the game (with the rename and the latecomer), the parameters,
the draws the program made (tour -> team of players 1..n) and the (team, question) marks left
after all the presses of e2e_test.cpp."""
import json, sys, os

g = json.load(open(sys.argv[1]))
out = sys.argv[2]
names = [p[0] for p in g["players"]]
t0 = [p[1] for p in g["players"]]
n = len(names)
nteam, ninte, nqint, nques = g["nteam"], g["ninte"], g["nqint"], g["nques"]
ntour, nlong = nques // nqint, nques % nqint
distr = {t: [0] + g["distr"].get(str(t), [0] * n) for t in range(1, ntour + 1)}
answers = {(team, q) for team, q in g["answers"]}

def length(t): return nqint + 1 if t > ntour - nlong else nqint
def base(t): return sum(length(u) for u in range(1, t))
def questions(t): return range(base(t) + 1, base(t) + length(t) + 1)

value = {q: nteam - sum((j, q) in answers for j in range(1, nteam + 1)) for q in range(1, nques + 1)}
S = {(j, t): sum((j, q) in answers for q in questions(t)) for j in range(1, nteam + 1) for t in range(1, ntour + 1)}
R = {(j, t): sum(value[q] for q in questions(t) if (j, q) in answers) for j in range(1, nteam + 1) for t in range(1, ntour + 1)}
answered = [0] + [sum(S[distr[t][i], t] for t in distr if distr[t][i]) for i in range(1, n + 1)]
rating = [0] + [sum(R[distr[t][i], t] for t in distr if distr[t][i]) for i in range(1, n + 1)]
key = lambda i: answered[i] * nteam * nques + rating[i]
assert all(key(i) > 0 for i in range(1, n + 1)), "every player needs a positive key"
standings = sorted(range(1, n + 1), key=lambda i: (-key(i), i))

def write(name, lines):
    with open(os.path.join(out, name), "wb") as f:
        for line in lines: f.write(line.encode("utf-8") + b"\r\n")

L = ['<html>', '<HEAD>', '<meta http-equiv="Content-Type" content="text/html; charset=utf8">',
     '<TITLE>Результаты</TITLE>', '<link rel="stylesheet" type="text/css" href="zelvar.css">',
     '</HEAD>', '<BODY>', '<table width="100%" border="1">']
for t in range(1, ntour + 1):
    L.append(f'<tr><td>Тур {t}</td></tr>')
    L.append('<tr><td><table width="75%" border="1">')
    L.append('<tr>' + ''.join(f'<td>Команда {chr(64 + j)}</td>' for j in range(1, nteam + 1)) + '</tr>')
    teams = {}
    for j in range(1, nteam + 1):
        m = [i for i in range(1, n + 1) if distr[t][i] == j]
        if m:
            best = 0
            for pos in range(1, len(m)):
                if t0[m[pos] - 1] + answered[m[pos]] > t0[m[best] - 1] + answered[m[best]]: best = pos
            m[0], m[best] = m[best], m[0]
        teams[j] = m
    for r in range(1, ninte + 1):
        cells = ''
        for j in range(1, nteam + 1):
            nm = names[teams[j][r - 1] - 1] if r <= len(teams[j]) else ''
            cells += f'<td><b>{nm}</b></td>' if r == 1 else f'<td>{nm}</td>'
        L.append('<tr>' + cells + '</tr>')
    L.append('</table></td></tr>')
    L.append('<tr><td><table width="25%" border="1">')
    L.append('<tr><td>N</td>')
    L.append(''.join(f'<td>{q}</td>' for q in questions(t)) + '<td>Sum</td></tr>')
    for j in range(1, nteam + 1):
        L.append(f'<tr><td>{chr(64 + j)}</td>' + ''.join('<td>+</td>' if (j, q) in answers else '<td>0</td>' for q in questions(t)) + f'<td>{S[j, t]}</td></tr>')
    L.append('</table></td></tr>')
L += ['</table>', '<hr>', '<table width="100%" border="1">']
L.append('<tr><td>N</td><td>&nbsp;R&nbsp;</td>' + ''.join(f'<td>&nbsp;&nbsp;{q}</td>' if q < 10 else f'<td>{q}</td>' for q in range(1, nques + 1)) + '<td>Sum</td></tr>')
def marks(i, yes, no):
    return [yes if (distr[t][i], q) in answers else no for t in range(1, ntour + 1) for q in questions(t)]
for i in standings:
    L.append(f'<tr><td>{names[i - 1]}&nbsp;</td><td>{rating[i]}</td>' + ''.join(marks(i, '<td>+</td>', '<td>0</td>')) + f'<td>{answered[i]}</td></tr>')
L += ['</table>', '</BODY>', '</html>']
write('tmp.html', L)
write('out.csv', [f'{names[i - 1]};{rating[i]};' + ''.join(marks(i, '1;', '0;')) + f'{answered[i]}' for i in standings])
write('analys.txt', [names[i - 1] + ';' + ''.join('00;' if i == j else f'{sum(distr[t][i] == distr[t][j] for t in distr)};' for j in range(1, n + 1)) for i in range(1, n + 1)])
print("standings:", [(names[i-1], answered[i], rating[i]) for i in standings])
